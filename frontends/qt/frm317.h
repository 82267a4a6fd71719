#pragma once

#include <QWidget>
#include <memory>

namespace calc {
class CurrentGroup;
class VoltageGroup;
} // namespace calc

// The program's one window: both calculator groups on the controls of the layout table. Controls
// carry their names as object names.
class Frm317 : public QWidget
{
    Q_OBJECT

public:
    explicit Frm317(QWidget *parent = nullptr);
    ~Frm317() override;

private:
    std::unique_ptr<calc::CurrentGroup> m_current;
    std::unique_ptr<calc::VoltageGroup> m_voltage;
};
