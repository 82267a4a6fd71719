// SPDX-License-Identifier: MIT
// The toolkit's own floor for start-up: a bare Qt Widgets window with as many plain child widgets
// as the program's window (13 line edits, 60 labels, 2 buttons, 2 empty labels for the pictures)
// at the same places, and nothing else. The start-up benchmark compares the program against it.

#include "layout/layout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.resize(layout::px(layout::kClientWidth), layout::px(layout::kClientHeight));
    for (const layout::Control &control : layout::kControls) {
        const QString text =
            QString::fromUtf8(control.text.data(), static_cast<qsizetype>(control.text.size()));
        QWidget *widget = nullptr;
        switch (control.kind) {
        case layout::Kind::InputField:
        case layout::Kind::ResultField:
            widget = new QLineEdit(text, &window);
            break;
        case layout::Kind::Button:
            widget = new QPushButton(text, &window);
            break;
        case layout::Kind::Label:
        case layout::Kind::FlagLabel:
            widget = new QLabel(text, &window);
            break;
        case layout::Kind::Picture:
            widget = new QLabel(&window);
            break;
        }
        widget->setGeometry(layout::px(control.x), layout::px(control.y), layout::px(control.width),
            layout::px(control.height));
    }
    window.show();
    return QApplication::exec();
}
