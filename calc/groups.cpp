// SPDX-License-Identifier: MIT
#include "calc/groups.h"

#include "calc/filter.h"
#include "calc/numbers.h"
#include "layout/layout.h"

#include <functional>
#include <initializer_list>
#include <optional>

namespace calc {

namespace {

constexpr std::string_view kCurrentPattern = "0.000";
constexpr std::string_view kVoltagePattern = "0.00";
constexpr std::string_view kOneDecimal = "0.0"; // resistors and dissipation

constexpr double kVref = 1.25; // the regulator's reference in the constant-voltage group
constexpr double kMicro = 1000000.0; // Iadj is entered in µA

// The table's start texts are ASCII, so each char is one UTF-16 code unit.
constexpr bool startTextsAreAscii()
{
    for (const layout::Control &control : layout::kControls)
        for (const char c : control.text)
            if (static_cast<unsigned char>(c) >= 0x80
                && (control.kind == layout::Kind::InputField
                    || control.kind == layout::Kind::ResultField))
                return false;
    return true;
}
static_assert(startTextsAreAscii());

bool isSet(const FlagLabel &flag) { return flag.caption() == u"1"; }
void set(FlagLabel &flag) { flag.setCaption(u"1"); }
void clear(FlagLabel &flag) { flag.setCaption(u"0"); }

std::optional<double> read(const TextField &field) { return TextToNumber(field.text()); }

// One guarded arithmetic step on operands that may have failed already: nothing when one of them
// did or when the result is not finite. Reading a field has no effect, so reading an operand that
// a failed one makes useless changes nothing.
template <typename Operation>
std::optional<double> guardedStep(
    std::optional<double> left, std::optional<double> right, Operation operation)
{
    if (!left || !right)
        return std::nullopt;
    return guarded(operation(*left, *right));
}

// The steps of CalcCurrent. Each writes its result or, where it fails, returns false at once:
// what the steps before it wrote stays.
bool currentSteps(const CurrentForm &form)
{
    if (isSet(form.bolRc)) {
        const auto il = guardedStep(read(form.txtVrefC), read(form.txtR1C), std::divides());
        if (!il)
            return false;
        form.txtILC.setText(NumberToText(*il, kCurrentPattern));
    }
    if (isSet(form.bolIc)) {
        const auto r1 = guardedStep(read(form.txtVrefC), read(form.txtILC), std::divides());
        if (!r1)
            return false;
        form.txtR1C.setText(NumberToText(*r1, kOneDecimal));
    }
    const auto drop = guardedStep(read(form.txtVinC), read(form.txtVoutC), std::minus());
    // The current as the field holds it now, rounded as written.
    const auto power = guardedStep(read(form.txtILC), drop, std::multiplies());
    if (!power)
        return false;
    form.txtPvC.setText(NumberToText(*power, kOneDecimal));
    return true;
}

// The steps of CalcVoltage, as currentSteps.
bool voltageSteps(const VoltageForm &form)
{
    if (isSet(form.bolR)) {
        // Each resistor's text is read once, for the test and for the number.
        const std::u16string r1Text = form.txtR1.text();
        const std::u16string r2Text = form.txtR2.text();
        if (r1Text.empty() || r2Text.empty()) {
            form.txtVout.setText(u"");
        } else {
            const auto r2 = TextToNumber(r2Text);
            const auto iadjTerm = guardedStep(
                guardedStep(read(form.txtIadj), r2, std::multiplies()), kMicro, std::divides());
            const auto ratio = guardedStep(r2, TextToNumber(r1Text), std::divides());
            const auto vout = guardedStep(
                guardedStep(kVref, guardedStep(1.0, ratio, std::plus()), std::multiplies()),
                iadjTerm, std::plus());
            if (!vout)
                return false;
            form.txtVout.setText(NumberToText(*vout, kVoltagePattern));
        }
    }
    if (isSet(form.bolV)) {
        // R2 = (Vout - Vref) / (Iadj + Vref / R1): the voltage across R2 over its current.
        const auto acrossR2 = guardedStep(read(form.txtVout), kVref, std::minus());
        const auto throughR1 = guardedStep(kVref, read(form.txtR1), std::divides());
        const auto throughR2 = guardedStep(read(form.txtIadj), throughR1,
            [](double iadj, double r1Current) { return iadj / kMicro + r1Current; });
        const auto r2 = guardedStep(acrossR2, throughR2, std::divides());
        if (!r2)
            return false;
        form.txtR2.setText(NumberToText(*r2, kOneDecimal));
    }
    // Vout as step one left it: rounded to two decimals, or empty.
    const auto drop = guardedStep(read(form.txtVin), read(form.txtVout), std::minus());
    const auto power = guardedStep(read(form.txtILmax), drop, std::multiplies());
    if (!power)
        return false;
    form.txtPV.setText(NumberToText(*power, kOneDecimal));
    return true;
}

// A field's start text, looked up in the window table when the program is compiled, not at every
// clear.
consteval std::string_view start(std::string_view fieldName)
{
    return layout::startText(fieldName);
}

// A field and its start text.
struct Restored
{
    TextField &field;
    std::string_view start;
};

// Writes each field's start text, one after another: each write recalculates before the next.
void restore(std::initializer_list<Restored> fields)
{
    for (const Restored &restored : fields)
        restored.field.setText(std::u16string(restored.start.begin(), restored.start.end()));
}

void bindKeyFilter(TextField &field)
{
    field.setKeyPressHandler([&field](std::int16_t code) { return FilterKey(code, field.text()); });
}

} // namespace

CurrentGroup::CurrentGroup(const CurrentForm &form)
    : m_form(form)
{ }

void CurrentGroup::bind()
{
    m_form.txtVrefC.setChangeHandler([this] { txtVrefC_Change(); });
    m_form.txtR1C.setChangeHandler([this] { txtR1C_Change(); });
    m_form.txtILC.setChangeHandler([this] { txtILC_Change(); });
    m_form.txtVinC.setChangeHandler([this] { txtVinC_Change(); });
    m_form.txtVoutC.setChangeHandler([this] { txtVoutC_Change(); });
    for (TextField *field :
        { &m_form.txtVrefC, &m_form.txtR1C, &m_form.txtILC, &m_form.txtVinC, &m_form.txtVoutC })
        bindKeyFilter(*field);
}

void CurrentGroup::txtVrefC_Change()
{
    // A new reference always recomputes the current from R1, never R1 from the current.
    set(m_form.bolRc);
    CalcCurrent();
    clear(m_form.bolRc);
}

void CurrentGroup::txtR1C_Change()
{
    if (isSet(m_form.bolIc))
        return;
    set(m_form.bolRc);
    CalcCurrent();
    clear(m_form.bolRc);
}

void CurrentGroup::txtILC_Change()
{
    if (isSet(m_form.bolRc))
        return;
    set(m_form.bolIc);
    CalcCurrent();
    clear(m_form.bolIc);
}

void CurrentGroup::txtVinC_Change() { CalcCurrent(); }

void CurrentGroup::txtVoutC_Change() { CalcCurrent(); }

void CurrentGroup::btCC_Click()
{
    // In this order every field ends at its start text.
    restore({ { m_form.txtVinC, start("txtVinC") }, { m_form.txtILC, start("txtILC") },
        { m_form.txtR1C, start("txtR1C") }, { m_form.txtVrefC, start("txtVrefC") },
        { m_form.txtVoutC, start("txtVoutC") }, { m_form.txtPvC, start("txtPvC") } });
}

void CurrentGroup::CalcCurrent()
{
    // Whatever step failed, the steps before it stay written and the dissipation is blanked.
    if (!currentSteps(m_form))
        m_form.txtPvC.setText(u"");
}

VoltageGroup::VoltageGroup(const VoltageForm &form)
    : m_form(form)
{ }

void VoltageGroup::bind()
{
    m_form.txtIadj.setChangeHandler([this] { txtIadj_Change(); });
    m_form.txtR1.setChangeHandler([this] { txtR1_Change(); });
    m_form.txtR2.setChangeHandler([this] { txtR2_Change(); });
    m_form.txtVout.setChangeHandler([this] { txtVout_Change(); });
    m_form.txtILmax.setChangeHandler([this] { txtILmax_Change(); });
    m_form.txtVin.setChangeHandler([this] { txtVin_Change(); });
    for (TextField *field : { &m_form.txtIadj, &m_form.txtR1, &m_form.txtR2, &m_form.txtVout,
             &m_form.txtILmax, &m_form.txtVin })
        bindKeyFilter(*field);
}

void VoltageGroup::txtIadj_Change()
{
    set(m_form.bolV);
    CalcVoltage();
    clear(m_form.bolV);
}

void VoltageGroup::txtR1_Change()
{
    set(m_form.bolR);
    CalcVoltage();
    clear(m_form.bolR);
}

void VoltageGroup::txtR2_Change()
{
    if (isSet(m_form.bolV))
        return;
    set(m_form.bolR);
    CalcVoltage();
    clear(m_form.bolR);
}

void VoltageGroup::txtVout_Change()
{
    if (isSet(m_form.bolR))
        return;
    set(m_form.bolV);
    CalcVoltage();
    clear(m_form.bolV);
}

void VoltageGroup::txtILmax_Change() { CalcVoltage(); }

void VoltageGroup::txtVin_Change() { CalcVoltage(); }

void VoltageGroup::btC_Click()
{
    // R2 and R1 are set before Iadj: their changes empty Vout, so the change of Iadj finds no
    // output voltage to compute R2 from. This holds because every set raises the change, also
    // when the field already holds the text.
    restore({ { m_form.txtVin, start("txtVin") }, { m_form.txtILmax, start("txtILmax") },
        { m_form.txtR2, start("txtR2") }, { m_form.txtR1, start("txtR1") },
        { m_form.txtIadj, start("txtIadj") }, { m_form.txtVout, start("txtVout") },
        { m_form.txtPV, start("txtPV") } });
}

void VoltageGroup::CalcVoltage()
{
    if (!voltageSteps(m_form))
        m_form.txtPV.setText(u"");
}

std::u16string startText(std::string_view fieldName)
{
    const std::string_view text = layout::startText(fieldName);
    return { text.begin(), text.end() };
}

namespace {

CurrentForm currentForm(const Groups::FieldByName &field, const Groups::FlagByName &flag)
{
    return { field("txtVrefC"), field("txtR1C"), field("txtILC"), field("txtVinC"),
        field("txtVoutC"), field("txtPvC"), flag("bolRc"), flag("bolIc") };
}

VoltageForm voltageForm(const Groups::FieldByName &field, const Groups::FlagByName &flag)
{
    return { field("txtIadj"), field("txtR1"), field("txtR2"), field("txtVout"), field("txtILmax"),
        field("txtVin"), field("txtPV"), flag("bolR"), flag("bolV") };
}

} // namespace

Groups::Groups(const FieldByName &field, const FlagByName &flag)
    : current(currentForm(field, flag))
    , voltage(voltageForm(field, flag))
{
    current.bind();
    voltage.bind();
}

} // namespace calc
