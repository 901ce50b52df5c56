#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QComboBox;
class QWidget;

// Where windows that open over the program go: every dialog (the program's own frames, the
// message boxes and Qt's file dialogs) opens centred on its parent's window, or on the main
// window when it has none, and always inside the screen; the pick list of every combo box
// shows at least MinimumListRows rows, scrolls beyond them and is wide enough for its longest
// item. Installed once on the application object.
class PopupPlacement : public QObject
{
    Q_OBJECT
public:
    static constexpr int MinimumListRows = 12;

    // anchor: the main window, for dialogs without a parent.
    explicit PopupPlacement(QWidget* anchor, QObject* parent = nullptr);
    ~PopupPlacement() override;

    // A rectangle of `size` centred on `anchor`, moved just far enough to lie inside `area`
    // (its top-left corner stays inside when it is larger than the area).
    static QRect centredOn(const QRect& anchor, const QSize& size, const QRect& area);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeDialog(QWidget* dialog);
    void widenList(QComboBox* box, QWidget* container);

    QPointer<QWidget> m_anchor;
};
