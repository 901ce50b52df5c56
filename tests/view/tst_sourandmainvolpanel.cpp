// The source and level area as the main page holds it: sizes for the window ratios, the
// source redrawn when the area is shown, and the names assistive technology reads.

#include "combobox.h"
#include "mainvolpanel.h"
#include "panelrig.h"
#include "sourandmainvolpanel.h"
#include "sourceselpanel.h"
#include "spinbox.h"
#include "submixpanel.h"
#include "uiscale.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

// Checks the geometry, the source display and the accessible names of a SourAndMainVolPanel built
// anew on a newly started rig for each test. init() shows the area and waits until it is exposed,
// so the tests work on a window that is laid out. They reach the inner widgets by object name and
// compare them with values worked out here or with the state of the device.
class tst_SourAndMainVolPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sizesFollowTheWindowRatios_data();
    void sizesFollowTheWindowRatios();
    void showingTheAreaShowsTheCurrentSource();
    void controlsHaveUniqueNames();

private:
    // Searches the whole area by object name and gives null when nothing matches. The callers
    // dereference the result at once, so these names must stay equal to the ones the panels set.
    template <typename T>
    T* child(const char* name) const
    {
        return m_area->findChild<T*>(QLatin1String(name));
    }

    PanelRig m_rig;
    std::unique_ptr<SourAndMainVolPanel> m_area;
};

void tst_SourAndMainVolPanel::init()
{
    QVERIFY(m_rig.start());
    m_area = std::make_unique<SourAndMainVolPanel>();
    m_area->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
}

void tst_SourAndMainVolPanel::cleanup()
{
    // The area goes before the rig it was built on.
    m_area.reset();
    m_rig.stop();
    // UiScale is one shared instance that outlives the test. Without this, the ratios of the last
    // row would still apply when the next init() builds its area.
    UiScale::instance()->setRatios(1.0, 1.0, 1.0);
}

void tst_SourAndMainVolPanel::sizesFollowTheWindowRatios_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");

    QTest::newRow("design size") << 1.0 << 1.0;
    QTest::newRow("small window") << 0.7 << 0.6;
    QTest::newRow("wide window") << 1.5 << 1.2;
}

void tst_SourAndMainVolPanel::sizesFollowTheWindowRatios()
{
    QFETCH(double, x);
    QFETCH(double, y);
    // Fonts follow the smaller ratio. The small window gives 0.6 and int(7.2) = 7 pixels, the wide
    // one 1.2 and int(14.4) = 14.
    const double m = qMin(x, y);
    UiScale::instance()->setRatios(x, y, m);
    m_area->resizeContents();
    QCoreApplication::processEvents(); // the layouts place the panels
    // Truncates and does not round: a width of 65 at 1.5 is 97.5 and must come out as 97.
    const auto w = [x](double v) {
        return int(v * x);
    };
    const auto h = [y](double v) {
        return int(v * y);
    };
    const int px12 = int(12 * m);

    QCOMPARE(m_area->sourceSelPanel()->size(), QSize(w(350), h(75)));
    QCOMPARE(m_area->subMixPanel()->size(), QSize(w(140), h(75)));
    QCOMPARE(m_area->mainVolPanel()->size(), QSize(w(504), h(117)));
    // The height is the sum of two truncated heights, because the rows are stacked: at 1.2 that is
    // 90 + 140 = 230.
    QCOMPARE(m_area->size(), QSize(w(504), h(75) + h(117)));
    QCOMPARE(m_area->subMixPanel()->pos(), QPoint(w(350), 0));
    QCOMPARE(m_area->mainVolPanel()->pos(), QPoint(0, h(75)));

    QCOMPARE(child<QPushButton>("lowBtn")->size(), QSize(w(62), h(31)));
    QCOMPARE(child<QPushButton>("lowBtn")->font().pixelSize(), px12);
    QVERIFY(!child<QPushButton>("lowBtn")->font().bold());
    auto* sourceTitle = m_area->sourceSelPanel()->findChild<QLabel*>(QStringLiteral("title"));
    QCOMPARE(sourceTitle->height(), h(31));
    QVERIFY(sourceTitle->font().bold());
    QCOMPARE(child<ComboBox>("subGain")->size(), QSize(w(65), h(31)));
    QCOMPARE(child<ComboBox>("subGain")->font().pixelSize(), px12);

    QCOMPARE(child<QLabel>("inputLabel")->size(), QSize(w(75), h(33)));
    QCOMPARE(child<QLabel>("outputLabel")->font().pixelSize(), px12);
    QCOMPARE(child<SpinBox>("outputSpinBox")->size(), QSize(w(75), h(33)));
    // The 4 extra pixels are not scaled: at 0.6 the slider is 19 + 4 = 23 high.
    QCOMPARE(child<QSlider>("inputVolSlider")->size(), QSize(w(270), h(33) + 4));
    QCOMPARE(child<QToolButton>("outputEnableBtn")->size(), QSize(w(30), h(33)));
    // Rows side by side: label, slider, box, mute.
    QVERIFY(child<QLabel>("inputLabel")->x() < child<QSlider>("inputVolSlider")->x());
    QVERIFY(child<QSlider>("outputSlider")->x() < child<SpinBox>("outputSpinBox")->x());
    QVERIFY(child<SpinBox>("inputSpinBox")->x() < child<QToolButton>("inputEnableBtn")->x());
    QVERIFY(child<QSlider>("inputVolSlider")->y() < child<QSlider>("outputSlider")->y());
}

void tst_SourAndMainVolPanel::showingTheAreaShowsTheCurrentSource()
{
    QVERIFY(child<QPushButton>("highBtn")->isChecked());
    m_area->hide();
    // Another page switches the source on the device object itself, which tells nobody.
    m_rig.dev->selectSource(4);
    QVERIFY(m_rig.inStep());
    // The device already has source 4, but no signal announced it, so the hidden area still has
    // the old button checked. Only show() below brings it up to date.
    QVERIFY(child<QPushButton>("highBtn")->isChecked());
    m_area->show();
    QVERIFY(child<QPushButton>("dsdBtn")->isChecked());
    // The redraw checks dsdBtn from code. Taken for a user's choice, it would have queued a write.
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
}

void tst_SourAndMainVolPanel::controlsHaveUniqueNames()
{
    QStringList names;
    for (QWidget* w : m_area->findChildren<QWidget*>()) {
        // Visibility is asked relative to the area, so a control hidden inside it is skipped
        // whatever the state of the window.
        if (!w->isVisibleTo(m_area.get()))
            continue;
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
            qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            if (w->parentWidget() && qobject_cast<QComboBox*>(w->parentWidget()))
                continue; // the box's own parts
            names << accessibleName(w);
        }
    }
    const QStringList expected{"LOW-IN",
                               "HIGH-IN",
                               "SPDIF",
                               "BT",
                               "DSD",
                               "Sub source",
                               "Sub level",
                               "Input master level",
                               "Input master level in dB",
                               "Input master mute",
                               "Output master level",
                               "Output master level in dB",
                               "Output master mute"};
    // A set drops duplicates, so equal sizes mean unique names. The lists are sorted below because
    // findChildren() follows the object tree, whose order does not matter here.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    QStringList sortedNames = names;
    QStringList sortedExpected = expected;
    sortedNames.sort();
    sortedExpected.sort();
    QCOMPARE(sortedNames, sortedExpected);
    // The name "SPDIF" alone does not tell what the button chooses; the description adds it.
    QCOMPARE(accessibleDescription(child<QPushButton>("spdifBtn")), QStringLiteral("Source"));
}

QTEST_MAIN(tst_SourAndMainVolPanel)
#include "tst_sourandmainvolpanel.moc"
