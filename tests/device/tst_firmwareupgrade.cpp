// Firmware upgrade against the simulated DSP: the local and the remote target end to end, the
// upgrade record's guard words and checksum, a check reply naming another sum, and the upgrade
// to another major version that ends with a factory reset.

#include "firmwareflows.h"

// Runs whole upgrades against the simulated unit and compares both ends: what the unit received
// and installed, and what the program asked, reported and returned. Each test loads a unit, writes
// an image file, queues the answers in a RecordingFeedback and calls the upgrade, which returns
// when the outcome is known. Requests are read from the unit's log; where their content or order
// matters, the log's length is noted before the upgrade so that loading does not count.
class tst_FirmwareUpgrade : public QObject, private FirmwareFixture
{
    Q_OBJECT
private slots:
    void init() { initFixture(); }
    void cleanup() { cleanupFixture(); }

    void upgradeSucceeds_data();
    void upgradeSucceeds();
    void checksumMismatchStillCompletes_data();
    void checksumMismatchStillCompletes();
    void upgradeRestoringFactorySettings();
};

void tst_FirmwareUpgrade::upgradeSucceeds_data()
{
    QTest::addColumn<bool>("remote");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("loaderReadyMs");
    // 4000 bytes are whole words, 10 bytes are not: the short rows cover the padding of the image
    // and the bytes left out of the sum. The 60 ms row makes the program wait for the loader.
    QTest::newRow("local") << false << 4000 << 0;
    QTest::newRow("local, loader slow to start") << false << 4000 << 60;
    QTest::newRow("local, 10 bytes") << false << 10 << 0;
    QTest::newRow("remote") << true << 4000 << 0;
    QTest::newRow("remote, 10 bytes") << true << 10 << 0;
}

void tst_FirmwareUpgrade::upgradeSucceeds()
{
    QFETCH(bool, remote);
    QFETCH(int, size);
    QFETCH(int, loaderReadyMs);
    dspsim::DeviceConfig c = simConfig();
    c.loaderReadyMs = loaderReadyMs;
    load(c);
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    const QByteArray image = firmwareImage(size, size);
    const QString path = writeFile(remote ? QStringLiteral("Remote_amp.bin")
                                          : QStringLiteral("SIM-1616_APP_V2.2.80.bin"),
                                   image);
    // Requests logged up to here belong to loading; mid(mark) below cuts them off.
    const int mark = int(hostRequests(sim).size());
    const TargetTexts t = textsFor(remote);

    RecordingFeedback feedback;
    feedback.answers << path << true;
    const bool result = remote ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde();
    QVERIFY(result);
    QVERIFY(!m_dev->isBusy());
    QCOMPARE(feedback.askHeads(), QStringList{remote ? AskRemoteUpgrade : AskUpgrade});

    // The unit installed exactly the file; the other target was not touched.
    QCOMPARE(sim.firmwareInstalls(targetOf(remote)), 1);
    QCOMPARE(sim.firmwareInstalls(targetOf(!remote)), 0);
    const Bytes installed = sim.installedFirmware(targetOf(remote));
    QVERIFY2(installed == bytesOf(image), qPrintable(firstDifference(installed, bytesOf(image))));
    // What travelled is the file padded with zeros to whole words.
    QByteArray padded = image;
    // 10 bytes leave a remainder of 2, so (4 - 2) % 4 = 2 zeros are added, 12 bytes in all. For
    // 4000 the inner term is 4, and the outer % 4 turns it into 0 instead of a needless extra
    // word.
    padded.append(QByteArray((4 - size % 4) % 4, '\0'));
    QCOMPARE(sim.receivedFirmware(targetOf(remote)), bytesOf(padded));

    // The record: the target's guard word, the length in bytes, the word sum (the remote check
    // request carries 0 there).
    const QStringList requests = hostRequests(sim).mid(mark);
    const quint32 sum = wordSum(image);
    // Two of the three markers are filled here. %3 stays open, because the check and the finish
    // request may carry different sums: the remote check has 0, its finish the real one.
    const QString record =
        QStringLiteral(" guard=0x%1 length=%2 checksum=%3")
            .arg(remote ? QStringLiteral("55AA0B55") : QStringLiteral("55AA0A55"))
            .arg(size);
    const QString prefix =
        remote ? QStringLiteral("CmdRemoteUpgrade") : QStringLiteral("CmdUpgrade");
    QVERIFY(requestIndex(requests, prefix + QStringLiteral("Start")) >= 0);
    QVERIFY(requestIndex(requests,
                         prefix + QStringLiteral("Verify") + record.arg(remote ? 0u : sum)) >= 0);
    QVERIFY(requestIndex(requests, prefix + QStringLiteral("Finish") + record.arg(sum)) >= 0);
    // Of 10 bytes just the first 8 form whole words, so the sum sent must equal that of the image
    // without its last two bytes.
    if (size == 10)
        QCOMPARE(sum, ParamDevice::imageChecksum(image.left(8)));

    // The size line names the file's own length, not the padded one.
    const QStringList steps{t.prepare,
                            QStringLiteral("Reset device ..."),
                            QStringLiteral("Waiting device ready to upgrade ..."),
                            t.size.arg(size),
                            t.sending100,
                            t.success};
    QVERIFY2(feedback.inOrder(steps), qPrintable(feedback.texts().join(QLatin1String(" | "))));
    QCOMPARE(feedback.last(), t.success);
    QVERIFY(feedback.lastHasButton());
    QCOMPARE(feedback.count(WatchdogExpired), 0);

    // The device runs its application again and takes edits.
    QVERIFY(setterReachesDevice());
}

void tst_FirmwareUpgrade::checksumMismatchStillCompletes_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("local") << false;
    QTest::newRow("remote") << true;
}

// A differing sum in the check reply does not stop the upgrade: the command still returns true,
// but its last message names both sums in place of the success message.
void tst_FirmwareUpgrade::checksumMismatchStillCompletes()
{
    QFETCH(bool, remote);
    dspsim::DeviceConfig c = simConfig();
    c.faults.wrongVerifyChecksum = true; // the check reply names the sum plus one
    load(c);
    if (QTest::currentTestFailed())
        return;
    const QByteArray image = firmwareImage(1000, 7);
    const quint32 sum = wordSum(image);
    const QString path =
        writeFile(remote ? QStringLiteral("Remote_x.bin") : QStringLiteral("fw.bin"), image);
    RecordingFeedback feedback;
    feedback.answers << path << true;
    QVERIFY(remote ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde());
    // The sum from the unit's reply comes first, then the one worked out from the file.
    const QString expected = textsFor(remote).crc.arg(sum + 1).arg(sum);
    QCOMPARE(feedback.count(expected), 1);
    QCOMPARE(feedback.last(), expected);
    QCOMPARE(feedback.count(textsFor(remote).success), 0);
    QVERIFY(!m_dev->isBusy());
}

// An upgrade to another major version ends with the factory reset that recalls slot 0.
void tst_FirmwareUpgrade::upgradeRestoringFactorySettings()
{
    load(simConfig());
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    QVERIFY(m_dev->sceneOperation(0, 4));
    const QByteArray image = firmwareImage(800, 19);
    const QString path = writeFile(QStringLiteral("SIM-1616_APP_V3.2.0.bin"), image);
    // Noted after the scene operation, so that the requests it caused stay out of the order
    // checked below.
    const int mark = int(hostRequests(sim).size());

    RecordingFeedback feedback;
    // The path is handed over directly and no file dialog opens, so the one answer is the Yes to
    // the upgrade question.
    feedback.answers << true;
    // Set up before the upgrade, because the configuration may already have been read when
    // upgradeFromFile() returns. The check below therefore accepts a signal that has come as well
    // as one still to come.
    QSignalSpy loaded(m_dev, &DSPDevice::dspParamLoaded);
    QVERIFY(m_dev->upgradeFromFile(path, true));
    QCOMPARE(feedback.askHeads(), QStringList{AskUpgradeRestoring});
    QCOMPARE(sim.installedFirmware(UpgradeTarget::Local), bytesOf(image));
    QVERIFY(feedback.inOrder({QStringLiteral("Upgrade success!"),
                              QStringLiteral("Wait for a minutes..."),
                              QStringLiteral("Factory reseting, please wait ..."),
                              QStringLiteral("Factory reset success !")}));
    QVERIFY(!loaded.isEmpty() || loaded.wait(5000)); // the reset configuration is read
    const QStringList requests = hostRequests(sim).mid(mark);
    const int finish = requestIndex(requests, QStringLiteral("CmdUpgradeFinish"));
    // Each search starts at the previous hit, so a request of the same name from an earlier stage
    // is not mistaken for the one that has to follow.
    const int reset = requestIndex(requests, QStringLiteral("CmdFactoryReset"), finish);
    const int recall = requestIndex(requests, QStringLiteral("CmdLoadScene slot=0"), reset);
    QVERIFY(finish >= 0);
    QVERIFY(reset > finish);
    QVERIFY(recall > reset);
    QVERIFY(requestIndex(requests, QStringLiteral("CmdReadDspParam"), recall) > recall);
    // The reset reaches both sides: the unit has no valid scene left, and the names kept by the
    // program are back to "Pos" and the slot number, checked at slots 0 and 9.
    QCOMPARE(sim.sceneValidMask(), 0u);
    QCOMPARE(ConfigManger::instance()->localSceneNames().value(0), QStringLiteral("Pos0"));
    QCOMPARE(ConfigManger::instance()->localSceneNames().value(9), QStringLiteral("Pos9"));
    QVERIFY(!m_dev->isBusy());
}

QTEST_MAIN(tst_FirmwareUpgrade)
#include "tst_firmwareupgrade.moc"
