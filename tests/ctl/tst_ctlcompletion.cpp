// The bash completion of ruvoctl: the keys it offers, part by part, are exactly the keys the
// program takes on the larger family, and commands and options come as the command line has
// them.

#include "paramkeyname.h"

#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Completes every word of words (one per line) as the last argument after prefix, and
// follows every offer that ends in '.' or ".eq" (a key not finished yet) until only finished
// keys are left; prints those.
const char* const kWalk = R"(
source "$1"
shift
complete_one() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _ruvoctl 2>/dev/null
}
if [ "$1" = --keys ]; then
    pending=("")
    declare -A seen
    for ((n = 0; n < ${#pending[@]}; n++)); do
        complete_one ruvoctl get "${pending[n]}"
        for offer in "${COMPREPLY[@]}"; do
            [ -n "${seen[$offer]:-}" ] && continue
            seen[$offer]=1
            if [[ $offer == *. || $offer == *.eq ]]; then
                pending+=("$offer")
            else
                echo "$offer"
            fi
        done
    done
else
    complete_one ruvoctl "$@"
    printf '%s\n' "${COMPREPLY[@]}"
fi
)";

// Runs kWalk in bash and returns its output lines. After "-c" and the script, "walk" becomes $0,
// the completion file $1, and args follow; the script shifts the file away before it looks at
// them. If bash does not finish within 60 seconds or exits with an error, the result is a single
// line holding its error output, so the caller's comparison fails and shows the cause.
QStringList runCompletion(const QStringList& args)
{
    QProcess bash;
    bash.start(QStandardPaths::findExecutable(QStringLiteral("bash")),
               QStringList{QStringLiteral("-c"), QString::fromLatin1(kWalk), QStringLiteral("walk"),
                           QStringLiteral(RUVO_COMPLETION_FILE)} +
                   args);
    if (!bash.waitForFinished(60000) || bash.exitCode() != 0)
        return {QStringLiteral("(bash failed: %1)")
                    .arg(QString::fromUtf8(bash.readAllStandardError()))};
    // With no offers, printf still writes one empty line. Skipping empty parts turns that into an
    // empty list, which the "no key as the value" row needs.
    return QString::fromUtf8(bash.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Both tests load the real completion file into bash through runCompletion(). One walks the whole
// tree of keys and compares it with ParamKeyName; the other completes single command lines from a
// table.
class tst_CtlCompletion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void offersTheKeysTheProgramTakes();
    void commandsAndOptions_data();
    void commandsAndOptions();
};

void tst_CtlCompletion::initTestCase()
{
    // A skip in initTestCase skips the whole class, so a machine without bash reports no failures.
    // A missing completion file is a failure instead.
    if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
        QSKIP("no bash");
    QVERIFY(QFile::exists(QStringLiteral(RUVO_COMPLETION_FILE)));
}

// Compares the two sets of keys in both directions, so a key added to the program but not to the
// completion file fails here, and so does the reverse.
void tst_CtlCompletion::offersTheKeysTheProgramTakes()
{
    // "--keys" starts from an empty word and completes each unfinished offer again: an offer such
    // as "noise." is queued, while "noise.threshold" is finished and printed.
    const QStringList offered = runCompletion({QStringLiteral("--keys")});
    QSet<QString> finished;
    for (const QString& key : offered) {
        // A bash failure also ends up here: its message is no valid key, and QVERIFY2 prints it.
        QVERIFY2(ParamKeyName::parse(key).isValid(), qPrintable(key));
        QVERIFY2(!finished.contains(key), qPrintable(key));
        finished.insert(key);
    }
    // The larger family: 16 outputs, 16 mixer inputs.
    QSet<QString> taken;
    for (const ParamKey& key : ParamKeyName::allKeys(16, 16))
        taken.insert(ParamKeyName::format(key));
    // Keys offered that the program does not take. The next line checks the other direction, and a
    // failure shows which side has the extra keys.
    QCOMPARE(finished - taken, QSet<QString>());
    QCOMPARE(taken - finished, QSet<QString>());
}

// The last word of each row is the one being completed, and the words before it are its context.
// Offers are compared as lists, so their order counts as well.
void tst_CtlCompletion::commandsAndOptions_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("offers");
    QTest::newRow("command") << QStringList{QStringLiteral("im")}
                             << QStringList{QStringLiteral("import-preset"),
                                            QStringLiteral("import-filters")};
    QTest::newRow("top options") << QStringList{QStringLiteral("--")}
                                 << QStringList{QStringLiteral("--help"),
                                                QStringLiteral("--version")};
    QTest::newRow("get options") << QStringList{QStringLiteral("get"), QStringLiteral("--")}
                                 << QStringList{QStringLiteral("--help"), QStringLiteral("--json"),
                                                QStringLiteral("--serial")};
    // The file name before "--" must not stop the options from being offered.
    QTest::newRow("upgrade options")
        << QStringList{QStringLiteral("upgrade"), QStringLiteral("x.bin"), QStringLiteral("--")}
        << QStringList{QStringLiteral("--help"), QStringLiteral("--remote"),
                       QStringLiteral("--yes"), QStringLiteral("--serial")};
    // "S1" is the value of --serial and must not be counted as the key, so "noise.t" is still
    // completed as one.
    QTest::newRow("key after the serial")
        << QStringList{QStringLiteral("set"), QStringLiteral("--serial"), QStringLiteral("S1"),
                       QStringLiteral("noise.t")}
        << QStringList{QStringLiteral("noise.threshold")};
    // The key is already given, so "out" stands where the value belongs. Offering keys that begin
    // with "out" would be wrong there.
    QTest::newRow("no key as the value")
        << QStringList{QStringLiteral("set"), QStringLiteral("out1.level"), QStringLiteral("out")}
        << QStringList{};
    // An empty word is what the shell passes when nothing has been typed after the program's name;
    // commands come first, then the top options.
    QTest::newRow("every command") << QStringList{QString()}
                                   << QStringList{QStringLiteral("list"),
                                                  QStringLiteral("info"),
                                                  QStringLiteral("backup"),
                                                  QStringLiteral("restore"),
                                                  QStringLiteral("export-preset"),
                                                  QStringLiteral("import-preset"),
                                                  QStringLiteral("dump"),
                                                  QStringLiteral("get"),
                                                  QStringLiteral("set"),
                                                  QStringLiteral("import-filters"),
                                                  QStringLiteral("export-filters"),
                                                  QStringLiteral("measure"),
                                                  QStringLiteral("upgrade"),
                                                  QStringLiteral("reset"),
                                                  QStringLiteral("--help"),
                                                  QStringLiteral("--version")};
    QTest::newRow("import-filters options")
        << QStringList{QStringLiteral("import-filters"), QStringLiteral("--")}
        << QStringList{QStringLiteral("--help"), QStringLiteral("--convert-shelves"),
                       QStringLiteral("--dry-run"), QStringLiteral("--json"),
                       QStringLiteral("--serial")};
    // "3" belongs to --positions, so "1" is the first argument of its own. Of the outputs 1 to 16,
    // those starting with "1" are 1 and 10 to 16.
    QTest::newRow("measure output after a valued option")
        << QStringList{QStringLiteral("measure"), QStringLiteral("--positions"),
                       QStringLiteral("3"), QStringLiteral("1")}
        << QStringList{QStringLiteral("1"),  QStringLiteral("10"), QStringLiteral("11"),
                       QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"),
                       QStringLiteral("15"), QStringLiteral("16")};
    // The same prefix gives only 1 and 10 here: preset numbers must not be completed from the
    // longer list of outputs.
    QTest::newRow("preset number")
        << QStringList{QStringLiteral("export-preset"), QStringLiteral("1")}
        << QStringList{QStringLiteral("1"), QStringLiteral("10")};
}

void tst_CtlCompletion::commandsAndOptions()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, offers);
    QCOMPARE(runCompletion(words), offers);
}

QTEST_GUILESS_MAIN(tst_CtlCompletion)
#include "tst_ctlcompletion.moc"
