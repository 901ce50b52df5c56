/*
 * Loads one language's catalog straight into a translator, without building a window, and compares
 * single lookups by context and source text with the expected wording. The seven table entries
 * become fourteen test rows, one German and one Chinese for each.
 */
#include "sysmanager.h"

#include <QTranslator>
#include <QtTest>

// The German and Chinese catalogs speak their language on the texts a user reads on the
// pages, where they once showed the English catalog's wording or the source text.
class tst_Catalogs : public QObject
{
    Q_OBJECT
private slots:
    void textsAreTranslated_data();
    void textsAreTranslated();
};

void tst_Catalogs::textsAreTranslated_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");
    // The source text is part of the lookup key and has to match exactly, so the trailing space of
    // "High " belongs to it and is expected in both translations too.
    const struct
    {
        const char* context;
        const char* source;
        const char* german;
        const char* chinese;
    } rows[] = {
        {"SourceSelPanel", "SOURCE", "Haupteingang", "主输入源"},
        {"MixSource", "SOURCE", "Haupteingang", "主输入源"},
        {"SubMixPanel", "Sub Source", "Mix-Eingang", "混音输入"},
        {"SubMixPanel", "OFF", "AUS", "关"},
        {"FilterEnableBtn", "ON", "EIN", "开"},
        {"FilterEnableBtn", "OFF", "AUS", "关"},
        {"MixChnTitle", "High ", "Hoch ", "高输入 "},
    };
    for (const auto& r : rows) {
        QTest::addRow("German %s %s", r.context, r.source)
            << int(SysManager::German) << r.context << r.source << QString::fromUtf8(r.german);
        QTest::addRow("Chinese %s %s", r.context, r.source)
            << int(SysManager::Chinese) << r.context << r.source << QString::fromUtf8(r.chinese);
    }
}

void tst_Catalogs::textsAreTranslated()
{
    QFETCH(int, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, shown);
    QTranslator catalog;
    QVERIFY(catalog.load(SysManager::catalogPath(language)));
    // A pair the catalog lacks comes back as a null string. That fails here because no row expects
    // an empty text.
    QCOMPARE(catalog.translate(qPrintable(context), qPrintable(source)), shown);
}

QTEST_MAIN(tst_Catalogs)
#include "tst_catalogs.moc"
