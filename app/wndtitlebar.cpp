/*
 * Builds the strip that stands in for a system title bar and turns clicks, double clicks and drags
 * on it into calls on window(), the top-level window it sits in. The maximize button's checked
 * state mirrors the window: button and double click both end in maximizeWindow(), which sets the
 * check mark from what the window really did. Between a left press and the next release
 * m_pressPoint holds the grip for dragging. Sizes and texts are set once in the constructor and
 * again on each scale or language change.
 */
#include "wndtitlebar.h"

#include "sysmanager.h"
#include "uiscale.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

WndTitleBar::WndTitleBar(QWidget* parent)
    : QFrame(parent)
    , m_logo(new QLabel(this))
    , m_title(new QLabel(this))
    , m_minBtn(new QPushButton(this))
    , m_maxBtn(new QPushButton(this))
    , m_closeBtn(new QPushButton(this))
    , m_layout(new QHBoxLayout(this))
{
    m_logo->setObjectName(QStringLiteral("TitleLogo"));
    // The text colour comes from the style sheet: dark on the light strip.
    m_title->setObjectName(QStringLiteral("TitleText"));
    m_minBtn->setObjectName(QStringLiteral("MinimizeButton"));
    m_maxBtn->setObjectName(QStringLiteral("MaximizeButton"));
    m_maxBtn->setCheckable(true);
    m_closeBtn->setObjectName(QStringLiteral("CloseButton"));
    // Without a focus policy a click on a button leaves the keyboard focus where it was, for
    // instance in a field being edited.
    for (QPushButton* b : {m_minBtn, m_maxBtn, m_closeBtn})
        b->setFocusPolicy(Qt::NoFocus);

    m_layout->addWidget(m_logo);
    // The stretch takes the spare width, so the logo stays left and the title moves right, next to
    // the buttons.
    m_layout->addStretch();
    m_layout->addWidget(m_title);
    m_layout->addWidget(m_minBtn);
    m_layout->addWidget(m_maxBtn);
    m_layout->addWidget(m_closeBtn);

    connect(m_minBtn, &QPushButton::clicked, this, &WndTitleBar::minimizeWindow);
    // toggled, not clicked: a screen reader's toggle checks the button without a click. The
    // window's own changes check it to match, which asks for nothing.
    connect(m_maxBtn, &QPushButton::toggled, this, [this](bool on) {
        if (on != window()->isMaximized())
            maximizeWindow();
    });
    connect(m_closeBtn, &QPushButton::clicked, this, &WndTitleBar::closeWindow);
    connect(UiScale::instance(), &UiScale::windowRatioChanged, this, &WndTitleBar::resizeContents);
    retranslate();
    // The signal reports later changes only, so the first sizes are set here.
    resizeContents();
}

void WndTitleBar::retranslate()
{
    // The buttons show images only; screen readers hear these names.
    m_minBtn->setAccessibleName(tr("Minimize"));
    m_maxBtn->setAccessibleName(tr("Maximize"));
    m_closeBtn->setAccessibleName(tr("Close"));
}

void WndTitleBar::changeEvent(QEvent* event)
{
    // tr() looks a text up when it is called, so the names must be set again after a translator
    // changes.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void WndTitleBar::setTitle(const QString& text)
{
    m_title->setText(text);
}

QString WndTitleBar::title() const
{
    return m_title->text();
}

void WndTitleBar::resizeContents()
{
    setFixedHeight(UiScale::h(30));
    m_logo->setMinimumWidth(UiScale::h(120));
    const QSize button(UiScale::w(34), UiScale::h(25));
    for (QPushButton* b : {m_minBtn, m_maxBtn, m_closeBtn}) {
        b->setFixedSize(button);
        b->setIconSize(button);
    }
    m_layout->setContentsMargins(0, 0, UiScale::w(5), 0);
    m_layout->setSpacing(UiScale::w(10));
    m_title->setFont(UiScale::scaledFont(14));
}

void WndTitleBar::closeWindow()
{
    // The window may stay: the user chose to keep settings the unit has not stored.
    if (window()->close())
        QApplication::quit();
}

void WndTitleBar::maximizeWindow()
{
    QWidget* w = window();
    if (w->isMaximized())
        w->showNormal();
    else
        w->showMaximized();
    // When this changes the check mark, toggled runs the constructor's lambda, which finds button
    // and window in agreement and does not call back here.
    m_maxBtn->setChecked(w->isMaximized());
}

void WndTitleBar::minimizeWindow()
{
    window()->showMinimized();
}

void WndTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPoint = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void WndTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    // Keeps the gripped point under the cursor. Pressed at (50, 10) in a strip at the window's
    // origin, with the cursor now at (650, 310) on the screen, the window goes to (600, 300).
    // mapTo() adds the strip's own offset inside the window.
    if (!m_pressPoint.isNull() && (event->buttons() & Qt::LeftButton) && !window()->isMaximized())
        window()->move(event->globalPosition().toPoint() - m_pressPoint -
                       mapTo(window(), QPoint()));
    QFrame::mouseMoveEvent(event);
}

void WndTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of any button ends the drag.
    m_pressPoint = QPoint();
    QFrame::mouseReleaseEvent(event);
}

void WndTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        maximizeWindow();
    // QWidget's handler calls mousePressEvent(), so the grip is set again and a held button can
    // drag a window just restored.
    QFrame::mouseDoubleClickEvent(event);
}
