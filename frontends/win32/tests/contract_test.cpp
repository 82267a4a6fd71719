// The Win32 window against the cases that every front end's window passes.

#include "frontends/contract/contract.h"
#include "frontends/win32/tests/driver.h"

#include <gtest/gtest.h>

namespace {

class Contract : public ::testing::TestWithParam<contract::Case>
{
};

TEST_P(Contract, holds)
{
    win32::testing::Driver driver;
    for (const std::string &failure : GetParam().run(driver))
        ADD_FAILURE() << failure;
}

std::string tag(const ::testing::TestParamInfo<contract::Case> &info)
{
    std::string name;
    for (const char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Win32, Contract, ::testing::ValuesIn(contract::cases()), tag);

} // namespace
