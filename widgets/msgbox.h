#pragma once

#include "dialogcontent.h"

#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

// The shared notice box: one non-blocking window for progress texts, results and errors,
// with or without an "OK" button. At most one exists at a time; showNotice() refills it in
// place. A box without button cannot be closed (not by the user, not by closeNotice()):
// it stays until a later notice with button replaces it and that one is closed.
class MsgBox : public DialogContent
{
    Q_OBJECT
public:
    ~MsgBox() override;

    // Shows text in the notice box; an empty title means "Notice". The caller goes on at once.
    static void showNotice(const QString& text, const QString& title = QString(),
                           bool withButton = true);
    // Shows text with its "OK" button and a second button named actionText; pressing that
    // closes the box and then runs action. The next showNotice() takes the second button away.
    static void showNoticeWithAction(const QString& text, const QString& actionText,
                                     std::function<void()> action);
    // Closes the notice box (result 1) if there is one and it shows its button.
    static void closeNotice();
    // (Re)starts the delayed close of the notice box: after ms milliseconds it closes like
    // its "OK" button. A later showNotice() cancels it. Does nothing without a box.
    static void closeNoticeAfter(int ms);

    // The notice box currently shown, or nullptr.
    static MsgBox* instance();

    bool canClose() const override;
    QSize contentSize() const override;

    QString text() const;
    bool hasButton() const { return m_withButton; }

public slots:
    void closeBox();

protected:
    void changeEvent(QEvent* event) override;

private:
    MsgBox();
    void retranslate();
    void detach();

    QPointer<Dialog> m_frame;
    QTimer* m_closeTimer = nullptr;
    QLabel* m_msgLabel = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_actionBtn = nullptr;
    std::function<void()> m_action;
    bool m_withButton = false;
    bool m_defaultTitle = true;
};
