#pragma once

#include <QWidget>
#include <memory>

namespace calc {
class CurrentGroup;
class VoltageGroup;
} // namespace calc

// The program's one window: both calculator groups, built from the table in layout.h. Controls
// carry their names as object names.
class Frm317 : public QWidget
{
    Q_OBJECT

public:
    explicit Frm317(QWidget *parent = nullptr);
    ~Frm317() override;

    // The window's own font, which only the subscripts and the hidden flags use: the standard
    // dialog face, regular, small enough that "Lmax" fits its box below and beside its letter.
    static QFont windowFont();

private:
    std::unique_ptr<calc::CurrentGroup> m_current;
    std::unique_ptr<calc::VoltageGroup> m_voltage;
};
