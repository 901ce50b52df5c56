#pragma once

// Test support for the long device flows (scenes, firmware upgrade, factory reset): the host
// requests a simulated DSP saw, in order, and byte comparisons. The notices and questions of
// these flows are observed through RecordingFeedback.

#include "dspsim.h"
#include "temporarysettings.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

// The requests the host wrote to a simulated DSP, oldest first, as its packet log describes
// them ("CmdLoadScene slot=0", "CmdUpgradeFinish guard=0x55AA0A55 length=10 checksum=..");
// only those logged from line fromLine on (the log's size taken earlier marks a point in
// time). The unit must run with packetLog on.
inline QStringList hostRequests(const dspsim::Device& sim, size_t fromLine = 0)
{
    QStringList out;
    const std::vector<std::string> log = sim.packetLog();
    for (size_t i = fromLine; i < log.size(); ++i) {
        const std::string& line = log[i];
        const std::string::size_type at = line.find(" H>D seq ");
        if (at == std::string::npos)
            continue;
        const QString rest = QString::fromStdString(line.substr(at + 9)).trimmed();
        out << rest.mid(rest.indexOf(QLatin1Char(' '))).trimmed();
    }
    return out;
}

// Index of the first request at or after from that starts with prefix, -1 if none.
inline int requestIndex(const QStringList& requests, const QString& prefix, int from = 0)
{
    for (int i = qMax(0, from); i < requests.size(); ++i) {
        if (requests.at(i).startsWith(prefix))
            return i;
    }
    return -1;
}

inline int requestCount(const QStringList& requests, const QString& prefix, int from = 0)
{
    int n = 0;
    for (int i = qMax(0, from); i < requests.size(); ++i)
        n += requests.at(i).startsWith(prefix) ? 1 : 0;
    return n;
}

inline std::vector<unsigned char> bytesOf(const QByteArray& a)
{
    return std::vector<unsigned char>(a.begin(), a.end());
}

// "" when equal, else where two byte strings first differ (for failure messages).
inline QString firstDifference(const std::vector<unsigned char>& a,
                               const std::vector<unsigned char>& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return QStringLiteral("byte %1: 0x%2 != 0x%3")
                .arg(i)
                .arg(a[i], 2, 16, QLatin1Char('0'))
                .arg(b[i], 2, 16, QLatin1Char('0'));
    }
    if (a.size() != b.size())
        return QStringLiteral("sizes %1 != %2").arg(a.size()).arg(b.size());
    return QString();
}
