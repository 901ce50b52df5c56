/*
 * Builds the mixer's row headers, each a lamp and a name, and refreshes them when the source, the
 * device or the language changes. The panel keeps one header per row and first gives it the kind
 * that MixRows::kindFor picks for the current source; the header then works out its name and lamp
 * from that kind. So setKind has to come before doSourceChanged. A new header has no text until
 * the panel's doSourChanged or doDevChanged has run.
 */
#include "mixchntitle.h"

#include "datamanager.h"
#include "mixrows.h"
#include "uiscale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// --- MixChnTitle ----------------------------------------------------------------------------

MixChnTitle::MixChnTitle(int row, QWidget* parent)
    : QWidget(parent)
    , m_row(row)
    , m_input(MixRows::initial(row).input)
    , m_kind(MixRows::initial(row).kind)
    , m_layout(new QHBoxLayout(this))
    , m_tips(new QToolButton(this))
    , m_label(new QLabel(this))
{
    m_tips->setObjectName(QStringLiteral("inputTips"));
    m_tips->setCheckable(true);
    m_tips->setEnabled(false); // shows the state, nobody sets it here
    m_label->setObjectName(QStringLiteral("mLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(m_tips);
    m_layout->addWidget(m_label);
    m_layout->addStretch();
    resizeContents();
}

QString MixChnTitle::rowName(int input, int kind, bool aux)
{
    // Inputs count from 0 and even ones are left: with kind 2, input 0 gives "BT L" and input 1
    // "BT R". The numbered kinds add one instead, so kind 0 with input 2 gives "High 3".
    const QString side = input % 2 == 0 ? QStringLiteral("L") : QStringLiteral("R");
    switch (kind) {
    case 0:
        return tr("High ") + QString::number(input + 1);
    case 1:
        return (aux ? tr("Aux ") : tr("Low ")) + QString::number(input + 1);
    case 2:
        return tr("BT ") + side;
    case 3:
        return tr("SPDIF ") + side;
    case 4:
        return tr("DSD ") + side;
    default:
        return QString();
    }
}

void MixChnTitle::resizeContents()
{
    // The same scaled row height as MixChnSetPanel uses, which keeps a header level with its row
    // of cross-points.
    setFixedHeight(UiScale::h(MixRows::RowHeight));
    m_layout->setContentsMargins(UiScale::w(10), 0, UiScale::w(10), 0);
    m_tips->setFixedSize(UiScale::w(20), UiScale::h(27));
    m_label->setFixedSize(UiScale::w(70), UiScale::h(30));
    m_label->setFont(UiScale::scaledFont(14));
}

void MixChnTitle::doSourceChanged()
{
    DataManager* data = DataManager::instance();
    // Without a data manager the source counts as 0, so the header still gets a name and a lamp
    // state.
    const int source = data ? data->source() : 0;
    const bool aux = MixRows::Device::current().aux;
    const QString name = rowName(m_input, m_kind, aux);
    m_label->setText(name);
    m_tips->setAccessibleName(tr("%1 active").arg(name));
    m_tips->setChecked(MixRows::isLit(m_input, m_kind, source, aux));
}

// --- MixChnTitlePanel -----------------------------------------------------------------------

MixChnTitlePanel::MixChnTitlePanel(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    for (int row = 0; row < MixRows::Count; ++row) {
        auto* title = new MixChnTitle(row, this);
        m_layout->addWidget(title);
        m_titles.append(title);
    }
    // Takes up the spare height, so the headers stay packed at the top when some rows are hidden.
    m_layout->addStretch();
}

void MixChnTitlePanel::resizeContents()
{
    for (MixChnTitle* title : std::as_const(m_titles))
        title->resizeContents();
}

void MixChnTitlePanel::doSourChanged()
{
    DataManager* data = DataManager::instance();
    const int source = data ? data->source() : 0;
    for (MixChnTitle* title : std::as_const(m_titles)) {
        title->setKind(MixRows::kindFor(title->row(), title->kind(), source));
        title->doSourceChanged();
    }
}

void MixChnTitlePanel::doDevChanged()
{
    const MixRows::Device device = MixRows::Device::current();
    // Hidden headers stay in the list and are still refreshed below, so one shown again later is
    // up to date.
    for (MixChnTitle* title : std::as_const(m_titles))
        title->setVisible(device.showsRow(title->row()));
    doSourChanged(); // AUX names
}

void MixChnTitlePanel::changeEvent(QEvent* event)
{
    // The label holds text already translated, so it has to be built again in the new language.
    if (event->type() == QEvent::LanguageChange)
        doSourChanged();
    QFrame::changeEvent(event);
}
