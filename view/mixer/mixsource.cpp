/*
 * Shows and picks the playing source in a combo box of five items, in the order of the source
 * values 0 to 4. doDevChanged both fills and refreshes the box, for the constructor, a device
 * change and a language change alike, and then lets the binding select the current source. Whether
 * an item can be chosen is kept in its model flags, which isSelectable reads back.
 */
#include "mixsource.h"

#include "combobox.h"
#include "parambinding.h"
#include "sourceinputs.h"
#include "uiscale.h"

#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace SourceInputs;

MixSource::MixSource(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
    , m_label(new QLabel(this))
    , m_box(new ComboBox(this))
{
    m_label->setObjectName(QStringLiteral("sourceLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setBuddy(m_box);
    m_box->setObjectName(QStringLiteral("sourceBox"));
    m_layout->addWidget(m_label, 0, Qt::AlignHCenter);
    m_layout->addWidget(m_box, 0, Qt::AlignHCenter);

    doDevChanged(); // the items first: the binding selects among them
    m_binding = Bind::comboBox(m_box, ParamKey::global(ParamKey::Source));
    resizeContents();
}

bool MixSource::isSelectable(int i) const
{
    const auto* model = qobject_cast<const QStandardItemModel*>(m_box->model());
    // item() returns null for an index outside the list, so such an index counts as not
    // selectable.
    const QStandardItem* item = model ? model->item(i) : nullptr;
    return item && (item->flags() & Qt::ItemIsEnabled);
}

void MixSource::doSourceBoxChanged(int currIndex)
{
    // QComboBox::setCurrentIndex accepts disabled items too, so the greyed ones are refused here.
    if (isSelectable(currIndex))
        m_box->setCurrentIndex(currIndex);
}

void MixSource::doDevChanged()
{
    m_label->setText(tr("SOURCE"));
    m_box->setAccessibleName(tr("Source"));
    const Present in = ofCurrentDevice();
    const struct
    {
        QString text;
        bool selectable;
    } items[] = {{tr("HIGH-IN"), true},
                 {in.aux ? tr("AUX") : tr("LOW-IN"), true},
                 {tr("BT"), true},
                 {tr("SPDIF"), in.spdif},
                 {tr("DSD"), in.dsd}};
    {
        // The first item added to an empty box becomes current and would be signalled like a
        // choice; blocked, the refill stays silent.
        const QSignalBlocker blocker(m_box);
        // -1 on the first call, so the box has no selection after its first fill until the binding
        // selects one.
        const int current = m_box->currentIndex();
        auto* model = qobject_cast<QStandardItemModel*>(m_box->model());
        for (int i = 0; i < 5; ++i) {
            // Items are added on the first call only. Later calls change them in place, which
            // keeps the indices and the selection.
            if (i >= m_box->count())
                m_box->addItem(QString());
            m_box->setItemText(i, items[i].text);
            // Greyed items cannot be chosen, by the list, the keys or the wheel.
            m_box->setItemData(
                i, items[i].selectable ? QColor(255, 255, 255, 0) : QColor(178, 178, 178),
                Qt::BackgroundRole);
            if (QStandardItem* item = model ? model->item(i) : nullptr) {
                const Qt::ItemFlags on = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
                // Changes just these two bits; the item's other flags stay as they are.
                item->setFlags(items[i].selectable ? item->flags() | on : item->flags() & ~on);
            }
        }
        m_box->setCurrentIndex(current);
    }
    // Still null during the constructor's call, which comes before the binding is made.
    if (m_binding)
        m_binding->sync();
}

void MixSource::resizeContents()
{
    m_layout->setContentsMargins(0, UiScale::h(20), 0, UiScale::h(20));
    // Nearly the corner's whole width (120): "Haupteingang" needs it at the smallest window.
    m_label->setFixedSize(UiScale::w(116), UiScale::h(30));
    QFont font = UiScale::scaledFont(15);
    font.setBold(true);
    m_label->setFont(font);
    m_box->setFixedSize(UiScale::w(90), UiScale::h(30));
    m_box->setFont(UiScale::scaledFont(13));
}

void MixSource::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        doDevChanged();
    QFrame::changeEvent(event);
}
