/*
 * Shows the scene slots as a table of names, switches and current markers, and stores, recalls or
 * deletes the selected one. DataManager holds the state: its signals lead to syncDisplay(), which
 * redraws the rows from it, while user edits are sent to it. The selected row follows the keyboard
 * focus among the name fields, and the three action buttons work on that row. Programmatic changes
 * to the switches are made with signals blocked, because a toggle otherwise counts as a user's
 * choice. Actions on the unit hold the same Running guard as the scene file flows.
 */
#include "lineeditscenepanel.h"

#include "datamanager.h"
#include "devicefeedback.h"
#include "devicesession.h"
#include "dialog.h"
#include "dspdevice.h"
#include "qeventwaiter.h"
#include "scenefileflows.h"
#include "uiscale.h"
#include "userprompts.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// USB product ids of the whole-scene transfers (8/12 and 16/16): their store shows progress.
constexpr int ProductWhole812 = 0x0101;
constexpr int ProductWhole1616 = 0x0103;

// Each name field gets two sheets joined together: one of the first pair for the text colour and
// one of the second pair for the frame. syncDisplay() picks both.
const QString StoredNameSheet = QStringLiteral("QLineEdit{color: white;}");
const QString EmptyNameSheet = QStringLiteral("QLineEdit{color: rgb(30,30,30)}");
const QString SelectedFrameSheet =
    QStringLiteral("QLineEdit{border-image: url(:/Resource/Image/sceneChecked.png)}");
const QString OtherFrameSheet =
    QStringLiteral("QLineEdit{border-image: url(:/Resource/Image/sceneDisabled.png)}");
const QString ActionButtonSheet =
    QStringLiteral("QPushButton{color: white; border-image: url(:/Resource/Image/menuFunBtn.png);}"
                   "QPushButton:pressed{color: yellow;}QPushButton:disabled{color: gray;}");

void notice(const QString& text)
{
    DeviceFeedback::current()->showNotice(text);
}

} // namespace

// Creates the widgets and connections first and fills them last, because syncDisplay() and
// doDevChanged() go through all rows and need them in place.
LineEditScenePanel::LineEditScenePanel(QWidget* parent)
    : DialogContent(parent)
    , m_data(DataManager::instance())
    , m_idHeader(new QLabel(this))
    , m_nameHeader(new QLabel(this))
    , m_switchHeader(new QLabel(this))
    , m_currentHeader(new QLabel(this))
    , m_writeBtn(new QPushButton(this))
    , m_readBtn(new QPushButton(this))
    , m_deleteBtn(new QPushButton(this))
{
    m_idHeader->setObjectName(QStringLiteral("label_preset_id"));
    m_nameHeader->setObjectName(QStringLiteral("label_preset_name"));
    m_switchHeader->setObjectName(QStringLiteral("label_auto_mode"));
    m_currentHeader->setObjectName(QStringLiteral("label_current_preset"));
    m_writeBtn->setObjectName(QStringLiteral("writeBtn"));
    m_readBtn->setObjectName(QStringLiteral("readBtn"));
    m_deleteBtn->setObjectName(QStringLiteral("deleteBtn"));

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    for (QPushButton* b : {m_writeBtn, m_readBtn, m_deleteBtn}) {
        // A click must not take the focus from the name field: the focus decides which row is
        // selected, and losing it would also finish an edit in progress.
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(ActionButtonSheet);
        connect(b, &QPushButton::clicked, this, &LineEditScenePanel::doBtnClicked);
        actions->addWidget(b);
        actions->addStretch();
    }

    auto* grid = new QGridLayout;
    int column = 0;
    for (QLabel* header : {m_idHeader, m_nameHeader, m_switchHeader, m_currentHeader}) {
        header->setAlignment(Qt::AlignCenter);
        grid->addWidget(header, 0, column++);
    }
    for (int i = 0; i < Rows; ++i) {
        Row row;
        row.label = new QLabel(this);
        row.label->setObjectName(QStringLiteral("label_preset%1").arg(i + 1));
        row.label->setAlignment(Qt::AlignCenter);
        row.name = new QLineEdit(this);
        // The first field has no number and the others count from 2: "lineEdit", "lineEdit_2",
        // "lineEdit_3".
        row.name->setObjectName(i == 0 ? QStringLiteral("lineEdit")
                                       : QStringLiteral("lineEdit_%1").arg(i + 1));
        row.name->setMaxLength(NameLength);
        row.name->setAlignment(Qt::AlignCenter);
        row.label->setBuddy(row.name);
        row.switchBtn = new QPushButton(this);
        row.switchBtn->setObjectName(QStringLiteral("pushButton_%1").arg(i + 1));
        row.switchBtn->setCheckable(true);
        row.switchBtn->setFocusPolicy(Qt::NoFocus);
        row.current = new QPushButton(this);
        // The switches use the numbers from 1 and these buttons those from 11, so the names stay
        // distinct as long as there are at most ten rows.
        row.current->setObjectName(QStringLiteral("pushButton_%1").arg(i + 11));
        row.current->setCheckable(true);
        row.current->setEnabled(false); // display only
        // Enter emits both signals, so the handler can run twice for one edit. It returns early
        // when the text already equals the stored name.
        connect(row.name, &QLineEdit::returnPressed, this,
                &LineEditScenePanel::doLineEditEnterPressed);
        connect(row.name, &QLineEdit::editingFinished, this,
                &LineEditScenePanel::doLineEditEnterPressed);
        // toggled, not clicked: a toggle through the accessibility interface acts as a click.
        connect(row.switchBtn, &QPushButton::toggled, this, &LineEditScenePanel::doRadioBtnClicked);
        // Grid row 0 holds the headers, so preset i goes into grid row i + 1.
        grid->addWidget(row.label, i + 1, 0);
        grid->addWidget(row.name, i + 1, 1);
        grid->addWidget(row.switchBtn, i + 1, 2);
        grid->addWidget(row.current, i + 1, 3);
        m_rows.append(row);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(actions);
    layout->addLayout(grid);

    // This reports focus changes in the whole application, not only in this panel, so the slot has
    // to sort out widgets that are not name fields.
    connect(qApp, &QApplication::focusChanged, this, &LineEditScenePanel::doFocusChanged);
    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::devInfoLoaded, this, &LineEditScenePanel::doDevChanged);
    }
    if (m_data) {
        // Slots run in the order of their connection: after a load the visible rows are settled
        // first and then filled.
        connect(m_data, &DataManager::dspParamLoaded, this, &LineEditScenePanel::doDevChanged);
        connect(m_data, &DataManager::dspParamLoaded, this, &LineEditScenePanel::syncDisplay);
        connect(m_data, &DataManager::paramStateChanged, this, &LineEditScenePanel::syncDisplay);
        connect(m_data, &DataManager::sceneNameLoaded, this, &LineEditScenePanel::syncDisplay);
    }

    retranslate();
    resizeContents();
    // The signals connected above only tell of later changes, so the state that already exists is
    // fetched here.
    syncDisplay();
    doDevChanged();
}

// The application announces focus changes while the widget part is torn down, after the rows
// are gone.
LineEditScenePanel::~LineEditScenePanel()
{
    // The children go after this class's part is gone; what they emit on the way out (a
    // focused name field finishing its edit, a switch leaving its group) must not reach it.
    disconnect(qApp, nullptr, this, nullptr);
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

QSize LineEditScenePanel::contentSize() const
{
    return QSize(600, 700);
}

// Compares addresses only, so it accepts any sender or focus widget. Returns -1 for null and for
// objects that are not name fields.
int LineEditScenePanel::rowOfField(const QObject* field) const
{
    for (int i = 0; i < Rows; ++i)
        if (field && m_rows.at(i).name == field)
            return i;
    return -1;
}

// Redraws the rows and buttons from DataManager and sends nothing, so it may run after any signal
// or to undo a refused change. Without a DataManager it shows no scene as stored, active or
// cabriolet.
void LineEditScenePanel::syncDisplay()
{
    const int active = m_data ? m_data->activeSceneIfStored() : -1;
    const QVector<bool> stored = m_data ? m_data->storedScenes() : QVector<bool>(Rows, false);
    const QStringList names = m_data ? m_data->sceneNames() : QStringList();
    const int cabriolet = m_data ? m_data->cabrioletSceneIfSupported() : -1;
    const int storedCount = int(stored.count(true));

    for (int i = 0; i < Rows && i < names.size(); ++i) {
        // Both conditions are needed: a focused field that nobody has typed in still takes new
        // names. setText() and the handler for finished edits clear the modified mark, after which
        // updates get through again.
        QLineEdit* field = m_rows.at(i).name;
        // A name being typed stays until its editing ends.
        if (field->hasFocus() && field->isModified())
            continue;
        // Setting an equal text would still move the cursor and drop the selection.
        if (field->text() != names.at(i))
            field->setText(names.at(i));
    }
    for (int j = 0; j < Rows; ++j) {
        const Row& row = m_rows.at(j);
        const bool isStored = stored.value(j);
        // The first row looks stored when no slot is, so there is one normal looking row even on
        // an empty unit.
        row.name->setStyleSheet(
            (isStored || (j == 0 && storedCount == 0) ? StoredNameSheet : EmptyNameSheet) +
            (j == m_selectedRow ? SelectedFrameSheet : OtherFrameSheet));
        // A switch can be used only for a stored scene that is not active, and only if at least
        // two are stored. With slots 0 and 2 stored and 0 active, only row 2 is enabled.
        row.switchBtn->setEnabled(storedCount > 1 && j != active && isStored);
        // Without the blocker, setChecked() would emit toggled and doRadioBtnClicked() would send
        // the displayed state back as a new choice. The current button needs none, as nothing is
        // connected to it.
        const QSignalBlocker blocker(row.switchBtn);
        row.switchBtn->setChecked(j == cabriolet);
        row.current->setChecked(j == active);
    }
    // The first row can be read even when empty but cannot be deleted. Other rows must be stored
    // for either, and deleting needs two stored scenes, so one remains.
    if (m_selectedRow >= 0) {
        const int r = m_selectedRow;
        m_readBtn->setEnabled(r == 0 || stored.value(r));
        m_deleteBtn->setEnabled(r != 0 && stored.value(r) && storedCount >= 2);
    }
}

void LineEditScenePanel::doDevChanged()
{
    const DSPDevice* dev = DSPDevice::current();
    // Without a device all rows are shown; otherwise only as many as it has slots.
    const int n = dev ? dev->sceneSlotCount() : Rows;
    for (int i = 0; i < Rows; ++i) {
        const Row& row = m_rows.at(i);
        const bool shown = i < n;
        row.label->setVisible(shown);
        row.name->setVisible(shown);
        row.switchBtn->setVisible(shown);
    }
    if (!dev || !dev->hasCabriolet()) {
        for (const Row& row : qAsConst(m_rows))
            row.switchBtn->setVisible(false);
        // Once hidden, the header stays hidden for this dialog.
        m_switchHeader->setVisible(false);
    }
}

void LineEditScenePanel::doFocusChanged(QWidget* old, QWidget* now)
{
    // The first focus change after construction selects the active scene, or row 0 if there is
    // none. The flag is cleared before setFocus(), because that call can emit focusChanged again
    // and enter this slot a second time.
    if (m_firstFocus) {
        m_firstFocus = false;
        const int active = m_data ? m_data->activeSceneIfStored() : -1;
        const int r = active >= 0 && active < Rows ? active : 0;
        m_selectedRow = r;
        m_rows.at(r).name->setFocus();
        syncDisplay();
        return;
    }
    // A newly focused name field wins. If the focus went elsewhere, the field it left stays
    // selected, so the action buttons still have a target. A change between two other widgets
    // alters nothing.
    int r = rowOfField(now);
    if (r < 0)
        r = rowOfField(old);
    if (r < 0)
        return;
    m_selectedRow = r;
    syncDisplay();
}

void LineEditScenePanel::doLineEditEnterPressed()
{
    const int r = rowOfField(sender());
    if (r < 0 || !m_data)
        return;
    QLineEdit* field = m_rows.at(r).name;
    // The name known to DataManager, used to detect an unchanged text and to restore the field; it
    // is empty if there is no entry for the row.
    const QString deviceName = m_data->sceneNames().value(r);
    if (field->text().isEmpty()) {
        // The previous name comes back; nothing is sent.
        field->setText(deviceName);
        notice(tr("InValid name"));
        return;
    }
    // Comes before the comparison so that an unchanged text also loses its modified mark.
    // Otherwise syncDisplay() would keep skipping the field while it has the focus.
    field->setModified(false);
    if (field->text() == deviceName)
        return;
    // The name lives on the unit: without one the typed name goes back at once.
    if (DSPDevice::refuseWithoutDevice()) {
        field->setText(deviceName);
        return;
    }
    m_data->setSceneName(r, field->text());
}

// Makes the switches act like a radio group that also allows no choice: at most one is on, and
// turning that one off clears the cabriolet scene.
void LineEditScenePanel::doRadioBtnClicked()
{
    int k = -1;
    for (int i = 0; i < Rows && k < 0; ++i)
        if (sender() == m_rows.at(i).switchBtn)
            k = i;
    if (k < 0 || !m_data)
        return;
    // The cabriolet scene is the unit's: without one the buttons go back to what it had.
    if (DSPDevice::refuseWithoutDevice()) {
        // The button has already toggled by the time this slot runs. syncDisplay() puts it back
        // with signals blocked, so the reset does not come back here.
        syncDisplay();
        return;
    }
    QPushButton* button = m_rows.at(k).switchBtn;
    // -1 stands for no cabriolet scene. Turning row 2 on gives 2, turning it off again gives -1.
    int choice = button->isChecked() ? k : -1;
    for (int i = 0; i < Rows; ++i) {
        if (i == k)
            continue;
        // Unchecking another row with signals on would enter this slot again for that row and send
        // -1 before the real choice.
        const QSignalBlocker blocker(m_rows.at(i).switchBtn);
        m_rows.at(i).switchBtn->setChecked(false);
    }
    // The scene being played cannot be the cabriolet scene as well.
    if (choice != -1 && choice == m_data->activeSceneIfStored()) {
        const QSignalBlocker blocker(button);
        button->setChecked(false);
        choice = -1;
    }
    m_data->setCabrioletScene(choice);
}

void LineEditScenePanel::doBtnClicked()
{
    if (m_selectedRow < 0 || !m_data)
        return;
    const int r = m_selectedRow;
    QObject* from = sender();
    if (from != m_writeBtn && from != m_readBtn && from != m_deleteBtn)
        return;
    // Both refusals come before the Running object below, which would otherwise make
    // refuseWhileRunning() refuse this very click.
    if (DSPDevice::refuseWithoutDevice() || SceneFileFlows::refuseWhileRunning())
        return;
    // Lives until this method returns, so it covers the confirmation prompt and the waits of the
    // three actions. A second click or a file flow started meanwhile is refused.
    const SceneFileFlows::Running running;
    if (from == m_writeBtn)
        writeScene(r);
    else if (from == m_readBtn)
        readScene(r);
    else
        deleteScene(r);
}

void LineEditScenePanel::writeScene(int r)
{
    if (!UserPrompts::current()->ask(tr("Save Scene %1?").arg(m_rows.at(r).name->text())))
        return;
    const DSPDevice* dev = DSPDevice::current();
    const int pid = dev ? dev->productId() : 0;
    const bool stored = m_data->storeWorkingScene(r);
    // The chunked product reports its own failures; the others show the store's progress.
    if (pid == ProductWhole812 || pid == ProductWhole1616) {
        if (stored) {
            // The percentage follows the clock, not the transfer: storeWorkingScene() has already
            // returned, and 100 steps of 20 ms take about two seconds.
            for (int p = 1; p <= 100; ++p) {
                DeviceFeedback::current()->showProgress(tr("Saving ... %1%").arg(p));
                QEventWaiter(20, nullptr);
            }
            DeviceFeedback::current()->closeNoticeAfter(1000);
        } else {
            notice(tr("Failed to save current configuration !"));
        }
    }
    // Tested again because the waits above lie between this line and the last use.
    if (!m_data)
        return;
    const int active = m_data->activeSceneIfStored();
    if (active != r)
        m_data->loadCabrioletScene(r);
    // The store may have left the active scene marked as the cabriolet scene, which the panel does
    // not allow.
    clearCabrioletOnActive();
}

void LineEditScenePanel::readScene(int r)
{
    if (!UserPrompts::current()->ask(tr("Read Scene %1?").arg(m_rows.at(r).name->text())))
        return;
    const DSPDevice* dev = DSPDevice::current();
    // The cabriolet scene is loaded through its own call and the others through recallScene(). A
    // device without that feature takes the second way.
    const bool cabriolet = dev && dev->hasCabriolet() && r == m_data->cabrioletSceneIfSupported();
    const bool ok = cabriolet ? m_data->loadCabrioletScene(r) : m_data->recallScene(r);
    if (!ok || !m_data)
        return;
    notice(tr("Loading ..."));
    // Leaves two seconds between the recall and the loading of the parameters. The pointer is
    // tested once more after the wait.
    QEventWaiter(2000, nullptr);
    if (m_data)
        m_data->loadDspConfigs();
}

void LineEditScenePanel::deleteScene(int r)
{
    if (!UserPrompts::current()->ask(tr("Delete Scene %1?").arg(m_rows.at(r).name->text())))
        return;
    notice(tr("Delete sence %1 ...").arg(r + 1));
    // A short wait between the notice and the deletion, after which the pointer is tested again.
    QEventWaiter(20, nullptr);
    if (!m_data)
        return;
    // The cabriolet scene must not name a slot that is about to be empty.
    if (r == m_data->cabrioletSceneIfSupported())
        m_data->setCabrioletScene(-1);
    if (m_data->deleteScene(r))
        notice(tr("Delete sence %1 successfully !").arg(r + 1));
    else
        notice(tr("Delete sence %1 failed !").arg(r + 1));
    if (!m_data)
        return;
    // A cabriolet scene needs a second stored scene beside it, the same limit that syncDisplay()
    // uses to enable the switches. The count is taken after the deletion, so going from two scenes
    // to one clears it.
    if (m_data->storedScenes().count(true) < 2)
        m_data->setCabrioletScene(-1);
    clearCabrioletOnActive();
}

// Keeps the rule that the active scene is not the cabriolet scene as well. It goes by the switch
// as last drawn or toggled, not by a fresh query of the cabriolet scene.
void LineEditScenePanel::clearCabrioletOnActive()
{
    const int active = m_data ? m_data->activeSceneIfStored() : -1;
    if (active >= 0 && active < Rows && m_rows.at(active).switchBtn->isChecked())
        m_data->setCabrioletScene(-1);
}

void LineEditScenePanel::resizeEvent(QResizeEvent* event)
{
    DialogContent::resizeEvent(event);
    resizeContents();
}

void LineEditScenePanel::resizeContents()
{
    QFont font = UiScale::instance()->baseFont();
    // QFont accepts only pixel sizes above zero, so a very small scale is held at 1.
    font.setPixelSize(qMax(1, UiScale::font(16)));
    font.setWeight(QFont::Bold);
    const QSize size(UiScale::w(120), UiScale::h(48));
    QList<QWidget*> widgets{m_idHeader, m_nameHeader, m_switchHeader, m_currentHeader,
                            m_writeBtn, m_readBtn,    m_deleteBtn};
    for (const Row& row : qAsConst(m_rows))
        widgets << row.label << row.name << row.switchBtn << row.current;
    for (QWidget* w : widgets) {
        // Headers, fields and buttons share one fixed size, which keeps the columns aligned under
        // their headers.
        w->setFixedSize(size);
        w->setFont(font);
    }
}

void LineEditScenePanel::changeEvent(QEvent* event)
{
    // Texts set with tr() do not change by themselves when the language does, so they are all set
    // anew.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

// The constructor calls this too, and the panel may not be in a dialog by then, so the title is
// set only if there is a frame.
void LineEditScenePanel::retranslate()
{
    m_idHeader->setText(tr("Preset ID"));
    m_nameHeader->setText(tr("Preset Name"));
    m_switchHeader->setText(tr("Preset Switch"));
    m_currentHeader->setText(tr("Current Preset"));
    m_writeBtn->setText(tr("WRITE"));
    m_readBtn->setText(tr("READ"));
    m_deleteBtn->setText(tr("DELETE"));
    for (int i = 0; i < Rows; ++i) {
        const Row& row = m_rows.at(i);
        row.label->setText(tr("Preset %1").arg(i + 1));
        row.name->setAccessibleName(tr("Preset %1 name").arg(i + 1));
        row.switchBtn->setAccessibleName(tr("Preset %1 switch").arg(i + 1));
        row.current->setAccessibleName(tr("Preset %1 current").arg(i + 1));
    }
    if (Dialog* f = frame())
        f->setTitle(tr("Scene"));
}
