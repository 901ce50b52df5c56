#include "mainpanel.h"

#include "alloutputconfigpanel.h"
#include "datamanager.h"
#include "eqconfigpanel.h"
#include "eqwin.h"
#include "filterconfigpanel.h"
#include "fineeqpanel.h"
#include "outputselpanel.h"
#include "sourandmainvolpanel.h"
#include "uiscale.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>

namespace {
// Reads null again once the panel is destroyed, so the next instance() call builds a new one
// instead of returning a dangling pointer.
QPointer<MainPanel> s_instance;
}

MainPanel* MainPanel::instance(QWidget* parent)
{
    if (!s_instance)
        s_instance = new MainPanel(parent);
    return s_instance;
}

MainPanel::MainPanel(QWidget* parent)
    : QFrame(parent)
{
    m_outputStrips = new AllOutputConfigPanel(this);
    m_highPass = new FilterConfigPanel(false, this);
    m_lowPass = new FilterConfigPanel(true, this);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    m_logo = logo;
    m_sourceLevels = new SourAndMainVolPanel(this);
    m_curveView = new eqwin(this);
    m_curveView->setObjectName(QStringLiteral("eqwin"));
    m_outputSel = new OutputSelPanel(this);
    m_eqPanel = new EqConfigPanel(this);
    m_fineEq = new FineEqPanel(this);
    m_band.load(QStringLiteral(":/Resource/Image/aListBg2.png"));
    // The page paints its whole area (the style sheet's opaque background first, see
    // paintEvent()), so a redraw of the page never paints the window and the page stack below.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The saved EQ group becomes the model's, and channel 0 is selected.
    if (DataManager* data = DataManager::instance())
        data->restoreEqGroup();

    connect(UiScale::instance(), &UiScale::windowRatioChanged, this, &MainPanel::resizeContents);
    resizeContents();
}

MainPanel::~MainPanel()
{
    if (const DataManager* data = DataManager::instance())
        data->saveEqGroup();
}

void MainPanel::resizeContents()
{
    // The margin is scaled by height and used for both directions.
    const int d = UiScale::h(5);
    // "After" a widget is its right edge (x + width - 1); "below" is d past its bottom edge.
    auto after = [](const QWidget* w) {
        // The next widget starts on this one's last pixel column, so neighbours overlap by one.
        // Unscaled, the second row's 290 + 290 + 357 + 506 less three shared columns is 1440, the
        // width of the strips above.
        return w->x() + w->width() - 1;
    };
    auto below = [d](const QWidget* w) {
        return d + w->y() + w->height() - 1;
    };

    m_outputStrips->setGeometry(d, d, UiScale::w(1440), UiScale::h(128));
    // Unscaled, this is 5 + 5 + 128 - 1 = 137; the third row then starts at 326 and the fourth at
    // 603.
    const int row2 = below(m_outputStrips);
    m_highPass->setGeometry(d, row2, UiScale::w(290), UiScale::h(185));
    m_lowPass->setGeometry(after(m_highPass), row2, UiScale::w(290), UiScale::h(185));
    m_logo->setGeometry(after(m_lowPass), row2, UiScale::w(357), UiScale::h(185));
    m_sourceLevels->setGeometry(after(m_logo), row2, UiScale::w(506), UiScale::h(185));
    const int row3 = below(m_highPass);
    m_curveView->setGeometry(m_outputStrips->x(), row3, UiScale::w(1287), UiScale::h(273));
    m_outputSel->setGeometry(after(m_curveView), row3, UiScale::w(153), UiScale::h(273));
    const int row4 = below(m_outputSel);
    m_eqPanel->setGeometry(m_outputStrips->x(), row4, UiScale::w(1280), UiScale::h(189));
    // Takes its x from the output selection panel, which must be placed first, so the two line up
    // in a column.
    m_fineEq->setGeometry(m_outputSel->x(), row4, UiScale::w(153), UiScale::h(189));
    // Then each panel lays out its own contents.
    m_outputStrips->resizeContents();
    m_outputSel->resizeContents();
    m_sourceLevels->resizeContents();
    m_highPass->resizeContents();
    m_lowPass->resizeContents();
    m_eqPanel->resizeContents();
    m_fineEq->resizeContents();
    m_curveView->resizeContents();
    // The band is painted from the widgets' geometry, so it has to be redrawn after they move.
    update();
}

void MainPanel::syncDisplay() {}

void MainPanel::doCurrentPageChanged(int) {}

void MainPanel::updateDev() {}

void MainPanel::paintEvent(QPaintEvent* event)
{
    {
        // The page is opaque: its background colour, then what the style sheet draws on it.
        QPainter p(this);
        p.fillRect(rect(), palette().brush(backgroundRole()));
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
    }
    QFrame::paintEvent(event);
    // The band behind the second row: from the high-pass editor's corner, as wide as the
    // output strips and as high as the editor.
    if (m_band.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(QRect(m_highPass->pos(), QSize(m_outputStrips->width(), m_highPass->height())),
                 m_band);
}
