#include "dialog.h"

#include "dialogcontent.h"
#include "uiscale.h"

#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

const QColor Dialog::TitleStripColor(202, 218, 233);

namespace {
const char* const CloseIconPath = ":/Resource/Image/window-close.png";

// Design sizes (1450 x 890 main window).
constexpr int TitleHeight = 32;
constexpr int TitleFontPx = 14;
constexpr int CloseBtnWidth = 27;
constexpr int CloseBtnHeight = 20;
constexpr int TitleRowMargin = 10;
constexpr int OuterSpacing = 2;

// One close icon for every frame of the process. Each new icon object loads pixmaps of its
// own, and the style caches the scaled pixmap it paints under the pixmap's key: a notice
// opened on every plug-in would leave one more cache entry behind each time.
QIcon closeIcon(const QStyle* style)
{
    // Until the art is there the style's own cross stands in, so the button stays usable.
    static const QIcon icon = QFile::exists(QString::fromLatin1(CloseIconPath))
                                  ? QIcon(QString::fromLatin1(CloseIconPath))
                                  : style->standardIcon(QStyle::SP_TitleBarCloseButton);
    return icon;
}
} // namespace

Dialog::Dialog(DialogContent* content, const QString& title, QWidget* parent)
    : QDialog(parent)
    , m_content(content)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A sub-window without parent is a top-level window; the frame paints its own title.
    setWindowFlags(Qt::FramelessWindowHint | Qt::SubWindow);
    setWindowModality(Qt::ApplicationModal);

    // The painted strip shows the title; the window title carries it to assistive technology,
    // which names a window after it, and to window lists.
    setWindowTitle(title);
    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setObjectName(QStringLiteral("DialogTitle"));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setFixedHeight(UiScale::h(TitleHeight));
    m_titleLabel->setFont(UiScale::scaledFont(TitleFontPx));

    m_closeBtn = new QPushButton(this);
    m_closeBtn->setObjectName(QStringLiteral("closeBtn"));
    m_closeBtn->setIcon(closeIcon(style()));
    const QSize btnSize(UiScale::w(CloseBtnWidth), UiScale::h(CloseBtnHeight));
    m_closeBtn->setFixedSize(btnSize);
    m_closeBtn->setIconSize(btnSize);
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    m_closeBtn->setAutoDefault(false);
    m_closeBtn->setAccessibleName(tr("Close")); // an icon only

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(UiScale::w(TitleRowMargin), 0, UiScale::w(TitleRowMargin), 0);
    titleRow->addWidget(m_titleLabel, 1);
    titleRow->addWidget(m_closeBtn);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(UiScale::h(OuterSpacing));
    outer->addLayout(titleRow);
    if (m_content)
        outer->addWidget(m_content, 1);

    syncState();

    const QSize design = m_content ? m_content->contentSize() : QSize();
    setFixedSize(UiScale::w(design.width()), UiScale::h(design.height()));

    connect(m_closeBtn, &QPushButton::clicked, this, qOverload<>(&Dialog::closeDialog));
    if (m_content) {
        connect(m_content, &DialogContent::closeRequest, this,
                qOverload<int>(&Dialog::closeDialog));
        connect(m_content, &DialogContent::stateChanged, this, &Dialog::syncState);
    }
}

void Dialog::setTitle(const QString& title)
{
    setWindowTitle(title);
    m_titleLabel->setText(title);
}

QString Dialog::title() const
{
    return m_titleLabel->text();
}

void Dialog::closeDialog(int result)
{
    if (m_content && !m_content->canClose())
        return;
    // done() hides the frame, stores the result for exec() and, with delete-on-close,
    // schedules the deletion of frame and content.
    done(result);
}

void Dialog::closeDialog()
{
    closeDialog(DialogContent::ResultCancel);
}

void Dialog::syncState()
{
    m_closeBtn->setVisible(!m_content || m_content->canClose());
}

// The base reject() would call done() without asking canClose(), and with QDialog::Rejected, which
// is 0 and so equals ResultOk here.
void Dialog::reject()
{
    closeDialog(DialogContent::ResultCancel);
}

void Dialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // Painted on the frame itself, so the label and the button, being children, appear on top of
    // it.
    painter.fillRect(QRect(0, 0, width(), m_titleLabel->height()), TitleStripColor);
}

void Dialog::mousePressEvent(QMouseEvent* event)
{
    m_pressPoint = event->position().toPoint();
    m_pressed = true;
    event->accept();
}

void Dialog::mouseMoveEvent(QMouseEvent* event)
{
    // Only a press on the title text drags the window; presses on the content do not.
    if (m_pressed && m_titleLabel->geometry().contains(m_pressPoint)) {
        // Keeps the grabbed point under the cursor: a press at (40, 10) and a cursor at (500, 300)
        // on the screen put the window's corner at (460, 290).
        move(event->globalPosition().toPoint() - m_pressPoint);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void Dialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    m_pressPoint = QPoint();
    QDialog::mouseReleaseEvent(event);
}

void Dialog::changeEvent(QEvent* event)
{
    // The title is not retranslated here, since its text came from the caller.
    if (event->type() == QEvent::LanguageChange)
        m_closeBtn->setAccessibleName(tr("Close"));
    QDialog::changeEvent(event);
}
