#pragma once

#include "hiddevice.h"
#include "ucharbuffer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QWeakPointer>

class DataReader;
class DataWriter;
class QThread;
class ReqInfo;

// The request/reply queue of one device object. Builds 64-byte reports, hands them to the
// writer thread, matches the reader's reports to pending requests by command code,
// reassembles chunked payloads and re-sends after time-outs (at most twice per packet) and
// after bad replies (a few times, with a growing pause). All of it runs in the GUI thread; a
// caller that waits does so in a nested event loop.
class DataTransfer : public QObject
{
    Q_OBJECT
public:
    explicit DataTransfer(QObject* parent = nullptr);
    ~DataTransfer() override;

    // Fetch size bytes. With out the call waits and copies the result there; without, it
    // returns once the first packet is sent and the data arrives through dataRecieved().
    bool readData(CmdCode cmd, int size, unsigned char* out = nullptr, bool multiPacket = false,
                  int timeoutMs = 0);
    // Like readData with size = replySize, but the single-packet request carries data.
    bool queryData(CmdCode cmd, const unsigned char* data, int dataSize, int replySize,
                   unsigned char* out, bool multiPacket = false, int timeoutMs = 0);
    // Send size bytes and wait for the acknowledgement; true when it came.
    bool sendData(CmdCode cmd, const unsigned char* data, int size, bool multiPacket = false,
                  int timeoutMs = 0);
    // The common core of the three.
    bool request(CmdCode cmd, const UCharBuffer& sendBuf, bool isWrite, int size,
                 unsigned char* buffer, bool multiPacket, int timeoutMs);

    void setDevice(const HidDevicePtr& device);
    // Ends every pending request; waiting callers return false.
    void clearRequests();

    int pendingCount() const { return m_requests.size(); }

    // Builds one report (seq, magic, checksum, cmd, up to 48 bytes of payload) and posts it.
    static bool sendCmd(DataWriter* writer, CmdCode cmd, const unsigned char* data, int size);
    // Wraps up to 64 bytes in the 65-byte output buffer and posts it to the writer thread.
    static bool writeData(DataWriter* writer, const unsigned char* data, int size);

signals:
    void dataRecieved(CmdCode cmd, UCharBuffer dat);
    void progressChanged(CmdCode cmd, int cur, int total);
    void cmdSendError(CmdCode cmd);
    void reloadTimeOut();
    // A request was given up after its re-sends (time-outs or bad replies), whether or not a
    // caller waited for it.
    void requestFailed(CmdCode cmd);
    // The device handed over with setDevice() failed (end of stream, hang-up, a write past its
    // deadline): it is lost and must be closed.
    void linkLost();

public slots:
    void doDataRecieved(const UCharBuffer& dat, bool bError);
    void reloadData();

private slots:
    void doLinkError();

private:
    bool sendNextPacket(ReqInfo* req);
    // A bad reply: the packet goes again, at once the first time, then after a growing pause;
    // after MaxBadReplies the request is given up.
    void resendAfterBadReply(ReqInfo* req);
    void giveUp(ReqInfo* req);
    // Log lines about this transfer's device are limited to LogLinesPerWindow per
    // LogWindowMs, so that a device sending garbage cannot flood the log; the first line of a
    // later window is preceded by the count of lines left out. The window is a pause, not a
    // deadline: it follows the time scale. type: the level of the line to be written.
    bool mayLog(QtMsgType type);

    static constexpr int MaxBadReplies = 5;
    static constexpr int BadReplyPauseMs = 10; // doubles with every further bad reply
    static constexpr int LogWindowMs = 1000;
    static constexpr int LogLinesPerWindow = 10;

    QWeakPointer<HidDevice> m_device;
    QElapsedTimer m_logClock;
    qint64 m_logWindowStart = 0;
    int m_logLines = 0;
    int m_logSuppressed = 0;

    QHash<CmdCode, ReqInfo*> m_requests;
    DataReader* m_reader;
    DataWriter* m_writer;
    QThread* m_writerThread;
};
