// SpinBox and DSpinBox: keyboard tracking, the step keys and what focus loss commits.

#include "dspinbox.h"
#include "spinbox.h"
#include "spintyping.h"

#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

// A window with the box under test and a line edit that takes the focus from it.
struct FocusWindow
{
    QDialog window;
    QLineEdit* other = nullptr;
    QPushButton* defaultButton = nullptr;

    // The layout makes the window the parent of the box, and the window deletes it. The caller
    // must therefore pass a box created with new and must not delete it.
    explicit FocusWindow(QAbstractSpinBox* box)
    {
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit;
        defaultButton = new QPushButton(QStringLiteral("OK"));
        // Return or Enter would press this button if the box let the key through to the dialog,
        // which makes its clicks a detector for escaped keys.
        defaultButton->setDefault(true);
        layout->addWidget(box);
        layout->addWidget(other);
        layout->addWidget(defaultButton);
        window.show();
        // Activation may complete later, so the tests wait for it before moving the focus. Focus
        // events reach only an active window.
        window.activateWindow();
    }
};

} // namespace

class tst_SpinBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void keyboardTrackingOff();
    void spinBoxStepKeys_data();
    void spinBoxStepKeys();
    void dSpinBoxStepKeys_data();
    void dSpinBoxStepKeys();
    void stepKeysStopAtRange();
    void otherKeysReachTheBox();
    void typedTextWaitsForCommit();
    void spinBoxCommitsOnFocusLoss();
    void spinBoxFocusLossWithSuffixAndNegativeValue();
    void dSpinBoxCommitsOnFocusLoss();
    void typedBeyondTheLimitsTakesTheLimit_data();
    void typedBeyondTheLimitsTakesTheLimit();
};

void tst_SpinBox::initTestCase()
{
    // Runs once, before any box is created, as a widget takes up the default locale at
    // construction. With a comma as decimal separator, texts such as "-3.5" and "0.70" would not
    // match.
    QLocale::setDefault(QLocale::c());
}

void tst_SpinBox::keyboardTrackingOff()
{
    // Nothing is configured here, so the constructors themselves have to switch tracking off,
    // which Qt has on by default.
    SpinBox a;
    DSpinBox b;
    QVERIFY(!a.keyboardTracking());
    QVERIFY(!b.keyboardTracking());
}

// Page Up and Page Down move by one single step here, where a plain Qt spin box moves by ten. From
// 50 with step 5 the result is 55, not 100.
void tst_SpinBox::spinBoxStepKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    QTest::newRow("Page Up, step 1") << int(Qt::Key_PageUp) << 1 << 51;
    QTest::newRow("Page Up, step 5") << int(Qt::Key_PageUp) << 5 << 55;
    // The equals key counts as a step up and is not treated as text.
    QTest::newRow("= , step 1") << int(Qt::Key_Equal) << 1 << 51;
    QTest::newRow("Page Down, step 1") << int(Qt::Key_PageDown) << 1 << 49;
    QTest::newRow("Page Down, step 5") << int(Qt::Key_PageDown) << 5 << 45;
    QTest::newRow("Up") << int(Qt::Key_Up) << 1 << 51;
    QTest::newRow("Down") << int(Qt::Key_Down) << 1 << 49;
}

void tst_SpinBox::spinBoxStepKeys()
{
    QFETCH(int, key);
    QFETCH(int, step);
    QFETCH(int, expected);
    SpinBox box;
    box.setRange(0, 100);
    box.setSingleStep(step);
    box.setValue(50);
    // Created after setValue(), so that only the change made by the key is counted.
    QSignalSpy changed(&box, &QSpinBox::valueChanged);
    QTest::keyClick(&box, Qt::Key(key));
    QCOMPARE(box.value(), expected);
    // One key press gives one signal, also when the step is 5.
    QCOMPARE(changed.count(), 1);
}

void tst_SpinBox::dSpinBoxStepKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("expected");
    // The box starts at 0, so one step of 0.5 lands exactly on the expected value.
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0.5;
    QTest::newRow("=") << int(Qt::Key_Equal) << 0.5;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << -0.5;
}

void tst_SpinBox::dSpinBoxStepKeys()
{
    QFETCH(int, key);
    QFETCH(double, expected);
    // The level box: -20..6 dB in steps of 0.5.
    DSpinBox box;
    box.setRange(-20, 6);
    box.setDecimals(1);
    box.setSingleStep(0.5);
    box.setSuffix(QStringLiteral("dB"));
    box.setValue(0);
    QTest::keyClick(&box, Qt::Key(key));
    QCOMPARE(box.value(), expected);
}

void tst_SpinBox::stepKeysStopAtRange()
{
    SpinBox box;
    box.setRange(-40, 6);
    box.setValue(6);
    // The value is already at the top. Neither key may push it past the limit or wrap it round to
    // -40.
    QTest::keyClick(&box, Qt::Key_PageUp);
    QTest::keyClick(&box, Qt::Key_Equal);
    QCOMPARE(box.value(), 6);
    box.setValue(-40);
    QTest::keyClick(&box, Qt::Key_PageDown);
    QCOMPARE(box.value(), -40);
}

void tst_SpinBox::otherKeysReachTheBox()
{
    SpinBox box;
    box.setRange(-40, 6);
    box.setSuffix(QStringLiteral("dB"));
    box.setValue(0);
    // The minus sign is the key of interest: it has to reach the editor as text and not be taken
    // for a step down.
    typeAndCommit(&box, QStringLiteral("-12"));
    QCOMPARE(box.value(), -12);
    // The suffix is back after the commit although only the number was typed.
    QCOMPARE(editOf(&box)->text(), QStringLiteral("-12dB"));
}

void tst_SpinBox::typedTextWaitsForCommit()
{
    SpinBox box;
    box.setRange(0, 100);
    box.setValue(10);
    QSignalSpy changed(&box, &QSpinBox::valueChanged);
    replaceText(&box, QStringLiteral("42"));
    // The new text is in the editor, but neither the value nor its signal may follow until the
    // commit.
    QCOMPARE(box.value(), 10);
    QCOMPARE(changed.count(), 0);
    // Commits 42 in a single change, so listeners never see a half-typed number.
    QTest::keyClick(&box, Qt::Key_Enter);
    QCOMPARE(box.value(), 42);
    QCOMPARE(changed.count(), 1);
}

void tst_SpinBox::spinBoxCommitsOnFocusLoss()
{
    auto* box = new SpinBox;
    box->setRange(0, 100);
    box->setValue(10);
    FocusWindow w(box);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // The spies start once the window is active, so signals from setting it up are not counted.
    QSignalSpy changed(box, &QSpinBox::valueChanged);
    QSignalSpy finished(box, &QAbstractSpinBox::editingFinished);
    QSignalSpy clicked(w.defaultButton, &QPushButton::clicked);

    box->setFocus();
    replaceText(box, QStringLiteral("77"));
    // Moving the focus is the only commit in this test; no key is sent by the test itself.
    w.other->setFocus();

    QCOMPARE(box->value(), 77);
    QCOMPARE(changed.count(), 1);
    // Only a lower bound, because Qt emits this signal both for a commit key and for the loss of
    // focus.
    QVERIFY(finished.count() >= 1);
    // The commit keys stay inside the box: the dialog's default button is not pressed.
    QCOMPARE(clicked.count(), 0);
    QVERIFY(w.window.isVisible());
}

void tst_SpinBox::spinBoxFocusLossWithSuffixAndNegativeValue()
{
    auto* box = new SpinBox;
    box->setRange(-40, 6);
    box->setSuffix(QStringLiteral("dB"));
    box->setValue(0);
    FocusWindow w(box);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    box->setFocus();
    // Combines the two things that make the text harder to read back as a number on focus loss: a
    // sign and a suffix.
    replaceText(box, QStringLiteral("-25"));
    w.other->setFocus();
    QCOMPARE(box->value(), -25);
}

void tst_SpinBox::dSpinBoxCommitsOnFocusLoss()
{
    auto* box = new DSpinBox;
    box->setRange(-20, 6);
    box->setSingleStep(0.5);
    box->setValue(0);
    FocusWindow w(box);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QSignalSpy clicked(w.defaultButton, &QPushButton::clicked);
    box->setFocus();
    replaceText(box, QStringLiteral("-3.5"));
    // Still the old value, which shows that the change below comes from the loss of focus and not
    // from the typing.
    QCOMPARE(box->value(), 0.0);
    w.other->setFocus();
    QCOMPARE(box->value(), -3.5);
    QCOMPARE(clicked.count(), 0);
}

void tst_SpinBox::typedBeyondTheLimitsTakesTheLimit_data()
{
    QTest::addColumn<bool>("decimal"); // DSpinBox, else SpinBox
    QTest::addColumn<QString>("typed");
    // A double in every row, so that both kinds of box can share the column. The whole numbers
    // used here are exact in a double.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    // Limits 50 .. 3000 (a noise gate's attack in ms) and 0.7 .. 9.0 (a Q).
    QTest::newRow("whole, below") << false << "7" << 50.0 << "50";
    // The first digit, 7, is below the minimum of 50. It has to be accepted as an unfinished
    // entry, or 75 could never be typed.
    QTest::newRow("whole, within") << false << "75" << 75.0 << "75";
    // 0.5 is below 0.7, so the commit gives 0.7, shown with two decimals.
    QTest::newRow("decimal, below") << true << "0.5" << 0.7 << "0.70";
    QTest::newRow("decimal, within") << true << "2.5" << 2.5 << "2.50";
}

void tst_SpinBox::typedBeyondTheLimitsTakesTheLimit()
{
    QFETCH(bool, decimal);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shown);
    std::unique_ptr<QAbstractSpinBox> box;
    if (decimal) {
        auto* d = new DSpinBox;
        d->setRange(0.7, 9.0);
        // The starting values, 5.0 here and 100 below, differ from the limits. A box that went
        // back to its previous value, as Qt does by default, would therefore fail.
        d->setValue(5.0);
        box.reset(d);
    } else {
        auto* i = new SpinBox;
        i->setRange(50, 3000);
        i->setValue(100);
        box.reset(i);
    }
    replaceText(box.get(), typed);
    QTest::keyClick(box.get(), Qt::Key_Return);
    // The base class has no value(), so the pointer is cast back to the type that the same flag
    // chose above.
    const double now = decimal ? static_cast<DSpinBox*>(box.get())->value()
                               : static_cast<SpinBox*>(box.get())->value();
    QCOMPARE(now, value);
    // The text is checked as well, since the editor could still show what was typed after the
    // value had been corrected.
    QCOMPARE(box->text(), shown);
}

QTEST_MAIN(tst_SpinBox)
#include "tst_spinbox.moc"
