// Diagnostics: debug lines stay off unless asked for; warnings always reach standard error.
// Qt reads QT_LOGGING_RULES once per process, so every case runs in a child process of its own.

#include "diagnostics.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QtTest>

#include <cstring>

namespace {
// The "ruvo.device.debug=true" row matches this name, and emitLines logs to it with qCDebug, so
// the two strings have to stay equal.
Q_LOGGING_CATEGORY(lcDevice, "ruvo.device")
}

// Each row is checked by starting this same executable again with "--emit" and comparing what the
// child wrote to standard error with the lines the row expects.
class tst_Diagnostics : public QObject
{
    Q_OBJECT

private slots:
    void debugLinesOnlyWhenAsked_data();
    void debugLinesOnlyWhenAsked();
};

// The expected lines stand in the order emitLines writes them, because the lists are compared
// element by element.
void tst_Diagnostics::debugLinesOnlyWhenAsked_data()
{
    QTest::addColumn<QString>("rules"); // QT_LOGGING_RULES; "-" leaves it unset
    QTest::addColumn<QStringList>("lines");
    const QString debug = QStringLiteral("debug line");
    const QString info = QStringLiteral("info line");
    const QString category = QStringLiteral("category debug line");
    const QString warning = QStringLiteral("warning line");
    const QString critical = QStringLiteral("critical line");
    QTest::newRow("default") << QStringLiteral("-") << QStringList{warning, critical};
    // The variable is set here but has no value, a different environment from the "-" row, where
    // it does not exist.
    QTest::newRow("empty rules") << QString() << QStringList{warning, critical};
    // The wildcard covers the default category and ruvo.device, but only their debug level, so
    // "info line" is still missing.
    QTest::newRow("all debug") << QStringLiteral("*.debug=true")
                               << QStringList{debug, category, warning, critical};
    QTest::newRow("one category") << QStringLiteral("ruvo.device.debug=true")
                                  << QStringList{category, warning, critical};
    // Plain qDebug and qInfo log to the category called "default". The rule does not name
    // ruvo.device, so its debug line stays out.
    QTest::newRow("default category") << QStringLiteral("default.debug=true;default.info=true")
                                      << QStringList{debug, info, warning, critical};
    // Asking for less than the default is honoured too.
    QTest::newRow("no warnings") << QStringLiteral("*.warning=false") << QStringList{critical};
}

void tst_Diagnostics::debugLinesOnlyWhenAsked()
{
    QFETCH(QString, rules);
    QFETCH(QStringList, lines);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Rules inherited from the shell that runs the tests would otherwise decide the result, above
    // all in the "-" row, which never sets the variable again.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    env.remove(QStringLiteral("QT_LOGGING_CONF"));
    // No qtlogging.ini of the user's.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/nonexistent"));
    // Only the bare text is printed, so a whole output line can equal an expected one.
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{message}"));
    if (rules != QLatin1String("-"))
        env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--emit")});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    // The last newline would leave an empty string at the end of the list; SkipEmptyParts drops
    // it.
    const QStringList printed = QString::fromUtf8(child.readAllStandardError())
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(printed, lines);
}

// "--emit": the program's start, then one line of every kind.
static int emitLines(int argc, char** argv)
{
    // Runs before the application object exists and before the first message, so all five lines
    // below meet the defaults.
    Diagnostics::quietByDefault();
    QCoreApplication app(argc, argv);
    qDebug("debug line");
    qInfo("info line");
    qCDebug(lcDevice, "category debug line");
    qWarning("warning line");
    qCritical("critical line");
    return 0;
}

int main(int argc, char** argv)
{
    // Decided before QTest sees the arguments, so the child prints its lines and does not run the
    // tests itself.
    if (argc > 1 && std::strcmp(argv[1], "--emit") == 0)
        return emitLines(argc, argv);
    QCoreApplication app(argc, argv);
    tst_Diagnostics t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_diagnostics.moc"
