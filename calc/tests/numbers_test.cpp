/*
 * Pins down, in tables of inputs and expected results, how text with a decimal comma becomes a
 * double, how a double is written under a pattern, and how guarded treats results that are not
 * finite. The parameterised tests run once per locale name: SetUp switches the C and the C++
 * global locale before the body, and TearDown restores the classic one so that no test passes its
 * locale on. Rejected input is expected as a thrown CalcError. Values are compared exactly, except
 * in the round trip, which allows for the decimals the pattern drops.
 */
#include "numbers.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <locale>
#include <string>

using calc::CalcError;
using calc::NumberToText;
using calc::TextToNumber;

namespace {

// Turns each char into one UTF-16 unit, which keeps the text only for ASCII; rows with other
// characters use u"" literals instead.
std::u16string u16(const std::string &ascii) { return { ascii.begin(), ascii.end() }; }

// The conversions must not depend on the process locale: every test runs under C and German.
class Numbers : public testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        // A null return means the locale is missing. GTEST_SKIP then leaves SetUp, so the
        // std::locale constructor below, which throws for an unknown name, is not reached.
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "locale " << GetParam() << " is not installed";
        std::locale::global(std::locale(GetParam()));
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
};

// Test names may hold only letters, digits and underscores, so "de_DE.UTF-8" needs a plain label.
INSTANTIATE_TEST_SUITE_P(Locales, Numbers, testing::Values("C", "de_DE.UTF-8"),
    [](const auto &info) { return std::string(info.param[0] == 'C' ? "C" : "German"); });

TEST_P(Numbers, readsTheGrammar)
{
    const struct
    {
        std::string text;
        double value;
    } rows[] = {
        { "1,25", 1.25 }, { "240", 240 }, { "-3,5", -3.5 }, { "5,", 5 }, { ",5", 0.5 },
        { "-,5", -0.5 }, { "0", 0 }, { "007", 7 },
        { "0,1", 0.1 }, // correctly rounded, not 0.1 + an ulp
        { "9007199254740993", 9007199254740992.0 }, // halfway: rounds to even
        { "1" + std::string(300, '0'), 1e300 },
        { "," + std::string(400, '0') + "1", 0.0 }, // below every subnormal
        { "," + std::string(323, '0') + "5", 4.9406564584124654e-324 }, // smallest subnormal
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text.substr(0, 40));
        EXPECT_EQ(TextToNumber(u16(row.text)), row.value);
    }
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of a negative text that underflows needs
    // signbit.
    EXPECT_TRUE(std::signbit(TextToNumber(u"-," + u16(std::string(400, '0')) + u"1")));
}

TEST_P(Numbers, rejectsEverythingElse)
{
    // The lone NUL is built with a count because a u"\0" literal would convert to the empty text,
    // which is already the first row.
    const std::u16string rows[] = {
        u"", u"-", u",", u"-,", u",,", u"1,2,3", u" 1", u"1 ", u"+1",
        u"1.250", // never a grouping separator
        u"1.5", u"1e5", u"1E5", u"inf", u"nan", u"--1", u"1-", u"0x10",
        u"\uFF11", // fullwidth digit one
        u"\u0661", // Arabic-Indic digit one
        u"1\u00A0000", u"1\n", std::u16string(1, u'\0'),
        u16("1" + std::string(309, '0')), // 1e309: beyond the range of a double
    };
    for (const auto &text : rows) {
        SCOPED_TRACE(std::string(text.begin(), text.end()).substr(0, 40));
        EXPECT_THROW((void)TextToNumber(text), CalcError);
    }
}

TEST_P(Numbers, readsHugeTexts)
{
    const std::u16string megabyteOfOnes(1 << 20, u'1');
    EXPECT_THROW((void)TextToNumber(megabyteOfOnes), CalcError);
    // A million leading zeros add nothing to the value, so length alone must not cause a
    // rejection.
    EXPECT_EQ(TextToNumber(std::u16string(1 << 20, u'0') + u",5"), 0.5);
    EXPECT_THROW((void)TextToNumber(megabyteOfOnes + u"x"), CalcError);
}

TEST_P(Numbers, writesThePatterns)
{
    const struct
    {
        double value;
        const char *pattern;
        std::u16string text;
    } rows[] = {
        { 0.125, "0.000", u"0,125" }, { 1.25 / 240, "0.000", u"0,005" }, { 12.5, "0.0", u"12,5" },
        { 5, "0.00", u"5,00" }, { -3.5, "0.0", u"-3,5" },
        { 1234567.0, "0.0", u"1234567,0" }, // no grouping
        { 0.0006, "0.000", u"0,001" }, { 0.0004, "0.000", u"0,000" },
        { -0.04, "0.0", u"0,0" }, // no "-0,0"
        { -0.0, "0.00", u"0,00" }, { 4.9406564584124654e-324, "0.000", u"0,000" },
        { 3.774, "0.00", u"3,77" }, { 713.1510, "0.0", u"713,2" },
        { 1e21, "0.0", u"1000000000000000000000,0" }, // never an exponent
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(NumberToText(row.value, row.pattern), row.text);
    }
    const std::u16string max = NumberToText(-DBL_MAX, "0.000");
    // Sign, 309 integer digits, comma and three decimals: 314 units in all.
    EXPECT_EQ(max.size(), 1 + 309 + 1 + 3);
    EXPECT_EQ(max.substr(0, 6), u"-17976");
}

TEST_P(Numbers, writtenTextsReadBack)
{
    for (double value : { -3.5, 0.0, 0.001, 123.456, -98765.4321, 1e15 })
        for (const char *pattern : { "0.0", "0.00", "0.000" }) {
            const double back = TextToNumber(NumberToText(value, pattern));
            // The length less the "0." in front: "0.000" has 5 characters, hence 3 decimals and a
            // bound of 0.0005 below. The factor just above 1 leaves room for rounding in the check
            // itself.
            const int decimals = static_cast<int>(std::string_view(pattern).size()) - 2;
            EXPECT_LE(std::fabs(back - value), 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9))
                << value << " " << pattern;
        }
}

TEST(Guard, failsExactlyOnNonFiniteResults)
{
    const double zero = 0.0;
    EXPECT_THROW((void)calc::guarded(1.0 / zero), CalcError);
    EXPECT_THROW((void)calc::guarded(-1.0 / zero), CalcError);
    EXPECT_THROW((void)calc::guarded(zero / zero), CalcError);
    EXPECT_THROW((void)calc::guarded(DBL_MAX * 2), CalcError);
    EXPECT_EQ(calc::guarded(1e-300 * 1e-300), 0.0); // underflow is no error
    EXPECT_EQ(calc::guarded(-2.5), -2.5);
}

} // namespace
