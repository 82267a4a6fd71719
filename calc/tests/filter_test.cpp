// SPDX-License-Identifier: MIT
#include "calc/filter.h"

#include <gtest/gtest.h>
#include <string>

using calc::FilterKey;

namespace {

// Checks FilterKey as a decision on two inputs, the typed code and the text already in the field:
// it returns the code to pass it or 0 to drop it. A table fixes chosen pairs, a sweep over the
// whole 16-bit range bounds what can pass at all, and the last test moves the comma around in the
// text.
TEST(FilterKey, decisionTable)
{
    const struct
    {
        int code;
        std::u16string text;
        int result;
    } rows[] = {
        { '0', u"", '0' },
        { '9', u"1,25", '9' },
        { 8, u"", 8 },
        { 8, u"1,", 8 },
        { ',', u"", 0 }, // never a comma first
        { ',', u"240", ',' },
        { ',', u"0", ',' },
        { ',', u"1,25", 0 },
        { ',', u",", 0 },
        { ',', u"12,", 0 },
        { '.', u"12", 0 },
        { '-', u"", 0 },
        { '+', u"1", 0 },
        { ' ', u"1", 0 },
        { 'e', u"1", 0 },
        { 13, u"1", 0 }, // Enter
        { 27, u"1", 0 }, // Escape
        { 127, u"1", 0 },
        { 0x00B5, u"1", 0 },
        { 0xFF11, u"1", 0 }, // fullwidth one: negative as a signed code
        { -32768, u"1", 0 },
        { 0, u"1", 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.code) + " into '"
            + std::string(row.text.begin(), row.text.end()) + "'");
        // The cast wraps codes above 32767, so 0xFF11 arrives as -239.
        EXPECT_EQ(FilterKey(static_cast<std::int16_t>(row.code), row.text), row.result);
    }
}

TEST(FilterKey, onlyDigitsBackspaceAndCommaEverPass)
{
    // The counter is an int because a 16-bit one could not step past 32767 and the loop would not
    // end.
    for (int code = -32768; code <= 32767; ++code) {
        const auto c = static_cast<std::int16_t>(code);
        const bool allowed = code == 8 || code == 44 || (code >= 48 && code <= 57);
        for (const std::u16string_view text : { u"", u"7", u"7,5" }) {
            const std::int16_t result = FilterKey(c, text);
            // ASSERT leaves the test at the first wrong code instead of reporting up to 196608
            // failures.
            if (!allowed)
                ASSERT_EQ(result, 0) << code;
            else
                ASSERT_TRUE(result == 0 || result == c) << code;
        }
    }
}

TEST(FilterKey, looksForTheCommaAnywhere)
{
    EXPECT_EQ(FilterKey(',', u"1234,"), 0);
    EXPECT_EQ(FilterKey(',', u",1234"), 0);
    EXPECT_EQ(FilterKey(',', std::u16string(100000, u'1') + u","), 0);
    EXPECT_EQ(FilterKey(',', u"abc"), ','); // only the comma counts, not what else is there
}

} // namespace
