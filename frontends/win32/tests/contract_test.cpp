// SPDX-License-Identifier: MIT
// The Win32 window against what every front end's window does: each row of the behaviour table
// and each of the adapters' cases on a fresh window, under Wine.

#include "frontends/contract/behaviour.h"
#include "frontends/contract/contract.h"
#include "frontends/win32/tests/driver.h"

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <set>

namespace contract {

// How GoogleTest names a case in its messages.
void PrintTo(const Case &contractCase, std::ostream *out) { *out << contractCase.name; }

} // namespace contract

namespace {

// A test name of letters, digits and underscores, unique among those made.
std::string tag(std::string_view name, std::set<std::string> &made)
{
    std::string out;
    for (const char c : name)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    const std::string base = out;
    for (int n = 2; !made.insert(out).second; ++n)
        out = base + "_" + std::to_string(n);
    return out;
}

TEST(BehaviourTable, reads)
{
    const contract::Table &table = contract::behaviourTable();
    EXPECT_EQ(table.error, "");
    EXPECT_FALSE(table.rows.empty());
}

class Behaviour : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(Behaviour, rowHolds)
{
    const contract::Row &row = contract::behaviourTable().rows[GetParam()];
    win32::testing::Driver driver;
    for (const std::string &failure : contract::runRow(row, driver))
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Win32, Behaviour,
    ::testing::Range(std::size_t(0), contract::behaviourTable().rows.size()),
    [](const ::testing::TestParamInfo<std::size_t> &info) {
        static std::set<std::string> made;
        return tag(contract::behaviourTable().rows[info.param].name, made);
    });

class Contract : public ::testing::TestWithParam<contract::Case>
{
};

TEST_P(Contract, holds)
{
    win32::testing::Driver driver;
    for (const std::string &failure : GetParam().run(driver))
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Win32, Contract, ::testing::ValuesIn(contract::cases()),
    [](const ::testing::TestParamInfo<contract::Case> &info) {
        static std::set<std::string> made;
        return tag(info.param.name, made);
    });

} // namespace
