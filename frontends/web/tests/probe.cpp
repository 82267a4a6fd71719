// SPDX-License-Identifier: MIT
// What the behaviour table's adapter rows need of the module (regler317_probe.wasm, served in
// place of the page's module).

#include "frontends/web/tests/probe.h"

#include <string>

namespace {

// Lets a test watch one field at a time and read or write fields through plain C calls, with
// module-level state carrying everything between them. The handler set by probeWatch records into
// g_changes and g_seen; text going in passes through g_buffer, filled by the caller between
// probeBuffer and probeWrite.
int g_changes = 0;
std::u16string g_seen;
std::u16string g_buffer;
std::u16string g_text;

} // namespace

extern "C" {

WEB_EXPORT("probeWatch") int probeWatch(int control)
{
    web::Field *field = web::fieldAt(control);
    if (!field)
        return 0;
    g_changes = 0;
    g_seen.clear();
    // The count is cleared before the handler goes in, so it holds only calls made afterwards.
    field->setChangeHandler([field] {
        ++g_changes;
        g_seen = field->text();
    });
    return 1;
}

WEB_EXPORT("probeChanges") int probeChanges() { return g_changes; }

WEB_EXPORT("probeSeen") const char16_t *probeSeen() { return g_seen.data(); }
WEB_EXPORT("probeSeenLength") std::size_t probeSeenLength() { return g_seen.size(); }

WEB_EXPORT("probeText") const char16_t *probeText(int control)
{
    const web::Field *field = web::fieldAt(control);
    // The copy outlives the call, so the returned pointer holds until the next probeText; an
    // unknown control gives an empty text.
    g_text = field ? field->text() : std::u16string();
    return g_text.data();
}
WEB_EXPORT("probeTextLength") std::size_t probeTextLength() { return g_text.size(); }

WEB_EXPORT("probeBuffer") char16_t *probeBuffer(std::size_t units)
{
    g_buffer.resize(units);
    return g_buffer.data();
}

WEB_EXPORT("probeWrite") int probeWrite(int control, std::size_t units)
{
    web::Field *field = web::fieldAt(control);
    if (!field)
        return 0;
    field->setText(std::u16string_view(g_buffer).substr(0, units));
    return 1;
}

} // extern "C"
