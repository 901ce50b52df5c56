#include "../device/deviceflows.h"
#include "channellinks.h"
#include "combobox.h"
#include "configmanger.h"
#include "datamanager.h"
#include "datatransfer.h"
#include "dspdevice.h"
#include "hidbus.h"
#include "inprocessbus.h"
#include "mainpanel.h"
#include "mainwindow.h"
#include "menubar.h"
#include "simpeer.h"
#include "spintyping.h"
#include "sysmanager.h"
#include "temporarysettings.h"
#include "timescale.h"
#include "uiscale.h"
#include "undocontrols.h"
#include "undohistory.h"
#include "wheelturn.h"
#include "windowrig.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int Chn = 2; // "Output 3"

// Where the slider's style draws its handle (the style sheet's, as the press finds it).
QPoint handleCentre(QSlider* slider)
{
    // The option the slider gives its style (as QSlider fills it, which it keeps protected).
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.subControls = QStyle::SC_None;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.tickPosition = slider->tickPosition();
    opt.tickInterval = slider->tickInterval();
    // Must be worked out before direction is overwritten below. A plain horizontal slider gives
    // false in a left-to-right layout (false != false) and true in a right-to-left one (false !=
    // true). A plain vertical one gives true, which puts the maximum at the top.
    opt.upsideDown = slider->orientation() == Qt::Horizontal
                         ? slider->invertedAppearance() != (opt.direction == Qt::RightToLeft)
                         : !slider->invertedAppearance();
    opt.direction = Qt::LeftToRight; // the style reverses the position itself
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.singleStep = slider->singleStep();
    opt.pageStep = slider->pageStep();
    if (slider->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider)
        .center();
}

// A key and its modifiers as one test-data value. The metatype declaration after the namespace
// lets QTest store it in a column and QFETCH read it back.
struct KeyPress
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

} // namespace

Q_DECLARE_METATYPE(KeyPress)

// Undo and redo as a user meets them: the whole window on the in-process bus with a
// simulated 16/16 DSP, edits made with the mouse and the keyboard, and what the device holds.
class tst_UndoFlows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sliderSweepIsOneStep();
    void keysReachTheActionsOnEveryPage_data();
    void keysReachTheActionsOnEveryPage();
    void buttonsNameTheNextStep();
    void boxBeingTypedInKeepsItsOwnUndo();
    void recallLeavesNothingToUndo();
    void speakerTypeUndoSendsWhatRestores();
    void linkedLevelEditUndoesBothOutputsOnce();

private:
    MainWindow* window() const { return m_rig.window(); }
    UndoControls* controls() const { return window()->undoControls(); }
    UndoHistory* history() const { return UndoHistory::instance(); }
    DataManager* model() const { return DataManager::instance(); }
    DSPDevice* dev() const { return m_rig.dev(); }
    Bytes image() const { return m_rig.peer->sim().image(); }
    bool settled() const { return m_rig.settled(); }
    QSlider* levelSlider() const;
    QDoubleSpinBox* levelBox() const;

    WindowRig m_rig;
};

void tst_UndoFlows::init()
{
    dspsim::DeviceConfig c;
    c.productId = 0x0103;
    c.packetLog = true;
    QVERIFY(m_rig.start(c));
    QVERIFY(history());
    QVERIFY(!history()->canUndo());
    // A key bound twice would do nothing and say so.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("[Aa]mbiguous")));
}

void tst_UndoFlows::cleanup()
{
    QVERIFY(m_rig.stop());
}

QSlider* tst_UndoFlows::levelSlider() const
{
    const QList<QSlider*> sliders = MainPanel::instance()->findChildren<QSlider*>("dbSlider");
    // The object name alone does not tell the channels apart, so the accessible name decides. The
    // model counts channels from zero and the names from one: 2 gives "Output 3 level". Without a
    // match the result is null, which the caller checks.
    for (QSlider* s : sliders)
        if (s->accessibleName() == QStringLiteral("Output %1 level").arg(Chn + 1))
            return s;
    return nullptr;
}

QDoubleSpinBox* tst_UndoFlows::levelBox() const
{
    const QList<QDoubleSpinBox*> boxes =
        MainPanel::instance()->findChildren<QDoubleSpinBox*>("dbSpinBox");
    for (QDoubleSpinBox* b : boxes)
        if (b->accessibleName() == QStringLiteral("Output %1 level in dB").arg(Chn + 1))
            return b;
    return nullptr;
}

void tst_UndoFlows::sliderSweepIsOneStep()
{
    QSlider* slider = levelSlider();
    QVERIFY(slider);
    QVERIFY(slider->isVisible());
    const Bytes before = image();

    const QPoint handle = handleCentre(slider);
    QSignalSpy changes(model(), &DataManager::paramChanged);
    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
    QVERIFY(slider->isSliderDown());
    // 60 moves, left and back: many values pass, each sent to the device.
    for (int i = 1; i <= 60; ++i)
        QTest::mouseMove(slider, handle - QPoint(i <= 40 ? i : 80 - i, 0));
    // The step stays open while the slider is held, however long the drag pauses: nothing to
    // undo yet (a burst of edits, by contrast, is a step as soon as it is asked for).
    QVERIFY(!history()->canUndo());
    // The offset grows to 40 pixels at i = 40, then shrinks to 80 - 60 = 20 at the last move. The
    // release at that same 20 leaves the handle left of where it started, so the image must differ
    // from the first one.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle - QPoint(20, 0));
    // Shows that many separate values passed through the model, so the single step counted below
    // was merged from them and is not one jump.
    QVERIFY(changes.size() >= 20);
    QVERIFY(settled());
    QVERIFY(image() != before);
    QCOMPARE(history()->undoCount(), 1);

    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(settled());
    QVERIFY(image() == before);
    QVERIFY(!history()->canUndo());
    QCOMPARE(model()->chnVolume(Chn), 0.0);
}

void tst_UndoFlows::keysReachTheActionsOnEveryPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<KeyPress>("redoKey");
    for (int page = 0; page < 3; ++page) {
        QTest::addRow("page %d, Ctrl+Shift+Z", page)
            << page << KeyPress{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier};
        QTest::addRow("page %d, Ctrl+Y", page) << page << KeyPress{Qt::Key_Y, Qt::ControlModifier};
    }
}

void tst_UndoFlows::keysReachTheActionsOnEveryPage()
{
    QFETCH(int, page);
    QFETCH(KeyPress, redoKey);
    QTest::mouseClick(window()->menuBar()->pageButton(page), Qt::LeftButton);
    QCOMPARE(window()->pages()->currentIndex(), page);
    const Bytes before = image();
    // Edited through the model, so the same change can be made on each page, whatever controls
    // that page shows.
    model()->setChnDelay(Chn, 2.5);
    QVERIFY(settled());
    const Bytes after = image();
    QVERIFY(after != before);

    // Keys go where a user's would: to the focused widget, or to the window when nothing has the
    // focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(settled());
    QVERIFY(image() == before);
    QTest::keyClick(target, redoKey.key, redoKey.modifiers);
    QVERIFY(settled());
    QVERIFY(image() == after);
}

void tst_UndoFlows::buttonsNameTheNextStep()
{
    QToolButton* undo = controls()->undoButton();
    QToolButton* redo = controls()->redoButton();
    QVERIFY(undo->isVisible());
    QCOMPARE(undo->accessibleName(), QStringLiteral("Undo"));
    QCOMPARE(redo->accessibleName(), QStringLiteral("Redo"));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    const QString note = QStringLiteral(
        "A load from the device, a preset recall or a change of device starts a new history.");
    QVERIFY(undo->toolTip().contains(note));

    model()->setChnVolume(Chn, -4.5, true);
    QTRY_VERIFY(undo->isEnabled());
    QVERIFY(undo->toolTip().startsWith(QStringLiteral("Undo: Output 3 level\n")));
    QVERIFY(undo->toolTip().contains(note));

    QTest::mouseClick(undo, Qt::LeftButton);
    // No wait here, unlike after the edit above: the button states and the level must follow
    // within the click itself.
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(model()->chnVolume(Chn), 0.0);
    QVERIFY(redo->toolTip().startsWith(QStringLiteral("Redo: Output 3 level\n")));
    QTest::mouseClick(redo, Qt::LeftButton);
    QCOMPARE(model()->chnVolume(Chn), -4.5);
    QVERIFY(!redo->isEnabled());
}

void tst_UndoFlows::boxBeingTypedInKeepsItsOwnUndo()
{
    QDoubleSpinBox* box = levelBox();
    QVERIFY(box);
    // A delay edit, while the box shows the level. The two kinds of undo touch different values,
    // so a Ctrl+Z that reaches the wrong one shows up at once.
    model()->setChnDelay(Chn, 1.5);
    QVERIFY(history()->canUndo());
    QSignalSpy undos(controls()->undoAction(), &QAction::triggered);
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    const QString shown = editOf(box)->text();
    replaceText(box, QStringLiteral("-3"));
    QVERIFY(editOf(box)->text().startsWith(QStringLiteral("-3")));

    // While the text is being typed, Ctrl+Z is the box's: it takes back the typing.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undos.size(), 0);
    QVERIFY(!editOf(box)->text().startsWith(QStringLiteral("-3")));
    QCOMPARE(model()->chnDelay(Chn), 1.5);

    // Once the typing is taken back, or elsewhere, it undoes the last edit.
    while (editOf(box)->isUndoAvailable())
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undos.size(), 0);
    QCOMPARE(editOf(box)->text(), shown);
    // The editor has nothing left to take back, so this press passes on to the window's action
    // although the box still has the focus.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undos.size(), 1);
    QCOMPARE(model()->chnDelay(Chn), 0.0);
    QTest::keyClick(window(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(model()->chnDelay(Chn), 1.5);
    window()->setFocus();
    QTRY_VERIFY(!box->hasFocus());
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    // One undo came from the box and one from the window; the redo between them is another action
    // and is not counted.
    QCOMPARE(undos.size(), 2);
    QVERIFY(settled());
    QCOMPARE(model()->chnDelay(Chn), 0.0);
    // The typed -3 never became a level edit: the model still holds 0 and the box shows its first
    // text.
    QCOMPARE(model()->chnVolume(Chn), 0.0);
    QCOMPARE(editOf(box)->text(), shown);
}

void tst_UndoFlows::recallLeavesNothingToUndo()
{
    model()->setChnVolume(Chn, -6.0, true);
    QTRY_VERIFY(controls()->undoButton()->isEnabled());
    // The scene is saved from the current state, so recalling it keeps the level at -6.0 and the
    // test sees the effect on the history alone.
    QVERIFY(model()->saveScene(3));
    QVERIFY(model()->recallScene(3));
    QVERIFY(!controls()->undoButton()->isEnabled());
    QVERIFY(!controls()->undoAction()->isEnabled());
    QVERIFY(settled());
    const Bytes recalled = image();
    // Both the key and the button are tried. Had the level edit stayed in the history, an undo
    // would bring back 0.0 and change the image.
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    QTest::mouseClick(controls()->undoButton(), Qt::LeftButton);
    QVERIFY(settled());
    QVERIFY(image() == recalled);
    QCOMPARE(model()->chnVolume(Chn), -6.0);
}

void tst_UndoFlows::speakerTypeUndoSendsWhatRestores()
{
    ComboBox* box = nullptr;
    for (ComboBox* b : MainPanel::instance()->findChildren<ComboBox*>("speakerType"))
        if (b->accessibleName() == QStringLiteral("Output %1 speaker type").arg(Chn + 1))
            box = b;
    QVERIFY(box);
    const auto writesSince = [this](size_t mark) {
        QStringList writes;
        for (const QString& r : hostRequests(m_rig.peer->sim(), mark))
            if (r.startsWith(QLatin1String("CmdSet")))
                writes << r;
        return writes;
    };
    // From "Front R High" (high-pass only) one down to "Front L Mid" (band-pass): both
    // crossover bands change with the role.
    // (Item 1 is the header of the front roles.)
    QCOMPARE(box->itemText(5), QStringLiteral("Front R High"));
    QCOMPARE(box->itemText(6), QStringLiteral("Front L Mid"));
    box->setCurrentIndex(5);
    model()->setChnDelay(Chn, 1.5); // another key: the next edit is a step of its own
    QVERIFY(settled());
    const Bytes before = image();
    size_t mark = m_rig.peer->sim().packetLog().size();
    box->setFocus();
    QSignalSpy applied(model(), &DataManager::speakerTypeChanged);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), 6);
    QVERIFY(applied.wait(10000)); // when the user pauses
    QVERIFY(settled());
    const QStringList edit = writesSince(mark);
    const Bytes after = image();
    QVERIFY(after != before);

    mark = m_rig.peer->sim().packetLog().size();
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(settled());
    const QStringList undo = writesSince(mark);
    QVERIFY(image() == before);
    mark = m_rig.peer->sim().packetLog().size();
    QTest::keyClick(window(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(settled());
    const QStringList redo = writesSince(mark);
    QVERIFY(image() == after);

    // The type, then each crossover band whose values differ, once: never more than the edit.
    for (const QStringList& replay : {undo, redo}) {
        QVERIFY2(replay.size() <= edit.size(),
                 qPrintable(edit.join(QLatin1Char('\n')) + QStringLiteral("\n--\n") +
                            replay.join(QLatin1Char('\n'))));
        QVERIFY(replay.first().startsWith(QStringLiteral("CmdSetSpeakerType chn=%1 ").arg(Chn)));
        QCOMPARE(requestCount(replay, QStringLiteral("CmdSetSpeakerType")), 1);
        QCOMPARE(requestCount(replay, QStringLiteral("CmdSetHpf chn=%1 ").arg(Chn)), 1);
        QCOMPARE(requestCount(replay, QStringLiteral("CmdSetLpf chn=%1 ").arg(Chn)), 1);
        QCOMPARE(replay.size(), 3);
    }
    // The edit sent the new role's default crossover: both bands differ from before.
    QVERIFY(requestCount(edit, QStringLiteral("CmdSetSpeakerType")) == 1);
}

// The partner moved with the edit; undo puts both values back as they were instead of
// moving the partner again by the link.
void tst_UndoFlows::linkedLevelEditUndoesBothOutputsOnce()
{
    for (int chn : {Chn, Chn + 1})
        for (QPushButton* b : MainPanel::instance()->findChildren<QPushButton*>())
            if (b->accessibleName() == QStringLiteral("Output %1 link group").arg(chn + 1))
                QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(model()->links()->levelPartners(Chn), QList<int>{Chn + 1});
    model()->setChnVolume(Chn + 1, -4.0, true);
    model()->setChnDelay(Chn, 1.5); // another key: the next edit is a step of its own
    QVERIFY(settled());
    const Bytes before = image();
    const int steps = history()->undoCount();

    const double level = model()->chnVolume(Chn);
    turnWheel(levelSlider(), 3);
    QVERIFY(settled());
    const double change = model()->chnVolume(Chn) - level;
    QVERIFY(change > 0.0);
    QCOMPARE(model()->chnVolume(Chn + 1), -4.0 + change);
    const Bytes after = image();

    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(settled());
    QCOMPARE(history()->undoCount(), steps);
    QCOMPARE(model()->chnVolume(Chn + 1), -4.0);
    QVERIFY(image() == before);
    QTest::keyClick(window(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(settled());
    QVERIFY(image() == after);
}

QTEST_MAIN(tst_UndoFlows)
#include "tst_undoflows.moc"
