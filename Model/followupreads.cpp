/*
 * Sends the rows of Steps to the current device one at a time, each at its due time or, if later,
 * once the step before it has ended. sendNext() marks a step outstanding and calls its read; a
 * matching reply in onReply() or the m_replyWait timeout then leads to stepEnded(), which
 * schedules the next step or emits finished().
 */
#include "followupreads.h"

#include "datatransfer.h"
#include "dspdevice.h"
#include "timescale.h"

#include <algorithm>

const FollowUpReads::Step FollowUpReads::Steps[] = {
    {CmdReadSubChnMix, 500, &DSPDevice::loadSubChnMix},
    {CmdReadSceneNames, 1500, &DSPDevice::loadSceneNames},
    {CmdReadProductModel, 2500, &DSPDevice::loadProuctModel},
};
const int FollowUpReads::StepCount = int(std::size(Steps));

FollowUpReads::FollowUpReads(QObject* parent)
    : QObject(parent)
{
    m_startTimer.setSingleShot(true);
    m_replyWait.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, &FollowUpReads::sendNext);
    connect(&m_replyWait, &QTimer::timeout, this, &FollowUpReads::stepEnded);
    watch(DSPDevice::model(0));
    watch(DSPDevice::model(1));
}

void FollowUpReads::watch(DSPDevice* device)
{
    if (!device || !device->transfer())
        return;
    // Connected after the device object's own handler: a reply seen here has been taken in.
    connect(device->transfer(), &DataTransfer::dataRecieved, this,
            [this, device](CmdCode cmd, const UCharBuffer&) { onReply(device, cmd); });
}

void FollowUpReads::start()
{
    // Dropping the outstanding step makes a late reply to the earlier row count for nothing until
    // the new row sends a read itself.
    m_replyWait.stop();
    m_outstanding = -1;
    m_next = 0;
    m_clock.start();
    scheduleNext();
}

bool FollowUpReads::isRunning() const
{
    return m_next >= 0;
}

void FollowUpReads::scheduleNext()
{
    // An overdue step gives a negative difference, raised to 0: unscaled, a first step ending at
    // 1400 ms leaves 100 ms for the second.
    const qint64 due = TimeScale::scaled(Steps[m_next].atMs) - m_clock.elapsed();
    m_startTimer.start(int(std::max<qint64>(0, due)));
}

void FollowUpReads::sendNext()
{
    if (m_next < 0)
        return;
    const Step& step = Steps[m_next];
    DSPDevice* d = DSPDevice::current();
    m_target = d;
    m_outstanding = m_next;
    if (d && d->device() && !d->isBusy()) {
        // The wait starts before the read is called, so a reply handled during that call still
        // stops it.
        m_replyWait.start(TimeScale::deadline(step.cmd, ReplyWaitMs));
        (d->*step.read)();
    } else {
        // Nothing was sent (no unit, or an upgrade holds it): nothing to wait for.
        stepEnded();
    }
}

void FollowUpReads::onReply(DSPDevice* from, CmdCode cmd)
{
    if (m_outstanding >= 0 && from == m_target && cmd == Steps[m_outstanding].cmd)
        stepEnded();
}

void FollowUpReads::stepEnded()
{
    m_replyWait.stop();
    // A timeout or reply that finds no outstanding step must not advance the row again.
    if (m_outstanding < 0)
        return;
    m_outstanding = -1;
    if (++m_next < StepCount) {
        scheduleNext();
        return;
    }
    m_next = -1;
    emit finished();
}
