// SPDX-License-Identifier: MIT
#pragma once

// A small JSON reader for the behaviour table: standard C++ only. Strings come out as UTF-16,
// with \u escapes taken as UTF-16 units (a surrogate pair stays a pair, a lone surrogate stays
// alone) and raw UTF-8 decoded. Numbers are kept as their literal text; the table needs whole
// numbers only.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace contract::json {

// What does not read, with where: "line 3, column 7: ...".
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Value
{
public:
    enum class Kind : std::uint8_t { Null, Boolean, Number, String, Array, Object };

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isString() const { return m_kind == Kind::String; }
    [[nodiscard]] bool isArray() const { return m_kind == Kind::Array; }
    [[nodiscard]] bool isObject() const { return m_kind == Kind::Object; }
    [[nodiscard]] bool boolean() const { return m_boolean; }
    // A number's literal, as written.
    [[nodiscard]] const std::string &number() const { return m_number; }
    [[nodiscard]] const std::u16string &string() const { return m_string; }
    // An array's elements, or an object's values in the order written.
    [[nodiscard]] const std::vector<Value> &items() const { return m_items; }
    // An object's keys in UTF-8, one for each of items().
    [[nodiscard]] const std::vector<std::string> &keys() const { return m_keys; }
    // The object's value for that key, or nullptr.
    [[nodiscard]] const Value *member(std::string_view key) const;
    // Where the value starts, counted from 1; the column counts bytes.
    [[nodiscard]] std::size_t line() const { return m_line; }
    [[nodiscard]] std::size_t column() const { return m_column; }
    // "line L, column C".
    [[nodiscard]] std::string where() const;

private:
    friend class Parser;

    Kind m_kind = Kind::Null;
    bool m_boolean = false;
    std::string m_number;
    std::u16string m_string;
    std::vector<Value> m_items;
    std::vector<std::string> m_keys;
    std::size_t m_line = 0, m_column = 0;
};

// Reads one JSON text (RFC 8259) in UTF-8. Throws Error on anything else: a syntax error, bytes
// that are not UTF-8, a control character in a string, a key given twice in one object, or
// nesting deeper than 64.
[[nodiscard]] Value parse(std::string_view utf8);

// UTF-16 to UTF-8, a lone surrogate as U+FFFD.
[[nodiscard]] std::string toUtf8(std::u16string_view text);

} // namespace contract::json
