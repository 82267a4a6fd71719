// SPDX-License-Identifier: MIT
#include "frontends/web/bake/template.h"

namespace bake {

namespace {

bool isNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

// One pass from left to right: at is the first character not yet copied, and inserted values are
// not scanned again, so an @ in a value stays.
Filled filled(std::string_view text, const Values &values)
{
    Filled result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('@', at);
        if (open == std::string_view::npos)
            break;
        std::size_t end = open + 1;
        while (end < text.size() && isNameCharacter(text[end]))
            ++end;
        if (end == open + 1 || end == text.size() || text[end] != '@') {
            // Not a placeholder: CSS's @font-face, an address.
            result.text += text.substr(at, end - at);
            // Resumes on the character that ended the name, not after it: in @@NAME@ the first @
            // is copied and the second still opens a placeholder.
            at = end;
            continue;
        }
        result.text += text.substr(at, open - at);
        const std::string_view name = text.substr(open + 1, end - open - 1);
        const auto value = values.find(name);
        if (value == values.end()) {
            // An unknown placeholder is dropped from the text, so the caller must check unknown
            // before using the result.
            if (result.unknown.empty())
                result.unknown = name;
        } else {
            result.text += value->second;
        }
        at = end + 1;
    }
    result.text += text.substr(std::min(at, text.size()));
    return result;
}

std::string withoutComments(std::string_view text, std::string_view open, std::string_view close)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t start = text.find(open, at);
        if (start == std::string_view::npos)
            break;
        // The search starts behind the opener, so that its own characters cannot count towards the
        // closer.
        const std::size_t closed = text.find(close, start + open.size());
        // A comment that is never closed runs to the end of the text.
        std::size_t end = closed == std::string_view::npos ? text.size() : closed + close.size();
        // Alone on its lines: from the line's start through the newline after it.
        const std::size_t lineStart = text.rfind('\n', start) + 1; // 0 on the first line
        // Only blanks before the comment and a newline right after it: the indent and that newline
        // go too, leaving no empty line. After other text on the line, both stay.
        if (text.find_first_not_of(" \t", lineStart) == start && end < text.size()
            && text[end] == '\n') {
            start = lineStart;
            ++end;
        }
        out += text.substr(at, start - at);
        at = end;
    }
    out += text.substr(std::min(at, text.size()));
    return out;
}

} // namespace bake
