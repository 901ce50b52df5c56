#pragma once

#include "dialogcontent.h"

class QLabel;
class QPushButton;
class QScrollArea;

// The question box: a blocking yes/no question with "OK" (result 0) and "Cancel" (result 1).
// The whole question is shown: the box grows to a long text within the screen, and the text
// scrolls where even that is too small.
class OptionDialog : public DialogContent
{
    Q_OBJECT
public:
    explicit OptionDialog(const QString& text, QWidget* parent = nullptr);

    // Asks text and returns true exactly when the user pressed "OK". Goes through the
    // replaceable UserPrompts, so tests can answer without a person.
    static bool ask(const QString& text);
    // The real question box: builds it, runs it blocking and returns its result code.
    static int execQuestion(const QString& text);

    QSize contentSize() const override;
    QString text() const { return m_text; }

    // Shared with the other question boxes: the question's text in a scroll area (left-aligned
    // when it has several lines), and the design size of a box that shows it whole, at least
    // minWidth wide.
    static QScrollArea* questionText(const QString& text, QWidget* parent);
    static QSize questionSize(const QString& text, int minWidth);

public slots:
    void doOkBtnClicked();
    void doCancelBtnClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString m_text;
    QScrollArea* m_scrollArea = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
};
