// SPDX-License-Identifier: MIT
#pragma once

// The module's side of the calculators' form: the page's text fields and hidden flags, each the
// element of its table name, addressed by its place in kTextControls.

#include "calc/form.h"
#include "layout/layout.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace web {

constexpr bool holdsText(layout::Kind kind)
{
    return kind == layout::Kind::InputField || kind == layout::Kind::ResultField
        || kind == layout::Kind::FlagLabel;
}

// Every field and flag of the table, in table order: the controls whose text the calculators read
// or write. The page finds their elements by these names.
inline constexpr auto kTextControls = [] {
    std::array<std::string_view,
        layout::count(layout::Kind::InputField) + layout::count(layout::Kind::ResultField)
            + layout::count(layout::Kind::FlagLabel)>
        names {};
    std::size_t i = 0;
    for (const layout::Control &control : layout::kControls)
        if (holdsText(control.kind))
            names[i++] = control.name;
    return names;
}();

// A field of the page. It keeps a copy of the element's text: the page reports every user edit
// through userEdit before anything else runs, and program writes pass through setText, so the copy
// always equals what the element shows, and reading it needs no call into the page.
class Field final : public calc::TextField
{
public:
    Field(int index, std::string_view startText);

    [[nodiscard]] std::u16string text() const override { return m_text; }
    // Shows the text on the page, then runs the change handler.
    void setText(std::u16string_view text) override;
    // The user changed the element's text to text: runs the change handler.
    void userEdit(std::u16string_view text);

private:
    int m_index;
    std::u16string m_text;
};

// A hidden flag of the page: its caption, kept here and copied to its element.
class FlagLabel final : public calc::FlagLabel
{
public:
    FlagLabel(int index, std::string_view caption);

    [[nodiscard]] std::u16string caption() const override { return m_caption; }
    void setCaption(std::u16string_view caption) override;

private:
    int m_index;
    std::u16string m_caption;
};

} // namespace web
