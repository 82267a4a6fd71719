// SPDX-License-Identifier: MIT
#include "calc/tests/fake_form.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using fake::Form;

// One user action: typing at the end of a field, replacing its whole text, or a clear button.
struct Step
{
    // Type and Replace use field and text, while the two clicks leave both empty because run()
    // calls their handlers directly.
    enum Kind : std::uint8_t { Type, Replace, ClickC, ClickCC } kind;
    std::string field;
    std::u16string text;
};

// The text goes behind what the field already holds. Typing 100 into txtIadj at its start text 50
// would give 50100, so the rows use replace() for fields that start filled.
Step type(std::string field, std::u16string text)
{
    return { Step::Type, std::move(field), std::move(text) };
}
Step replace(std::string field, std::u16string text)
{
    return { Step::Replace, std::move(field), std::move(text) };
}
const Step clickC { Step::ClickC, {}, {} };
const Step clickCC { Step::ClickCC, {}, {} };

// Replays the steps in order on one form, so each step sees the recalculated texts left by those
// before it.
void run(Form &form, const std::vector<Step> &steps)
{
    for (const Step &step : steps) {
        switch (step.kind) {
        case Step::Type:
            form.field(step.field).type(step.text);
            break;
        case Step::Replace:
            form.field(step.field).edit(step.text);
            break;
        case Step::ClickC:
            form.voltage.btC_Click();
            break;
        case Step::ClickCC:
            form.current.btCC_Click();
            break;
        }
    }
}

using Expected = std::map<std::string, std::u16string>;

// Checks just the fields that are named, so a row may leave the others open. EXPECT_EQ does not
// stop at a mismatch, and the name in the message tells which field differed.
void expectFields(Form &form, const Expected &expected)
{
    for (const auto &[name, text] : expected)
        EXPECT_EQ(fake::utf8(form.field(name).text()), fake::utf8(text)) << name;
}

// A recalculation sets its flag to 1 while it writes and back to 0 at its end. A flag left at 1
// would silence later changes of its group, which a comparison of texts alone might not show.
void expectAtRest(const Form &form)
{
    for (const fake::FlagLabel *flag : { &form.bolR, &form.bolV, &form.bolRc, &form.bolIc })
        EXPECT_EQ(flag->caption(), u"0");
}

// A group's fields as they stand at start, from the window table.
Expected startOf(std::initializer_list<const char *> names)
{
    Expected start;
    // The texts come from the window table, so the clear tests that use these maps follow a
    // changed start text. The write log of the voltage clear, in contrast, spells out 240 and 50.
    for (const char *name : names)
        start[name] = calc::startText(name);
    return start;
}
// Built during static initialisation, so calc::startText must already work at that point. The
// result field txtPV is included, since a clear has to restore it too.
const Expected voltageStart =
    startOf({ "txtIadj", "txtR1", "txtR2", "txtVout", "txtILmax", "txtVin", "txtPV" });
const Expected currentStart =
    startOf({ "txtVrefC", "txtR1C", "txtILC", "txtVinC", "txtVoutC", "txtPvC" });

struct Row
{
    const char *tag;
    std::vector<Step> steps;
    // Holds the fields the row is about; a field missing here is not compared.
    Expected expected;
};

void runRows(const std::vector<Row> &rows)
{
    for (const Row &row : rows) {
        // Adds the row's tag to every failure reported in this iteration, including those raised
        // inside the helpers.
        SCOPED_TRACE(row.tag);
        // A new form for each row, so no row depends on what an earlier one left behind.
        Form form;
        run(form, row.steps);
        expectFields(form, row.expected);
        expectAtRest(form);
    }
}

TEST(VoltageGroup, workedExamples)
{
    // With R1 at 240 and Iadj at 50 millionths, R2 480 gives 1,25 * (1 + 480 / 240) + 480 *
    // 0,00005 = 3,774, written as 3,77. Backwards, Vout 5 gives 3,75 / (1,25 / 240 + 0,00005) =
    // 713,2. The last row shows that the dissipation takes the rounded text: 100 * (10 - 3,77) =
    // 623,0, where the unrounded 3,774 would give 622,6.
    runRows({
        { "R2 480 gives Vout", { type("txtR2", u"480") },
            { { "txtVout", u"3,77" }, { "txtR2", u"480" } } },
        { "R2 960", { type("txtR2", u"960") }, { { "txtVout", u"6,30" } } },
        { "R2 0", { type("txtR2", u"0") }, { { "txtVout", u"1,25" } } },
        { "Vout 5 gives R2", { type("txtVout", u"5") },
            { { "txtR2", u"713,2" }, { "txtVout", u"5" } } },
        { "Iadj 100 recomputes R2", { type("txtVout", u"5"), replace("txtIadj", u"100") },
            { { "txtR2", u"706,4" }, { "txtVout", u"5" } } },
        { "Iadj 0", { type("txtVout", u"5"), replace("txtIadj", u"0") },
            { { "txtR2", u"720,0" } } },
        { "Vout at the reference", { type("txtVout", u"1,25") }, { { "txtR2", u"0,0" } } },
        { "Vout below the reference", { type("txtVout", u"1") }, { { "txtR2", u"-47,5" } } },
        { "dissipation",
            { type("txtVout", u"5,04"), type("txtVin", u"12"), type("txtILmax", u"1") },
            { { "txtPV", u"7,0" } } },
        { "negative dissipation",
            { type("txtVout", u"5,04"), type("txtVin", u"3"), type("txtILmax", u"0,5") },
            { { "txtPV", u"-1,0" } } },
        { "dissipation uses the written Vout",
            { type("txtR2", u"480"), type("txtVin", u"10"), type("txtILmax", u"100") },
            { { "txtVout", u"3,77" }, { "txtPV", u"623,0" } } },
    });
}

TEST(VoltageGroup, edgeCases)
{
    // Start state of the rows below: Vout becomes 3,77 and PV 2 * (10 - 3,77) = 12,46, written as
    // 12,5. The rows repeat these three steps and then disturb one input, so each difference from
    // the first row comes from that edit.
    const auto full =
        std::vector<Step> { type("txtR2", u"480"), type("txtVin", u"10"), type("txtILmax", u"2") };
    // Emptying R1 or R2 empties Vout, but a text that does not read, a zero R1 or an overflow
    // leaves the old Vout standing and empties only PV. A single space counts as unreadable, not
    // as empty. The overflow row types 1 and 308 zeros, which is 1e308 and still within a double's
    // range of about 1,8e308. An Iadj edit works the other way round: Vout stays and R2 becomes
    // (3,77 - 1,25) / (1,25 / 240 + 0,0001) = 474,7.
    runRows({
        { "full state", full, { { "txtVout", u"3,77" }, { "txtPV", u"12,5" } } },
        { "R1 edit keeps R2", { full[0], full[1], full[2], replace("txtR1", u"120") },
            { { "txtR2", u"480" }, { "txtVout", u"6,27" }, { "txtPV", u"7,5" } } },
        { "Iadj edit keeps Vout", { full[0], full[1], full[2], replace("txtIadj", u"100") },
            { { "txtVout", u"3,77" }, { "txtR2", u"474,7" }, { "txtPV", u"12,5" } } },
        { "Vin edit writes PV alone", { full[0], full[1], full[2], replace("txtVin", u"20") },
            { { "txtVout", u"3,77" }, { "txtR2", u"480" }, { "txtPV", u"32,5" } } },
        { "empty R1 empties Vout", { full[0], full[1], full[2], replace("txtR1", u"") },
            { { "txtVout", u"" }, { "txtPV", u"" }, { "txtR2", u"480" } } },
        { "empty R2 empties Vout", { full[0], full[1], full[2], replace("txtR2", u"") },
            { { "txtVout", u"" }, { "txtPV", u"" } } },
        { "empty Vout keeps R2", { full[0], full[1], full[2], replace("txtVout", u"") },
            { { "txtR2", u"480" }, { "txtPV", u"" } } },
        { "R1 zero keeps Vout", { full[0], full[1], full[2], replace("txtR1", u"0") },
            { { "txtVout", u"3,77" }, { "txtPV", u"" } } },
        { "empty Iadj keeps Vout",
            { full[0], full[1], full[2], replace("txtIadj", u""), replace("txtR1", u"120") },
            { { "txtVout", u"3,77" }, { "txtPV", u"" }, { "txtR2", u"480" } } },
        { "unreadable Vin", { full[0], full[1], full[2], replace("txtVin", u"1.0") },
            { { "txtVout", u"3,77" }, { "txtPV", u"" } } },
        { "R2 overflow keeps Vout",
            { full[0], full[1], full[2], replace("txtR2", u"1" + std::u16string(308, u'0')) },
            { { "txtVout", u"3,77" }, { "txtPV", u"" } } },
        { "blank R2 is no empty text", { full[0], full[1], full[2], replace("txtR2", u" ") },
            { { "txtVout", u"3,77" }, { "txtPV", u"" } } },
    });
}

TEST(VoltageGroup, clearWritesInOrderAndRecalculatesAfterEachWrite)
{
    Form form;
    run(form, { type("txtVout", u"5") });
    // Drops the lines logged by the typing, so the comparison covers the clear alone.
    form.log.lines.clear();
    form.voltage.btC_Click();
    // Indented lines are writes made while the change of the line above them is handled. R1 and
    // Iadj already hold 240 and 50 here, yet writing them still triggers a recalculation. The
    // order matters: R2 goes first and takes Vout with it, so the later write of Iadj finds no
    // Vout. With the 5 still in place it would compute a new R2 into the field just cleared.
    const std::vector<std::string> expected = {
        "txtVin = ''",
        "  txtPV = ''",
        "txtILmax = ''",
        "  txtPV = ''",
        "txtR2 = ''",
        "  bolR = 1",
        "  txtVout = ''", // its change sees bolR and does nothing
        "  txtPV = ''",
        "  bolR = 0",
        "txtR1 = '240'",
        "  bolR = 1",
        "  txtVout = ''",
        "  txtPV = ''",
        "  bolR = 0",
        "txtIadj = '50'",
        "  bolV = 1",
        "  txtPV = ''", // no Vout to compute R2 from
        "  bolV = 0",
        "txtVout = ''",
        "  bolV = 1",
        "  txtPV = ''",
        "  bolV = 0",
        "txtPV = ''",
    };
    EXPECT_EQ(form.log.lines, expected);
}

TEST(CurrentGroup, typedEditRunsOneRecalculationWithNestedWritesSilenced)
{
    Form form;
    form.txtR1C.type(u"5");
    // The flag goes up before the first write and down after the last one. Without it, the write
    // of txtILC would start a recalculation of its own and write R1 back over the text being
    // typed.
    const std::vector<std::string> expected = {
        "user txtR1C = '5'",
        "  bolRc = 1",
        "  txtILC = '0,250'", // its change finds bolRc set: nothing nested below
        "  txtPvC = ''",
        "  bolRc = 0",
    };
    EXPECT_EQ(form.log.lines, expected);
}

TEST(CurrentGroup, eachKeystrokeRecalculates)
{
    Form form;
    std::vector<std::u16string> currents;
    // One character at a time, since the intermediate texts 1, 12 and 125 each give a current:
    // 1,25 / 1, 1,25 / 12 and 1,25 / 125.
    for (char16_t key : std::u16string(u"125")) {
        form.txtR1C.type(std::u16string(1, key));
        currents.push_back(form.txtILC.text());
        EXPECT_EQ(form.txtPvC.text(), u"");
    }
    EXPECT_EQ(currents, (std::vector<std::u16string> { u"1,250", u"0,104", u"0,010" }));

    // The power uses the rounded current: 0,010 * (15 - 5) = 0,1.
    run(form, { type("txtVinC", u"15"), type("txtVoutC", u"5") });
    EXPECT_EQ(form.txtPvC.text(), u"0,1");

    // Three backspaces take R1 from 125 over 12 and 1 to empty. The current follows down to the 1
    // and then stays, while the power is emptied.
    form.txtR1C.type(u"\b\b\b");
    EXPECT_EQ(form.txtR1C.text(), u"");
    EXPECT_EQ(form.txtILC.text(), u"1,250"); // the current of the last non-empty R1
    EXPECT_EQ(form.txtPvC.text(), u"");

    // 0,5 typed into the emptied current field: R1 only once the text reads as a non-zero current.
    form.txtILC.edit(u"");
    std::vector<std::u16string> resistors;
    std::vector<std::u16string> powers;
    for (char16_t key : std::u16string(u"0,5")) {
        form.txtILC.type(std::u16string(1, key));
        resistors.push_back(form.txtR1C.text());
        powers.push_back(form.txtPvC.text());
    }
    // The texts 0 and 0, give no power. At 0,5 it is 0,5 * (15 - 5) = 5,0, and R1 is 1,25 / 0,5 =
    // 2,5.
    EXPECT_EQ(powers, (std::vector<std::u16string> { u"", u"", u"5,0" }));
    EXPECT_EQ(resistors, (std::vector<std::u16string> { u"", u"", u"2,5" }));
    expectAtRest(form);
}

TEST(CurrentGroup, edgeCases)
{
    // The first row pins the rounding: 1,25 / 3 is written as 0,417, and 0,417 * 300 gives 125,1
    // where the unrounded current would give 125,0. Zero is treated by its place in the division:
    // a zero Vref is a valid dividend and gives 0,000, while a zero R1 or IL would be the divisor,
    // so the other field keeps its text. The tiny R1 is 1e-321, still above zero for a double, but
    // 1,25 divided by it exceeds the range.
    runRows({
        { "IL from R1 then dissipation with the rounded IL",
            { type("txtR1C", u"3"), type("txtVinC", u"300"), type("txtVoutC", u"0") },
            { { "txtILC", u"0,417" }, { "txtPvC", u"125,1" } } },
        { "negative dissipation",
            { type("txtVinC", u"5"), type("txtVoutC", u"12"), type("txtILC", u"0,5") },
            { { "txtR1C", u"2,5" }, { "txtPvC", u"-3,5" } } },
        { "Vref recomputes IL, never R1", { type("txtILC", u"0,5"), replace("txtVrefC", u"1,3") },
            { { "txtILC", u"0,520" }, { "txtR1C", u"2,5" } } },
        { "R1 zero keeps IL",
            { type("txtR1C", u"5"), type("txtVinC", u"9"), type("txtVoutC", u"1"),
                replace("txtR1C", u"0") },
            { { "txtILC", u"0,250" }, { "txtPvC", u"" } } },
        { "Vref zero gives zero current", { type("txtR1C", u"240"), replace("txtVrefC", u"0") },
            { { "txtILC", u"0,000" } } },
        { "IL zero keeps R1", { type("txtR1C", u"5"), replace("txtILC", u"0") },
            { { "txtR1C", u"5" }, { "txtILC", u"0" }, { "txtPvC", u"" } } },
        { "unreadable Vref", { type("txtR1C", u"5"), replace("txtVrefC", u"1.25") },
            { { "txtILC", u"0,250" }, { "txtPvC", u"" } } },
        { "tiny R1 overflows",
            { type("txtR1C", u"5"), replace("txtR1C", u"," + std::u16string(320, u'0') + u"1") },
            { { "txtILC", u"0,250" }, { "txtPvC", u"" } } },
    });
}

// Each clear button restores its group's start texts from whatever state the group is in.
TEST(Groups, clearRestoresTheStartFromEveryState)
{
    struct Case
    {
        const char *tag;
        std::vector<Step> state;
        // Also selects the start texts to compare with, so it must be clickC or clickCC.
        Step clear;
    };
    // The states include empty and unreadable inputs, because a clear writes field by field and
    // each write recalculates from whatever the remaining fields still hold.
    const Case cases[] = {
        { "voltage, as it starts", {}, clickC },
        { "voltage, full", { type("txtR2", u"480"), type("txtVin", u"10"), type("txtILmax", u"2") },
            clickC },
        { "voltage, R1 empty and Iadj unreadable",
            { type("txtVout", u"5"), replace("txtR1", u""), replace("txtIadj", u",") }, clickC },
        // R2 and Iadj empty, R1 240, Vout a number: only a change raised by every set, also
        // of an unchanged text, keeps the clear from computing R2 out of the old Vout.
        { "voltage, R2 and Iadj empty under a typed Vout",
            { type("txtVout", u"5"), replace("txtIadj", u""), replace("txtR2", u""),
                type("txtVout", u"7") },
            clickC },
        { "current, as it starts", {}, clickCC },
        { "current, full",
            { type("txtR1C", u"3"), type("txtVinC", u"300"), type("txtVoutC", u"0") }, clickCC },
        { "current, Vref empty", { type("txtILC", u"0,5"), replace("txtVrefC", u"") }, clickCC },
        { "current, R1 unreadable",
            { replace("txtVrefC", u"1,25"), replace("txtR1C", u"-"), replace("txtVinC", u"1,25") },
            clickCC },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        Form form;
        run(form, c.state);
        run(form, { c.clear });
        expectFields(form, c.clear.kind == Step::ClickC ? voltageStart : currentStart);
        expectAtRest(form);
    }
}

TEST(Groups, neverTouchEachOther)
{
    Form form;
    run(form,
        { type("txtR1C", u"5"), type("txtVinC", u"9"), type("txtVoutC", u"1"), clickC,
            type("txtR2", u"480"), replace("txtVrefC", u"2") });
    // The clear in the middle left the current group alone: 2 / 5 gives 0,400, and 0,400 * (9 - 1)
    // gives 3,2.
    expectFields(form, { { "txtILC", u"0,400" }, { "txtVout", u"3,77" }, { "txtPvC", u"3,2" } });
    run(form, { clickCC });
    expectFields(form, { { "txtVout", u"3,77" }, { "txtR2", u"480" } });
    run(form, { clickC });
    // Both groups must now be at their start, so the second clear has not disturbed what the first
    // one restored.
    expectFields(form, currentStart);
    expectFields(form, voltageStart);
}

TEST(KeyFilter, boundToEveryInputFieldAndNoResultField)
{
    Form form;
    for (const char *name : { "txtIadj", "txtR1", "txtR2", "txtVout", "txtILmax", "txtVin",
             "txtVrefC", "txtR1C", "txtILC", "txtVinC", "txtVoutC" }) {
        fake::Field &field = form.field(name);
        // Several of these fields start with a text, and the comma is refused only in an empty
        // field.
        field.edit(u"");
        // The returned code is what the filter lets through, with 0 for a swallowed key.
        EXPECT_EQ(field.raiseKeyPress(','), 0) << name;
        EXPECT_EQ(field.raiseKeyPress('.'), 0) << name;
        EXPECT_EQ(field.raiseKeyPress('7'), '7') << name;
        field.edit(u"7");
        EXPECT_EQ(field.raiseKeyPress(','), ',') << name;
    }
    // A field without a keystroke handler lets every code through, even a comma into emptiness.
    Form fresh;
    for (fake::Field *result : { &fresh.txtPV, &fresh.txtPvC }) {
        // If the field held text, a passing comma would prove nothing, so the test stops here
        // instead of going on.
        ASSERT_EQ(result->text(), u"");
        EXPECT_EQ(result->raiseKeyPress(','), ',') << result->name();
    }
}

} // namespace
