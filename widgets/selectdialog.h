#pragma once

#include "dialogcontent.h"

class QLabel;
class QPushButton;

// The choice box: a blocking question with two buttons whose texts the caller gives.
// Result 2 for the first option, 3 for the second, 1 when closed without a choice.
class SelectDialog : public DialogContent
{
    Q_OBJECT
public:
    SelectDialog(const QString& text, const QString& option1, const QString& option2,
                 QWidget* parent = nullptr);

    // Asks text with the two options; returns 2, 3, or 1 when the box was closed without a
    // choice. Goes through the replaceable UserPrompts.
    static int choose(const QString& text, const QString& option1, const QString& option2);
    // The real choice box: builds it, runs it blocking and returns its result code.
    static int execChoice(const QString& text, const QString& option1, const QString& option2);

    QSize contentSize() const override;
    QString text() const { return m_text; }

public slots:
    void doOptionBtn1Clicked();
    void doOptionBtn2Clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    QLabel* m_textLabel = nullptr;
    QPushButton* m_optionBtn1 = nullptr;
    QPushButton* m_optionBtn2 = nullptr;
};
