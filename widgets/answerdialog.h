#pragma once

#include "dialogcontent.h"

#include <QList>
#include <QStringList>
#include <functional>

class QPushButton;
class QScrollArea;

// The question box with several answers: one button per answer in the caller's order and, if
// the caller gives one, a button beside them that shows more about what is asked (a list of
// the values concerned) without answering. Blocking; the answer is the index of the button
// pressed, -1 when the box was closed without one (title close button, Escape). The whole
// question is shown, as in the yes/no box.
class AnswerDialog : public DialogContent
{
    Q_OBJECT
public:
    AnswerDialog(const QString& text, const QStringList& answers, const QString& detailsText,
                 std::function<void()> details, QWidget* parent = nullptr);

    // Asks through the replaceable UserPrompts, so tests can answer without a person.
    static int choose(const QString& text, const QStringList& answers,
                      const QString& detailsText = QString(), std::function<void()> details = {});
    // The real box: builds it, runs it blocking and returns the answer.
    static int execAnswer(const QString& text, const QStringList& answers,
                          const QString& detailsText, std::function<void()> details);

    QSize contentSize() const override;
    QString text() const { return m_text; }
    int answer() const { return m_answer; }
    QPushButton* answerButton(int index) const { return m_answerBtns.value(index); }
    // nullptr when the caller gave no details.
    QPushButton* detailsButton() const { return m_detailsBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    int m_answer = -1;
    std::function<void()> m_details;
    QScrollArea* m_scrollArea = nullptr;
    QList<QPushButton*> m_answerBtns;
    QPushButton* m_detailsBtn = nullptr;
};
