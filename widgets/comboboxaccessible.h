#pragma once

#include <QAccessibleWidget>

class ComboBox;

// What assistive technology sees of a ComboBox.
//
// Qt's own interface for combo boxes names a box after its current text on Unix (it expects
// a buddy label there), and lists only the pick list and the inner line edit as children, so
// the box's given name is never heard and the selection marker is not in the tree at all.
// This interface instead reports:
//  - Name: the box's accessible name; without one, a buddy label's text; without that, the
//    current text. Value: the current text. Description: as for any widget.
//  - Children: the pick list (index 0) and, while shown, the selection marker (index 1), a
//    check button with its own name and toggle action. The inner line edit only paints the
//    text that Value already carries, so it is no child of its own.
//  - Actions: show menu and press open the pick list (or close it when open), only while
//    popups are enabled; set focus as for any widget.
//  - Setting the Value text picks the item with exactly that text, the way a user pick does:
//    currentIndexChanged() follows. A text without an item changes nothing, since the box
//    takes no typed text. There is no numeric value interface: a screen reader would read an
//    item index out as a number.
class ComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit ComboBoxAccessible(ComboBox* box);

    // For QAccessible::installFactory(): an interface for ComboBox objects, none otherwise.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    // Null once the box is being destroyed: the interface can outlive it by a moment.
    ComboBox* box() const;
    bool markerShown() const;
};
