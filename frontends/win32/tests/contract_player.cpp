// SPDX-License-Identifier: MIT
// The Win32 window as the table runner plays it (frontends/contract/player.h): each row on a
// fresh window, under Wine, through the driver's SendInput keys and clicks.

#include "frontends/contract/player.h"
#include "frontends/win32/tests/driver.h"

#include <exception>
#include <iostream>

int main()
{
    return contract::play(
        [](std::string &why) -> std::unique_ptr<contract::Driver> {
            try {
                return std::make_unique<win32::testing::Driver>();
            } catch (const std::exception &error) {
                why = error.what();
                return nullptr;
            }
        },
        std::cin, std::cout);
}
