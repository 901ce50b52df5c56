/*
 * Turns two parameter snapshots, the chosen reference and the working configuration, into table
 * rows. Change signals from the data manager and the A/B comparison only start a zero-interval
 * timer, which leads to refresh(); that takes both snapshots anew, diffs them and refills the
 * table. A choice in the combo box goes through doReferenceActivated(), which stores m_reference
 * once the choice is usable and refreshes at once. referenceSnapshot() goes by m_reference, not by
 * the box, so the box is set back when a preset file is not taken.
 */
#include "whatchangeddialog.h"

#include "abcompare.h"
#include "datamanager.h"
#include "devicefeedback.h"
#include "dialog.h"
#include "paramdevice.h"
#include "paramdisplayname.h"
#include "scenefile.h"
#include "uiscale.h"
#include "userprompts.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Design sizes (1450 x 890 main window).
constexpr int DialogWidth = 640;
constexpr int DialogHeight = 560;
constexpr int FontPx = 13;

// Null both when there is no current device and when the current one is not a ParamDevice, so
// callers have one case to test.
const ParamDevice* currentDevice()
{
    return qobject_cast<const ParamDevice*>(DSPDevice::current());
}

} // namespace

// compare may be null: the working values then come straight from the current device, and the
// references kept by the comparison are empty snapshots.
WhatChangedDialog::WhatChangedDialog(AbCompare* compare, QWidget* parent)
    : DialogContent(parent)
    , m_compare(compare)
    , m_referenceLabel(new QLabel(this))
    , m_referenceBox(new QComboBox(this))
    , m_message(new QLabel(this))
    , m_table(new QTableWidget(0, 4, this))
    , m_empty(new QLabel(this))
    , m_closeBtn(new QPushButton(this))
{
    setObjectName(QStringLiteral("WhatChangedDialog"));
    setFont(UiScale::scaledFont(FontPx));
    // Creates the entries 0 to 3 without text. retranslate() sets the texts by Reference value,
    // and setItemText() has no effect on an entry that does not exist.
    for (int i = 0; i <= StoredPreset; ++i)
        m_referenceBox->addItem(QString());
    m_referenceLabel->setBuddy(m_referenceBox);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText); // carries a file name
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (int c : {OldColumn, NewColumn, UnitColumn})
        m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(m_referenceLabel);
    top->addWidget(m_referenceBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_closeBtn);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(20), UiScale::h(10), UiScale::w(20), UiScale::h(15));
    layout->addLayout(top);
    layout->addWidget(m_message);
    // The table and the empty label have the same stretch and take turns: refresh() shows one and
    // hides the other, so the free height goes to whichever is visible.
    layout->addWidget(m_table, 1);
    layout->addWidget(m_empty, 1);
    layout->addLayout(buttons);

    m_refreshTimer.setSingleShot(true);
    // Zero lets the timer fire once control is back in the event loop. A load that emits
    // paramChanged hundreds of times in one go therefore costs one diff, not hundreds.
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &WhatChangedDialog::refresh);
    // activated comes from the user only. A setCurrentIndex() in code does not emit it, which is
    // why open() calls doReferenceActivated() itself.
    connect(m_referenceBox, QOverload<int>::of(&QComboBox::activated), this,
            &WhatChangedDialog::doReferenceActivated);
    connect(m_closeBtn, &QPushButton::clicked, this, [this] { emit closeRequest(ResultOk); });
    // Edits, switches and loads all pass through paramChanged.
    if (DataManager* data = DataManager::instance())
        connect(data, &DataManager::paramChanged, this, &WhatChangedDialog::scheduleRefresh);
    if (compare) {
        connect(compare, &AbCompare::switched, this, &WhatChangedDialog::scheduleRefresh);
        connect(compare, &AbCompare::restarted, this, &WhatChangedDialog::scheduleRefresh);
        // "Copy A to B" while A is live changes the other version without a switch.
        connect(compare, &AbCompare::copied, this, &WhatChangedDialog::scheduleRefresh);
    }

    retranslate(); // lists the differences as well
}

WhatChangedDialog* WhatChangedDialog::open(AbCompare* compare, Reference reference)
{
    auto* dialog = new WhatChangedDialog(compare);
    // LastLoaded needs no work, since the constructor has already listed it. PresetFile would
    // bring up the file prompt before the dialog is visible, so it is passed over and the dialog
    // starts with LastLoaded.
    if (reference != PresetFile && reference != LastLoaded) {
        dialog->m_referenceBox->setCurrentIndex(reference);
        dialog->doReferenceActivated(reference);
    }
    auto* frame = new Dialog(dialog, dialog->windowTitle());
    frame->setVisible(true);
    return dialog;
}

QSize WhatChangedDialog::contentSize() const
{
    return QSize(DialogWidth, DialogHeight);
}

void WhatChangedDialog::scheduleRefresh()
{
    // Starting a timer that is already running restarts it, so there is at most one refresh
    // waiting.
    m_refreshTimer.start();
}

void WhatChangedDialog::doReferenceActivated(int index)
{
    // The file is asked for before m_reference changes. With OtherVersion (2) in use, picking the
    // preset entry and cancelling puts the box back to 2 and leaves the list alone. If a preset
    // file was already in use, the box stays on that entry and the earlier file remains the
    // reference.
    if (index == PresetFile && !choosePresetFile()) {
        const QSignalBlocker blocker(m_referenceBox);
        m_referenceBox->setCurrentIndex(m_reference);
        return;
    }
    // The message is about a preset file, so another reference clears it. After a successful
    // choice it has just been set to the file's name and must stay.
    if (index != PresetFile)
        m_message->clear();
    m_reference = index;
    refresh();
}

// m_preset and m_presetPath are written together, after the last check, so a failure at any step
// leaves the previous file in force.
bool WhatChangedDialog::choosePresetFile()
{
    const ParamDevice* dev = currentDevice();
    if (!dev)
        return false;
    const QString path = UserPrompts::current()->openFileName(
        tr("Select a preset file to compare with ..."), QString(),
        QStringLiteral("*") + dev->sceneFileSuffix());
    // The empty path of a cancelled prompt is tested first, so the file check never sees it.
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path))
        return false;
    const SceneFile::SingleScene scene = SceneFile::readSceneFile(path, dev->sceneParamSize());
    // An invalid scene becomes an empty snapshot, which lets the one isEmpty() test below cover a
    // file that could not be read as well as one that yields no parameters.
    const ParamSnapshot snapshot =
        scene.isValid() ? ParamSnapshot::ofScene(dev->layout(), scene.image, dev->outputCount(),
                                                 dev->inputCount())
                        : ParamSnapshot();
    if (snapshot.isEmpty()) {
        m_message->setText(tr("\"%1\" is not a preset file of this device; the comparison "
                              "stays as it was.")
                               .arg(QFileInfo(path).fileName()));
        return false;
    }
    m_preset = snapshot;
    m_presetPath = path;
    m_message->setText(tr("Preset file: %1").arg(QFileInfo(path).fileName()));
    return true;
}

ParamSnapshot WhatChangedDialog::referenceSnapshot() const
{
    switch (m_reference) {
    case PresetFile:
        return m_preset;
    case OtherVersion:
        // m_compare is a QPointer and turns null when the comparison is deleted while the dialog
        // is open; the reference is then empty.
        return m_compare ? m_compare->otherVersion() : ParamSnapshot();
    case StoredPreset:
        return m_compare ? m_compare->storedPreset() : ParamSnapshot();
    default:
        return m_compare ? m_compare->lastLoaded() : ParamSnapshot();
    }
}

void WhatChangedDialog::refresh()
{
    // A direct call covers whatever a waiting timer would have listed, so the second run is
    // dropped.
    m_refreshTimer.stop();
    const ParamSnapshot working =
        m_compare ? m_compare->working() : ParamSnapshot::ofDevice(DSPDevice::current());
    m_changes = ParamSnapshot::diff(referenceSnapshot(), working);
    m_table->setRowCount(int(m_changes.size()));
    for (int row = 0; row < m_changes.size(); ++row) {
        const ParamChange& c = m_changes.at(row);
        // The order of the cells has to follow the Column enum, because the index doubles as the
        // table column.
        const QString cells[] = {paramDisplayName(c.key), paramDisplayValue(c.key, c.oldValue),
                                 paramDisplayValue(c.key, c.newValue), paramDisplayUnit(c.key)};
        for (int col = 0; col < 4; ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            if (col != NameColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns the item and deletes the one it replaces, so rows can be refilled
            // without clearing them first.
            m_table->setItem(row, col, item);
        }
    }
    m_table->setVisible(!m_changes.isEmpty());
    m_empty->setVisible(m_changes.isEmpty());
}

void WhatChangedDialog::retranslate()
{
    setWindowTitle(tr("What changed"));
    m_referenceLabel->setText(tr("Compare with"));
    m_referenceBox->setItemText(LastLoaded, tr("Last loaded from the device"));
    m_referenceBox->setItemText(PresetFile, tr("Preset file ..."));
    m_referenceBox->setItemText(OtherVersion, tr("The other A/B version"));
    m_referenceBox->setItemText(StoredPreset, tr("The preset as stored on the unit"));
    m_referenceBox->setAccessibleName(tr("Compare with"));
    m_referenceBox->setToolTip(tr("What the working configuration is compared with"));
    m_table->setHorizontalHeaderLabels(
        {tr("Parameter"), tr("Old value"), tr("New value"), tr("Unit")});
    m_table->setAccessibleName(tr("Differences"));
    m_empty->setText(tr("Nothing differs from the reference."));
    m_closeBtn->setText(tr("Close"));
    m_closeBtn->setAccessibleName(tr("Close what changed"));
    // The constructor's call comes before open() has wrapped the content in a Dialog, so there may
    // be no frame whose title could be set.
    if (Dialog* f = frame())
        f->setTitle(windowTitle());
    refresh(); // names, values and units are in the language too
}

void WhatChangedDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}
