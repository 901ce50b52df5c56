/*
 * Turns calls for a command into 64-byte reports and turns the reports that come back into
 * results. Each call ends in request(), which keeps one ReqInfo per command code in m_requests;
 * sendNextPacket() builds a packet from its state and posts it to the writer thread. Replies
 * arrive queued from the reader thread in doDataRecieved(), which advances doneWords and calls
 * request() again to send the next chunk or finish. Silence comes back through reloadData() and
 * bad replies through resendAfterBadReply(), both ending in giveUp(). Listeners and nested event
 * loops can end a request in between, so a ReqInfo is checked again after signals and waits.
 */
#include "datatransfer.h"

#include "cmdcodes.h"
#include "datareader.h"
#include "datawriter.h"
#include "dspevents.h"
#include "report.h"
#include "reqinfo.h"
#include "timescale.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {
// One counter for every packet the program builds; starts at 1.
std::atomic<std::uint32_t> s_sequence{1};

// Time-out per packet once a transfer is under way (replies drive it from then on).
constexpr int FollowUpTimeoutMs = 1000;

// Selects the chunk size. The sender and the reply check must choose alike, or good replies would
// be rejected for their word count.
bool isFirmwareData(CmdCode cmd)
{
    return cmd == CmdUpgradeData || cmd == CmdRemoteUpgradeData;
}
} // namespace

// The writer gets no parent because moveToThread() refuses an object that has one; the destructor
// therefore deletes it by hand. The connections are queued so that the slots, and with them the
// request table, run in this object's thread.
DataTransfer::DataTransfer(QObject* parent)
    : QObject(parent)
    , m_reader(new DataReader(this))
    , m_writer(new DataWriter)
    , m_writerThread(new QThread(this))
{
    m_writerThread->setObjectName(QStringLiteral("hid writer"));
    m_reader->setObjectName(QStringLiteral("hid reader"));
    m_writer->moveToThread(m_writerThread);
    m_writerThread->start();
    connect(m_reader, &DataReader::dataRecieved, this, &DataTransfer::doDataRecieved,
            Qt::QueuedConnection);
    connect(m_reader, &DataReader::readError, this, &DataTransfer::doLinkError,
            Qt::QueuedConnection);
    connect(m_writer, &DataWriter::writeDataError, this, &DataTransfer::doLinkError,
            Qt::QueuedConnection);
    m_logClock.start();
}

DataTransfer::~DataTransfer()
{
    clearRequests();
    // Both threads are told first and waited for afterwards, so their waits overlap: a read
    // ends within its poll period, a write within its deadline, unless the device was
    // aborted, which ends both at once.
    m_reader->requestStop();
    m_writerThread->quit();
    m_reader->stop();
    m_writerThread->wait();
    // Deleted only after its thread has ended, when no event can be running in it any more.
    delete m_writer;
}

// A single-packet read carries size zero bytes as its payload; a chunked one carries a word offset
// and count instead.
bool DataTransfer::readData(CmdCode cmd, int size, unsigned char* out, bool multiPacket,
                            int timeoutMs)
{
    return request(cmd, UCharBuffer(size_t(qMax(0, size)), 0), false, size, out, multiPacket,
                   timeoutMs);
}

// With null or empty data the payload is all zeros, since sendCmd() starts from a cleared report.
bool DataTransfer::queryData(CmdCode cmd, const unsigned char* data, int dataSize, int replySize,
                             unsigned char* out, bool multiPacket, int timeoutMs)
{
    UCharBuffer sendBuf;
    if (data && dataSize > 0)
        sendBuf.assign(data, data + dataSize);
    return request(cmd, sendBuf, false, replySize, out, multiPacket, timeoutMs);
}

// The const_cast is sound only as long as request() does nothing but read the buffer of a write.
// It copies the bytes at the start, so re-sends do not depend on the caller's memory.
bool DataTransfer::sendData(CmdCode cmd, const unsigned char* data, int size, bool multiPacket,
                            int timeoutMs)
{
    return request(cmd, UCharBuffer(), true, size, const_cast<unsigned char*>(data), multiPacket,
                   timeoutMs);
}

// Serves both as the start of a request and as its next step. If the command has an entry in the
// table, that entry is continued and the size, data and time-out passed in are not used; such a
// call never waits, so only the call that created the entry can sit in the event loop below.
bool DataTransfer::request(CmdCode cmd, const UCharBuffer& sendBuf, bool isWrite, int size,
                           unsigned char* buffer, bool multiPacket, int timeoutMs)
{
    ReqInfo* req = m_requests.value(cmd);
    bool wait = false;
    if (!req) {
        size = qMax(0, size);
        req = new ReqInfo(cmd, timeoutMs, this);
        req->isWrite = isWrite;
        // Transfers are counted in 32-bit words, rounded up: 50 bytes give (50 + 3) / 4 = 13. At
        // least one word is counted, so a request of size 0 still sends a packet and waits for its
        // reply.
        req->totalWords = qMax(1, (size + 3) / 4);
        req->multiPacket = size > Report::PayloadSize || multiPacket;
        req->sendBuf = sendBuf;
        req->dataBuf.assign(size_t(size), 0);
        m_requests.insert(cmd, req);
        connect(req, &ReqInfo::reload, this, &DataTransfer::reloadData);
        if (isWrite) {
            if (buffer && size > 0)
                std::memcpy(req->dataBuf.data(), buffer, size_t(size));
            wait = true;
        } else {
            wait = buffer != nullptr;
        }
    }

    if (req->doneWords >= req->totalWords) {
        // With a waiter, the entry is left for the waiting call further down, which copies the
        // data, removes it and deletes it.
        if (req->hasWaiter()) {
            req->finishWait(true);
            return true;
        }
        // Taken out of the table before the signal, so that a listener can start the same command
        // again and gets a new entry.
        m_requests.remove(cmd);
        if (!req->isWrite)
            emit dataRecieved(cmd, req->dataBuf);
        delete req;
        return true;
    }

    if (!sendNextPacket(req)) {
        if (req->hasWaiter()) {
            req->finishWait(false);
            return false;
        }
        emit cmdSendError(cmd);
        if (m_requests.value(cmd) == req)
            m_requests.remove(cmd);
        delete req;
        return false;
    }
    req->restartTimer();

    if (!wait)
        return true;

    // Replies and time-outs are handled inside this nested loop; exit code 1 means success. Other
    // user events run here too, so callers must expect their own state to have changed on return.
    QEventLoop loop;
    req->loop = &loop;
    // If the transfer is destroyed during the wait, the request goes with it as its child; the
    // guard then keeps this call from touching either.
    QPointer<ReqInfo> guard(req);
    const bool ok = loop.exec(QEventLoop::AllEvents) == 1;
    if (!guard)
        return false; // destroyed with the transfer
    req->loop = nullptr;
    if (ok && !req->isWrite && buffer && !req->dataBuf.empty())
        std::memcpy(buffer, req->dataBuf.data(), req->dataBuf.size());
    // The entry may be gone already through clearRequests(), or a newer request may stand under
    // the same command, which must stay.
    if (m_requests.value(cmd) == req)
        m_requests.remove(cmd);
    delete req;
    return ok;
}

// Builds the packet from doneWords alone, so calling it again without progress repeats the same
// chunk. With chunks of 10 words and 25 in all, a write sends offsets 0, 10 and 20 with counts 10,
// 10 and 5.
bool DataTransfer::sendNextPacket(ReqInfo* req)
{
    if (!req->multiPacket) {
        const UCharBuffer& data = req->isWrite ? req->dataBuf : req->sendBuf;
        return sendCmd(m_writer, req->cmd, data.data(), int(data.size()));
    }

    unsigned char payload[Report::PayloadSize] = {};
    const int chunk = isFirmwareData(req->cmd) ? Report::FirmwareChunkWords : Report::ChunkWords;
    le::put32(payload, std::uint32_t(req->doneWords));
    if (req->isWrite) {
        const int count = qMin(req->totalWords - req->doneWords, chunk);
        le::put32(payload + 4, std::uint32_t(count));
        // Bytes past the end of the data (the last word's padding) stay zero.
        const size_t from = size_t(req->doneWords) * 4;
        // For 50 bytes (13 words) at word 10, count is 3, which is 12 bytes, but only 10 are left
        // from byte 40; the limit stops the copy there.
        if (from < req->dataBuf.size()) {
            const size_t n = std::min(size_t(count) * 4, req->dataBuf.size() - from);
            std::memcpy(payload + 8, req->dataBuf.data() + from, n);
        }
        if (isFirmwareData(req->cmd))
            le::put32(payload + Report::FirmwareTotalWordsOffset, std::uint32_t(req->totalWords));
    } else {
        // A read asks for the whole transfer capped at one chunk, not the remaining count.
        le::put32(payload + 4, std::uint32_t(qMin(req->totalWords, chunk)));
    }
    return sendCmd(m_writer, req->cmd, payload, Report::PayloadSize);
}

// Matches a report to its request by command code only; the sequence number is not compared.
// Reports without a pending request are dropped.
void DataTransfer::doDataRecieved(const UCharBuffer& report, bool bError)
{
    // The reader always hands over whole 64-byte buffers; a shorter one reads as zero-padded.
    UCharBuffer padded;
    const UCharBuffer* in = &report;
    if (report.size() < size_t(Report::Size)) {
        padded = report;
        padded.resize(Report::Size, 0);
        in = &padded;
    }
    const UCharBuffer& dat = *in;
    const CmdCode cmd = le::u32(dat.data() + 12);
    ReqInfo* req = m_requests.value(cmd);
    if (!req)
        return;
    if (bError && mayLog(QtDebugMsg))
        qDebug("%s, %d, %x", Q_FUNC_INFO, __LINE__, cmd);
    bool good = !bError;

    if (req->multiPacket) {
        const int wordOffset = int(le::u32(dat.data() + 16));
        // A re-sent packet can be answered twice; the second answer names an offset already passed
        // and would otherwise be stored as the next chunk. The time-out keeps running here.
        if (good && wordOffset != req->doneWords)
            return; // not the chunk we wait for; the time-out re-sends
        std::uint32_t wordCount = 0;
        if (good) {
            // A chunk names 1 .. the words still to come, at most one chunk's worth; anything
            // else (0, which would ask for the same chunk for ever, or more than was asked
            // for, which would count words never received) is a bad reply.
            wordCount = le::u32(dat.data() + 20);
            const int chunk =
                isFirmwareData(req->cmd) ? Report::FirmwareChunkWords : Report::ChunkWords;
            const int expected = qMin(chunk, req->totalWords - req->doneWords);
            if (expected > 0 && (wordCount == 0 || wordCount > std::uint32_t(expected))) {
                if (mayLog(QtWarningMsg))
                    qWarning("reply to %#x names %u words at word %d, expected 1..%d: bad reply",
                             cmd, wordCount, wordOffset, expected);
                good = false;
            }
        }
        if (!good && req->givenUp)
            return; // nothing more is sent for a request given up
        // No time-out runs until the next packet goes out, so none can fire during the pause
        // before a delayed re-send.
        req->stopTimer();
        if (good) {
            if (!req->isWrite) {
                const size_t at = size_t(req->doneWords) * 4;
                size_t n = std::min<size_t>(std::size_t(wordCount) * 4,
                                            size_t(req->totalWords - req->doneWords) * 4);
                // Limits the copy to what one report can hold; the next limit keeps the padding of
                // the last word out of dataBuf, whose size need not be a multiple of 4.
                n = std::min(n, size_t(Report::Size - Report::ChunkDataOffset));
                if (at < req->dataBuf.size()) {
                    n = std::min(n, req->dataBuf.size() - at);
                    std::memcpy(req->dataBuf.data() + at, dat.data() + Report::ChunkDataOffset, n);
                }
            }
            // Summed in 64 bits because wordCount comes from the device and could overflow an int.
            req->doneWords = int(std::min<std::uint64_t>(std::uint64_t(req->doneWords) + wordCount,
                                                         std::uint64_t(req->totalWords)));
            // The transfer moves: the next packet gets its own re-sends.
            req->retries = 0;
            req->badReplies = 0;
        }
        // Also reached by a bad reply, which then reports unchanged progress.
        QPointer<ReqInfo> guard(req);
        emit progressChanged(cmd, req->doneWords, req->totalWords);
        if (!guard || m_requests.value(cmd) != req)
            return; // a listener ended the request
    } else {
        if (!good && req->givenUp)
            return;
        req->stopTimer();
        if (good) {
            if (!req->isWrite && !req->dataBuf.empty())
                std::memcpy(req->dataBuf.data(), dat.data() + Report::PayloadOffset,
                            std::min(req->dataBuf.size(), size_t(Report::PayloadSize)));
            // One good reply completes a single-packet request: request() below finds nothing left
            // to send.
            req->doneWords = req->totalWords;
        }
    }

    if (!good) {
        resendAfterBadReply(req);
        return;
    }
    // Sends the next chunk or completes the request.
    request(cmd, UCharBuffer(), false, 0, nullptr, true, FollowUpTimeoutMs);
}

// Counts bad replies in a row. The first is answered at once, the second to fifth after 10, 20, 40
// and 80 ms (before scaling), and the sixth gives the request up.
void DataTransfer::resendAfterBadReply(ReqInfo* req)
{
    const CmdCode cmd = req->cmd;
    if (++req->badReplies > MaxBadReplies) {
        if (mayLog(QtWarningMsg))
            qWarning("%d bad replies to %#x in a row; request given up", MaxBadReplies, cmd);
        giveUp(req);
        return;
    }
    if (req->badReplies == 1) {
        request(cmd, UCharBuffer(), false, 0, nullptr, true, FollowUpTimeoutMs);
        return;
    }
    const int pause = TimeScale::scaled(BadReplyPauseMs << (req->badReplies - 2));
    QPointer<ReqInfo> guard(req);
    QTimer::singleShot(pause, this, [this, guard, cmd] {
        // By the time the pause ends the request may have been deleted, replaced under the same
        // command or given up; in each case nothing is sent.
        if (guard && m_requests.value(cmd) == guard && !guard->givenUp)
            request(cmd, UCharBuffer(), false, 0, nullptr, true, FollowUpTimeoutMs);
    });
}

// A waiting caller is released with false and destroys the request itself. Without a waiter the
// entry stays in the table, so a late good reply can still move it on, until clearRequests() drops
// it.
void DataTransfer::giveUp(ReqInfo* req)
{
    req->stopTimer();
    req->givenUp = true;
    // Read before the signals, as a listener may delete the request.
    const CmdCode cmd = req->cmd;
    req->finishWait(false);
    emit reloadTimeOut();
    emit requestFailed(cmd);
}

// True counts the line as written, so ask only right before logging. Of 25 lines in one window 10
// pass and 15 are counted; the first call after the window reports those 15.
bool DataTransfer::mayLog(QtMsgType type)
{
    // A line the logging rules drop is neither formatted nor counted.
    if (!QLoggingCategory::defaultCategory()->isEnabled(type))
        return false;
    const qint64 now = m_logClock.elapsed();
    if (now - m_logWindowStart >= TimeScale::scaled(LogWindowMs)) {
        if (m_logSuppressed > 0)
            qWarning("(%d more lines about this device left out)", m_logSuppressed);
        m_logWindowStart = now;
        m_logLines = 0;
        m_logSuppressed = 0;
    }
    if (m_logLines < LogLinesPerWindow) {
        ++m_logLines;
        return true;
    }
    ++m_logSuppressed;
    return false;
}

// Reader and writer errors both arrive here, queued, possibly after the device was closed or
// replaced. Only a device still held and marked lost is reported; other failures are left to the
// time-outs.
void DataTransfer::doLinkError()
{
    const HidDevicePtr device = m_device.toStrongRef();
    if (device && device->isLost())
        emit linkLost();
}

void DataTransfer::reloadData()
{
    auto* req = qobject_cast<ReqInfo*>(sender());
    if (!req || m_requests.value(req->cmd) != req)
        return;
    if (mayLog(QtDebugMsg))
        qDebug("recive data timeout, pReq->Cmd:%#x  !!!!", req->cmd);
    // The first two time-outs send the packet again and the third gives up, so a packet goes out
    // at most three times for time-outs.
    if (req->retries < 2) {
        QPointer<ReqInfo> guard(req);
        request(req->cmd, UCharBuffer(), false, 0, nullptr, true, FollowUpTimeoutMs);
        // A failed send may have deleted the request.
        if (guard)
            ++req->retries;
        return;
    }
    giveUp(req);
}

void DataTransfer::clearRequests()
{
    const QList<ReqInfo*> pending = m_requests.values();
    // Emptied first, so that woken callers and delayed re-sends no longer find their request in
    // the table.
    m_requests.clear();
    for (ReqInfo* req : pending) {
        if (req->hasWaiter())
            req->finishWait(false); // the waiting caller destroys it
        else
            delete req;
    }
}

// Keeps only a weak reference, so this object does not hold a closed device alive. The reader is
// given the device before its loop starts; the writer learns of it by an event queued behind the
// packets already posted.
void DataTransfer::setDevice(const HidDevicePtr& device)
{
    m_device = device;
    m_reader->setDevice(device);
    if (device && device->isOpen())
        m_reader->startReading();
    QCoreApplication::postEvent(m_writer, new HidChangeEvent(device));
}

// True means the report was posted, not that it was written; a failed write shows up later through
// doLinkError().
bool DataTransfer::sendCmd(DataWriter* writer, CmdCode cmd, const unsigned char* data, int size)
{
    unsigned char report[Report::Size] = {};
    const std::uint32_t seq = s_sequence.fetch_add(1);
    le::put32(report, seq);
    le::put32(report + 4, Report::Magic);
    le::put32(report + 12, cmd);
    if (size > Report::PayloadSize) {
        qWarning("sendCmd(): data size(%d) too long, max bytes:%d !!!", size, Report::PayloadSize);
        return false;
    }
    if (size > 0 && data)
        std::memcpy(report + Report::PayloadOffset, data, size_t(size));
    // Comes last, once sequence number, magic, command and payload are in place.
    le::put32(report + 8, Report::checksum(report));
    return writeData(writer, report, Report::Size);
}

// Null or empty data counts as success and posts nothing.
bool DataTransfer::writeData(DataWriter* writer, const unsigned char* data, int size)
{
    if (!data || size <= 0)
        return true;
    if (size > Report::Size) {
        qWarning("DSPDevice::writeData(): size(%d) > 64 !!!", size);
        return false;
    }
    UCharBuffer buffer(Report::OutputSize, 0);
    // Byte 0 stays zero as the HID report ID; the report starts at byte 1.
    std::memcpy(buffer.data() + 1, data, size_t(size));
    QCoreApplication::postEvent(writer, new DspPackEvent(std::move(buffer)));
    return true;
}
