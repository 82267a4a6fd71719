#include "calc/groups.h"

#include "calc/filter.h"
#include "calc/numbers.h"

namespace calc {

namespace {

constexpr std::string_view kCurrentPattern = "0.000";
constexpr std::string_view kVoltagePattern = "0.00";
constexpr std::string_view kOneDecimal = "0.0"; // resistors and dissipation

constexpr double kVref = 1.25; // the regulator's reference in the constant-voltage group
constexpr double kMicro = 1000000.0; // Iadj is entered in µA

bool isSet(const CaptionLabel &flag) { return flag.caption() == u"1"; }
void set(CaptionLabel &flag) { flag.setCaption(u"1"); }
void clear(CaptionLabel &flag) { flag.setCaption(u"0"); }

double read(const TextField &field) { return TextToNumber(field.text()); }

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
    // Each write recalculates before the next; in this order every field ends at its start text.
    m_form.txtVinC.setText(u"");
    m_form.txtILC.setText(u"");
    m_form.txtR1C.setText(u"");
    m_form.txtVrefC.setText(u"1,25");
    m_form.txtVoutC.setText(u"");
    m_form.txtPvC.setText(u"");
}

void CurrentGroup::CalcCurrent()
{
    try {
        if (isSet(m_form.bolRc)) {
            const double vref = read(m_form.txtVrefC);
            const double r1 = read(m_form.txtR1C);
            const double il = guarded(vref / r1);
            m_form.txtILC.setText(NumberToText(il, kCurrentPattern));
        }
        if (isSet(m_form.bolIc)) {
            const double vref = read(m_form.txtVrefC);
            const double il = read(m_form.txtILC);
            const double r1 = guarded(vref / il);
            m_form.txtR1C.setText(NumberToText(r1, kOneDecimal));
        }
        const double vin = read(m_form.txtVinC);
        const double vout = read(m_form.txtVoutC);
        const double drop = guarded(vin - vout);
        // The current as the field holds it now, rounded as written.
        const double il = read(m_form.txtILC);
        const double power = guarded(il * drop);
        m_form.txtPvC.setText(NumberToText(power, kOneDecimal));
    } catch (...) {
        // Whatever failed, the steps before it stay written and the dissipation is blanked.
        m_form.txtPvC.setText(u"");
    }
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
    m_form.txtVin.setText(u"");
    m_form.txtILmax.setText(u"");
    m_form.txtR2.setText(u"");
    m_form.txtR1.setText(u"240");
    m_form.txtIadj.setText(u"50");
    m_form.txtVout.setText(u"");
    m_form.txtPV.setText(u"");
}

void VoltageGroup::CalcVoltage()
{
    try {
        if (isSet(m_form.bolR)) {
            if (m_form.txtR1.text().empty() || m_form.txtR2.text().empty()) {
                m_form.txtVout.setText(u"");
            } else {
                const double r2 = read(m_form.txtR2);
                const double iadj = read(m_form.txtIadj);
                const double iadjTerm = guarded(guarded(iadj * r2) / kMicro);
                const double r1 = read(m_form.txtR1);
                const double ratio = guarded(r2 / r1);
                const double vout = guarded(guarded(kVref * guarded(1.0 + ratio)) + iadjTerm);
                m_form.txtVout.setText(NumberToText(vout, kVoltagePattern));
            }
        }
        if (isSet(m_form.bolV)) {
            const double vout = read(m_form.txtVout);
            const double a = guarded(vout - kVref);
            const double r1 = read(m_form.txtR1);
            const double b = guarded(kVref / r1);
            const double iadj = read(m_form.txtIadj);
            const double r2 = guarded(a / guarded(iadj / kMicro + b));
            m_form.txtR2.setText(NumberToText(r2, kOneDecimal));
        }
        const double vin = read(m_form.txtVin);
        // Vout as step one left it: rounded to two decimals, or empty.
        const double vout = read(m_form.txtVout);
        const double drop = guarded(vin - vout);
        const double ilmax = read(m_form.txtILmax);
        const double power = guarded(ilmax * drop);
        m_form.txtPV.setText(NumberToText(power, kOneDecimal));
    } catch (...) {
        m_form.txtPV.setText(u"");
    }
}

Groups::Groups(const FieldByName &field, const FlagByName &flag)
    : current({ field("txtVrefC"), field("txtR1C"), field("txtILC"), field("txtVinC"),
        field("txtVoutC"), field("txtPvC"), flag("bolRc"), flag("bolIc") })
    , voltage({ field("txtIadj"), field("txtR1"), field("txtR2"), field("txtVout"),
          field("txtILmax"), field("txtVin"), field("txtPV"), flag("bolR"), flag("bolV") })
{
    current.bind();
    voltage.bind();
}

} // namespace calc
