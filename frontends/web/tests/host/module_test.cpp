// SPDX-License-Identifier: MIT
// The module's exports on the build machine, called as the page's script calls them (main.js):
// texts handed in through the module's buffer, and every write of the calculators reaching the
// page's setText, which records them here, before the call returns.

#include "frontends/web/page/module.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Write
{
    std::string control;
    std::u16string text;
};
std::vector<Write> g_writes;

std::string nameOf(int control) { return { controlName(control), controlNameLength(control) }; }

int indexOf(std::string_view name)
{
    for (int i = 0; i < controlCount(); ++i)
        if (nameOf(i) == name)
            return i;
    ADD_FAILURE() << "no control " << name;
    return -1;
}

// The user changed the field's text to text: handed in as main.js hands it in.
void edit(std::string_view name, std::u16string_view text)
{
    char16_t *buffer = textBuffer(text.size());
    std::copy(text.begin(), text.end(), buffer);
    userEdit(indexOf(name), text.size());
}

// Where control's last write to the page stands among the writes, or -1 for none.
int lastWrite(std::string_view control, std::u16string_view text)
{
    for (int i = int(g_writes.size()) - 1; i >= 0; --i)
        if (g_writes[std::size_t(i)].control == control)
            return g_writes[std::size_t(i)].text == text ? i : -1;
    return -1;
}

class Module : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { start(); }
    // Both groups back at their start texts, as the page starts.
    void SetUp() override
    {
        btC_Click();
        btCC_Click();
        g_writes.clear();
    }
};

} // namespace

extern "C" void pageSetText(int control, const char16_t *text, std::size_t units)
{
    g_writes.push_back({ nameOf(control), std::u16string(text, units) });
}

TEST_F(Module, namesEveryFieldAndFlagOnce)
{
    std::multiset<std::string> names;
    for (int i = 0; i < controlCount(); ++i)
        names.insert(nameOf(i));
    EXPECT_EQ(names,
        (std::multiset<std::string> { "txtIadj", "txtR1", "txtR2", "txtVout", "txtILmax", "txtVin",
            "txtPV", "txtVrefC", "txtR1C", "txtILC", "txtVinC", "txtVoutC", "txtPvC", "bolR",
            "bolV", "bolRc", "bolIc" }));
}

TEST_F(Module, anEditRecalculatesWithTheFlagSetWhileTheResultIsWritten)
{
    edit("txtR1C", u"5");
    const int result = lastWrite("txtILC", u"0,250");
    const int cleared = lastWrite("bolRc", u"0");
    ASSERT_GE(result, 0);
    ASSERT_GE(cleared, 0);
    EXPECT_GT(cleared, result);
    const auto setBefore = std::find_if(g_writes.begin(), g_writes.begin() + result,
        [](const Write &w) { return w.control == "bolRc" && w.text == u"1"; });
    EXPECT_NE(setBefore, g_writes.begin() + result) << "bolRc was not set while IL was written";
    EXPECT_GE(lastWrite("txtPvC", u""), 0);
}

TEST_F(Module, theFilterDecidesOnTheTextTheModuleHolds)
{
    const int r1c = indexOf("txtR1C");
    EXPECT_EQ(keyPress(r1c, ','), 0) << "a comma into an empty field";
    EXPECT_EQ(keyPress(r1c, '5'), '5');
    EXPECT_EQ(keyPress(r1c, 8), 8);
    edit("txtR1C", u"5");
    EXPECT_EQ(keyPress(r1c, ','), ',');
    edit("txtR1C", u"5,");
    EXPECT_EQ(keyPress(r1c, ','), 0) << "a second comma";
    // What the page hands in is a UTF-16 unit: beyond 0x7fff it is negative as a 16-bit code,
    // and no digit, whatever its low byte.
    for (const int code : { int('a'), int('.'), 0xff11, 0xff35, 0xd83d })
        EXPECT_EQ(keyPress(r1c, code), 0) << code;
}

TEST_F(Module, flagsAndPlacesOutOfRangeTakeNoEditAndNoKey)
{
    for (const int control : { indexOf("bolR"), indexOf("bolIc"), -1, controlCount() }) {
        EXPECT_EQ(keyPress(control, '5'), 0) << control;
        char16_t *buffer = textBuffer(1);
        buffer[0] = u'5';
        userEdit(control, 1);
    }
    EXPECT_TRUE(g_writes.empty());
}

TEST_F(Module, theClearButtonsWriteTheStartTexts)
{
    edit("txtR2", u"480");
    edit("txtR1C", u"5");
    ASSERT_GE(lastWrite("txtVout", u"3,77"), 0);
    g_writes.clear();
    btC_Click();
    for (const auto &[field, text] : std::vector<std::pair<std::string, std::u16string>> {
             { "txtIadj", u"50" }, { "txtR1", u"240" }, { "txtR2", u"" }, { "txtVout", u"" } })
        EXPECT_GE(lastWrite(field, text), 0) << field;
    EXPECT_LT(lastWrite("txtR1C", u""), 0) << "btC wrote the other group";
    btCC_Click();
    EXPECT_GE(lastWrite("txtR1C", u""), 0);
    EXPECT_GE(lastWrite("txtVrefC", u"1,25"), 0);
}

TEST_F(Module, theBufferTakesLongTextsAndShortOnesAfter)
{
    edit("txtR2", std::u16string(33000, u'7'));
    edit("txtR2", u"480");
    EXPECT_GE(lastWrite("txtVout", u"3,77"), 0);
}
