// SPDX-License-Identifier: MIT
#include "frontends/contract/json.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using contract::json::Error;
using contract::json::parse;
using contract::json::Value;
using Kind = Value::Kind;

// Checks the JSON reader from outside, through parse() and toUtf8(). One document covers each kind
// of value and its recorded place; tables of rows then cover string decoding and texts that must
// throw Error. The remaining tests pin down the position in an error message and the UTF-8 written
// for each sequence length. Each test parses its own text, so they can run in any order.
TEST(Json, readsEveryKindOfValue)
{
    const Value v =
        parse(" {\"a\": [0, -12, 2.5e-3, true, false, null, \"x\"],\n \"b\": {}, \"c\": []} ");
    ASSERT_EQ(v.kind(), Kind::Object);
    EXPECT_EQ(v.keys(), (std::vector<std::string> { "a", "b", "c" }));
    const Value &a = *v.member("a");
    ASSERT_EQ(a.items().size(), 7u);
    EXPECT_EQ(a.items()[0].number(), "0");
    EXPECT_EQ(a.items()[1].number(), "-12");
    EXPECT_EQ(a.items()[2].number(), "2.5e-3");
    EXPECT_TRUE(a.items()[3].boolean());
    // The kind is checked as well because boolean() is also false for values that are not
    // booleans.
    EXPECT_EQ(a.items()[4].kind(), Kind::Boolean);
    EXPECT_FALSE(a.items()[4].boolean());
    EXPECT_EQ(a.items()[5].kind(), Kind::Null);
    EXPECT_EQ(a.items()[6].string(), u"x");
    EXPECT_TRUE(v.member("b")->isObject());
    EXPECT_TRUE(v.member("b")->items().empty());
    EXPECT_TRUE(v.member("c")->isArray());
    EXPECT_EQ(v.member("d"), nullptr);
    // Where each value starts.
    EXPECT_EQ(a.where(), "line 1, column 8");
    // The column starts again after the line break: one blank, the key's three bytes, the colon
    // and a blank put "{" at 7.
    EXPECT_EQ(v.member("b")->where(), "line 2, column 7");
}

TEST(Json, readsStringsAsUtf16)
{
    // The raw literals hand their backslashes to the parser, while the others put the actual bytes
    // between the quotes. Strings with a lone surrogate or a NUL are built from units, since a
    // plain literal cannot hold the first and would end at the second.
    const struct
    {
        const char *json;
        std::u16string text;
    } rows[] = {
        { R"("\"\\\/\b\f\n\r\t")", u"\"\\/\b\f\n\r\t" },
        { R"("\u00b5\u00B5")", u"\u00b5\u00b5" },
        { "\"\xc2\xb5\"", u"\u00b5" }, // raw UTF-8
        { "\"\xe4\xb8\xad\"", u"\u4e2d" },
        { R"("\ud83d\ude00")", u"\U0001F600" }, // a pair stays a pair
        { "\"\xf0\x9f\x98\x80\"", u"\U0001F600" }, // raw, four bytes: the same pair
        { R"("\ud800")", std::u16string(1, char16_t(0xd800)) }, // a lone surrogate stays
        { R"("\udc00x\ud800")", std::u16string { char16_t(0xdc00), u'x', char16_t(0xd800) } },
        { R"("\u0000")", std::u16string(1, u'\0') },
        { "\"\xef\xbf\xbf\"", u"\uffff" },
        // The edges of the ranges UTF-8 allows.
        { "\"\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\"", u"\u0800\ud7ff\ue000" },
        { "\"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\"", u"\U00010000\U0010FFFF" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(parse(row.json).string(), row.text);
    }
}

TEST(Json, rejectsWhatIsNotJson)
{
    // One level more than the reader allows; the check after the loop shows that 64 still pass.
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    const std::string rows[] = {
        "",
        " ",
        "{",
        "}",
        "[1,]",
        "[1 2]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "{1:1}",
        "01",
        "1.",
        ".5",
        "-",
        "+1",
        "1e",
        "tru",
        "nul",
        "[] []",
        "'a'",
        "\"abc",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\u12g4\"",
        "\"a\nb\"", // a raw control character
        "\"a\tb\"",
        "\"\xc3\"", // cut short
        "\"\xc0\xaf\"", // overlong
        "\"\xe0\x80\xaf\"", // overlong
        "\"\xed\xa0\x80\"", // a surrogate in UTF-8
        "\"\xf4\x90\x80\x80\"", // beyond U+10FFFF
        "\"\xf0\x8f\xbf\xbf\"", // overlong
        "\"\xe1\x80\"", // cut short
        "\"\xff\"",
        "\"\x80\"",
        "{\"a\":1,\"a\":2}", // a key twice
        deep,
    };
    for (const std::string &text : rows) {
        // Cut to 20 characters, which keeps the 130 brackets of the deep row out of the trace.
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_THROW((void)parse(text), Error);
    }
    EXPECT_NO_THROW((void)parse(std::string(64, '[') + std::string(64, ']')));
}

TEST(Json, errorsSayWhere)
{
    // Caught by hand because the message itself is examined, not just the type.
    try {
        (void)parse("{\n  \"a\": [1,\n  2,,]\n}");
        FAIL() << "read";
    } catch (const Error &error) {
        // In "  2,,]" the first comma is at column 4 and the second, where a value should start,
        // at 5. The prefix up to the colon is 17 characters; the wording after it is left open.
        EXPECT_EQ(std::string(error.what()).substr(0, 17), "line 3, column 5:");
    }
}

TEST(Json, writesUtf8)
{
    using contract::json::toUtf8;
    // One character for each length from one to four bytes.
    EXPECT_EQ(toUtf8(u"a\u00b5\u4e2d\U0001F600"), "a\xc2\xb5\xe4\xb8\xad\xf0\x9f\x98\x80");
    // The surrogate is the last unit, so this also covers looking for a partner at the end of the
    // text.
    EXPECT_EQ(toUtf8(std::u16string { u'x', char16_t(0xd800) }), "x\xef\xbf\xbd");
}

} // namespace
