#pragma once

#include <QDialog>
#include <QPoint>

class DialogContent;
class QLabel;
class QPushButton;

// The frame of every dialog of the program: a frameless, application-modal window with
// its own title strip (title text and close button) above one DialogContent. The window
// is dragged by the title strip only.
//
// Non-blocking use: create it on the heap and setVisible(true); it deletes itself (and the
// content) after closing. Blocking use: own it, switch Qt::WA_DeleteOnClose off and call
// exec(), which returns the content's result code (see DialogContent).
class Dialog : public QDialog
{
    Q_OBJECT
public:
    // The colour of the title strip.
    static const QColor TitleStripColor;

    Dialog(DialogContent* content, const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    DialogContent* content() const { return m_content; }

public slots:
    // Closes with the given result code when the content allows it, else does nothing.
    void closeDialog(int result);
    // closeDialog(1): the close button, Escape and a window-close request.
    void closeDialog();
    // Shows the close button exactly when the content can be closed.
    void syncState();
    // Escape (QDialog calls reject()) closes like the close button.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    DialogContent* m_content = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_closeBtn = nullptr;
    QPoint m_pressPoint;
    bool m_pressed = false;
};
