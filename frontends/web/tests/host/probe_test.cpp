// SPDX-License-Identifier: MIT
// The adapter rows' instrument (probe.cpp) on the build machine: it counts a watched field's
// changes and keeps what the field held at each, and writes as the calculators do.

#include "frontends/web/tests/probe.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

std::u16string g_shown; // what the page was last told to show
int g_shownControl = -1;

int indexOf(std::string_view name)
{
    for (int i = 0; i < controlCount(); ++i)
        if (std::string_view(controlName(i), controlNameLength(i)) == name)
            return i;
    ADD_FAILURE() << "no control " << name;
    return -1;
}

void write(int control, std::u16string_view text)
{
    std::copy(text.begin(), text.end(), probeBuffer(text.size()));
    EXPECT_EQ(probeWrite(control, text.size()), 1);
}

} // namespace

extern "C" void pageSetText(int control, const char16_t *text, std::size_t units)
{
    g_shownControl = control;
    g_shown.assign(text, units);
}

TEST(Probe, countsTheWatchedFieldsChangesAndKeepsWhatItHeld)
{
    start();
    const int vinC = indexOf("txtVinC");
    ASSERT_EQ(probeWatch(vinC), 1);
    EXPECT_EQ(probeChanges(), 0);
    write(vinC, u"12,5");
    EXPECT_EQ(probeChanges(), 1);
    EXPECT_EQ(std::u16string(probeSeen(), probeSeenLength()), u"12,5");
    const char16_t *text = probeText(vinC); // before its length, which it sets
    EXPECT_EQ(std::u16string(text, probeTextLength()), u"12,5");
    EXPECT_EQ(g_shownControl, vinC);
    EXPECT_EQ(g_shown, u"12,5");
    write(vinC, u"12,5");
    EXPECT_EQ(probeChanges(), 2) << "an unchanged write";
    // The user's edit, as the page reports it.
    std::copy_n(u"9", 1, textBuffer(1));
    userEdit(vinC, 1);
    EXPECT_EQ(probeChanges(), 3);
    EXPECT_EQ(std::u16string(probeSeen(), probeSeenLength()), u"9");
    // Watching again starts the count anew; flags are no fields.
    ASSERT_EQ(probeWatch(vinC), 1);
    EXPECT_EQ(probeChanges(), 0);
    EXPECT_EQ(probeWatch(indexOf("bolRc")), 0);
    EXPECT_EQ(probeWrite(indexOf("bolRc"), 0), 0);
}
