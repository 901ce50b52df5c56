#include "../device/deviceflows.h"
#include "datamanager.h"
#include "dialog.h"
#include "menubar.h"
#include "windowrig.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// Values a unit may hold that no control shows exactly: frequencies between the hundreds the
// kilo notation shows ("1K2" for 1247 Hz), a delay finer than the two decimals shown, mixer
// levels between whole percent, levels between the strips' whole steps.
void holdOddValues(DataManager* m)
{
    for (int c = 0; c < 16; ++c) {
        for (int b = 0; b < 31; ++b) {
            const double f = m->value(ParamKey::bandFreq(c, b));
            m->setValue(ParamKey::bandFreq(c, b), f >= 1000 ? f + 47 : f + 3,
                        DataManager::EqScope::Channel);
            m->setValue(ParamKey::bandGain(c, b), b % 3 == 0 ? -8.2 : 1.3,
                        DataManager::EqScope::Channel);
            m->setValue(ParamKey::bandQ(c, b), 2.37, DataManager::EqScope::Channel);
        }
        m->setValue(ParamKey::bandFreq(c, ParamKey::HpfBand), 1247, DataManager::EqScope::Channel);
        m->setValue(ParamKey::bandFreq(c, ParamKey::LpfBand), 5047, DataManager::EqScope::Channel);
        m->setValue(ParamKey::delay(c), 0.127 + 0.211 * c);
        m->setValue(ParamKey::outputLevel(c), -3.3 - 0.7 * c);
        for (int src = 0; src < 5; ++src)
            m->setValue(ParamKey::mixGain(c, c % 8, src), -10.3);
    }
    m->setValue(ParamKey::global(ParamKey::SubGain), -7.3);
    m->setValue(ParamKey::global(ParamKey::NoiseThreshold), -61.3);
}

bool isEditable(QWidget* w)
{
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w))
        return true;
    // A line edit of its own, not the one inside a box.
    return qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
           !qobject_cast<QComboBox*>(w->parentWidget());
}

} // namespace

// Nothing changes unless the user changes it: the whole window on the in-process bus with a
// simulated 16/16 DSP holding values no control shows exactly; focus goes into and out of
// every editable control of every page, and Tab walks the whole focus chain. No write may
// reach the unit.
class tst_UntouchedValues : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void focusAloneSendsNothing_data();
    void focusAloneSendsNothing();

private:
    MainWindow* window() const { return m_rig.window(); }
    DataManager* model() const { return DataManager::instance(); }
    bool settled() const { return m_rig.settled(); }

    WindowRig m_rig;
};

void tst_UntouchedValues::init()
{
    dspsim::DeviceConfig c;
    c.productId = 0x0103;
    c.packetLog = true;
    c.packetLogLines = 100000;
    QVERIFY(m_rig.start(c));
}

void tst_UntouchedValues::cleanup()
{
    QVERIFY(m_rig.stop());
}

void tst_UntouchedValues::focusAloneSendsNothing_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("dialog"); // 0: the page itself, else a dialog of the menu bar
    QTest::addColumn<int>("boxes");  // editable controls at least
    QTest::newRow("main page") << 0 << 0 << 50;
    QTest::newRow("mixer page") << 1 << 0 << 5;
    QTest::newRow("delay page") << 2 << 0 << 16;
    QTest::newRow("sub mix dialog") << 0 << 1 << 2;
    QTest::newRow("noise gate dialog") << 0 << 2 << 2;
    // Check buttons only: Tab walks them.
    QTest::newRow("sub setup dialog") << 0 << 3 << 0;
}

void tst_UntouchedValues::focusAloneSendsNothing()
{
    QFETCH(int, page);
    QFETCH(int, dialog);
    QFETCH(int, boxes);
    holdOddValues(model());
    QVERIFY(settled());
    QPushButton* pageButton = window()->menuBar()->pageButton(page);
    QTest::mouseClick(pageButton, Qt::LeftButton);
    QCOMPARE(window()->pages()->currentIndex(), page);
    QVERIFY(settled());
    const Bytes before = m_rig.peer->sim().image();
    const size_t mark = m_rig.peer->sim().packetLog().size();

    QWidget* shown = window()->pages()->currentWidget();
    if (dialog) {
        MenuBar* menu = window()->menuBar();
        dialog == 1   ? menu->doSubBtnClicked()
        : dialog == 2 ? menu->doNoiseBtnClicked()
                      : menu->doSubSetBtnClicked();
        shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Dialog*>(w) && w->isVisible())
                shown = w;
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QVERIFY(settled());
    }
    QStringList visited;
    for (QWidget* w : shown->findChildren<QWidget*>()) {
        if (!isEditable(w))
            continue;
        w->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->hasFocus());
        visited << w->accessibleName();
        w->clearFocus();
        QTRY_VERIFY(!w->hasFocus());
    }
    QVERIFY2(visited.size() >= boxes, qPrintable(visited.join(QLatin1Char(','))));
    // Tab through the whole chain twice.
    for (int i = 0; i < 2 * int(visited.size()) + 20; ++i) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window();
        QTest::keyClick(target, Qt::Key_Tab);
    }
    if (dialog)
        qobject_cast<Dialog*>(shown)->closeDialog();
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QVERIFY(settled());

    const QStringList requests = hostRequests(m_rig.peer->sim(), mark);
    QStringList writes;
    for (const QString& r : requests)
        if (r.startsWith(QLatin1String("CmdSet")))
            writes << r;
    QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QLatin1Char('\n'))));
    QVERIFY2(m_rig.peer->sim().image() == before,
             qPrintable(firstDifference(before, m_rig.peer->sim().image())));
}

QTEST_MAIN(tst_UntouchedValues)
#include "tst_untouchedvalues.moc"
