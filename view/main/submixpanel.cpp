#include "submixpanel.h"

#include "combobox.h"
#include "datamanager.h"
#include "devicesession.h"
#include "dspdevice.h"
#include "paramkey.h"
#include "sourceinputs.h"
#include "uiscale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace SourceInputs;

namespace {

struct Item
{
    QString text;
    bool selectable;
};

// The share of the sub source mixed in for the level items 1..4 (1.0 = full level).
constexpr float LevelShares[] = {0.3f, 0.5f, 0.8f, 1.0f};

// The level item for a stored share: OFF while the mix is off, else the nearest item at or
// above the share (0.65 shows 80 %), with a little room for the float the device keeps.
int levelIndex(bool on, float share)
{
    if (!on)
        return 0;
    if (share < 0.31f)
        return 1;
    if (share < 0.51f)
        return 2;
    if (share < 0.81f)
        return 3;
    return 4;
}

bool isSelectable(const QComboBox* box, int i)
{
    return box->model()->flags(box->model()->index(i, 0)) & Qt::ItemIsEnabled;
}

// Fills the box with items unless it holds exactly these already, so that a redraw leaves an
// open list alone. A greyed item cannot be chosen, by the list, the keys or the wheel.
// The caller blocks the box's signals.
void setItems(QComboBox* box, const QVector<Item>& items)
{
    bool same = box->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = box->itemText(i) == items[i].text && isSelectable(box, i) == items[i].selectable;
    if (same)
        return;
    box->clear();
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    for (const Item& item : items) {
        box->addItem(item.text);
        const int i = box->count() - 1;
        box->setItemData(i, item.selectable ? QColor(255, 255, 255, 0) : QColor(178, 178, 178, 100),
                         Qt::BackgroundRole);
        QStandardItem* entry = model ? model->item(i) : nullptr;
        if (entry && !item.selectable)
            entry->setFlags(entry->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
}

} // namespace

SubMixPanel::SubMixPanel(QWidget* parent)
    : QWidget(parent)
    , m_data(DataManager::instance())
    , m_layout(new QVBoxLayout(this))
    , m_boxRow(new QHBoxLayout)
    , m_title(new QLabel(this))
    , m_subSrc(new ComboBox(this))
    , m_subGain(new ComboBox(this))
{
    setObjectName(QStringLiteral("SubMixPanel"));
    setWindowTitle(QStringLiteral("Form"));
    resize(200, 62);

    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_boxRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setBuddy(m_subSrc);
    m_subSrc->setObjectName(QStringLiteral("subSrc"));
    m_subGain->setObjectName(QStringLiteral("subGain"));
    m_layout->addWidget(m_title);
    m_layout->addLayout(m_boxRow);
    m_boxRow->addWidget(m_subSrc);
    m_boxRow->addWidget(m_subGain);

    connect(m_subSrc, &QComboBox::currentTextChanged, this, &SubMixPanel::doSrcIndexChanged);
    connect(m_subGain, &QComboBox::currentIndexChanged, this, &SubMixPanel::doGainIndexChanged);
    if (m_data) {
        connect(m_data, &DataManager::dspParamLoaded, this, &SubMixPanel::syncDisplay);
        connect(m_data, &DataManager::subChnChanged, this, &SubMixPanel::syncDisplay);
        // The list follows the main source's class.
        connect(m_data, &DataManager::sourceChanged, this, &SubMixPanel::syncDisplay);
        // A level set elsewhere (the sub settings, a scene).
        connect(m_data, &DataManager::paramChanged, this, [this](const ParamKey& changed) {
            if (ParamKey::global(ParamKey::SubGain).matches(changed) ||
                ParamKey::global(ParamKey::SubGainOn).matches(changed))
                syncLevel();
        });
    }
    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::mixChnLoad, this, &SubMixPanel::syncDisplay);
        connect(session, &DeviceSession::devInfoLoaded, this, &SubMixPanel::syncDisplay);
    }

    syncDisplay();
    resizeContents();
}

void SubMixPanel::syncDisplay()
{
    m_title->setText(tr("Sub Source"));
    m_subSrc->setAccessibleName(tr("Sub source"));
    m_subGain->setAccessibleName(tr("Sub level"));
    syncSources();
    syncLevel();
}

void SubMixPanel::syncSources()
{
    const int source = m_data ? m_data->source() : HighIn;
    const int sub = m_data ? m_data->subChn() : -1;
    const Present in = ofCurrentDevice();
    QVector<Item> items;
    int current = -1; // a sub source of the main source's class, or none the device knows
    if (isDigital(source)) {
        items = {{tr("HIGH-IN"), true}, {in.aux ? tr("AUX") : tr("LOW-IN"), true}};
        if (isAnalogue(sub))
            current = sub;
    } else {
        items = {{tr("BT"), true}, {tr("SPDIF"), in.spdif}, {tr("DSD"), in.dsd}};
        if (isDigital(sub))
            current = sub - Bluetooth;
    }
    const QSignalBlocker blocker(m_subSrc);
    setItems(m_subSrc, items);
    m_subSrc->setCurrentIndex(current);
}

void SubMixPanel::syncLevel()
{
    const int index =
        m_data ? levelIndex(m_data->isSubGainEnabled(), m_data->subGain()) : levelIndex(false, 0);
    const QSignalBlocker blocker(m_subGain);
    setItems(m_subGain, {{tr("OFF"), true},
                         {tr("30%"), true},
                         {tr("50%"), true},
                         {tr("80%"), true},
                         {tr("100%"), true}});
    m_subGain->setCurrentIndex(index);
}

void SubMixPanel::doSrcIndexChanged(const QString& text)
{
    if (!m_data)
        return;
    int sub = -1;
    if (text == tr("BT"))
        sub = Bluetooth;
    else if (text == tr("SPDIF"))
        sub = Spdif;
    else if (text == tr("DSD"))
        sub = Dsd;
    else if (text == tr("HIGH-IN"))
        sub = HighIn;
    else if (text == tr("LOW-IN") || text == tr("AUX"))
        sub = LowIn;
    if (sub < 0)
        return; // no source of ours: the sub source stays
    m_data->setSubChn(sub);
}

void SubMixPanel::doGainIndexChanged(int index)
{
    if (!m_data)
        return;
    if (index >= 1 && index <= 4)
        m_data->setSubGainEnable(LevelShares[index - 1], true);
    else
        m_data->setSubGainEnable(0.0f, false);
}

void SubMixPanel::resizeContents()
{
    QFont font = UiScale::scaledFont(12);
    for (ComboBox* box : {m_subSrc, m_subGain}) {
        box->setFixedSize(UiScale::w(65), UiScale::h(31));
        box->setFont(font);
    }
    font.setBold(true);
    m_title->setFont(font);
    m_title->setFixedHeight(UiScale::h(31));
    m_layout->setContentsMargins(0, 0, 0, UiScale::h(20));
    m_boxRow->setContentsMargins(0, 0, 0, 0);
}

void SubMixPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        syncDisplay();
    QWidget::changeEvent(event);
}
