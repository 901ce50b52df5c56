/*
 * Shows a text above two caller-named buttons and reports which one was pressed. The call runs
 * from choose() through the current UserPrompts, which in the real implementation leads to
 * execChoice() and a blocking Dialog around this box. Each button slot emits closeRequest() with
 * its own code, and exec() hands that code back along the same path.
 */
#include "selectdialog.h"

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

SelectDialog::SelectDialog(const QString& text, const QString& option1, const QString& option2,
                           QWidget* parent)
    : DialogContent(parent)
    , m_text(text)
{
    m_textLabel = new QLabel(text, this);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(true);
    // Markup in the text is shown literally, so a caller can pass in names or paths unescaped.
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setFont(UiScale::scaledFont(LabelFontPx));

    // The option texts come translated from the caller and are shown as given.
    const QSize buttonSize(UiScale::w(ButtonWidth), UiScale::h(ButtonHeight));
    m_optionBtn1 = new QPushButton(option1, this);
    m_optionBtn1->setFont(UiScale::scaledFont(ButtonFontPx));
    m_optionBtn1->setFixedSize(buttonSize);
    m_optionBtn2 = new QPushButton(option2, this);
    m_optionBtn2->setFont(UiScale::scaledFont(ButtonFontPx));
    m_optionBtn2->setFixedSize(buttonSize);
    connect(m_optionBtn1, &QPushButton::clicked, this, &SelectDialog::doOptionBtn1Clicked);
    connect(m_optionBtn2, &QPushButton::clicked, this, &SelectDialog::doOptionBtn2Clicked);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_optionBtn1);
    // At a scale of 1 the row needs 90 + 30 + 90 = 210 of the 360 units in contentSize(); the
    // stretches on both sides share the rest and keep the buttons centred.
    buttonRow->addSpacing(UiScale::w(ButtonGap));
    buttonRow->addWidget(m_optionBtn2);
    buttonRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_textLabel, 1);
    layout->addLayout(buttonRow);
}

int SelectDialog::choose(const QString& text, const QString& option1, const QString& option2)
{
    return UserPrompts::current()->choose(text, option1, option2);
}

// Called by DialogPrompts::choose(), so it must build the box itself; calling choose() from here
// would loop.
int SelectDialog::execChoice(const QString& text, const QString& option1, const QString& option2)
{
    Dialog frame(new SelectDialog(text, option1, option2), tr("Notice"));
    // Closing must not delete the frame, which lives on the stack and is destroyed on return.
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    return frame.exec();
}

QSize SelectDialog::contentSize() const
{
    return QSize(360, 190);
}

void SelectDialog::doOptionBtn1Clicked()
{
    emit closeRequest(ResultOption1);
}

void SelectDialog::doOptionBtn2Clicked()
{
    emit closeRequest(ResultOption2);
}

void SelectDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Only the title is translated here. The text and the option names belong to the caller
        // and keep their language while the box is open.
        if (Dialog* f = frame())
            f->setTitle(tr("Notice"));
    }
    DialogContent::changeEvent(event);
}
