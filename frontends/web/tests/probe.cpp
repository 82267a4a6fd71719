// What the adapter test adds to the module (regler317_probe.wasm, served in place of the page's
// module): it watches a field's change handler while the test types into the page with real
// keys, and writes a field's text as the calculators do.

#include "frontends/web/module.h"

#include <cstddef>
#include <string>

namespace {

int g_changes = 0;
std::u16string g_seen; // the field's text when its change handler last ran
std::u16string g_buffer; // a text the test hands in, or one it reads
std::u16string g_text;

} // namespace

extern "C" {

// Replaces the change handler of the field at that place by one that counts its calls and keeps
// the field's text at each; the count starts at 0. Returns whether there is such a field.
WEB_EXPORT("probeWatch") int probeWatch(int control)
{
    web::Field *field = web::fieldAt(control);
    if (!field)
        return 0;
    g_changes = 0;
    g_seen.clear();
    field->setChangeHandler([field] {
        ++g_changes;
        g_seen = field->text();
    });
    return 1;
}

WEB_EXPORT("probeChanges") int probeChanges() { return g_changes; }

// The text the watched field held when its handler last ran.
WEB_EXPORT("probeSeen") const char16_t *probeSeen() { return g_seen.data(); }
WEB_EXPORT("probeSeenLength") std::size_t probeSeenLength() { return g_seen.size(); }

// The field's text as the calculators read it.
WEB_EXPORT("probeText") const char16_t *probeText(int control)
{
    const web::Field *field = web::fieldAt(control);
    g_text = field ? field->text() : std::u16string();
    return g_text.data();
}
WEB_EXPORT("probeTextLength") std::size_t probeTextLength() { return g_text.size(); }

// A place for units UTF-16 units that the test hands in next.
WEB_EXPORT("probeBuffer") char16_t *probeBuffer(std::size_t units)
{
    g_buffer.resize(units);
    return g_buffer.data();
}

// Sets the field's text to the first units of the buffer, as the calculators set it.
WEB_EXPORT("probeWrite") int probeWrite(int control, std::size_t units)
{
    web::Field *field = web::fieldAt(control);
    if (!field)
        return 0;
    field->setText(std::u16string_view(g_buffer).substr(0, units));
    return 1;
}

} // extern "C"
