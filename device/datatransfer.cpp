#include "datatransfer.h"

#include "cmdcodes.h"
#include "datareader.h"
#include "datawriter.h"
#include "dspevents.h"
#include "report.h"
#include "reqinfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {
// One counter for every packet the program builds; starts at 1.
std::atomic<std::uint32_t> s_sequence{1};

// Time-out per packet once a transfer is under way (replies drive it from then on).
constexpr int FollowUpTimeoutMs = 1000;

bool isFirmwareData(CmdCode cmd)
{
    return cmd == CmdUpgradeData || cmd == CmdRemoteUpgradeData;
}
} // namespace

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
}

DataTransfer::~DataTransfer()
{
    clearRequests();
    m_reader->stop();
    m_writerThread->quit();
    m_writerThread->wait();
    delete m_writer;
}

bool DataTransfer::readData(CmdCode cmd, int size, unsigned char* out, bool multiPacket,
                            int timeoutMs)
{
    return request(cmd, UCharBuffer(size_t(qMax(0, size)), 0), false, size, out, multiPacket,
                   timeoutMs);
}

bool DataTransfer::queryData(CmdCode cmd, const unsigned char* data, int dataSize, int replySize,
                             unsigned char* out, bool multiPacket, int timeoutMs)
{
    UCharBuffer sendBuf;
    if (data && dataSize > 0)
        sendBuf.assign(data, data + dataSize);
    return request(cmd, sendBuf, false, replySize, out, multiPacket, timeoutMs);
}

bool DataTransfer::sendData(CmdCode cmd, const unsigned char* data, int size, bool multiPacket,
                            int timeoutMs)
{
    return request(cmd, UCharBuffer(), true, size, const_cast<unsigned char*>(data), multiPacket,
                   timeoutMs);
}

bool DataTransfer::request(CmdCode cmd, const UCharBuffer& sendBuf, bool isWrite, int size,
                           unsigned char* buffer, bool multiPacket, int timeoutMs)
{
    ReqInfo* req = m_requests.value(cmd);
    bool wait = false;
    if (!req) {
        size = qMax(0, size);
        req = new ReqInfo(cmd, timeoutMs, this);
        req->isWrite = isWrite;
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
        if (req->hasWaiter()) {
            req->finishWait(true);
            return true;
        }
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

    QEventLoop loop;
    req->loop = &loop;
    QPointer<ReqInfo> guard(req);
    const bool ok = loop.exec(QEventLoop::AllEvents) == 1;
    if (!guard)
        return false; // destroyed with the transfer
    req->loop = nullptr;
    if (ok && !req->isWrite && buffer && !req->dataBuf.empty())
        std::memcpy(buffer, req->dataBuf.data(), req->dataBuf.size());
    if (m_requests.value(cmd) == req)
        m_requests.remove(cmd);
    delete req;
    return ok;
}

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

void DataTransfer::doDataRecieved(UCharBuffer dat, bool bError)
{
    if (dat.size() < size_t(Report::Size))
        dat.resize(Report::Size, 0);
    const CmdCode cmd = le::u32(dat.data() + 12);
    ReqInfo* req = m_requests.value(cmd);
    if (!req)
        return;
    if (bError)
        qDebug("%s, %d, %x", Q_FUNC_INFO, __LINE__, cmd);
    const bool good = !bError;

    if (req->multiPacket) {
        const int wordOffset = int(le::u32(dat.data() + 16));
        if (good && wordOffset != req->doneWords)
            return; // not the chunk we wait for; the time-out re-sends
        req->stopTimer();
        if (good) {
            const std::uint32_t wordCount = le::u32(dat.data() + 20);
            if (!req->isWrite) {
                const size_t at = size_t(req->doneWords) * 4;
                size_t n = std::min<size_t>(std::size_t(wordCount) * 4,
                                            size_t(req->totalWords - req->doneWords) * 4);
                n = std::min(n, size_t(Report::Size - Report::ChunkDataOffset));
                if (at < req->dataBuf.size()) {
                    n = std::min(n, req->dataBuf.size() - at);
                    std::memcpy(req->dataBuf.data() + at, dat.data() + Report::ChunkDataOffset, n);
                }
            }
            req->doneWords = int(std::min<std::uint64_t>(std::uint64_t(req->doneWords) + wordCount,
                                                         std::uint64_t(req->totalWords)));
        }
        QPointer<ReqInfo> guard(req);
        emit progressChanged(cmd, req->doneWords, req->totalWords);
        if (!guard || m_requests.value(cmd) != req)
            return; // a listener ended the request
    } else {
        req->stopTimer();
        if (good) {
            if (!req->isWrite && !req->dataBuf.empty())
                std::memcpy(req->dataBuf.data(), dat.data() + Report::PayloadOffset,
                            std::min(req->dataBuf.size(), size_t(Report::PayloadSize)));
            req->doneWords = req->totalWords;
        }
    }

    // Sends the next chunk, re-sends after a bad report, or completes the request.
    request(cmd, UCharBuffer(), false, 0, nullptr, true, FollowUpTimeoutMs);
}

void DataTransfer::reloadData()
{
    auto* req = qobject_cast<ReqInfo*>(sender());
    if (!req || m_requests.value(req->cmd) != req)
        return;
    qDebug("recive data timeout, pReq->Cmd:%#x  !!!!", req->cmd);
    if (req->retries < 2) {
        QPointer<ReqInfo> guard(req);
        request(req->cmd, UCharBuffer(), false, 0, nullptr, true, FollowUpTimeoutMs);
        if (guard)
            ++req->retries;
        return;
    }
    req->finishWait(false);
    emit reloadTimeOut();
}

void DataTransfer::clearRequests()
{
    const QList<ReqInfo*> pending = m_requests.values();
    m_requests.clear();
    for (ReqInfo* req : pending) {
        if (req->hasWaiter())
            req->finishWait(false); // the waiting caller destroys it
        else
            delete req;
    }
}

void DataTransfer::setDevice(const HidDevicePtr& device)
{
    m_reader->setDevice(device);
    if (device && device->isOpen())
        m_reader->startReading();
    QCoreApplication::postEvent(m_writer, new HidChangeEvent(device));
}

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
    le::put32(report + 8, Report::checksum(report));
    return writeData(writer, report, Report::Size);
}

bool DataTransfer::writeData(DataWriter* writer, const unsigned char* data, int size)
{
    if (!data || size <= 0)
        return true;
    if (size > Report::Size) {
        qWarning("DSPDevice::writeData(): size(%d) > 64 !!!", size);
        return false;
    }
    UCharBuffer buffer(Report::OutputSize, 0);
    std::memcpy(buffer.data() + 1, data, size_t(size));
    QCoreApplication::postEvent(writer, new DspPackEvent(std::move(buffer)));
    return true;
}
