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
//  - The current item, where screen readers look for it: Qt's AT-SPI bridge does not carry the
//    Value text, so the box also offers it as its read-only text (Orca reads a combo box's
//    value from its text when no child implements a selection), and the pick list holds it as
//    its selected item (see ComboBox).
class ComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ComboBoxAccessible(ComboBox* box);

    // For QAccessible::installFactory(): an interface for ComboBox objects, none otherwise.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    using QAccessibleWidget::text;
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

    void* interface_cast(QAccessible::InterfaceType t) override;

    // The current item as read-only text: no selection, the caret at its start.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    // Null once the box is being destroyed: the interface can outlive it by a moment.
    ComboBox* box() const;
    bool markerShown() const;
    // The inner line edit's text interface: it paints the current item, so it knows where
    // each character lies.
    QAccessibleTextInterface* paintedText() const;
};
