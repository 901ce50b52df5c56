/*
 * Puts the source corner beside three scroll areas and keeps both header areas at the matrix's
 * scroll position. The matrix's scroll bars lead: their value signals move the column headers
 * sideways and the row headers up and down. A data load, a source change or showing the page
 * refreshes the contents through syncDisplay, while new channel counts run doDevChanged, which
 * ends in a new layout. Headers and matrix get the same content extent, so equal scroll values
 * show matching rows and columns.
 */
#include "mixpanel.h"

#include "datamanager.h"
#include "devicesession.h"
#include "dspdevice.h"
#include "mixchntitle.h"
#include "mixmainwidget.h"
#include "mixrows.h"
#include "mixsource.h"
#include "mixtitle.h"
#include "mousewheeleater.h"
#include "uiscale.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

// Turns null when the page is destroyed, so the next instance() builds a new page instead of
// returning a dangling pointer.
QPointer<MixPanel> s_instance;

// Design geometry of the four areas.
constexpr int CornerWidth = 120;
constexpr int HeaderHeight = 100;
// Smaller than the full matrix, which is why it scrolls: 16 columns need 16 x 110 = 1760, 22 rows
// need 22 x 40 = 880.
constexpr int AreaWidth = 1325;
constexpr int AreaHeight = 700;

QScrollArea* area(QWidget* parent, QWidget* content)
{
    auto* a = new QScrollArea(parent);
    a->setFrameShape(QFrame::NoFrame);
    // The content keeps the fixed size resizeContents gives it; resized to the viewport, it would
    // leave nothing to scroll.
    a->setWidgetResizable(false);
    // No focus stop of its own: Tab walks the controls inside, and the area scrolls to the
    // one that takes the focus.
    a->setFocusPolicy(Qt::NoFocus);
    content->setObjectName(QStringLiteral("contentWidget"));
    // The area takes ownership of the content, so the constructor creates the contents without a
    // parent.
    a->setWidget(content);
    return a;
}

// The header areas follow the matrix only: they neither show bars nor take the wheel.
void follower(QScrollArea* a, MouseWheelEater* eater)
{
    a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    a->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    a->viewport()->installEventFilter(eater);
}

void follow(QScrollBar* follower, const QScrollBar* leader, int value)
{
    // setValue clamps to the range, so the range comes first. A vertical bar 15 pixels wide
    // narrows the matrix's viewport and makes its maximum 15 larger than the header's; without
    // this step the header would stop 15 pixels short at the right end.
    if (follower->maximum() != leader->maximum())
        follower->setMaximum(leader->maximum());
    follower->setValue(value);
}

} // namespace

MixPanel* MixPanel::instance()
{
    if (!s_instance)
        s_instance = new MixPanel;
    return s_instance;
}

MixPanel::MixPanel(QWidget* parent)
    : QWidget(parent)
    , m_source(new MixSource(this))
    , m_title(new MixTitle)
    , m_chnTitle(new MixChnTitlePanel)
    , m_main(new MixMainWidget)
    , m_titleArea(area(this, m_title))
    , m_chnTitleArea(area(this, m_chnTitle))
    , m_mainArea(area(this, m_main))
{
    setObjectName(QStringLiteral("MixPanel"));
    setAttribute(Qt::WA_StyledBackground); // the page background comes from the style sheet
    auto* eater = new MouseWheelEater(this);
    follower(m_titleArea, eater);
    follower(m_chnTitleArea, eater);
    // Disabling the area disables the row headers inside it too, so they take no mouse or keyboard
    // input.
    m_chnTitleArea->setEnabled(false);

    connect(m_mainArea->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &MixPanel::_onMainScrollAreaHChanged);
    connect(m_mainArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MixPanel::_onMainScrollAreaVChanged);
    connect(UiScale::instance(), &UiScale::windowRatioChanged, this, &MixPanel::resizeContents);
    if (DataManager* data = DataManager::instance()) {
        connect(data, &DataManager::dspParamLoaded, this, &MixPanel::syncDisplay);
        connect(data, &DataManager::sourceChanged, this, &MixPanel::syncDisplay);
    }
    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::chnCntChanged, this, &MixPanel::doDevChanged);
    }

    // Does the first layout as well, since it ends in resizeContents.
    doDevChanged();
    syncDisplay();
}

void MixPanel::resizeContents()
{
    const MixRows::Device device = MixRows::Device::current();
    m_source->setGeometry(0, 0, UiScale::w(CornerWidth), UiScale::h(HeaderHeight));
    m_titleArea->setGeometry(UiScale::w(CornerWidth), 0, UiScale::w(AreaWidth),
                             UiScale::h(HeaderHeight));
    m_chnTitleArea->setGeometry(0, UiScale::h(HeaderHeight), UiScale::w(CornerWidth),
                                UiScale::h(AreaHeight));
    m_mainArea->setGeometry(UiScale::w(CornerWidth), UiScale::h(HeaderHeight),
                            UiScale::w(AreaWidth), UiScale::h(AreaHeight));

    // The content is never smaller than its area: 8 outputs need 880 and get 1325, 16 outputs get
    // 1760. The height works the same way with the shown rows.
    const int width = UiScale::w(std::max(AreaWidth, device.outputs * MixRows::ColumnWidth));
    const int height = UiScale::h(std::max(AreaHeight, device.shownRows() * MixRows::RowHeight));
    m_title->resizeContents();
    m_chnTitle->resizeContents();
    m_main->resizeContents();
    m_source->resizeContents();
    m_title->setFixedSize(width, UiScale::h(HeaderHeight));
    m_chnTitle->setFixedSize(UiScale::w(CornerWidth), height);
    m_main->setFixedSize(width, height);
}

// Leaves the column headers out: doDevChanged refreshes them, and each speaker box follows data
// loads by its own connection.
void MixPanel::syncDisplay()
{
    m_source->doDevChanged();
    m_chnTitle->doSourChanged();
    m_main->syncDisplay();
}

void MixPanel::_onMainScrollAreaHChanged(int value)
{
    follow(m_titleArea->horizontalScrollBar(), m_mainArea->horizontalScrollBar(), value);
}

void MixPanel::_onMainScrollAreaVChanged(int value)
{
    follow(m_chnTitleArea->verticalScrollBar(), m_mainArea->verticalScrollBar(), value);
}

void MixPanel::doDevChanged()
{
    m_title->doDevChanged();
    m_chnTitle->doDevChanged();
    m_main->doDevChanged();
    m_source->doDevChanged();
    resizeContents();
}

void MixPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncDisplay();
}
