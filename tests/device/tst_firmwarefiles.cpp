// Firmware files before any upgrade starts, against the simulated DSP: the upgrade record's
// checksum, the file-name rules of both targets, the file dialogs, files that cannot be used,
// and the automatic offer of a carried image. None of them sends a report to the unit.

#include "firmwareflows.h"

// Takes the upgrade commands up to the point where an upgrade would begin and ends them there,
// with a cancelled dialog, a refused file or a No. The checksum and the file-name rule are static
// functions, called directly with table rows and without a unit. The other tests load a simulated
// unit, queue the answers to the coming dialogs in a RecordingFeedback, run the command and
// compare the questions and notices it recorded. Where reports to the unit are counted, the count
// is taken after loading and compared before setterReachesDevice(), whose edit would change it.
class tst_FirmwareFiles : public QObject, private FirmwareFixture
{
    Q_OBJECT
private slots:
    // QTest runs init() and cleanup() around each data row, not once per test function, so a row
    // starts with a fixture of its own and must load its unit itself.
    void init() { initFixture(); }
    void cleanup() { cleanupFixture(); }

    void imageChecksum_data();
    void imageChecksum();
    void acceptsFirmwareName_data();
    void acceptsFirmwareName();
    void firmwareUpgradeChecksName_data();
    void firmwareUpgradeChecksName();
    void debugModeAsksAboutInvalidName();
    void cancelledFileDialog();
    void remoteFileName_data();
    void remoteFileName();
    void badFile_data();
    void badFile();
    void automaticOffer_data();
    void automaticOffer();
    void questionsNameFileAndVersions_data();
    void questionsNameFileAndVersions();
};

// The sum adds the image's whole 32-bit little-endian words modulo 2^32. Bytes after the last
// whole word are left out, so an image shorter than four bytes sums to 0, just as an empty one
// does.
void tst_FirmwareFiles::imageChecksum_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<uint>("checksum");
    QTest::newRow("empty") << QByteArray() << 0u;
    QTest::newRow("3 bytes: no whole word") << QByteArray("\x01\x02\x03", 3) << 0u;
    QTest::newRow("one word, little-endian") << QByteArray("\x01\x02\x03\x04", 4) << 0x04030201u;
    // The words are 0x00000010 and 0x01000020, together 0x01000030. The two trailing FF bytes
    // would change the result if they were padded to a word and added.
    QTest::newRow("10 bytes: 2 words, the last 2 bytes not counted")
        << QByteArray("\x10\x00\x00\x00\x20\x00\x00\x01\xFF\xFF", 10) << 0x01000030u;
    // 0xFFFFFFFF + 2 wraps to 1, and adding 0x80000000 gives 0x80000001.
    QTest::newRow("sum wraps at 2^32")
        << QByteArray("\xFF\xFF\xFF\xFF\x02\x00\x00\x00\x00\x00\x00\x80", 12) << 0x80000001u;
}

void tst_FirmwareFiles::imageChecksum()
{
    QFETCH(QByteArray, image);
    QFETCH(uint, checksum);
    QCOMPARE(ParamDevice::imageChecksum(image), quint32(checksum));
}

// The rule these rows pin down: the name contains the model name with "/" turned into "-", then
// "_APP_V", the major and the minor number. The minor must equal the unit's; another major is
// accepted but asks for a factory reset; the patch number is not compared. Without a valid model
// name any file passes, and without a valid version just the model is compared.
void tst_FirmwareFiles::acceptsFirmwareName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("modelName");
    QTest::addColumn<bool>("modelValid");
    QTest::addColumn<uint>("version"); // major << 16 | minor << 8 | patch
    QTest::addColumn<bool>("versionValid");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("restoresFactory");

    const QString ab = QStringLiteral("A/B");
    QTest::newRow("A/B becomes A-B, minor 7, same major")
        << "A-B_APP_V3.7.1.bin" << ab << true << 0x030701u << true << true << false;
    // The file is 3.7.1 and the unit runs 2.7.4: the minor 7 agrees, the major does not, so the
    // name is accepted with the restore flag set.
    QTest::newRow("other major restores factory settings")
        << "A-B_APP_V3.7.1.bin" << ab << true << 0x020704u << true << true << true;
    QTest::newRow("other minor") << "A-B_APP_V3.6.1.bin" << ab << true << 0x030701u << true << false
                                 << false;
    // 0x0C is 12, so the minor has to be read as a whole number. Taking one digit would compare 1
    // with 12 and refuse the file.
    QTest::newRow("two-digit minor")
        << "A-B_APP_V2.12.0.bin" << ab << true << 0x020C00u << true << true << false;
    QTest::newRow("slash left in the file name")
        << "A/B_APP_V3.7.1.bin" << ab << true << 0x030701u << true << false << false;
    QTest::newRow("other model") << "C-D_APP_V3.7.1.bin" << ab << true << 0x030701u << true << false
                                 << false;
    QTest::newRow("model name is case-sensitive")
        << "a-b_APP_V3.7.1.bin" << ab << true << 0x030701u << true << false << false;
    QTest::newRow("no digit after the prefix")
        << "A-B_APP_V.7.1.bin" << ab << true << 0x030701u << true << false << false;
    QTest::newRow("prefix inside a longer name")
        << "new-A-B_APP_V3.7.9-final.bin" << ab << true << 0x030701u << true << true << false;
    // A model name may itself contain a QString place marker. Were it put into a pattern with
    // chained arg() calls, the next call would replace the "%1" inside the name and the file would
    // no longer match.
    QTest::newRow("per cent sign in the model name")
        << "Q%1_APP_V3.7.0.bin"
        << "Q%1" << true << 0x030700u << true << true << false;
    // File 5.9 against 3.7.1 differs in major and minor. Both are ignored while the version is not
    // valid, and no factory reset is asked for, since there is nothing to compare the major with.
    QTest::newRow("no device information: any version")
        << "A-B_APP_V5.9.bin" << ab << true << 0x030701u << false << true << false;
    QTest::newRow("no device information: still the model")
        << "C-D_APP_V5.9.bin" << ab << true << 0x030701u << false << false << false;
    QTest::newRow("no model name: anything goes")
        << "whatever.hex" << QString() << false << 0x030701u << true << true << false;
    // The unit's version is valid here and the major differs, 9 against 3, yet the restore flag
    // stays false: a missing model name ends the comparison before the version counts.
    QTest::newRow("no model name: major not compared")
        << "A-B_APP_V9.7.bin" << ab << false << 0x030701u << true << true << false;
}

void tst_FirmwareFiles::acceptsFirmwareName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, modelName);
    QFETCH(bool, modelValid);
    QFETCH(uint, version);
    QFETCH(bool, versionValid);
    QFETCH(bool, accepted);
    QFETCH(bool, restoresFactory);
    bool restores = !restoresFactory; // must be written either way
    QCOMPARE(ParamDevice::acceptsFirmwareName(fileName, modelName, modelValid, version,
                                              versionValid, &restores),
             accepted);
    // For a refused name the flag has no meaning, so its value is not checked.
    if (accepted)
        QCOMPARE(restores, restoresFactory);
}

// The menu command with the device's own model name and firmware version.
void tst_FirmwareFiles::firmwareUpgradeChecksName_data()
{
    // The unit is an "A/B" running 3.7.1 in all rows. The question column tells the outcomes
    // apart: the plain question, the one that announces the factory reset, or none when the name
    // is refused.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("modelRead");
    QTest::addColumn<QString>("question"); // empty: refused with the notice

    QTest::newRow("matching name") << "A-B_APP_V3.7.2.bin" << true << AskUpgrade;
    QTest::newRow("other major") << "A-B_APP_V4.7.0.bin" << true << AskUpgradeRestoring;
    QTest::newRow("other minor") << "A-B_APP_V3.8.2.bin" << true << QString();
    QTest::newRow("model name not read yet") << "any.bin" << false << AskUpgrade;
}

// The file is picked and the upgrade question answered No, so firmwareUpgrde() returns false in
// all rows. What tells a refused name from a declined upgrade is whether a question or a notice
// was recorded.
void tst_FirmwareFiles::firmwareUpgradeChecksName()
{
    QFETCH(QString, fileName);
    QFETCH(bool, modelRead);
    QFETCH(QString, question);
    dspsim::DeviceConfig c = simConfig();
    c.productModelName = std::string("A/B");
    c.firmwareVersion = 0x030701;
    load(c);
    if (QTest::currentTestFailed())
        return;
    // Loading the unit does not bring the model name; it has to be asked for separately. The row
    // that skips this step shows that "any.bin" is then let through to the question.
    if (modelRead) {
        // The spy exists before the request goes out, so a quick answer cannot be missed.
        QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
        m_dev->loadProuctModel();
        QVERIFY(model.wait(3000));
        QCOMPARE(m_dev->productModelName(), QStringLiteral("A/B"));
    }
    const QString path = writeFile(fileName, firmwareImage(64, 1));
    QVERIFY(!path.isEmpty());
    // Taken after the loading and the model request, whose own reports must not count as sent by
    // the upgrade command.
    const auto reports = m_peer->sim().stats().reportsIn;

    RecordingFeedback feedback;
    feedback.answers << path << false; // the file, then No to the upgrade question
    QVERIFY(!m_dev->firmwareUpgrde());
    QCOMPARE(feedback.calls.value(0).kind, QStringLiteral("openFileName"));
    QCOMPARE(feedback.calls.value(0).args, (QStringList{QStringLiteral("Select a upgrade file ..."),
                                                        QString(), QStringLiteral("*.bin")}));
    // A refused name ends the command before the upgrade question, so the queued No is left unused
    // and the notice is the single message.
    if (question.isEmpty()) {
        QCOMPARE(feedback.askHeads(), QStringList());
        QCOMPARE(feedback.texts(), QStringList{InvalidPackage});
        QVERIFY(feedback.lastHasButton());
    } else {
        QCOMPARE(feedback.askHeads(), QStringList{question});
        QVERIFY(feedback.notices.isEmpty());
    }
    // Writes may still be queued when the command returns. They are drained first, since a report
    // arriving after the comparison would go unnoticed.
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
    QVERIFY(!m_dev->isBusy());
    QVERIFY(setterReachesDevice());
}

// In debug mode a name that breaks the rule is put to the user as a question instead of being
// refused with the notice. No ends the command silently; Yes goes on to the normal upgrade
// question.
void tst_FirmwareFiles::debugModeAsksAboutInvalidName()
{
    dspsim::DeviceConfig c = simConfig();
    c.productModelName = std::string("A/B");
    c.firmwareVersion = 0x030701;
    load(c);
    if (QTest::currentTestFailed())
        return;
    // The model name has to be read first: without it "other.bin" would pass the name rule and the
    // debug question would never come up.
    QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
    m_dev->loadProuctModel();
    QVERIFY(model.wait(3000));
    ConfigManger::instance()->setDebugMode(true);
    const QString path = writeFile(QStringLiteral("other.bin"), firmwareImage(64, 2));
    const auto reports = m_peer->sim().stats().reportsIn;

    {
        // A recorder for each of the two runs, so the questions of the first do not appear in the
        // list of the second.
        RecordingFeedback feedback;
        feedback.answers << path << false;
        QVERIFY(!m_dev->firmwareUpgrde());
        QCOMPARE(feedback.askHeads(), QStringList{AskInvalidInDebug});
        QVERIFY(feedback.notices.isEmpty());
    }
    {
        // Going on anyway leads to the upgrade question.
        RecordingFeedback feedback;
        feedback.answers << path << true << false;
        QVERIFY(!m_dev->firmwareUpgrde());
        QCOMPARE(feedback.askHeads(), (QStringList{AskInvalidInDebug, AskUpgrade}));
    }
    ConfigManger::instance()->setDebugMode(false);
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
}

// An empty path stands for a cancelled dialog. Both commands then return false without a question,
// a notice or a report to the unit.
void tst_FirmwareFiles::cancelledFileDialog()
{
    load(simConfig());
    if (QTest::currentTestFailed())
        return;
    const auto reports = m_peer->sim().stats().reportsIn;
    RecordingFeedback feedback;
    feedback.answers << QString() << QString();
    QVERIFY(!m_dev->firmwareUpgrde());
    QVERIFY(!m_dev->remoteUpgrade());
    // One call for each command: the two file dialogs and nothing after them. The second is the
    // remote one, which passes no file filter, while the local dialog passes "*.bin".
    QCOMPARE(feedback.calls.size(), 2);
    QCOMPARE(
        feedback.calls.at(1).args,
        (QStringList{QStringLiteral("Select a Remote upgrade file ..."), QString(), QString()}));
    QVERIFY(feedback.notices.isEmpty());
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
}

// The remote rule looks at the file name without its folder: it must start with "Remote", in this
// spelling, and contain ".bin" at some place. Neither the model nor a version is compared.
void tst_FirmwareFiles::remoteFileName_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Remote....bin") << "Remote_amp_V1.2.bin" << true;
    QTest::newRow(".bin anywhere in the name") << "Remote.bin.old" << true;
    QTest::newRow("lower-case remote") << "remote_amp.bin" << false;
    QTest::newRow("not .bin") << "Remote_amp.hex" << false;
    QTest::newRow("Remote not at the start") << "new_Remote_amp.bin" << false;
    QTest::newRow("Remote only in the folder") << "Remote/amp.bin" << false;
}

void tst_FirmwareFiles::remoteFileName()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, accepted);
    load(simConfig());
    if (QTest::currentTestFailed())
        return;
    // Needed by the row "Remote/amp.bin", whose file lies in a folder that would satisfy the rule
    // if the whole path were looked at.
    QVERIFY(QDir(m_files->path()).mkpath(QStringLiteral("Remote")));
    const QString path = writeFile(relativePath, firmwareImage(40, 3));
    QVERIFY(!path.isEmpty());
    const auto reports = m_peer->sim().stats().reportsIn;

    RecordingFeedback feedback;
    // The No is used up by the accepted rows, where it stops the upgrade right after the question.
    // In the refused rows no question is asked.
    feedback.answers << path << false;
    QVERIFY(!m_dev->remoteUpgrade());
    if (accepted) {
        QCOMPARE(feedback.askHeads(), QStringList{AskRemoteUpgrade});
        QVERIFY(feedback.notices.isEmpty());
    } else {
        QCOMPARE(feedback.askHeads(), QStringList());
        QCOMPARE(feedback.texts(), QStringList{InvalidPackage});
    }
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
    QVERIFY(!m_dev->isBusy());
    QVERIFY(setterReachesDevice());
}

// An empty, missing or unreadable file: the message, nothing sent, nothing left busy.
void tst_FirmwareFiles::badFile_data()
{
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("notice");
    const QString empty = QStringLiteral("empty");
    const QString missing = QStringLiteral("missing");
    const QString folder = QStringLiteral("folder");
    QTest::newRow("local, empty file") << false << empty << InvalidPackage;
    QTest::newRow("local, missing file") << false << missing << InvalidPackage;
    QTest::newRow("local, a folder") << false << folder << InvalidPackage;
    QTest::newRow("remote, empty file") << true << empty << NullPackage;
    QTest::newRow("remote, missing file") << true << missing << NullPackage;
}

void tst_FirmwareFiles::badFile()
{
    QFETCH(bool, remote);
    QFETCH(QString, kind);
    QFETCH(QString, notice);
    load(simConfig());
    if (QTest::currentTestFailed())
        return;
    // Both names pass the name rules, the local one because the model name has not been read, so
    // the refusal comes from the file itself.
    const QString name = remote ? QStringLiteral("Remote_x.bin") : QStringLiteral("f.bin");
    // For the "missing" kind the path is used as it is and nothing is created there.
    QString path = m_files->filePath(name);
    if (kind == QLatin1String("empty"))
        QVERIFY(!writeFile(name, QByteArray()).isEmpty());
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(m_files->path()).mkdir(name));
    const auto reports = m_peer->sim().stats().reportsIn;

    RecordingFeedback feedback;
    // A Yes is queued although no question may come: askHeads() staying empty below shows that the
    // file is examined before the user is asked.
    feedback.answers << path << true;
    QVERIFY(!(remote ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde()));
    QCOMPARE(feedback.texts(), QStringList{notice});
    QVERIFY(feedback.lastHasButton());
    QCOMPARE(feedback.askHeads(), QStringList());
    QVERIFY(!m_dev->isBusy());
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
    QVERIFY(setterReachesDevice());
}

// Versions are packed like the unit's: 0x020250 is 2.2.80 and 0x020246 is 2.2.70. An offer needs a
// carried image that is newer and has the same minor number, so 2.3.80 is not offered to 2.2.70,
// but 3.2.70 is, with the factory reset announced.
void tst_FirmwareFiles::automaticOffer_data()
{
    QTest::addColumn<bool>("inTable");
    QTest::addColumn<uint>("embedded");
    QTest::addColumn<uint>("device");
    QTest::addColumn<bool>("acceptOffer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("questions");

    const QStringList none;
    QTest::newRow("empty table") << false << 0x020250u << 0x020246u << true << false << none;
    QTest::newRow("carried image older") << true << 0x020245u << 0x020246u << true << false << none;
    QTest::newRow("same version") << true << 0x020246u << 0x020246u << true << false << none;
    QTest::newRow("other minor version") << true << 0x020350u << 0x020246u << true << false << none;
    QTest::newRow("newer patch, offer declined")
        << true << 0x020250u << 0x020246u << false << false << QStringList{AskOffer};
    QTest::newRow("newer patch, offer taken")
        << true << 0x020250u << 0x020246u << true << true << QStringList{AskOffer, AskUpgrade};
    // Compared as a whole word, 0x7F020246 would be larger than 0x020250 and the image would seem
    // older. With the top byte dropped the unit is 2.2.70 and the offer is made.
    QTest::newRow("top byte of the device word ignored")
        << true << 0x020250u << 0x7F020246u << true << true << QStringList{AskOffer, AskUpgrade};
    QTest::newRow("newer major restores factory settings")
        << true << 0x030246u << 0x020246u << true << true
        << QStringList{AskOffer, AskUpgradeRestoring};
}

void tst_FirmwareFiles::automaticOffer()
{
    QFETCH(bool, inTable);
    QFETCH(uint, embedded);
    QFETCH(uint, device);
    QFETCH(bool, acceptOffer);
    QFETCH(bool, result);
    QFETCH(QStringList, questions);
    dspsim::DeviceConfig c = simConfig();
    c.firmwareVersion = device;
    load(c);
    if (QTest::currentTestFailed())
        return;
    // The name carries neither model nor version, so the rows depend on the version stored in the
    // table and not on the file name.
    const QString path = writeFile(QStringLiteral("carried.bin"), firmwareImage(64, 17));
    if (inTable)
        ConfigManger::instance()->setUpgradeImage(quint32(m_dev->productModel()), path, embedded);
    const auto reports = m_peer->sim().stats().reportsIn;

    RecordingFeedback feedback;
    feedback.answers << acceptOffer << false; // the offer, then No to the upgrade itself
    // The result tells whether the offer was taken, not whether an upgrade took place: it is true
    // in the rows where the upgrade question that follows is answered No.
    QCOMPARE(m_dev->_cheackAppAndUpgrade(), result);
    QCOMPARE(feedback.askHeads(), questions);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
    // The table belongs to the shared ConfigManger instance, so the entry is taken out again to
    // keep it from reaching later rows.
    ConfigManger::instance()->removeUpgradeImage(quint32(m_dev->productModel()));
}

// Each question names the file, where it lies, the version the unit runs and the one the file
// carries; a version the name does not carry is "unknown", and the remote unit's own version
// is not known to the program.
void tst_FirmwareFiles::questionsNameFileAndVersions_data()
{
    QTest::addColumn<QString>("entry"); // local, remote, offer
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("question"); // %1: the file's folder

    QTest::newRow("local")
        << "local"
        << "A-B_APP_V3.7.2.bin"
        << AskUpgrade + "\n\nFile: A-B_APP_V3.7.2.bin\nFolder: %1\nFirmware on the unit: 3.7.1\n"
                        "Firmware in the file: 3.7.2";
    QTest::newRow("local, no version in the name")
        << "local"
        << "any.bin"
        << AskUpgrade + "\n\nFile: any.bin\nFolder: %1\nFirmware on the unit: 3.7.1\n"
                        "Firmware in the file: unknown";
    // A version of two numbers is shown as it stands in the name, 1.4, without a patch number
    // added.
    QTest::newRow("remote") << "remote"
                            << "Remote_unit_V1.4.bin"
                            << AskRemoteUpgrade + "\n\nFile: Remote_unit_V1.4.bin\nFolder: %1\n"
                                                  "Firmware in the file: 1.4";
    // For a path inside the program's resources the folder line is dropped and the file is marked
    // as carried. The version shown is the 2.2.76 of the file name, while the 3.7.2 entered in the
    // table decides that the offer is made.
    QTest::newRow("carried image")
        << "offer"
        << ":/Resource/Upgrade/VLN310.4_APP_V2.2.76.bin"
        << AskOffer + "\n\nFile: VLN310.4_APP_V2.2.76.bin (carried by the program)\n"
                      "Firmware on the unit: 3.7.1\nFirmware in the file: 2.2.76";
}

void tst_FirmwareFiles::questionsNameFileAndVersions()
{
    QFETCH(QString, entry);
    QFETCH(QString, fileName);
    QFETCH(QString, question);
    dspsim::DeviceConfig c = simConfig();
    c.firmwareVersion = 0x030701;
    load(c);
    if (QTest::currentTestFailed())
        return;
    RecordingFeedback feedback;
    QString path = fileName;
    if (entry == QLatin1String("offer")) {
        // Newer than the unit's: the offer is made, and declined.
        ConfigManger::instance()->setUpgradeImage(quint32(m_dev->productModel()), path, 0x030702);
        feedback.answers << false;
        QVERIFY(!m_dev->_cheackAppAndUpgrade());
        ConfigManger::instance()->removeUpgradeImage(quint32(m_dev->productModel()));
    } else {
        path = writeFile(fileName, firmwareImage(64, 5));
        QVERIFY(!path.isEmpty());
        feedback.answers << path << false;
        QVERIFY(
            !(entry == QLatin1String("remote") ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde()));
    }
    // asks() is compared with the full text, not just its heading. The folder appears with the
    // platform's own separators, so the expected path is converted too; the carried row has no %1
    // and arg() leaves its text unchanged.
    QCOMPARE(feedback.asks(), QStringList{question.arg(QDir::toNativeSeparators(m_files->path()))});
}

QTEST_MAIN(tst_FirmwareFiles)
#include "tst_firmwarefiles.moc"
