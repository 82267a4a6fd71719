// SPDX-License-Identifier: MIT
// The module's exports, the page's way into the calculators: the page reports a user's edit, a
// typed character or a click, the calculators run, and their writes reach the page through its
// setText before the call returns.

#include "calc/groups.h"
#include "frontends/web/page/fields.h"
#include "frontends/web/page/module.h"
#include "layout/layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int kCount = static_cast<int>(web::kTextControls.size());

// The page's fields and flags with both groups bound to them.
class Form
{
public:
    Form()
    {
        for (int i = 0; i < kCount; ++i) {
            const layout::Control &control = *layout::find(web::kTextControls[i]);
            if (control.kind == layout::Kind::FlagLabel)
                m_flags[i] = std::make_unique<web::FlagLabel>(i, control.text);
            else
                m_fields[i] = std::make_unique<web::Field>(i, control.text);
        }
        m_groups = std::make_unique<calc::Groups>(
            [this](std::string_view name) -> calc::TextField & { return *m_fields[indexOf(name)]; },
            [this](std::string_view name) -> calc::FlagLabel & { return *m_flags[indexOf(name)]; });
    }

    // The field at that place, or nullptr for a flag or a place out of range.
    [[nodiscard]] web::Field *field(int control) const
    {
        return control >= 0 && control < kCount ? m_fields[control].get() : nullptr;
    }
    [[nodiscard]] calc::Groups &groups() const { return *m_groups; }

private:
    static int indexOf(std::string_view name)
    {
        for (int i = 0; i < kCount; ++i)
            if (web::kTextControls[i] == name)
                return i;
        __builtin_trap(); // the calculators name a control the table lacks
    }

    std::array<std::unique_ptr<web::Field>, kCount> m_fields;
    std::array<std::unique_ptr<web::FlagLabel>, kCount> m_flags;
    std::unique_ptr<calc::Groups> m_groups;
};

Form *g_form = nullptr;
std::u16string g_buffer; // where the page writes a text it hands in

} // namespace

web::Field *web::fieldAt(int control) { return g_form ? g_form->field(control) : nullptr; }

extern "C" {

// Builds the form on the page's start texts. Called once, before anything else.
WEB_EXPORT("start") void start()
{
    if (!g_form)
        g_form = new Form();
}

// How many fields and flags there are, and the name of each, as ASCII in the module's memory.
WEB_EXPORT("controlCount") int controlCount() { return kCount; }
WEB_EXPORT("controlName") const char *controlName(int control)
{
    return web::kTextControls.at(control).data();
}
WEB_EXPORT("controlNameLength") std::size_t controlNameLength(int control)
{
    return web::kTextControls.at(control).size();
}

// A place for units UTF-16 code units of text that the page hands in next.
WEB_EXPORT("textBuffer") char16_t *textBuffer(std::size_t units)
{
    g_buffer.resize(units);
    return g_buffer.data();
}

// The user changed a field's text to the first units code units of the text buffer.
WEB_EXPORT("userEdit") void userEdit(int control, std::size_t units)
{
    if (web::Field *field = g_form->field(control))
        field->userEdit(std::u16string_view(g_buffer).substr(0, units));
}

// A character typed into a field, before it reaches the text: its code, or 0 to drop it.
WEB_EXPORT("keyPress") int keyPress(int control, int code)
{
    const web::Field *field = g_form->field(control);
    return field ? field->raiseKeyPress(static_cast<std::int16_t>(code)) : 0;
}

WEB_EXPORT("btC_Click") void btC_Click() { g_form->groups().voltage.btC_Click(); }
WEB_EXPORT("btCC_Click") void btCC_Click() { g_form->groups().current.btCC_Click(); }

} // extern "C"
