// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <memory>

namespace calc {
struct Groups;
} // namespace calc

namespace qt {

// The program's one window: both calculator groups on the controls of the layout table. Controls
// carry their names as object names.
class Frm317 : public QWidget
{
    Q_OBJECT

public:
    explicit Frm317(QWidget *parent = nullptr);
    ~Frm317() override;

private:
    std::unique_ptr<calc::Groups> m_groups;
};

} // namespace qt

// Also by its plain name, as the layout test names it.
using qt::Frm317;
