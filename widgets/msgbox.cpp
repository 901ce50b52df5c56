/*
 * Shows one shared notice at a time: showNotice() builds a box and its frame if there is none,
 * otherwise it refills the current pair. Closing is requested through closeRequest, and the frame
 * decides by canClose(). When the frame has finished, detach() gives up the shared pointer, so the
 * next notice starts with a new pair.
 */
#include "msgbox.h"

#include "dialog.h"
#include "timescale.h"
#include "uiscale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The current notice or null. It does not own the box; the frame does, as its parent.
MsgBox* s_notice = nullptr;

constexpr int LabelFontPx = 12;
constexpr int ButtonFontPx = 13;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 25;
} // namespace

MsgBox::MsgBox()
    : DialogContent(nullptr)
{
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &MsgBox::closeBox);

    m_msgLabel = new QLabel(this);
    m_msgLabel->setAlignment(Qt::AlignCenter);
    m_msgLabel->setWordWrap(true);
    m_msgLabel->setTextFormat(Qt::PlainText); // device texts and file paths, never markup
    m_msgLabel->setFont(UiScale::scaledFont(LabelFontPx));

    m_okBtn = new QPushButton(this);
    m_okBtn->setFont(UiScale::scaledFont(ButtonFontPx));
    m_okBtn->setFixedSize(UiScale::w(ButtonWidth), UiScale::h(ButtonHeight));
    m_okBtn->setVisible(false);
    connect(m_okBtn, &QPushButton::clicked, this, &MsgBox::closeBox);

    m_actionBtn = new QPushButton(this);
    m_actionBtn->setFont(UiScale::scaledFont(ButtonFontPx));
    m_actionBtn->setFixedSize(UiScale::w(ButtonWidth), UiScale::h(ButtonHeight));
    m_actionBtn->setVisible(false);
    connect(m_actionBtn, &QPushButton::clicked, this, [this] {
        // The box goes first: the action may show a notice of its own.
        const std::function<void()> action = std::move(m_action);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly.
        m_action = nullptr;
        closeBox();
        if (action)
            action();
    });

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_okBtn);
    buttonRow->addWidget(m_actionBtn);
    buttonRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(9), 0, UiScale::w(9), UiScale::h(16));
    layout->addWidget(m_msgLabel, 1);
    layout->addLayout(buttonRow);

    retranslate();
}

MsgBox::~MsgBox()
{
    // A newer notice may already have taken the pointer while this box waited for deletion, so it
    // is cleared only if it still points here.
    if (s_notice == this)
        s_notice = nullptr;
}

MsgBox* MsgBox::instance()
{
    return s_notice;
}

void MsgBox::showNotice(const QString& text, const QString& title, bool withButton)
{
    if (!s_notice) {
        auto* box = new MsgBox;
        auto* frame = new Dialog(box, title);
        box->m_frame = frame;
        // Once its frame has closed the box is on its way out (deleted with the frame on
        // return to the event loop); the next notice must build a new pair.
        connect(frame, &QDialog::finished, box, &MsgBox::detach);
        s_notice = box;
    }
    MsgBox* box = s_notice;
    // Remembered so that retranslate() renames only a default title and leaves a caller's title
    // alone.
    box->m_defaultTitle = title.isEmpty();
    if (box->m_frame)
        box->m_frame->setTitle(box->m_defaultTitle ? tr("Notice") : title);
    box->m_msgLabel->setText(text);
    box->m_withButton = withButton;
    box->m_okBtn->setVisible(withButton);
    box->m_action = nullptr;
    box->m_actionBtn->setVisible(false);
    // Must follow the change of m_withButton: the frame's syncState() answers this signal by
    // calling canClose(), which reads that field.
    emit box->stateChanged();
    // A countdown started for the previous text must not run on against the new one.
    box->m_closeTimer->stop();
    if (box->m_frame)
        box->m_frame->setVisible(true);
}

void MsgBox::showNoticeWithAction(const QString& text, const QString& actionText,
                                  std::function<void()> action)
{
    // Has to come first: it ensures that s_notice exists, and it clears m_action and hides the
    // action button, which would undo the lines below.
    showNotice(text);
    MsgBox* box = s_notice;
    box->m_action = std::move(action);
    box->m_actionBtn->setText(actionText);
    box->m_actionBtn->setVisible(true);
}

void MsgBox::closeNotice()
{
    if (s_notice)
        emit s_notice->closeRequest(ResultCancel);
}

// Call it after showNotice(), which stops the timer. A second call restarts the countdown with the
// new time.
void MsgBox::closeNoticeAfter(int ms)
{
    if (s_notice)
        s_notice->m_closeTimer->start(TimeScale::scaled(ms));
}

bool MsgBox::canClose() const
{
    return m_withButton;
}

QSize MsgBox::contentSize() const
{
    return QSize(360, 190);
}

QString MsgBox::text() const
{
    return m_msgLabel->text();
}

void MsgBox::closeBox()
{
    emit closeRequest(ResultCancel);
}

void MsgBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void MsgBox::retranslate()
{
    m_okBtn->setText(tr("OK"));
    if (m_defaultTitle && m_frame)
        m_frame->setTitle(tr("Notice"));
}

void MsgBox::detach()
{
    // The box lives on until its deferred deletion, so a pending timeout could otherwise still
    // fire.
    m_closeTimer->stop();
    if (s_notice == this)
        s_notice = nullptr;
}
