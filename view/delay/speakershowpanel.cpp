#include "speakershowpanel.h"

#include "carlayout.h"
#include "datamanager.h"
#include "speakerlabel.h"
#include "speakertype.h"
#include "uiscale.h"

#include <QEvent>
#include <QPainter>
#include <QRadialGradient>

namespace {

// One icon per row: the speaker type that lights it, where it sits and its size, and the
// layout row that places it around the car.
struct IconPlace
{
    int type;
    int position;
    int size;
    int row;
};

constexpr IconPlace kIcons[] = {
    {19, SpeakerLabel::Front, SpeakerLabel::Full, 12},     // Front Center Full
    {20, SpeakerLabel::Front, SpeakerLabel::Small, 13},    // Front Center High
    {21, SpeakerLabel::Front, SpeakerLabel::Mid, 14},      // Front Center Mid
    {22, SpeakerLabel::Front, SpeakerLabel::Big, 15},      // Front Center Low
    {3, SpeakerLabel::Left, SpeakerLabel::Small, 1},       // Front L High
    {5, SpeakerLabel::Left, SpeakerLabel::Mid, 2},         // Front L Mid
    {7, SpeakerLabel::Left, SpeakerLabel::Big, 3},         // Front L Low
    {11, SpeakerLabel::Left, SpeakerLabel::Small, 5},      // Rear L High
    {13, SpeakerLabel::Left, SpeakerLabel::Mid, 6},        // Rear L Mid
    {15, SpeakerLabel::Left, SpeakerLabel::Big, 7},        // Rear L Low
    {17, SpeakerLabel::Sub, SpeakerLabel::SubSize, 8},     // Subwoofer_1
    {1, SpeakerLabel::LeftInner, SpeakerLabel::Full, 0},   // Front L FULL
    {9, SpeakerLabel::LeftInner, SpeakerLabel::Full, 4},   // Rear L Full
    {23, SpeakerLabel::LeftInner, SpeakerLabel::Big, 16},  // D-pillar L
    {4, SpeakerLabel::Right, SpeakerLabel::Small, 1},      // Front R High
    {6, SpeakerLabel::Right, SpeakerLabel::Mid, 2},        // Front R Mid
    {8, SpeakerLabel::Right, SpeakerLabel::Big, 3},        // Front R Low
    {12, SpeakerLabel::Right, SpeakerLabel::Small, 5},     // Rear R High
    {14, SpeakerLabel::Right, SpeakerLabel::Mid, 6},       // Rear R Mid
    {16, SpeakerLabel::Right, SpeakerLabel::Big, 7},       // Rear R Low
    {18, SpeakerLabel::Sub, SpeakerLabel::SubSize, 9},     // Subwoofer_2
    {2, SpeakerLabel::RightInner, SpeakerLabel::Full, 0},  // Front R FULL
    {10, SpeakerLabel::RightInner, SpeakerLabel::Full, 4}, // Rear R Full
    {24, SpeakerLabel::RightInner, SpeakerLabel::Big, 16}, // D-pillar R
    {27, SpeakerLabel::Sub, SpeakerLabel::SubSize, 10},    // Subwoofer_3
    {28, SpeakerLabel::Sub, SpeakerLabel::SubSize, 11},    // Subwoofer_4
};
constexpr int kIconCount = int(sizeof(kIcons) / sizeof(kIcons[0]));

} // namespace

SpeakerShowPanel::SpeakerShowPanel(QWidget* parent)
    : QWidget(parent)
    , m_car(QStringLiteral(":/Resource/Image/car.png"))
    , m_chnIcon(DataManager::ChannelCount, -1)
{
    setObjectName(QStringLiteral("speakerShow"));
    for (const IconPlace& place : kIcons) {
        auto* label = new SpeakerLabel(place.position, place.size, place.row, this);
        label->hide();
        m_icons.append(label);
    }
    retranslate();
    resizeContents();
    syncDisplay();
    if (DataManager* data = DataManager::instance())
        connect(data, &DataManager::speakerTypeChanged, this, &SpeakerShowPanel::syncDisplay);
}

SpeakerLabel* SpeakerShowPanel::icon(int index) const
{
    return index >= 0 && index < m_icons.size() ? m_icons.at(index) : nullptr;
}

int SpeakerShowPanel::iconOfSpeakerType(int code)
{
    for (int i = 0; i < kIconCount; ++i)
        if (kIcons[i].type == code)
            return i;
    return -1;
}

int SpeakerShowPanel::iconOfChannel(int chnId) const
{
    return chnId >= 0 && chnId < m_chnIcon.size() ? m_chnIcon.at(chnId) : -1;
}

void SpeakerShowPanel::resizeContents()
{
    setFixedSize(UiScale::w(DesignWidth), UiScale::h(DesignHeight));
    layoutIcons();
}

void SpeakerShowPanel::doChnSelChanged(QVector<int> chnIds)
{
    m_selected = chnIds;
    updateHighlights();
    update();
}

void SpeakerShowPanel::syncDisplay()
{
    QVector<bool> shown(m_icons.size(), false);
    m_chnIcon.fill(-1);
    DataManager* data = DataManager::instance();
    const int count = data ? qMin(data->outputCount(), int(DataManager::ChannelCount)) : 0;
    for (int c = 0; c < count; ++c) {
        const int i = iconOfSpeakerType(data->speakerType(c));
        if (i < 0)
            continue;
        shown[i] = true;
        m_chnIcon[c] = i;
    }
    for (int i = 0; i < m_icons.size(); ++i)
        m_icons.at(i)->setVisible(shown.at(i));
    layoutIcons();
    updateHighlights();
    update();
}

void SpeakerShowPanel::updateHighlights()
{
    QVector<bool> lit(m_icons.size(), false);
    DataManager* data = DataManager::instance();
    const int count = data ? data->outputCount() : 0;
    for (int c : std::as_const(m_selected)) {
        if (c < 0 || c >= count)
            continue; // channels the device does not have light nothing
        const int i = iconOfChannel(c);
        if (i >= 0)
            lit[i] = true;
    }
    for (int i = 0; i < m_icons.size(); ++i)
        m_icons.at(i)->setSelected(lit.at(i));
}

void SpeakerShowPanel::layoutIcons()
{
    m_carRect = CarLayout::carRect(size());
    for (SpeakerLabel* label : std::as_const(m_icons)) {
        const QSize design = label->designSize();
        const QSize scaled(UiScale::w(design.width()), UiScale::h(design.height()));
        const QPoint at = CarLayout::iconTopLeft(m_carRect, label->position(), label->row(), scaled,
                                                 &UiScale::w, &UiScale::h);
        label->setGeometry(QRect(at, scaled));
    }
}

void SpeakerShowPanel::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(m_carRect, m_car);
    // A glow under each highlighted icon, so the speakers the last edit moved stand out
    // from across the room, not only by the icon's own colour.
    for (const SpeakerLabel* label : std::as_const(m_icons)) {
        if (!label->isVisible() || !label->isSelected())
            continue;
        const QRectF r = QRectF(label->geometry()).adjusted(-10, -10, 10, 10);
        QRadialGradient glow(r.center(), qMax(r.width(), r.height()) / 2);
        glow.setColorAt(0.0, QColor(255, 150, 20, 200));
        glow.setColorAt(0.6, QColor(255, 120, 0, 90));
        glow.setColorAt(1.0, QColor(255, 120, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(r);
    }
}

void SpeakerShowPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutIcons();
}

void SpeakerShowPanel::retranslate()
{
    setAccessibleName(tr("Car with the speakers"));
    for (int i = 0; i < m_icons.size(); ++i)
        m_icons.at(i)->setAccessibleName(speakerTypeName(kIcons[i].type));
}

void SpeakerShowPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
