/*
 * Asks a question with one button per answer and reports which was pressed. choose() hands the
 * request to the current UserPrompts, while execAnswer() builds the content, runs it in a blocking
 * frame and then reads the answer from it. A pressed button stores its index and asks the frame to
 * close; the details button only runs its callback.
 */
#include "answerdialog.h"

#include "dialog.h"
#include "optiondialog.h"
#include "uiscale.h"
#include "userprompts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int ButtonFontPx = 13;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 12;
// Room for three answers and the details button in one row (design pixels).
constexpr int MinWidth = 520;
} // namespace

AnswerDialog::AnswerDialog(const QString& text, const QStringList& answers,
                           const QString& detailsText, std::function<void()> details,
                           QWidget* parent)
    : DialogContent(parent)
    , m_text(text)
    , m_details(std::move(details))
{
    m_scrollArea = OptionDialog::questionText(text, this);

    auto makeButton = [this](const QString& label) {
        auto* b = new QPushButton(label, this);
        b->setFont(UiScale::scaledFont(ButtonFontPx));
        b->setMinimumWidth(UiScale::w(ButtonWidth));
        b->setFixedHeight(UiScale::h(ButtonHeight));
        // A button pressed by Return in the box would answer for the user.
        b->setAutoDefault(false);
        return b;
    };
    auto* buttonRow = new QHBoxLayout;
    // The parameter was moved into m_details, so only the member can be tested. A callback without
    // a label, or a label without a callback, gives no button.
    if (m_details && !detailsText.isEmpty()) {
        m_detailsBtn = makeButton(detailsText);
        connect(m_detailsBtn, &QPushButton::clicked, this, [this] {
            // The box stays open: what the details show is what it asks about.
            if (m_details)
                m_details();
        });
        buttonRow->addWidget(m_detailsBtn);
    }
    buttonRow->addStretch();
    for (int i = 0; i < answers.size(); ++i) {
        QPushButton* b = makeButton(answers.at(i));
        connect(b, &QPushButton::clicked, this, [this, i] {
            // Stored before the close request, because execAnswer() reads it once the frame has
            // ended.
            m_answer = i;
            emit closeRequest(ResultOk);
        });
        // Gaps go between answers only: three take at least 3 x 90 + 2 x 12 = 294 design pixels,
        // plus the layout's own spacing.
        if (i > 0)
            buttonRow->addSpacing(UiScale::w(ButtonGap));
        buttonRow->addWidget(b);
        m_answerBtns << b;
    }
    buttonRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_scrollArea, 1);
    layout->addLayout(buttonRow);
}

int AnswerDialog::choose(const QString& text, const QStringList& answers,
                         const QString& detailsText, std::function<void()> details)
{
    return UserPrompts::current()->chooseAnswer(text, answers, detailsText, std::move(details));
}

int AnswerDialog::execAnswer(const QString& text, const QStringList& answers,
                             const QString& detailsText, std::function<void()> details)
{
    auto* content = new AnswerDialog(text, answers, detailsText, std::move(details));
    Dialog frame(content, tr("Notice"));
    // The frame lives on the stack, so closing must not delete it; the content is also still read
    // after exec() returns.
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    frame.exec();
    return content->answer();
}

QSize AnswerDialog::contentSize() const
{
    return OptionDialog::questionSize(m_text, MinWidth);
}

void AnswerDialog::changeEvent(QEvent* event)
{
    // Only the title is translated here; question and answers came from the caller as finished
    // strings and keep their language.
    if (event->type() == QEvent::LanguageChange) {
        if (Dialog* f = frame())
            f->setTitle(tr("Notice"));
    }
    DialogContent::changeEvent(event);
}
