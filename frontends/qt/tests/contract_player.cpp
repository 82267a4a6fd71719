// SPDX-License-Identifier: MIT
// The Qt window as the table runner plays it (frontends/contract/player.h): each row on a fresh
// window, on the offscreen platform, through the driver's real key and mouse events.

#include "frontends/contract/player.h"
#include "frontends/qt/application.h"
#include "frontends/qt/tests/driver.h"

#include <QApplication>
#include <iostream>

int main(int argc, char *argv[])
{
    const QApplication application(argc, argv);
    setUpApplication();
    return contract::play(
        [](std::string &why) {
            std::unique_ptr<contract::Driver> driver = qt::testing::drivenWindow();
            if (!driver)
                why = "the window did not become active";
            return driver;
        },
        std::cin, std::cout);
}
