#pragma once

#include <QAccessibleWidget>

class LittleChnSetPanel;

// What assistive technology sees of a mixer cross-point, which paints its parts itself:
//  - the cross-point is a grouping named after the cross-point ("High 3 to Output 7"), one
//    focus stop (set focus gives it the keyboard focus), with two children;
//  - child 0, the level: a spin box named "High 3 to Output 7 level" whose value is the
//    percentage (0..100, step 1; the Value text reads "75%"). Setting the value, increase and
//    decrease act as the user's edits; set focus opens the editor. While the shared editor
//    edits this cross-point, the editor (a real spin box of that name) is child 0 instead;
//  - child 1, the switch: a checkable button named "High 3 to Output 7 on"; its toggle and
//    press actions act exactly as a click. It takes no focus of its own: Space on the
//    focused cross-point toggles it.
// Both children are disabled with the cross-point and do nothing then.
class CrossPointAccessible : public QAccessibleWidget
{
public:
    explicit CrossPointAccessible(LittleChnSetPanel* cell);
    ~CrossPointAccessible() override;

    // For QAccessible::installFactory(): an interface for LittleChnSetPanel objects only.
    static QAccessibleInterface* create(const QString& className, QObject* object);
    // Tell assistive technology (if any listens) that the level or the switch changed.
    static void levelChanged(LittleChnSetPanel* cell);
    static void switchChanged(LittleChnSetPanel* cell);

    QString text(QAccessible::Text t) const override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    // Null once the cross-point is being destroyed.
    LittleChnSetPanel* cell() const;
    // The painted part (0 level, 1 switch), made on first use.
    QAccessibleInterface* part(int index) const;

    mutable QAccessible::Id m_parts[2] = {0, 0};
};
