/*
 * Puts a text above two buttons and turns the pressed button into a result code. A question starts
 * in ask(), passes through the current UserPrompts and, with the real dialogs, comes back to
 * execQuestion(), which wraps the box in a Dialog and blocks. The button slots emit closeRequest()
 * with the code that ends up as the result of exec().
 */
#include "optiondialog.h"

#include "dialog.h"
#include "uiscale.h"
#include "userprompts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int LabelFontPx = 12;
constexpr int ButtonFontPx = 13;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 30;
} // namespace

OptionDialog::OptionDialog(const QString& text, QWidget* parent)
    : DialogContent(parent)
    , m_text(text)
{
    m_textLabel = new QLabel(text, this);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(true);
    // Plain text keeps characters such as "<" in the question visible instead of having them read
    // as markup.
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setFont(UiScale::scaledFont(LabelFontPx));

    const QSize buttonSize(UiScale::w(ButtonWidth), UiScale::h(ButtonHeight));
    m_okBtn = new QPushButton(this);
    m_okBtn->setFont(UiScale::scaledFont(ButtonFontPx));
    m_okBtn->setFixedSize(buttonSize);
    m_cancelBtn = new QPushButton(this);
    m_cancelBtn->setFont(UiScale::scaledFont(ButtonFontPx));
    m_cancelBtn->setFixedSize(buttonSize);
    connect(m_okBtn, &QPushButton::clicked, this, &OptionDialog::doOkBtnClicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, &OptionDialog::doCancelBtnClicked);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_okBtn);
    buttonRow->addSpacing(UiScale::w(ButtonGap));
    buttonRow->addWidget(m_cancelBtn);
    buttonRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_textLabel, 1);
    layout->addLayout(buttonRow);

    retranslate();
}

bool OptionDialog::ask(const QString& text)
{
    return UserPrompts::current()->ask(text);
}

// Skips UserPrompts on purpose: DialogPrompts::ask() calls this, so going through ask() here would
// recurse without end.
int OptionDialog::execQuestion(const QString& text)
{
    Dialog frame(new OptionDialog(text), tr("Notice"));
    // The frame is a local variable, so it must not be deleted by its own closing.
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    return frame.exec();
}

QSize OptionDialog::contentSize() const
{
    return QSize(360, 190);
}

void OptionDialog::doOkBtnClicked()
{
    emit closeRequest(ResultOk);
}

void OptionDialog::doCancelBtnClicked()
{
    emit closeRequest(ResultCancel);
}

void OptionDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void OptionDialog::retranslate()
{
    m_okBtn->setText(tr("OK"));
    m_cancelBtn->setText(tr("Cancel"));
    // The constructor also calls this, before the box is handed to a Dialog, so there may be no
    // frame to retitle.
    if (Dialog* f = frame())
        f->setTitle(tr("Notice"));
}
