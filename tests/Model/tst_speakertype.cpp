/*
 * Pins down the tables behind speaker types and channel colours: each code's name, crossover class
 * and default frequencies, and each id's colour. The data-driven tests take their expected values
 * from rows written out here, so a changed entry or a shifted code shows up as a failed row. Names
 * pass through Qt's translators, so two tests install a small in-memory catalogue on the
 * application and take it out again. The other tests expect the untranslated names and rely on no
 * catalogue being left behind.
 */
#include "channelcolor.h"
#include "speakertype.h"

#include <QCoreApplication>
#include <QHash>
#include <QTest>
#include <QTranslator>

#include <limits>

// A catalogue in code: maps (context, source) pairs like a loaded .qm file would.
class MapTranslator : public QTranslator
{
public:
    QHash<QString, QString> map; // "context|source" -> translation

    // installTranslator() returns false for a translator that reports itself empty. The base class
    // judges by a loaded .qm file, and there is none here, so without this override the QVERIFY
    // around each install would fail.
    bool isEmpty() const override { return map.isEmpty(); }
    // A pair that is not in the map gives a null QString, which Qt takes as "no translation" and
    // falls back to the source text. Disambiguation and plural number are ignored.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return map.value(QLatin1String(context) + QLatin1Char('|') + QLatin1String(sourceText));
    }
};

class tst_SpeakerType : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void outOfRangeCodes_data();
    void outOfRangeCodes();
    void codeOfUnknownNameIsZero();
    void namesAreTranslatedInQObjectContext();
    void languageSwitchTakesEffectAtOnce();
    void subwooferCodes();
    void channelColors_data();
    void channelColors();
    void pairColors_data();
    void pairColors();
};

void tst_SpeakerType::table_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cls");
    QTest::addColumn<int>("highPass");
    QTest::addColumn<int>("lowPass");

    struct Row
    {
        const char* name;
        int cls, hp, lp;
    };
    // Class: 0 high-pass only, 1 low-pass only, 2 both, 3 none.
    const Row rows[] = {
        {"NOTUSED", 3, 20, 20000},
        {"Front L FULL", 3, 20, 20000},
        {"Front R FULL", 3, 20, 20000},
        {"Front L High", 0, 5000, 20000},
        {"Front R High", 0, 5000, 20000},
        {"Front L Mid", 2, 500, 6000},
        {"Front R Mid", 2, 500, 6000},
        {"Front L Low", 2, 60, 800},
        {"Front R Low", 2, 60, 800},
        {"Rear L Full", 3, 20, 20000},
        {"Rear R Full", 3, 20, 20000},
        {"Rear L High", 0, 5000, 20000},
        {"Rear R High", 0, 5000, 20000},
        {"Rear L Mid", 2, 500, 6000},
        {"Rear R Mid", 2, 500, 6000},
        {"Rear L Low", 2, 60, 800},
        {"Rear R Low", 2, 60, 800},
        {"Subwoofer_1", 1, 20, 200},
        {"Subwoofer_2", 1, 20, 200},
        {"Front Center Full", 2, 20, 20000},
        {"Front Center High", 2, 4000, 20000},
        {"Front Center Mid", 2, 500, 6000},
        {"Front Center Low", 2, 500, 5000},
        {"D-pillar L", 2, 500, 5000},
        {"D-pillar R", 2, 500, 5000},
        {"STW L", 3, 20, 20000},
        {"STW R", 3, 20, 20000},
        {"Subwoofer_3", 1, 20, 200},
        {"Subwoofer_4", 1, 20, 200},
    };
    // The row's position is its code, so the order of the rows matters: Subwoofer_1 is the 18th
    // row and gets code 17. A row inserted in the middle would shift all codes after it.
    int code = 0;
    for (const Row& r : rows) {
        QTest::addRow("%d %s", code, r.name)
            << code << QString::fromLatin1(r.name) << r.cls << r.hp << r.lp;
        ++code;
    }
}

// Name and code are checked in both directions, which also means that no two codes may share a
// name.
void tst_SpeakerType::table()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(int, cls);
    QFETCH(int, highPass);
    QFETCH(int, lowPass);

    QCOMPARE(speakerTypeName(code), name);
    QCOMPARE(speakerTypeCode(name), code);
    QCOMPARE(crossoverClass(code), cls);
    QCOMPARE(defaultCrossover(code), qMakePair(highPass, lowPass));
}

void tst_SpeakerType::outOfRangeCodes_data()
{
    // The valid codes are 0 to 28, so -1 and 29 are the nearest values outside; the other two lie
    // far off on either side.
    QTest::addColumn<int>("code");
    QTest::newRow("-1") << -1;
    QTest::newRow("29") << 29;
    QTest::newRow("1000") << 1000;
    QTest::newRow("INT_MIN") << std::numeric_limits<int>::min();
}

// A code outside the table reads exactly like code 0: its name, class 3 (no filter) and the full
// 20 to 20000 range.
void tst_SpeakerType::outOfRangeCodes()
{
    QFETCH(int, code);
    QCOMPARE(speakerTypeName(code), QStringLiteral("NOTUSED"));
    QCOMPARE(crossoverClass(code), 3);
    QCOMPARE(defaultCrossover(code), qMakePair(20, 20000));
    QVERIFY(!isSubwooferType(code));
}

// The lookup needs the exact text: a trailing space or another case is already unknown. The result
// 0 is also the code of NOTUSED, so a caller can't tell the two apart by the code.
void tst_SpeakerType::codeOfUnknownNameIsZero()
{
    QCOMPARE(speakerTypeCode(QStringLiteral("Front L FULL ")), 0);
    QCOMPARE(speakerTypeCode(QStringLiteral("front l full")), 0);
    QCOMPARE(speakerTypeCode(QString()), 0);
}

void tst_SpeakerType::namesAreTranslatedInQObjectContext()
{
    MapTranslator tr;
    tr.map.insert(QStringLiteral("QObject|NOTUSED"), QStringLiteral("Not used"));
    tr.map.insert(QStringLiteral("QObject|Subwoofer_1"), QStringLiteral("Sub 1"));
    // Another context must not be consulted.
    tr.map.insert(QStringLiteral("OutputConfigPanel|Front L FULL"), QStringLiteral("wrong"));
    QVERIFY(QCoreApplication::installTranslator(&tr));

    QCOMPARE(speakerTypeName(0), QStringLiteral("Not used"));
    // An invalid code falls back to the name of code 0 after translation, not to the fixed text
    // NOTUSED.
    QCOMPARE(speakerTypeName(-1), QStringLiteral("Not used"));
    QCOMPARE(speakerTypeName(17), QStringLiteral("Sub 1"));
    QCOMPARE(speakerTypeName(1), QStringLiteral("Front L FULL"));
    QCOMPARE(speakerTypeCode(QStringLiteral("Sub 1")), 17);
    // Matching is against the shown (translated) names only.
    QCOMPARE(speakerTypeCode(QStringLiteral("Subwoofer_1")), 0);
    // The source text stays the same under a translator, unlike speakerTypeName(17), which now
    // gives "Sub 1".
    QCOMPARE(speakerTypeSourceText(17), QStringLiteral("Subwoofer_1"));

    QCoreApplication::removeTranslator(&tr);
}

// The same code is asked for before, during and after the translator is installed; a name cached
// at the first call would fail the second check.
void tst_SpeakerType::languageSwitchTakesEffectAtOnce()
{
    MapTranslator german;
    german.map.insert(QStringLiteral("QObject|Rear L Mid"), QStringLiteral("Hinten L Mitte"));
    QCOMPARE(speakerTypeName(13), QStringLiteral("Rear L Mid"));
    QVERIFY(QCoreApplication::installTranslator(&german));
    QCOMPARE(speakerTypeName(13), QStringLiteral("Hinten L Mitte"));
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(speakerTypeName(13), QStringLiteral("Rear L Mid"));
}

void tst_SpeakerType::subwooferCodes()
{
    QList<int> subs;
    // The scan runs past both ends of the table (0 to 28), so it also shows that no code just
    // outside counts as a subwoofer.
    for (int code = -2; code < 32; ++code) {
        if (isSubwooferType(code))
            subs << code;
    }
    QCOMPARE(subs, QList<int>({17, 18, 27, 28}));
}

void tst_SpeakerType::channelColors_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QColor>("color");
    const int rgb[16][3] = {{244, 67, 54},   {3, 169, 244},   {0, 255, 0},     {252, 255, 0},
                            {236, 236, 236}, {138, 138, 138}, {255, 171, 241}, {0, 252, 255},
                            {0, 150, 136},   {0, 127, 48},    {255, 0, 252},   {255, 144, 0},
                            {100, 149, 237}, {238, 130, 238}, {255, 222, 173}, {188, 143, 143}};
    for (int id = 0; id < 16; ++id)
        QTest::addRow("%d", id) << id << QColor(rgb[id][0], rgb[id][1], rgb[id][2]);
    // A default-constructed QColor is invalid, which is what ids outside 0 to 15 must give.
    QTest::newRow("-1 invalid") << -1 << QColor();
    QTest::newRow("16 invalid") << 16 << QColor();
}

void tst_SpeakerType::channelColors()
{
    QFETCH(int, id);
    QFETCH(QColor, color);
    QCOMPARE(channelColor(id), color);
    QCOMPARE(channelColor(id).isValid(), color.isValid());
    if (color.isValid())
        QCOMPARE(channelColor(id).alpha(), 255);
}

void tst_SpeakerType::pairColors_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QColor>("color");
    // Two neighbouring ids share one colour, as 0 and 1 or 22 and 23 do here. Id 24 is the first
    // one past the end.
    QTest::newRow("0") << 0 << QColor(244, 67, 54);
    QTest::newRow("1 shares 0") << 1 << QColor(244, 67, 54);
    QTest::newRow("6") << 6 << QColor(215, 218, 0);
    QTest::newRow("9") << 9 << QColor(242, 148, 197);
    QTest::newRow("17") << 17 << QColor(240, 230, 140);
    QTest::newRow("22") << 22 << QColor(255, 222, 173);
    QTest::newRow("23") << 23 << QColor(255, 222, 173);
    QTest::newRow("24 invalid") << 24 << QColor();
    QTest::newRow("-1 invalid") << -1 << QColor();
}

void tst_SpeakerType::pairColors()
{
    QFETCH(int, id);
    QFETCH(QColor, color);
    QCOMPARE(channelPairColor(id), color);
    QCOMPARE(channelPairColor(id).isValid(), color.isValid());
}

QTEST_GUILESS_MAIN(tst_SpeakerType)
#include "tst_speakertype.moc"
