/*
 * Runs the main window against a simulated unit on an in-process bus and gathers the tool tips of
 * its controls under names that stay the same between passes. A control that is missing, or has no
 * tip or no accessible description, is a fault. For German and Chinese the running window is then
 * switched to English and gathered again, and a tip that reads the same in both passes counts as
 * untranslated. The bus must be installed before SysManager is built, and SysManager goes before
 * the simulated unit is unplugged.
 */
#include "abcomparebar.h"
#include "configmanger.h"
#include "datamanager.h"
#include "delaygroupselpanel.h"
#include "hidbus.h"
#include "hiddevice.h"
#include "inprocessbus.h"
#include "linkbtn.h"
#include "mainwindow.h"
#include "menubar.h"
#include "outputselpanel.h"
#include "simpeer.h"
#include "sysmanager.h"
#include "temporarysettings.h"
#include "timescale.h"
#include "toolbutton.h"
#include "uiscale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

// The controls that show an abbreviation or an icon only (BYP, RES, MEAS, the link buttons,
// the delay groups A/B/C, the on/off switches, the curve visibility boxes, the A/B bar) say
// what they do, in the window's language: a tool tip and an accessible description.
class tst_Explanations : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyAbbreviationAndIconIsExplained_data();
    void everyAbbreviationAndIconIsExplained();

private:
    // Control (by a name unique in the window) -> its tool tip, with every page built.
    QMap<QString, QString> explanations(QStringList* faults);
    MainWindow* window() const { return MainWindow::instance(); }

    std::unique_ptr<TemporarySettings> m_settings;
    InProcessHidBus m_bus;
    std::unique_ptr<SysManager> m_root;
    std::shared_ptr<SimPeer> m_peer;
};

void tst_Explanations::init()
{
    TimeScale::setFactor(0.02);
    m_settings = std::make_unique<TemporarySettings>();
    HidBuses::install({&m_bus});
}

void tst_Explanations::cleanup()
{
    // SysManager is destroyed while the unit is still plugged in, and only then is the unit
    // removed. The device may close a little later, so the check below polls until none is open
    // and the next row starts without a leftover.
    m_root.reset();
    if (m_peer)
        m_bus.unplug(m_peer);
    m_peer.reset();
    QTRY_VERIFY(!HidDevice::anyDeviceOpen());
    UiScale::instance()->setRatios(1, 1, 1);
}

// Faults are appended, never cleared, so the caller can pass one list to both passes. Numbered
// names follow the order of findChildren, which has to be the same in both passes for a name to
// mean the same control.
QMap<QString, QString> tst_Explanations::explanations(QStringList* faults)
{
    // The mixer and delay pages are built when first shown.
    for (int page = 0; page < window()->pages()->count(); ++page)
        QTest::mouseClick(window()->menuBar()->pageButton(page), Qt::LeftButton);
    // Ends on the first page, so both passes read the controls with the same page showing.
    QTest::mouseClick(window()->menuBar()->pageButton(0), Qt::LeftButton);

    QMap<QString, QString> tips;
    // A missing control gets a fault and no map entry. One without a tip gets a fault and an empty
    // entry. Only the tool tip is stored for the language comparison; the description is checked
    // for presence.
    const auto take = [&](QWidget* w, const QString& name) {
        if (!w) {
            *faults << QStringLiteral("%1: missing").arg(name);
            return;
        }
        if (w->toolTip().isEmpty())
            *faults << QStringLiteral("%1: no tool tip").arg(name);
        if (w->accessibleDescription().isEmpty())
            *faults << QStringLiteral("%1: no accessible description").arg(name);
        tips.insert(name, w->toolTip());
    };
    QWidget* win = window();
    for (const char* name : {"byPassEqBtn", "restEqBtn", "measureEqBtn"})
        take(win->findChild<QWidget*>(QLatin1String(name)), QLatin1String(name));
    // Each link button gives two entries under one number, "link image 0" and "link switch 0" up
    // to 15. The count is checked because a search that finds nothing would otherwise pass
    // silently.
    int links = 0;
    for (LinkBtn* link : win->findChildren<LinkBtn*>()) {
        const QString n = QString::number(links++);
        take(link->groupButton(), QStringLiteral("link image %1").arg(n));
        take(link->linkOnButton(), QStringLiteral("link switch %1").arg(n));
    }
    if (links != 16)
        *faults << QStringLiteral("%1 link buttons").arg(links);
    int groups = 0;
    // The channel id is part of the name, so it must differ between selectors: a repeated name
    // would overwrite the earlier tip in the map.
    for (DelayGroupSelPanel* sel : win->findChildren<DelayGroupSelPanel*>()) {
        for (int g = 0; g < DelayGroupSelPanel::GroupCount; ++g)
            take(sel->button(g), QStringLiteral("delay %1 group %2").arg(sel->chnId()).arg(g));
        ++groups;
    }
    if (groups != 16)
        *faults << QStringLiteral("%1 delay group selectors").arg(groups);
    const QList<QPair<const char*, const char*>> switches{{"dbEnableBtn", "strip on/off"},
                                                          {"outputOnBtn", "mixer on/off"},
                                                          {"muteBtn", "delay on/off"}};
    for (const auto& s : switches) {
        const QList<QAbstractButton*> found = win->findChildren<QAbstractButton*>(s.first);
        if (found.size() != 16)
            *faults << QStringLiteral("%1 %2").arg(found.size()).arg(QLatin1String(s.second));
        for (int i = 0; i < found.size(); ++i)
            take(found.at(i), QStringLiteral("%1 %2").arg(QLatin1String(s.second)).arg(i));
    }
    const auto* selector = win->findChild<OutputSelPanel*>();
    for (int row = 0; selector && row < 16; ++row)
        take(selector->visibilityBox(row), QStringLiteral("curve visibility %1").arg(row));
    // findChild returns null when there is no such control, and take reports that as missing.
    take(win->findChild<QToolButton*>(QStringLiteral("abBtn")), QStringLiteral("A/B switch"));
    take(win->findChild<QLabel*>(QStringLiteral("abLiveLabel")), QStringLiteral("A/B letter"));
    return tips;
}

void tst_Explanations::everyAbbreviationAndIconIsExplained_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(SysManager::English);
    QTest::newRow("German") << int(SysManager::German);
    QTest::newRow("Chinese") << int(SysManager::Chinese);
}

void tst_Explanations::everyAbbreviationAndIconIsExplained()
{
    QFETCH(int, language);
    // Set before SysManager is built, so the first pass reads a window started in this language;
    // English is reached later by switching it live.
    ConfigManger::instance()->setLanguage(language);
    dspsim::DeviceConfig config;
    config.productId = dspsim::kProduct1616;
    m_peer = std::make_shared<SimPeer>(config);
    m_bus.plug(m_peer);
    m_root = std::make_unique<SysManager>();
    QSignalSpy loaded(DataManager::instance(), &DataManager::dspParamLoaded);
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    // The parameters may already have loaded while the window was being exposed. wait() only
    // notices a new signal, so the spy's record is looked at first.
    QVERIFY(!loaded.isEmpty() || loaded.wait(30000));

    QStringList faults;
    const QMap<QString, QString> shown = explanations(&faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    if (language == int(SysManager::English))
        return;
    // In the window's language, not in English: each text changes with the switch.
    SysManager::instance()->switchLanguage(int(SysManager::English));
    QCoreApplication::processEvents(); // the widgets' language-change events
    const QMap<QString, QString> english = explanations(&faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QStringList untranslated;
    // Names are matched across the passes: if "link image 3" has the same tip in German and in
    // English, it is listed with that tip.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        if (english.value(it.key()) == it.value())
            untranslated << it.key() + QStringLiteral(": ") + it.value();
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_Explanations)
#include "tst_explanations.moc"
