// SPDX-License-Identifier: MIT
#pragma once

// The two calculator groups of the window. Each owns nothing: its values live in the fields'
// texts and its two flags in the captions of hidden labels (see form.h for the protocol).

#include "calc/form.h"

#include <functional>
#include <string>
#include <string_view>

namespace calc {

struct CurrentForm
{
    TextField &txtVrefC;
    TextField &txtR1C;
    TextField &txtILC;
    TextField &txtVinC;
    TextField &txtVoutC;
    TextField &txtPvC;
    FlagLabel &bolRc; // set while an edit of R1 or Vref is handled: IL from R1
    FlagLabel &bolIc; // set while an edit of IL is handled: R1 from IL
};

struct VoltageForm
{
    TextField &txtIadj;
    TextField &txtR1;
    TextField &txtR2;
    TextField &txtVout;
    TextField &txtILmax;
    TextField &txtVin;
    TextField &txtPV;
    FlagLabel &bolR; // set while an edit of R1 or R2 is handled: Vout from the resistors
    FlagLabel &bolV; // set while an edit of Vout or Iadj is handled: R2 from Vout
};

// Constant current: IL = Vref / R1 both ways, and the dissipation IL * (Vin - Vout).
class CurrentGroup
{
public:
    explicit CurrentGroup(const CurrentForm &form);
    CurrentGroup(const CurrentGroup &) = delete;
    CurrentGroup &operator=(const CurrentGroup &) = delete;

    // Installs the change and keystroke handlers of the group's input fields. The fields keep
    // references to this group, which must outlive them or stay unbound.
    void bind();

    void txtVrefC_Change();
    void txtR1C_Change();
    void txtILC_Change();
    void txtVinC_Change();
    void txtVoutC_Change();
    void btCC_Click();

private:
    void CalcCurrent();

    CurrentForm m_form;
};

// Constant voltage: Vout = 1.25 * (1 + R2 / R1) + Iadj / 1e6 * R2 both ways (R2 from Vout), and
// the dissipation ILmax * (Vin - Vout).
class VoltageGroup
{
public:
    explicit VoltageGroup(const VoltageForm &form);
    VoltageGroup(const VoltageGroup &) = delete;
    VoltageGroup &operator=(const VoltageGroup &) = delete;

    // As CurrentGroup::bind.
    void bind();

    void txtIadj_Change();
    void txtR1_Change();
    void txtR2_Change();
    void txtVout_Change();
    void txtILmax_Change();
    void txtVin_Change();
    void btC_Click();

private:
    void CalcVoltage();

    VoltageForm m_form;
};

// What a field holds at start and after its group's clear: its start text in the window table
// (layout/layout.h), empty for most.
[[nodiscard]] std::u16string startText(std::string_view fieldName);

// Both groups on a window's fields and flags, found by their names, with their handlers
// installed.
struct Groups
{
    using FieldByName = std::function<TextField &(std::string_view)>;
    using FlagByName = std::function<FlagLabel &(std::string_view)>;

    Groups(const FieldByName &field, const FlagByName &flag);
    Groups(const Groups &) = delete;
    Groups &operator=(const Groups &) = delete;

    CurrentGroup current;
    VoltageGroup voltage;
};

} // namespace calc
