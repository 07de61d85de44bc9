// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessible_names.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>

namespace velquor {

namespace {
// Gives marked combo boxes an accessible object of their own, so a screen reader gets the caption
// as the name and the item shown as the value. NameListByCaption sets this property on a list and
// makes sure the factory is installed; when Qt looks for the list's interface, the factory checks
// the property and answers with a CaptionedList, or with null so that Qt goes on looking. Mark a
// list before its interface is first asked for, since Qt keeps the interface it has made for an
// object.
constexpr const char* kNamedByCaption = "velquorNamedByCaption";

// The toolkit's own list, as a reader sees it, with the name taken from the accessible name: a
// combo box whose only child is its drop-down view, whose value is the item shown, and whose
// actions open and close the drop-down.
class CaptionedList : public QAccessibleWidget {
public:
    explicit CaptionedList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return list()->accessibleName();
            case QAccessible::Value:
                return list()->currentText();
            case QAccessible::Accelerator:
                return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
            default:
                return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        // view() builds the drop-down if it does not exist yet, so the child is there even before
        // the list was first opened.
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* CaptionedListFactory(const QString& className, QObject* object) {
    auto* list = qobject_cast<QComboBox*>(object);
    // Qt tries a widget's own class name first and then those of its base classes, so a subclass
    // of QComboBox gets here too, on the turn of its base.
    if (className != QLatin1String("QComboBox") || !list || list->isEditable() ||
        !list->property(kNamedByCaption).toBool())
        return nullptr;
    return new CaptionedList(list);
}
}  // namespace

void NameListByCaption(QComboBox* list) {
    static const bool installed = [] {
        QAccessible::installFactory(CaptionedListFactory);
        return true;
    }();
    (void)installed;
    list->setProperty(kNamedByCaption, true);
}

}  // namespace velquor
