// Preset names as bytes: fields, the text typed, what is shown, and text made safe for a
// terminal.

#include "namebytes.h"

#include <QTest>

class tst_NameBytes : public QObject
{
    Q_OBJECT

private slots:
    void fieldsKeepEveryByte_data();
    void fieldsKeepEveryByte();
    void typedTextIsCutAtACharacter();
    void display_data();
    void display();
    void controlsAreEscaped_data();
    void controlsAreEscaped();
};

void tst_NameBytes::fieldsKeepEveryByte_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("empty slot") << QByteArray(32, '\0') << QByteArray();
    QTest::newRow("NUL-padded") << QByteArray("POS1").append(QByteArray(28, '\0'))
                                << QByteArray("POS1");
    QTest::newRow("32 bytes, no NUL") << QByteArray(32, '\xfe') << QByteArray(32, '\xfe');
    // What follows the first NUL is not part of the name.
    QTest::newRow("bytes after the NUL")
        << QByteArray("AB\0CD", 5).append(QByteArray(27, 'x')) << QByteArray("AB");
}

void tst_NameBytes::fieldsKeepEveryByte()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, name);
    QCOMPARE(NameBytes::fromField(field.constData()), name);
    const QByteArray back = NameBytes::toField(name);
    QCOMPARE(back.size(), 32);
    QCOMPARE(NameBytes::fromField(back.constData()), name);
}

void tst_NameBytes::typedTextIsCutAtACharacter()
{
    // 16 two-byte characters fill the field; the 17th does not fit whole.
    QCOMPARE(NameBytes::fromText(QString(17, QChar(0xE4))), QString(16, QChar(0xE4)).toUtf8());
    // A three-byte character across the cut at byte 32 is left out whole.
    const QString text = QString(31, QLatin1Char('a')) + QChar(0x4E2D);
    QCOMPARE(NameBytes::fromText(text), QByteArray(31, 'a'));
}

void tst_NameBytes::display_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("Bass") << QStringLiteral("Bass");
    QTest::newRow("UTF-8") << QByteArray("B\xc3\xbchne") << QString::fromUtf8("B\xc3\xbchne");
    QTest::newRow("empty") << QByteArray() << QString();
    // Not text in UTF-8 (nor in a UTF-8 locale): each byte outside printable ASCII escaped.
    QTest::newRow("raw bytes") << QByteArray("a\x01\xff\\", 4)
                               << QStringLiteral("a\\x01\\xff\\x5c");
    QTest::newRow("control character in UTF-8")
        << QByteArray("a\x1b[2J") << QStringLiteral("a\\x1b[2J");
}

void tst_NameBytes::display()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    if (QString::fromLocal8Bit(name) != QString::fromUtf8(name) && !name.isValidUtf8())
        QSKIP("the local code page decodes these bytes");
    QCOMPARE(NameBytes::display(name), shown);
}

void tst_NameBytes::controlsAreEscaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << QString::fromUtf8("B\xc3\xbchne 3")
                           << QString::fromUtf8("B\xc3\xbchne 3");
    QTest::newRow("OSC title") << QStringLiteral("\x1b]0;x\x07")
                               << QStringLiteral("\\x1b]0;x\\x07");
    QTest::newRow("newline and DEL")
        << QStringLiteral("a\nb\x7f") << QStringLiteral("a\\x0ab\\x7f");
    QTest::newRow("C1 CSI") << QString(QChar(0x9B)) + QStringLiteral("2J")
                            << QStringLiteral("\\u{009b}2J");
}

void tst_NameBytes::controlsAreEscaped()
{
    QFETCH(QString, text);
    QFETCH(QString, safe);
    QCOMPARE(NameBytes::escapeControls(text), safe);
}

QTEST_GUILESS_MAIN(tst_NameBytes)
#include "tst_namebytes.moc"
