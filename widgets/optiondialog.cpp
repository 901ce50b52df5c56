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
    // A text of several lines (the lists a question carries) reads best left-aligned.
    m_textLabel = new QLabel(text);
    m_textLabel->setAlignment(text.contains(QLatin1Char('\n')) ? Qt::AlignLeft | Qt::AlignVCenter
                                                               : Qt::AlignCenter);
    m_textLabel->setWordWrap(true);
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setFont(UiScale::scaledFont(LabelFontPx));
    m_textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("questionScroll"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(m_textLabel);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_textLabel->setAutoFillBackground(false);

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

int OptionDialog::execQuestion(const QString& text)
{
    Dialog frame(new OptionDialog(text), tr("Notice"));
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    return frame.exec();
}

QSize OptionDialog::contentSize() const
{
    // A question that fits keeps the design size; a longer one (the plan of an import, with
    // its lists) grows to its text, up to a share of the screen, and scrolls beyond that.
    // Sizes are design pixels: the frame scales them by the window ratios.
    QFont font = UiScale::instance()->baseFont();
    font.setPixelSize(LabelFontPx);
    const QFontMetrics metrics(font);
    QSize limit(BaseWidth, BaseHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        const double x = std::max(0.01, UiScale::instance()->x());
        const double y = std::max(0.01, UiScale::instance()->y());
        limit = limit.expandedTo(QSize(int(available.width() * ScreenShare / x),
                                       int(available.height() * ScreenShare / y)));
    }
    int widest = 0;
    for (const QString& line : m_text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int width = std::clamp(widest + ChromeWidth, BaseWidth, limit.width());
    const int textHeight =
        metrics.boundingRect(QRect(0, 0, width - ChromeWidth, 1 << 20), Qt::TextWordWrap, m_text)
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
    if (Dialog* f = frame())
        f->setTitle(tr("Notice"));
}
