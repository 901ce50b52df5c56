// DoubleSpinBox: kilo notation (text, parse, validation), the entry filters, the adaptive
// step, the step keys and the commit on focus loss.

#include "doublespinbox.h"
#include "spintyping.h"

#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Exercises DoubleSpinBox at three levels: direct calls to the conversion and validation
// functions, typed text that must pass an entry filter, and commits by Return or focus loss. Typed
// characters meet the filter first, the text then stays pending while value() is unchanged, and a
// commit parses it, clamps it to the range or falls back to the old value. Many tests share m_box,
// which init() rebuilds at 440 for each row, so 440 is also the result expected of malformed
// input. Tests needing another range, suffix or parent build their own box.
class tst_DoubleSpinBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void kiloText_data();
    void kiloText();
    void kiloTextOffShowsPlainNumbers();
    void kiloParse_data();
    void kiloParse();
    void typedKiloTextIsCommitted_data();
    void typedKiloTextIsCommitted();
    void validation_data();
    void validation();
    void kiloEntryFilterRefuses_data();
    void kiloEntryFilterRefuses();
    void kiloEntryFilterIsShared();
    void suffixBoxTakesSuffixedText();
    void negativeBoxTakesMinus();
    void wideFilterStillRefusesJunk_data();
    void wideFilterStillRefusesJunk();
    void adaptiveStep_data();
    void adaptiveStep();
    void adaptiveStepOffNeverChangesStep();
    void adaptiveStepAfterBlockedSetValue();
    void stepKeys_data();
    void stepKeys();
    void commitOnFocusLoss();
    void focusLossDoesNotPressDialogDefaultButton();
    void fontReachesLineEdit();

private:
    // It keeps the class default of one decimal, so a value below 1000 is shown with a fraction,
    // for example 440.0.
    std::unique_ptr<DoubleSpinBox> m_box; // a frequency box: 20..20000 Hz, no decimals
};

void tst_DoubleSpinBox::initTestCase()
{
    // The expected texts use a point as decimal separator. Widgets take the default locale when
    // they are created, so it is set before the first box exists.
    QLocale::setDefault(QLocale::c());
}

void tst_DoubleSpinBox::init()
{
    m_box = std::make_unique<DoubleSpinBox>();
    // The range comes first because setValue() clamps to the range in force at the time of the
    // call.
    m_box->setRange(20, 20000);
    m_box->setValue(440);
}

void tst_DoubleSpinBox::cleanup()
{
    // Destroying the box after each row keeps a changed step, notation or text from reaching the
    // next one.
    m_box.reset();
}

void tst_DoubleSpinBox::construction()
{
    DoubleSpinBox box;
    QCOMPARE(box.decimals(), 1);
    // With keyboard tracking off, typing alone changes no value and emits no valueChanged; the
    // commit tests rely on this.
    QVERIFY(!box.keyboardTracking());
    QVERIFY(box.kiloNotation());
    QVERIFY(!box.adaptiveStep());
    QVERIFY(editOf(&box)->validator());
}

void tst_DoubleSpinBox::kiloText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1500") << 1500.0 << QStringLiteral("1K5");
    QTest::newRow("2000") << 2000.0 << QStringLiteral("2K");
    // The digit after K counts hundreds and is cut, not rounded: 12345 has 12 thousands and 3
    // hundreds, and the 45 is dropped.
    QTest::newRow("12345") << 12345.0 << QStringLiteral("12K3");
    // The hundreds digit is 0 here, and a zero is left out together with the remaining 50.
    QTest::newRow("1050") << 1050.0 << QStringLiteral("1K");
    // Rounding would have turned this into 2K; truncation keeps it at 1K9.
    QTest::newRow("1999") << 1999.0 << QStringLiteral("1K9");
    QTest::newRow("1000") << 1000.0 << QStringLiteral("1K");
    QTest::newRow("20000") << 20000.0 << QStringLiteral("20K");
    // Below a magnitude of 1000 the text is the plain number with the box's decimals.
    QTest::newRow("999") << 999.0 << QStringLiteral("999.0");
    QTest::newRow("999.9") << 999.9 << QStringLiteral("999.9");
    QTest::newRow("0") << 0.0 << QStringLiteral("0.0");
    // The threshold looks at the magnitude, so a negative value is shortened too and keeps its
    // sign.
    QTest::newRow("-1500") << -1500.0 << QStringLiteral("-1K5");
    QTest::newRow("-999") << -999.0 << QStringLiteral("-999.0");
}

void tst_DoubleSpinBox::kiloText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    DoubleSpinBox box;
    // Wide enough for the largest row in either direction; a clamped value would change the text
    // shown in the line edit.
    box.setRange(-30000, 30000);
    box.setValue(value);
    QCOMPARE(box.textFromValue(value), text);
    QCOMPARE(editOf(&box)->text(), text);
}

void tst_DoubleSpinBox::kiloTextOffShowsPlainNumbers()
{
    DoubleSpinBox box;
    box.setRange(0, 30000);
    box.setValue(12345);
    QCOMPARE(editOf(&box)->text(), QStringLiteral("12K3"));
    // Switching the notation must refresh the shown text by itself, as no value is set in between.
    // The result 12345.0 also proves that the shortened 12K3 had not replaced the stored value.
    box.setKiloNotation(false);
    QCOMPARE(editOf(&box)->text(), QStringLiteral("12345.0")); // no group separator
    box.setKiloNotation(true);
    QCOMPARE(editOf(&box)->text(), QStringLiteral("12K3"));
}

void tst_DoubleSpinBox::kiloParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // 440 is the box's current value: malformed texts give it back.
    QTest::newRow("1K5") << QStringLiteral("1K5") << 1500.0;
    QTest::newRow("2K") << QStringLiteral("2K") << 2000.0;
    QTest::newRow("1.5K") << QStringLiteral("1.5K") << 1500.0;
    // The part after K is multiplied by 100 as a whole number, not read as decimal digits: 1 *
    // 1000 + 25 * 100 = 3500, not 1250.
    QTest::newRow("1K25") << QStringLiteral("1K25") << 3500.0;
    // With nothing before K, the digits behind it count as thousands, giving 5000 and not 500.
    QTest::newRow("K5") << QStringLiteral("K5") << 5000.0;
    // The same hundreds rule applies to a fraction: 1000 + 0.5 * 100 = 1050.
    QTest::newRow("1K.5") << QStringLiteral("1K.5") << 1050.0;
    QTest::newRow("12K3") << QStringLiteral("12K3") << 12300.0;
    QTest::newRow("1..5K") << QStringLiteral("1..5K") << 440.0;
    // A K without any number passes validation but has nothing to convert, so the current value
    // comes back.
    QTest::newRow("K") << QStringLiteral("K") << 440.0;
    QTest::newRow("1K..") << QStringLiteral("1K..") << 440.0;
    QTest::newRow("plain") << QStringLiteral("500") << 500.0;
}

void tst_DoubleSpinBox::kiloParse()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(m_box->valueFromText(text), value);
}

void tst_DoubleSpinBox::typedKiloTextIsCommitted_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::newRow("1K5") << QStringLiteral("1K5") << 1500.0;
    QTest::newRow("1.5K") << QStringLiteral("1.5K") << 1500.0;
    QTest::newRow("1K25") << QStringLiteral("1K25") << 3500.0;
    QTest::newRow("K5") << QStringLiteral("K5") << 5000.0;
    QTest::newRow("1K.5") << QStringLiteral("1K.5") << 1050.0;
    // The stored value stays exactly 1234, although kilo notation can only show it as 1K2.
    QTest::newRow("plain number") << QStringLiteral("1234") << 1234.0;
    // Parses to 30000 and is then clamped to the maximum of 20000.
    QTest::newRow("bounded to range") << QStringLiteral("30K") << 20000.0;
    QTest::newRow("bounded below") << QStringLiteral("5") << 20.0; // clamped to the minimum
    QTest::newRow("1..5K keeps value") << QStringLiteral("1..5K") << 440.0;
    QTest::newRow("K keeps value") << QStringLiteral("K") << 440.0;
    // The entry filter checks characters and length only, so a second K can be typed; the text is
    // turned down when it is committed.
    QTest::newRow("1K2K keeps value") << QStringLiteral("1K2K") << 440.0;
}

void tst_DoubleSpinBox::typedKiloTextIsCommitted()
{
    QFETCH(QString, typed);
    QFETCH(double, value);
    QSignalSpy changed(m_box.get(), &QDoubleSpinBox::valueChanged);
    replaceText(m_box.get(), typed);
    QCOMPARE(editOf(m_box.get())->text(), typed); // the filter let it in
    QCOMPARE(m_box->value(), 440.0);              // nothing taken over while typing
    QTest::keyClick(m_box.get(), Qt::Key_Return);
    QCOMPARE(m_box->value(), value);
    // Rows that end on the starting value must stay silent, because valueChanged is emitted only
    // for a real change.
    QCOMPARE(changed.count(), value == 440.0 ? 0 : 1);
}

void tst_DoubleSpinBox::validation_data()
{
    QTest::addColumn<bool>("kilo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::newRow("one K") << true << QStringLiteral("1K5") << int(QValidator::Acceptable);
    // Validation doesn't ask whether the text can be converted; valueFromText() deals with a lone
    // K by returning the current value.
    QTest::newRow("lone K") << true << QStringLiteral("K") << int(QValidator::Acceptable);
    QTest::newRow("two K") << true << QStringLiteral("1K2K") << int(QValidator::Invalid);
    QTest::newRow("three K") << true << QStringLiteral("KKK") << int(QValidator::Invalid);
    QTest::newRow("plain") << true << QStringLiteral("440") << int(QValidator::Acceptable);
    // A plain number is held to the range during validation, whereas 30K in
    // typedKiloTextIsCommitted_data() is accepted and clamped at the commit.
    QTest::newRow("plain above range")
        << true << QStringLiteral("30000") << int(QValidator::Invalid);
    QTest::newRow("K without kilo notation")
        << false << QStringLiteral("1K5") << int(QValidator::Invalid);
    QTest::newRow("plain without kilo notation")
        << false << QStringLiteral("440") << int(QValidator::Acceptable);
}

void tst_DoubleSpinBox::validation()
{
    QFETCH(bool, kilo);
    QFETCH(QString, text);
    QFETCH(int, state);
    m_box->setKiloNotation(kilo);
    // validate() takes the cursor position by reference, so it needs a variable; here the cursor
    // stands at the end of the text.
    int pos = int(text.size());
    QCOMPARE(int(m_box->validate(text, pos)), state);
}

void tst_DoubleSpinBox::kiloEntryFilterRefuses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Characters are judged one at a time: the first five go in and the sixth is refused, so the
    // earlier input remains.
    QTest::newRow("six characters") << QStringLiteral("123456") << QStringLiteral("12345");
    // No character is accepted, so nothing replaces the selected text and the old one stays.
    QTest::newRow("letters") << QStringLiteral("abc") << QStringLiteral("440.0");
    QTest::newRow("lower-case k") << QStringLiteral("1k5") << QStringLiteral("15");
    // The range starts at 20, so a minus sign is never needed; the digit behind it still goes in.
    QTest::newRow("minus") << QStringLiteral("-5") << QStringLiteral("5");
    QTest::newRow("comma") << QStringLiteral("1,5K") << QStringLiteral("15K");
    QTest::newRow("space") << QStringLiteral("1 K") << QStringLiteral("1K");
    QTest::newRow("suffix") << QStringLiteral("50Hz") << QStringLiteral("50");
}

void tst_DoubleSpinBox::kiloEntryFilterRefuses()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    replaceText(m_box.get(), typed);
    QCOMPARE(editOf(m_box.get())->text(), shown);
}

void tst_DoubleSpinBox::kiloEntryFilterIsShared()
{
    QRegularExpressionValidator* filter = DoubleSpinBox::kiloEntryFilter();
    QVERIFY(filter);
    QCOMPARE(DoubleSpinBox::kiloEntryFilter(), filter);
    // Five characters are enough for what a box up to 20000 shows: 999.9 is the longest plain
    // text, and from 1000 upwards the short form takes over, such as 12K3.
    QCOMPARE(filter->regularExpression().pattern(), QStringLiteral("^[0-9K.]{1,5}$"));
    // This box has neither a suffix nor a negative range, the two properties that switch to the
    // wider filter in the tests below.
    QVERIFY(m_box->usesKiloEntryFilter());
}

void tst_DoubleSpinBox::suffixBoxTakesSuffixedText()
{
    // The delay box: 0..15 ms, two decimals.
    DoubleSpinBox box;
    box.setRange(0, 15);
    box.setDecimals(2);
    box.setSingleStep(0.01);
    box.setSuffix(QStringLiteral("ms"));
    box.setValue(3);
    // The suffix alone causes the switch, since this range has no negative part.
    QVERIFY(!box.usesKiloEntryFilter());
    QLineEdit* edit = editOf(&box);
    QCOMPARE(edit->text(), QStringLiteral("3.00ms"));

    // Editing at the end of the text: the half-deleted suffix stays editable.
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("3.00m"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("3.0"));
    // The text passes through 3.05 and 3.05m on the way, so the filter has to accept a missing, a
    // partial and a complete suffix.
    QTest::keyClicks(&box, QStringLiteral("5ms"));
    QCOMPARE(edit->text(), QStringLiteral("3.05ms"));
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.value(), 3.05);

    typeAndCommit(&box, QStringLiteral("12.5"));
    QCOMPARE(box.value(), 12.5);
    // Typing the suffix is optional; with or without it, the commit yields the number alone.
    typeAndCommit(&box, QStringLiteral("7.25ms"));
    QCOMPARE(box.value(), 7.25);
    // Selecting all selects the number; the suffix stays. Still no minus sign in a box
    // that cannot go negative.
    replaceText(&box, QStringLiteral("-1"));
    QCOMPARE(edit->text(), QStringLiteral("1ms"));
}

void tst_DoubleSpinBox::negativeBoxTakesMinus()
{
    // The noise gate level: -100..0 dB, one decimal.
    DoubleSpinBox box;
    box.setRange(-100, 0);
    box.setSingleStep(0.5);
    box.setSuffix(QStringLiteral("dB"));
    box.setValue(-60);
    QCOMPARE(editOf(&box)->text(), QStringLiteral("-60.0dB"));
    typeAndCommit(&box, QStringLiteral("-45.5"));
    QCOMPARE(box.value(), -45.5);
    typeAndCommit(&box, QStringLiteral("-100dB"));
    QCOMPARE(box.value(), -100.0);

    // Without a suffix, a negative range alone also widens the filter.
    DoubleSpinBox gain;
    gain.setRange(-12, 12);
    // The range reaches below zero, and the narrow filter would block the minus sign that such
    // values need.
    QVERIFY(!gain.usesKiloEntryFilter());
    typeAndCommit(&gain, QStringLiteral("-7.5"));
    QCOMPARE(gain.value(), -7.5);
}

void tst_DoubleSpinBox::wideFilterStillRefusesJunk_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Select-all selects the number only, so the typed text lands before the suffix.
    QTest::newRow("letters") << QStringLiteral("x1y") << QStringLiteral("1dB");
    // A minus is accepted only as the first character, so the second one is dropped and the digit
    // still follows.
    QTest::newRow("second minus") << QStringLiteral("--5") << QStringLiteral("-5dB");
    QTest::newRow("minus inside") << QStringLiteral("5-") << QStringLiteral("5dB");
    QTest::newRow("other suffix") << QStringLiteral("5ms") << QStringLiteral("5dB");
    // Input stops after the sign and five digits. The result lies far outside -100..0, which shows
    // that this filter judges the form of the text and leaves the range to the commit.
    QTest::newRow("too long") << QStringLiteral("-1234567") << QStringLiteral("-12345dB");
}

void tst_DoubleSpinBox::wideFilterStillRefusesJunk()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    DoubleSpinBox box;
    box.setRange(-100, 0);
    box.setSuffix(QStringLiteral("dB"));
    replaceText(&box, typed);
    QCOMPARE(editOf(&box)->text(), shown);
    // Nothing may follow the suffix.
    QTest::keyClick(&box, Qt::Key_End);
    // The digit would be valid elsewhere in the text; it is refused here because of its position
    // behind the suffix.
    QTest::keyClicks(&box, QStringLiteral("x5"));
    QCOMPARE(editOf(&box)->text(), shown);
}

void tst_DoubleSpinBox::adaptiveStep_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::newRow("20") << 20.0 << 1.0;
    // Each pair of neighbouring rows pins a band edge. Up to 15200 a band includes its lower
    // bound, so 49.9 still steps by 1 and 50 already by 2.
    QTest::newRow("49.9") << 49.9 << 1.0;
    QTest::newRow("50") << 50.0 << 2.0;
    QTest::newRow("99.9") << 99.9 << 2.0;
    QTest::newRow("100") << 100.0 << 4.0;
    QTest::newRow("200") << 200.0 << 8.0;
    QTest::newRow("400") << 400.0 << 16.0;
    QTest::newRow("800") << 800.0 << 32.0;
    QTest::newRow("1000") << 1000.0 << 32.0;
    // From 50 up to here, band start and step double together: 50 with 2, 100 with 4, and so on to
    // 1600 with 64. The bands above don't follow that pattern.
    QTest::newRow("1600") << 1600.0 << 64.0;
    QTest::newRow("4799") << 4799.0 << 64.0;
    QTest::newRow("4800") << 4800.0 << 100.0;
    QTest::newRow("7600") << 7600.0 << 144.0;
    QTest::newRow("15199") << 15199.0 << 144.0;
    QTest::newRow("15200") << 15200.0 << 256.0;
    QTest::newRow("20000") << 20000.0 << 256.0;
    // This edge works the other way round: 20000 still belongs to the lower band, and the larger
    // step applies only above it.
    QTest::newRow("20001") << 20001.0 << 280.0;
}

void tst_DoubleSpinBox::adaptiveStep()
{
    QFETCH(double, value);
    QFETCH(double, step);
    DoubleSpinBox box;
    box.setRange(0, 30000);
    // The mode is switched on at 10 and the row's value set afterwards, so the step has to follow
    // a change made while the mode is active.
    box.setValue(10);
    box.setAdaptiveStep(true);
    box.setValue(value);
    QCOMPARE(box.singleStep(), step);
    // The static function must agree with the step the box actually uses.
    QCOMPARE(DoubleSpinBox::adaptiveStepFor(value), step);
}

void tst_DoubleSpinBox::adaptiveStepOffNeverChangesStep()
{
    m_box->setSingleStep(3);
    for (double v : {25.0, 60.0, 1000.0, 5000.0, 20000.0}) {
        m_box->setValue(v);
        QCOMPARE(m_box->singleStep(), 3.0);
    }
    // The value is already at the maximum, so the step up is clamped and must leave the manual
    // step untouched as well.
    QTest::keyClick(m_box.get(), Qt::Key_PageUp);
    QCOMPARE(m_box->value(), 20000.0);
    QCOMPARE(m_box->singleStep(), 3.0);
}

void tst_DoubleSpinBox::adaptiveStepAfterBlockedSetValue()
{
    // Panels set values with the box's signals blocked; stepping must still use the step
    // of the shown value.
    m_box->setAdaptiveStep(true);
    m_box->blockSignals(true);
    m_box->setValue(1000);
    m_box->blockSignals(false);
    QTest::keyClick(m_box.get(), Qt::Key_PageUp);
    // 1000 lies in the band with step 32. The step for the earlier 440 is 16, so a stale step
    // would give 1016.
    QCOMPARE(m_box->value(), 1032.0);
    QTest::keyClick(m_box.get(), Qt::Key_Up);
    QCOMPARE(m_box->value(), 1064.0);
}

void tst_DoubleSpinBox::stepKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("expected");
    // A plain QAbstractSpinBox moves ten steps on Page Up, which would give 465; here it moves
    // one, 440 + 2.5.
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 442.5;
    QTest::newRow("=") << int(Qt::Key_Equal) << 442.5;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 437.5;
    QTest::newRow("Up") << int(Qt::Key_Up) << 442.5;
    QTest::newRow("Down") << int(Qt::Key_Down) << 437.5;
}

void tst_DoubleSpinBox::stepKeys()
{
    QFETCH(int, key);
    QFETCH(double, expected);
    m_box->setSingleStep(2.5);
    QSignalSpy changed(m_box.get(), &QDoubleSpinBox::valueChanged);
    QTest::keyClick(m_box.get(), Qt::Key(key));
    QCOMPARE(m_box->value(), expected);
    // Exactly one signal shows that a key press is handled once and not passed on for a second
    // step.
    QCOMPARE(changed.count(), 1);
}

void tst_DoubleSpinBox::commitOnFocusLoss()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new DoubleSpinBox;
    box->setRange(20, 20000);
    box->setValue(440);
    auto* other = new QLineEdit;
    layout->addWidget(box);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    // Focus events reach a widget only while its window is active, so both the focus check and the
    // commit depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QVERIFY(box->hasFocus());

    QSignalSpy changed(box, &QDoubleSpinBox::valueChanged);
    QSignalSpy finished(box, &QAbstractSpinBox::editingFinished);
    replaceText(box, QStringLiteral("2K"));
    QCOMPARE(box->value(), 440.0);
    other->setFocus();
    QCOMPARE(box->value(), 2000.0);
    QCOMPARE(changed.count(), 1);
    // Only the occurrence of editingFinished is required, not an exact count.
    QVERIFY(finished.count() >= 1);

    // A malformed text on focus loss keeps the value and shows it again.
    box->setFocus();
    replaceText(box, QStringLiteral("1K2K"));
    other->setFocus();
    QCOMPARE(box->value(), 2000.0);
    // The rejected text is replaced by the kept value in its usual notation.
    QCOMPARE(editOf(box)->text(), QStringLiteral("2K"));
}

void tst_DoubleSpinBox::focusLossDoesNotPressDialogDefaultButton()
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new DoubleSpinBox;
    box->setRange(20, 20000);
    auto* other = new QLineEdit;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    // Return pressed in a dialog clicks its default button. A commit that went through a Return
    // key press would therefore show up in the click count.
    ok->setDefault(true);
    layout->addWidget(box);
    layout->addWidget(other);
    layout->addWidget(ok);
    QSignalSpy clicked(ok, &QPushButton::clicked);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    box->setFocus();
    replaceText(box, QStringLiteral("1K"));
    other->setFocus();
    QCOMPARE(box->value(), 1000.0);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(dialog.isVisible());
}

void tst_DoubleSpinBox::fontReachesLineEdit()
{
    QFont font = m_box->font();
    font.setPixelSize(23);
    m_box->setFont(font);
    QCOMPARE(m_box->font().pixelSize(), 23);
    // The number is drawn by the inner line edit, so a font set on the box only has an effect if
    // it is passed down.
    QCOMPARE(editOf(m_box.get())->font().pixelSize(), 23);
}

QTEST_MAIN(tst_DoubleSpinBox)
#include "tst_doublespinbox.moc"
