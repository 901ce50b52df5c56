/*
 * Lets each output choose among the speaker types that no other shown output holds. The panels
 * know each other through a shared registry, but read the types from DataManager, not from each
 * other's boxes. An edit in one box refreshes all panels through the binding's edited signal;
 * loads, type changes and new channel counts reach each panel by its own connection. The items
 * must be filled in before the binding is synced, because it finds them by their code.
 */
#include "mixspeakerpanel.h"

#include "combobox.h"
#include "datamanager.h"
#include "devicesession.h"
#include "dspdevice.h"
#include "explain.h"
#include "mixrows.h"
#include "mousewheeleater.h"
#include "parambinding.h"
#include "speakerrolelist.h"
#include "uiscale.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QListView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// The types offered, in list order, grouped as SpeakerRoleList shows them. Items carry their code,
// found by source text in the speaker type table (its code order differs; "STW L" and "STW R" are
// not offered, and a channel holding one shows item 0).
const char* const kSpeakerItems[] = {
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "NOTUSED"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Front L FULL"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Front R FULL"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Front L High"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Front R High"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Front L Mid"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Front R Mid"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Front L Low"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Front R Low"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Rear L Full"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Rear R Full"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Rear L High"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Rear R High"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Rear L Mid"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Rear R Mid"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Rear L Low"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Rear R Low"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "D-pillar L"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "D-pillar R"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Front Center Full"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Front Center High"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Front Center Mid"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Front Center Low"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Subwoofer_1"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Subwoofer_2"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Subwoofer_3"),
    QT_TRANSLATE_NOOP("MixSpeakerPanel", "Subwoofer_4"),
};

// Holds plain pointers without owning them. Being local to the function, the list exists before
// the first panel registers.
QList<MixSpeakerPanel*>& registry()
{
    static QList<MixSpeakerPanel*> panels;
    return panels;
}

// One filter serves every speaker box: scrolling the page past a box leaves its type alone.
MouseWheelEater* wheelEater()
{
    // Owned by the application object, not by a panel, so it outlives the panel that happened to
    // create it.
    static MouseWheelEater* eater = new MouseWheelEater(QCoreApplication::instance());
    return eater;
}

} // namespace

MixSpeakerPanel::MixSpeakerPanel(int chn, QWidget* parent)
    : QFrame(parent)
    , m_chn(chn)
    , m_box(new ComboBox(this))
{
    m_box->setObjectName(QStringLiteral("speakerType"));
    m_box->installEventFilter(wheelEater());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box, 0, Qt::AlignCenter);

    QList<MixSpeakerPanel*>& panels = registry();
    // Finds the first panel with a higher channel and inserts before it, whatever the creation
    // order: with 0, 2 and 5 registered, channel 3 goes before 5.
    const auto at = std::find_if(panels.begin(), panels.end(),
                                 [chn](const MixSpeakerPanel* p) { return p->channel() > chn; });
    panels.insert(at, this);

    fillItems();
    // Matches by the code stored in the item, not by index: group headers take up rows and the
    // list order differs from the code order.
    m_binding = Bind::comboBox(m_box, ParamKey::speakerType(chn), ComboBoxBinding::ItemData);
    m_binding->setUnmatchedIndex(0);
    m_binding->setSettleDelay(SpeakerRoleList::SettleMs);
    // A type given here is taken from every other list.
    connect(m_binding, &ParamBinding::edited, this, [] {
        for (MixSpeakerPanel* p : MixSpeakerPanel::panels())
            p->syncDisplay();
    });
    if (DataManager* data = DataManager::instance()) {
        // Not filtered by channel, since another output's new type changes what this list may
        // offer.
        connect(data, &DataManager::speakerTypeChanged, this, &MixSpeakerPanel::syncDisplay);
        connect(data, &DataManager::dspParamLoaded, this, &MixSpeakerPanel::syncDisplay);
    }
    if (DeviceSession* session = DeviceSession::instance()) {
        // The channel count decides which outputs are shown, and only shown outputs take types
        // away from this list.
        connect(session, &DeviceSession::chnCntChanged, this, &MixSpeakerPanel::syncDisplay);
    }

    retranslate();
    syncDisplay();
    resizeContents();
}

MixSpeakerPanel::~MixSpeakerPanel()
{
    // Without this the other panels would call channel() on a destroyed object in their next
    // syncDisplay.
    registry().removeOne(this);
}

QList<MixSpeakerPanel*> MixSpeakerPanel::panels()
{
    // Returns a copy of the list, so a caller's loop stays valid if panels are added or removed
    // meanwhile.
    return registry();
}

void MixSpeakerPanel::fillItems()
{
    // The context name must equal the one in the QT_TRANSLATE_NOOP entries, or their translations
    // are not found.
    SpeakerRoleList::fill(m_box, "MixSpeakerPanel", kSpeakerItems, int(std::size(kSpeakerItems)));
}

bool MixSpeakerPanel::offers(int code) const
{
    // An unknown code gives -1, which ends the test before any row or item is looked up. A known
    // one must be both visible and enabled, the two marks syncDisplay sets.
    const int i = m_box->findData(code);
    const auto* view = qobject_cast<const QListView*>(m_box->view());
    const auto* model = qobject_cast<const QStandardItemModel*>(m_box->model());
    return i >= 0 && !(view && view->isRowHidden(i)) &&
           !(model && !(model->item(i)->flags() & Qt::ItemIsEnabled));
}

void MixSpeakerPanel::syncDisplay()
{
    DataManager* data = DataManager::instance();
    const MixRows::Device device = MixRows::Device::current();
    // Without a DataManager the channel counts as code 0 and nothing is taken, so the whole list
    // is offered.
    const int own = data ? data->speakerType(m_chn) : 0;
    QList<int> taken;
    if (data)
        for (const MixSpeakerPanel* p : std::as_const(registry()))
            if (p->channel() != m_chn && device.showsColumn(p->channel()))
                taken.append(data->speakerType(p->channel()));

    auto* view = qobject_cast<QListView*>(m_box->view());
    auto* model = qobject_cast<QStandardItemModel*>(m_box->model());
    // Walked from the bottom: a group's header is hidden with the last role it heads.
    bool groupOffered = false;
    // Going upwards, the roles of a group come before its header. With one of two roles free,
    // groupOffered is true at the header, which stays; with both taken it is hidden. The flag is
    // then cleared for the group above.
    for (int i = m_box->count() - 1; i >= 0; --i) {
        if (SpeakerRoleList::isHeader(m_box, i)) {
            if (view)
                view->setRowHidden(i, !groupOffered);
            groupOffered = false;
            continue;
        }
        // Code 0 may be held by many outputs. The own code stays offered even when another output
        // has it too: if outputs 1 and 2 are both loaded with code 5, each still lists 5, while
        // output 3 hides it.
        const int code = m_box->itemData(i).toInt();
        // Hidden from the list and, for the keys, not selectable either.
        const bool free = code == 0 || code == own || !taken.contains(code);
        groupOffered = groupOffered || free;
        if (view)
            view->setRowHidden(i, !free);
        if (QStandardItem* item = model ? model->item(i) : nullptr) {
            const Qt::ItemFlags on = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            item->setFlags(free ? item->flags() | on : item->flags() & ~on);
        }
    }
    // Hiding or disabling rows does not move the box's selection; the binding sets it to the
    // channel's type.
    m_binding->sync();
}

void MixSpeakerPanel::doSpeakerTypeChanged(int index)
{
    // The index counts every row of the box, group headers included.
    if (index >= 0 && index < m_box->count())
        m_box->setCurrentIndex(index);
}

void MixSpeakerPanel::retranslate()
{
    m_box->setAccessibleName(tr("Output %1 speaker type").arg(m_chn + 1));
    explain(m_box, tr("Speaker role of output %1: click for the list; a role another output "
                      "has is not offered")
                       .arg(m_chn + 1));
}

void MixSpeakerPanel::resizeContents()
{
    m_box->setFixedSize(UiScale::w(100), UiScale::h(35));
    QFont font = UiScale::scaledFont(11);
    font.setBold(true);
    m_box->setFont(font);
}

void MixSpeakerPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The refill comes first, so that syncDisplay hides the taken types in the new list.
        fillItems();
        retranslate();
        syncDisplay();
    }
    QFrame::changeEvent(event);
}
