/*
 * Installs a factory that wraps each Qt Quick item marked accessible in a subclass adjusting what
 * it reports; any other object gets nullptr here and is left to other factories. The subclass
 * changes the reported state, actions and action handling. actionNames reads state(), so the
 * focusable rules there also decide whether SetFocus is offered.
 */
#include "ui/accessibility.h"

#include <QAccessible>
#include <QQuickItem>
#include <private/qaccessiblequickitem_p.h>
#include <private/qquickitem_p.h>

namespace {
class HouseAccessibleItem : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        const QAccessible::Role kind = role();
        // A disabled item is never focusable, and actionNames relies on that to drop SetFocus.
        if (!item()->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        if (kind == QAccessible::StaticText || kind == QAccessible::Heading)
            state.focusable = false;
        // Modal only while visible, so a hidden dialog is not reported as blocking the rest.
        if (kind == QAccessible::Dialog && item()->isVisible())
            state.modal = true;
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleQuickItem::actionNames();
        // A disabled item offers no actions at all, and doAction below ignores any call on it.
        if (!item()->isEnabled())
            return {};
        if (!state().focusable)
            names.removeAll(QAccessibleActionInterface::setFocusAction());
        // removeDuplicates keeps the first occurrence of each name, so order is otherwise
        // unchanged.
        names.removeDuplicates();
        // A screen reader's default is the first action: on anything pressable that is Press
        // (Qt lists a tab's SetFocus first).
        if (const qsizetype press = names.indexOf(QAccessibleActionInterface::pressAction()); press > 0)
            names.move(press, 0);
        return names;
    }

    void doAction(const QString &name) override
    {
        if (item()->isEnabled())
            QAccessibleQuickItem::doAction(name);
    }
};

QAccessibleInterface *houseFactory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr; // Qt Quick's own factory decides
    return new HouseAccessibleItem(item);
}
} // namespace

void installAccessibility() { QAccessible::installFactory(houseFactory); }
