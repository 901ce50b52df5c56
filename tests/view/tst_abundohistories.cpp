#include "abcompare.h"
#include "abundohistories.h"
#include "datamanager.h"
#include "panelrig.h"
#include "timescale.h"
#include "undohistory.h"

#include <QtTest>
#include <memory>

// Each A/B version keeps its own undo history, against a simulated 16/16 DSP.
class tst_AbUndoHistories : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eachVersionUndoesItsOwnEdits();
    void copyIntoLiveBDropsItsHistory();
    void copyWhileALiveDropsTheKeptHistory();

private:
    // One step: a level of one output.
    void setLevel(int chn, double dB)
    {
        UndoHistory::Step step(m_history.get());
        m_data->setChnVolume(chn, dB, true);
    }
    // The switch's writes are through and the program's copy is the device's.
    bool settled() { return m_unit.inStep(); }
    bool toggle()
    {
        QSignalSpy done(m_ab.get(), &AbCompare::switched);
        m_ab->toggle();
        return (!done.isEmpty() || done.wait(10000)) && settled();
    }

    PanelRig m_unit;
    DataManager* m_data = nullptr;
    std::unique_ptr<UndoHistory> m_history;
    std::unique_ptr<AbCompare> m_ab;
    std::unique_ptr<AbUndoHistories> m_histories;
};

void tst_AbUndoHistories::init()
{
    TimeScale::setFactor(0.002);
    QVERIFY(m_unit.start());
    m_data = m_unit.data.get();
    m_history = std::make_unique<UndoHistory>(m_data);
    m_ab = std::make_unique<AbCompare>(m_data);
    m_histories = std::make_unique<AbUndoHistories>(m_ab.get(), m_history.get());
    QVERIFY(settled());
}

void tst_AbUndoHistories::cleanup()
{
    m_histories.reset();
    m_ab.reset();
    m_history.reset();
    m_unit.stop();
}

void tst_AbUndoHistories::eachVersionUndoesItsOwnEdits()
{
    setLevel(0, -3.0); // in A
    QCOMPARE(m_history->undoCount(), 1);

    // B is the loaded configuration; the values the switch sent are no edit of B.
    QVERIFY(toggle());
    QCOMPARE(m_ab->liveVersion(), int(AbCompare::B));
    QCOMPARE(m_data->chnVolume(0), 0.0);
    QVERIFY(!m_history->canUndo());

    setLevel(1, -6.0); // in B
    QVERIFY(m_history->undo());
    QVERIFY(settled());
    QCOMPARE(m_data->chnVolume(1), 0.0);
    QVERIFY(m_history->redo());
    QVERIFY(settled());
    QCOMPARE(m_data->chnVolume(1), -6.0);

    // Back in A: its own edit is the one to undo.
    QVERIFY(toggle());
    QCOMPARE(m_data->chnVolume(0), -3.0);
    QCOMPARE(m_data->chnVolume(1), 0.0);
    QCOMPARE(m_history->undoCount(), 1);
    QCOMPARE(m_history->undoKey(), ParamKey::output(ParamKey::OutputLevel, 0));
    QVERIFY(m_history->undo());
    QVERIFY(settled());
    QCOMPARE(m_data->chnVolume(0), 0.0);

    // And B's comes back with B.
    QVERIFY(toggle());
    QCOMPARE(m_data->chnVolume(1), -6.0);
    QCOMPARE(m_history->undoKey(), ParamKey::output(ParamKey::OutputLevel, 1));
}

void tst_AbUndoHistories::copyIntoLiveBDropsItsHistory()
{
    QVERIFY(toggle());
    setLevel(1, -6.0); // in B
    QVERIFY(m_history->canUndo());

    QSignalSpy done(m_ab.get(), &AbCompare::switched);
    m_ab->copyAToB();
    QVERIFY(!done.isEmpty() || done.wait(10000));
    QVERIFY(settled());
    QCOMPARE(m_data->chnVolume(1), 0.0);
    QVERIFY(!m_history->canUndo()); // B's edits belonged to contents that are gone
}

void tst_AbUndoHistories::copyWhileALiveDropsTheKeptHistory()
{
    QVERIFY(toggle());
    setLevel(1, -6.0); // in B
    QVERIFY(toggle());
    setLevel(0, -3.0); // in A

    m_ab->copyAToB();
    QCOMPARE(m_history->undoCount(), 1); // A keeps its own

    QVERIFY(toggle());
    QCOMPARE(m_data->chnVolume(0), -3.0); // B is a copy of A
    QVERIFY(!m_history->canUndo());
}

QTEST_GUILESS_MAIN(tst_AbUndoHistories)
#include "tst_abundohistories.moc"
