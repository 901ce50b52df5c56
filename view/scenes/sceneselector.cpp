/*
 * Asks the user for one scene slot and returns its index. choose() wraps the whole round: it
 * builds the selector, runs it in a blocking Dialog and reads the selection once OK has closed it.
 * Each list entry carries its slot as item data, and -1 stands for no slot from the list through
 * to the caller.
 */
#include "sceneselector.h"

#include "combobox.h"
#include "configmanger.h"
#include "datamanager.h"
#include "dialog.h"
#include "presetlabel.h"
#include "uiscale.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int FontPx = 12;
} // namespace

SceneSelector::SceneSelector(bool listAllSlots, QWidget* parent)
    : DialogContent(parent)
    , m_list(new ComboBox(this))
    , m_okBtn(new QPushButton(this))
    , m_cancelBtn(new QPushButton(this))
{
    const DataManager* data = DataManager::instance();
    // Without a DataManager no slot counts as stored, so a list limited to stored slots ends up
    // with "None" alone.
    const QVector<bool> stored =
        data ? data->storedScenes() : QVector<bool>(ConfigManger::LocalSceneCount, false);
    for (int slot = 0; slot < ConfigManger::LocalSceneCount; ++slot) {
        if (!listAllSlots && !stored.value(slot))
            continue;
        // The slot travels as item data because the list index differs once slots are skipped:
        // with slots 2 and 5 stored, index 1 means slot 5.
        m_list->addItem(PresetLabel::of(slot), slot);
    }
    // Its data is -1, so confirming this entry looks the same to the caller as cancelling.
    if (m_list->count() == 0)
        m_list->addItem(tr("None"), -1);
    m_list->setCurrentIndex(0);

    const QFont font = UiScale::scaledFont(FontPx);
    m_list->setFont(font);
    m_list->setMinimumSize(UiScale::w(110), UiScale::h(20));
    for (QPushButton* b : {m_okBtn, m_cancelBtn}) {
        b->setFont(font);
        b->setMinimumSize(UiScale::w(80), UiScale::h(20));
    }
    connect(m_okBtn, &QPushButton::clicked, this, &SceneSelector::doOkBtnClicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, &SceneSelector::doCancelBtnClicked);

    // The list centred, with room on all four sides.
    auto* grid = new QGridLayout;
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(m_list, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okBtn);
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(9), UiScale::h(9), UiScale::w(9), UiScale::h(9));
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    retranslate();
}

int SceneSelector::selectedScene() const
{
    return m_list->currentIndex() < 0 ? -1 : m_list->currentData().toInt();
}

QSize SceneSelector::contentSize() const
{
    return QSize(280, 150);
}

int SceneSelector::choose(const QString& title, bool listAllSlots)
{
    auto* selector = new SceneSelector(listAllSlots);
    Dialog frame(selector, title);
    // The frame is a local object, which Qt must not delete on closing, and the selector is still
    // read below.
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    if (frame.exec() != ResultOk)
        return -1;
    return selector->selectedScene();
}

void SceneSelector::doOkBtnClicked()
{
    emit closeRequest(ResultOk);
}

void SceneSelector::doCancelBtnClicked()
{
    emit closeRequest(ResultCancel);
}

void SceneSelector::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

void SceneSelector::retranslate()
{
    m_okBtn->setText(tr("OK"));
    m_cancelBtn->setText(tr("Cancel"));
    m_list->setAccessibleName(tr("Scene"));
    // The entry that stands for no slot is this dialog's own text.
    const int none = m_list->findData(-1);
    if (none >= 0)
        m_list->setItemText(none, tr("None"));
}
