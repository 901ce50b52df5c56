/*
 * Feeds filter strings and typed paths to two FileChoice functions and compares the text they
 * return. Each `_data` function fills a table, and Qt Test runs the slot of the same name once for
 * each row, so a new case needs only a new row. Nothing here touches the disk.
 */
#include "filechoice.h"

#include <QtTest>

// The completion of typed save names with the type's extension.
class tst_FileChoice : public QObject
{
    Q_OBJECT
private slots:
    void extensionOfTheFilter_data();
    void extensionOfTheFilter();
    void nameWithoutExtensionGetsIt_data();
    void nameWithoutExtensionGetsIt();
};

void tst_FileChoice::extensionOfTheFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("extension");
    QTest::newRow("preset") << "*.dspcfg3"
                            << ".dspcfg3";
    QTest::newRow("whole set") << "*.wdspcfg2"
                               << ".wdspcfg2";
    // Only the first pattern of the first filter counts: "*.txt" gives ".txt", while "*.csv" and
    // the second filter are ignored.
    QTest::newRow("named, first pattern") << "Filter text (*.txt *.csv);;All files (*)"
                                          << ".txt";
    // A bare "*" names no extension, so the result is empty, the same as for an empty filter.
    QTest::newRow("any file") << "All files (*)"
                              << "";
    QTest::newRow("none") << ""
                          << "";
}

void tst_FileChoice::extensionOfTheFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, extension);
    QCOMPARE(FileChoice::extensionOf(filter), extension);
}

void tst_FileChoice::nameWithoutExtensionGetsIt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("path");
    QTest::newRow("bare name") << "shop/Golf"
                               << "shop/Golf.dspcfg3";
    // The dot already typed is not doubled: "Golf." becomes "Golf.dspcfg3", not "Golf..dspcfg3".
    QTest::newRow("trailing dot") << "shop/Golf."
                                  << "shop/Golf.dspcfg3";
    QTest::newRow("dot in the folder only") << "shop.v2/Golf"
                                            << "shop.v2/Golf.dspcfg3";
    QTest::newRow("leading dot is a name") << "shop/.golf"
                                           << "shop/.golf.dspcfg3";
    QTest::newRow("own extension kept") << "shop/Golf.dspcfg3"
                                        << "shop/Golf.dspcfg3";
    QTest::newRow("other extension kept") << "shop/Golf.bak"
                                          << "shop/Golf.bak";
    QTest::newRow("cancelled") << ""
                               << "";
}

void tst_FileChoice::nameWithoutExtensionGetsIt()
{
    QFETCH(QString, typed);
    QFETCH(QString, path);
    QCOMPARE(FileChoice::withExtension(typed, QStringLiteral(".dspcfg3")), path);
    // With no extension to add, the path comes back unchanged, even "shop/Golf." with its trailing
    // dot.
    QCOMPARE(FileChoice::withExtension(typed, QString()), typed);
}

QTEST_MAIN(tst_FileChoice)
#include "tst_filechoice.moc"
