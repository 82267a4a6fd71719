// SPDX-License-Identifier: MIT
#include "frontends/contract/json.h"

#include <algorithm>
#include <array>

namespace contract::json {

namespace {

// Reads JSON text in one forward pass into a tree of Value objects, and turns UTF-16 back into
// UTF-8. parse() sets up a Parser whose methods share one cursor, m_pos: parseValue looks at the
// next character and picks the method for it, and objects and arrays call parseValue again for
// what they hold. Each value is stamped with its place before its first character is taken.
// Strings become UTF-16, but object keys go through toUtf8 before they are stored. The first error
// throws Error, so no partial tree is returned.
constexpr int kMaxDepth = 64;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The lead bytes of UTF-8, with the length of the sequence each starts and the range its second
// byte must lie in: no overlong form, no surrogate, nothing beyond U+10FFFF.
struct Lead
{
    unsigned char first, last;
    std::size_t length;
    unsigned char low, high;
};
// Bytes in no row cannot start a character: 0x80 to 0xc1 and 0xf5 to 0xff. Only the second byte's
// range varies; later bytes run from 0x80 to 0xbf.
constexpr std::array<Lead, 8> kLeads { {
    { 0xc2, 0xdf, 2, 0x80, 0xbf },
    { 0xe0, 0xe0, 3, 0xa0, 0xbf },
    { 0xe1, 0xec, 3, 0x80, 0xbf },
    { 0xed, 0xed, 3, 0x80, 0x9f },
    { 0xee, 0xef, 3, 0x80, 0xbf },
    { 0xf0, 0xf0, 4, 0x90, 0xbf },
    { 0xf1, 0xf3, 4, 0x80, 0xbf },
    { 0xf4, 0xf4, 4, 0x80, 0x8f },
} };

// Splits a code point above U+FFFF into a surrogate pair: U+1F600 less 0x10000 is 0xf600, whose
// upper bits 0x3d give 0xd83d and lower ten bits 0x200 give 0xde00.
void appendUtf16(std::u16string &out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xd800 + (c >> 10));
        out += static_cast<char16_t>(0xdc00 + (c & 0x3ff));
    }
}

} // namespace

const Value *Value::member(std::string_view key) const
{
    // A key and its value share one index in m_keys and m_items. Values that are not objects have
    // no keys, so they give nullptr. The pointer leads into m_items and lasts only as long as this
    // value stays unchanged.
    const auto it = std::find(m_keys.begin(), m_keys.end(), key);
    return it == m_keys.end() ? nullptr : &m_items[static_cast<std::size_t>(it - m_keys.begin())];
}

std::string Value::where() const
{
    return "line " + std::to_string(m_line) + ", column " + std::to_string(m_column);
}

// Good for one document() call, as the cursor is not set back. The text is only viewed, so it must
// outlive the parser.
class Parser
{
public:
    explicit Parser(std::string_view text)
        : m_text(text)
    { }

    Value document()
    {
        skipBlanks();
        Value value = parseValue(0);
        skipBlanks();
        if (m_pos != m_text.size())
            fail("more after the end of the value");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string &what) const { failAt(m_pos, what); }
    // Counts from the start of the text, because an error may lie at a place other than the
    // cursor. This costs time only when reading fails. Columns count bytes, as in Value.
    [[noreturn]] void failAt(std::size_t pos, const std::string &what) const
    {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < pos && i < m_text.size(); ++i) {
            if (m_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw Error(
            "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what);
    }

    [[nodiscard]] bool atEnd() const { return m_pos >= m_text.size(); }
    // Gives '\0' at the end, which matches no expected character, so callers can compare without a
    // bounds check. A real NUL byte looks the same; where the difference matters, atEnd() decides.
    [[nodiscard]] char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }

    // Line breaks stand only between tokens (a string must escape them), so the line count is
    // kept here.
    void skipBlanks()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
            if (peek() == '\n') {
                ++m_line;
                // The byte after the break is column 1. A lone '\r' is skipped as a blank but
                // starts no new line.
                m_lineStart = m_pos + 1;
            }
            ++m_pos;
        }
    }

    void expectWord(std::string_view word)
    {
        // Near the end substr gives fewer characters, so "tru" simply compares unequal. Letters
        // after the word, as in "truex", are left for the caller's next check to reject.
        if (m_text.substr(m_pos, word.size()) != word)
            fail("not a JSON value");
        m_pos += word.size();
    }

    // Must run while the cursor is on the value's first character, since the line and column come
    // from it.
    Value start(Value::Kind kind) const
    {
        Value value;
        value.m_kind = kind;
        value.m_line = m_line;
        value.m_column = m_pos - m_lineStart + 1;
        return value;
    }

    Value parseValue(int depth)
    {
        // Checked before the kind is known, so a plain value takes up a level too. The outermost
        // value has depth 0: 64 nested brackets reach depth 63 and pass, the 65th has depth 64 and
        // fails.
        if (depth >= kMaxDepth)
            fail("nested more than " + std::to_string(kMaxDepth) + " deep");
        switch (peek()) {
        case '{':
            return parseObject(depth);
        case '[':
            return parseArray(depth);
        case '"': {
            Value value = start(Value::Kind::String);
            value.m_string = parseString();
            return value;
        }
        case 't': {
            Value value = start(Value::Kind::Boolean);
            expectWord("true");
            value.m_boolean = true;
            return value;
        }
        case 'f': {
            Value value = start(Value::Kind::Boolean);
            expectWord("false");
            return value;
        }
        case 'n': {
            Value value = start(Value::Kind::Null);
            expectWord("null");
            return value;
        }
        default:
            if (peek() == '-' || isDigit(peek()))
                return parseNumber();
            // fail() never returns, so this branch needs no value.
            fail(atEnd() ? "the text ends where a value should be" : "not a JSON value");
        }
    }

    Value parseObject(int depth)
    {
        Value object = start(Value::Kind::Object);
        if (!opens('}'))
            return object;
        do {
            if (peek() != '"')
                fail("a key must be a string");
            // Kept so that the error for a repeated key points at the key, not past it.
            const std::size_t keyPos = m_pos;
            std::string key = toUtf8(parseString());
            if (object.member(key))
                failAt(keyPos, "the key \"" + key + "\" is given twice");
            skipBlanks();
            if (peek() != ':')
                fail("\":\" missing after a key");
            ++m_pos;
            skipBlanks();
            // Value and key are appended in step, which keeps the shared index that member()
            // relies on.
            object.m_items.push_back(parseValue(depth + 1));
            object.m_keys.push_back(std::move(key));
        } while (another('}'));
        return object;
    }

    Value parseArray(int depth)
    {
        Value array = start(Value::Kind::Array);
        if (!opens(']'))
            return array;
        do {
            // The cursor is already on the element: opens() and another() have taken the blanks
            // before it.
            array.m_items.push_back(parseValue(depth + 1));
        } while (another(']'));
        return array;
    }

    // At an opening bracket: takes it and the blanks after it; false where the closing one follows
    // at once.
    bool opens(char closing)
    {
        ++m_pos;
        skipBlanks();
        if (peek() != closing)
            return true;
        ++m_pos;
        return false;
    }

    // After a member or an element: true for a "," (another follows; its blanks are taken),
    // false for the closing bracket.
    bool another(char closing)
    {
        skipBlanks();
        if (peek() != ',' && peek() != closing)
            fail(std::string("\",\" or \"") + closing + "\" missing");
        // The check above rules out the end of the text, so the index is in range. After a "," the
        // caller must find another member or element, which is how "[1,]" comes to be rejected.
        if (m_text[m_pos++] != ',')
            return false;
        skipBlanks();
        return true;
    }

    Value parseNumber()
    {
        Value value = start(Value::Kind::Number);
        const std::size_t begin = m_pos;
        if (peek() == '-')
            ++m_pos;
        // A leading zero stands alone. In "01" the number ends after the 0, and the 1 left over is
        // then an error.
        if (peek() == '0') {
            ++m_pos;
        } else if (isDigit(peek())) {
            while (isDigit(peek()))
                ++m_pos;
        } else {
            // Reached only after a minus sign, because parseValue calls this for '-' or a digit
            // alone.
            fail("a digit must follow the minus sign");
        }
        if (peek() == '.') {
            ++m_pos;
            if (!isDigit(peek()))
                fail("a digit must follow the decimal point");
            while (isDigit(peek()))
                ++m_pos;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_pos;
            if (peek() == '+' || peek() == '-')
                ++m_pos;
            if (!isDigit(peek()))
                fail("a digit must follow the exponent's \"e\"");
            while (isDigit(peek()))
                ++m_pos;
        }
        // Kept as text, so no digits are lost and no size can overflow.
        value.m_number = std::string(m_text.substr(begin, m_pos - begin));
        return value;
    }

    unsigned hexDigit()
    {
        const char c = peek();
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            fail("\\u needs four hexadecimal digits");
        // Moves on only after a valid digit, so an error points at the bad character.
        ++m_pos;
        return digit;
    }

    // One character of UTF-8, checked: no overlong form, no surrogate, nothing beyond U+10FFFF.
    char32_t utf8Character()
    {
        // Past the end this gives 0, which fits none of the allowed ranges, so a sequence cut
        // short fails without a separate length check.
        const auto byte = [this](std::size_t i) {
            return static_cast<unsigned char>(m_pos + i < m_text.size() ? m_text[m_pos + i] : 0);
        };
        const unsigned char lead = byte(0);
        const auto form = std::find_if(kLeads.begin(), kLeads.end(),
            [lead](const Lead &l) { return lead >= l.first && lead <= l.last; });
        if (form == kLeads.end())
            fail("not UTF-8");
        const std::size_t length = form->length;
        // Keeps the lead byte's payload: five bits for length 2, four for 3, three for 4. For e4
        // b8 ad, c goes from 0x4 to 0x138 to 0x4e2d.
        char32_t c = lead & (0x7fU >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const unsigned char next = byte(i);
            const unsigned char min = i == 1 ? form->low : 0x80, max = i == 1 ? form->high : 0xbf;
            if (next < min || next > max)
                fail("not UTF-8");
            c = (c << 6) | (next & 0x3fU);
        }
        // Moved only once the whole sequence has passed, so errors point at its lead byte.
        m_pos += length;
        return c;
    }

    std::u16string parseString()
    {
        ++m_pos; // "
        std::u16string out;
        for (;;) {
            if (atEnd())
                fail("the text ends inside a string");
            // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
            // be taken for control characters.
            const auto c = static_cast<unsigned char>(peek());
            if (c == '"') {
                ++m_pos;
                return out;
            }
            if (c < 0x20)
                fail("a control character in a string must be escaped");
            if (c >= 0x80) {
                // utf8Character moves the cursor itself, hence the jump past the increment below.
                appendUtf16(out, utf8Character());
                continue;
            }
            ++m_pos;
            if (c != '\\') {
                out += static_cast<char16_t>(c);
                continue;
            }
            const char escape = peek();
            ++m_pos;
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += static_cast<char16_t>(escape);
                break;
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'u': {
                unsigned unit = 0;
                for (int i = 0; i < 4; ++i)
                    unit = unit << 4 | hexDigit();
                out += static_cast<char16_t>(unit);
                break;
            }
            default:
                // Steps back so that the error points at the character after the backslash, or at
                // the end of the text if there is none.
                --m_pos;
                fail("an unknown escape in a string");
            }
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 1, m_lineStart = 0;
};

Value parse(std::string_view utf8) { return Parser(utf8).document(); }

std::string toUtf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a high surrogate with a low one right after it: d83d de00 gives 0x10000 + 0xf400 +
        // 0x200, which is U+1F600. The length test comes first so that a high surrogate at the end
        // is not read past.
        if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.size() && text[i + 1] >= 0xdc00
            && text[i + 1] <= 0xdfff) {
            c = 0x10000 + ((c - 0xd800) << 10) + (text[i + 1] - 0xdc00);
            ++i;
        } else if (c >= 0xd800 && c <= 0xdfff) {
            c = 0xfffd;
        }
        // The value sets the length, with six bits in each byte after the first: U+00B5 becomes c2
        // b5. Four bytes arise only from a joined pair.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

} // namespace contract::json
