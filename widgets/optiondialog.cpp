#include "optiondialog.h"

#include "dialog.h"
#include "uiscale.h"
#include "userprompts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int LabelFontPx = 12;
constexpr int ButtonFontPx = 13;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 30;
// The box's design size, kept by every question that fits it.
constexpr int BaseWidth = 360;
constexpr int BaseHeight = 190;
// Design pixels around the text: left and right margins and the scroll bar; the title
// strip, the button row, margins and spacing.
constexpr int ChromeWidth = 48;
constexpr int ChromeHeight = 100;
// A grown box covers at most this share of the screen; its text scrolls beyond.
constexpr double ScreenShare = 0.9;
} // namespace

OptionDialog::OptionDialog(const QString& text, QWidget* parent)
    : DialogContent(parent)
    , m_text(text)
{
    m_scrollArea = questionText(text, this);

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
    layout->addWidget(m_scrollArea, 1);
    layout->addLayout(buttonRow);

    retranslate();
}

bool OptionDialog::ask(const QString& text)
{
    return UserPrompts::current()->ask(text);
}

QScrollArea* OptionDialog::questionText(const QString& text, QWidget* parent)
{
    // A text of several lines (the lists a question carries) reads best left-aligned.
    auto* label = new QLabel(text);
    label->setAlignment(text.contains(QLatin1Char('\n')) ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UiScale::scaledFont(LabelFontPx));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("questionScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(label);
    area->viewport()->setAutoFillBackground(false);
    label->setAutoFillBackground(false);
    return area;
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
    return questionSize(m_text, BaseWidth);
}

QSize OptionDialog::questionSize(const QString& text, int minWidth)
{
    // A question that fits keeps the design size; a longer one (the plan of an import, with
    // its lists) grows to its text, up to a share of the screen, and scrolls beyond that.
    // Sizes are design pixels: the frame scales them by the window ratios.
    QFont font = UiScale::instance()->baseFont();
    font.setPixelSize(LabelFontPx);
    const QFontMetrics metrics(font);
    QSize limit(std::max(BaseWidth, minWidth), BaseHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        const double x = std::max(0.01, UiScale::instance()->x());
        const double y = std::max(0.01, UiScale::instance()->y());
        limit = limit.expandedTo(QSize(int(available.width() * ScreenShare / x),
                                       int(available.height() * ScreenShare / y)));
    }
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int width =
        std::clamp(widest + ChromeWidth, std::max(BaseWidth, minWidth), limit.width());
    const int textHeight =
        metrics.boundingRect(QRect(0, 0, width - ChromeWidth, 1 << 20), Qt::TextWordWrap, text)
            .height();
    const int height = std::clamp(textHeight + ChromeHeight, BaseHeight, limit.height());
    return QSize(width, height);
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
