// SPDX-License-Identifier: MIT
#include "frontends/qt/accessibility.h"

#include "frontends/qt/fields.h"
#include "frontends/qt/frm317.h"

#include <QAccessibleWidget>

namespace qt {

namespace {

// Gives a Frm317 an accessible interface that exposes its direct child widgets without the flag
// labels. Qt asks the installed factory for an interface, and the count, the lookup by index and
// the reverse lookup all read one filtered list, so their indices agree.
class WindowAccessible : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
    { }
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> all = children();
        return index >= 0 && index < all.size()
            ? QAccessible::queryAccessibleInterface(all.at(index))
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A flag label is not in the list and an object that is no widget casts to null, so both
        // give -1.
        return child ? int(children().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    // Read afresh each time: the interface may be asked for while the window is being built.
    QList<QWidget *> children() const
    {
        QList<QWidget *> visible;
        // Skipped children leave no gap: label, flag, button give indices 0 and 1.
        for (QObject *child : widget()->children())
            if (child->isWidgetType() && !qobject_cast<FlagLabel *>(child))
                visible << static_cast<QWidget *>(child);
        return visible;
    }
};

QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
    if (auto *window = qobject_cast<Frm317 *>(object))
        return new WindowAccessible(window);
    // Null makes Qt go on to its other factories, so other objects keep their usual interfaces.
    return nullptr;
}

} // namespace

void installWindowAccessibility()
{
    // The initialiser runs on the first call only, however many windows are built.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace qt
