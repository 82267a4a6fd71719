// SPDX-License-Identifier: MIT
#include "frontends/web/page/fields.h"

#include "frontends/web/page/module.h"

#include <cstddef>

namespace {

// The length goes along in UTF-16 code units, so an empty text arrives as length 0.
void show(int index, std::u16string_view text) { pageSetText(index, text.data(), text.size()); }

// The table's texts are ASCII (start texts and the flags' "0").
std::u16string widen(std::string_view ascii) { return { ascii.begin(), ascii.end() }; }

} // namespace

namespace web {

Field::Field(int index, std::string_view startText)
    : m_index(index)
    , m_text(widen(startText))
{ }

void Field::setText(std::u16string_view text)
{
    // Stored first, so that a change handler reading text() gets the new text.
    m_text = text;
    show(m_index, m_text);
    raiseChange();
}

void Field::userEdit(std::u16string_view text)
{
    // No call to show: the element already holds what the user typed.
    m_text = text;
    raiseChange();
}

FlagLabel::FlagLabel(int index, std::string_view caption)
    : m_index(index)
    , m_caption(widen(caption))
{ }

void FlagLabel::setCaption(std::u16string_view caption)
{
    m_caption = caption;
    // A flag has no change handler to run, unlike a field.
    show(m_index, m_caption);
}

} // namespace web
