#pragma once

#include "hiddevice.h"
#include "ucharbuffer.h"

#include <QHash>
#include <QObject>

class DataReader;
class DataWriter;
class QThread;
class ReqInfo;

// The request/reply queue of one device object. Builds 64-byte reports, hands them to the
// writer thread, matches the reader's reports to pending requests by command code,
// reassembles chunked payloads and re-sends after time-outs (at most twice per request).
// All of it runs in the GUI thread; a caller that waits does so in a nested event loop.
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

public slots:
    void doDataRecieved(UCharBuffer dat, bool bError);
    void reloadData();

private:
    bool sendNextPacket(ReqInfo* req);

    QHash<CmdCode, ReqInfo*> m_requests;
    DataReader* m_reader;
    DataWriter* m_writer;
    QThread* m_writerThread;
};
