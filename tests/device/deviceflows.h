#pragma once

// Test support for the long device flows (scenes, firmware upgrade, factory reset): a log of every
// text the shared notice box shows, and the host requests a simulated DSP saw, in order.

#include "dspsim.h"
#include "msgbox.h"
#include "temporarysettings.h"

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Records every showNotice() while it exists. A notice that creates the box is seen when the
// box is first shown; later notices into the same box are seen through its stateChanged(),
// which showNotice() emits after setting the text.
class NoticeLog : public QObject
{
public:
    struct Notice
    {
        QString text;
        bool withButton = false;
    };

    NoticeLog()
    {
        qApp->installEventFilter(this);
        if (MsgBox* box = MsgBox::instance())
            hook(box); // a box left open by an earlier flow is refilled, not shown again
    }
    ~NoticeLog() override { qApp->removeEventFilter(this); }

    QList<Notice> notices;
    // Called for every recorded notice, after it was recorded.
    std::function<void(const Notice&)> onNotice;

    QStringList texts() const
    {
        QStringList out;
        for (const Notice& n : notices)
            out << n.text;
        return out;
    }
    int count(const QString& text) const { return int(texts().count(text)); }
    QString last() const { return notices.isEmpty() ? QString() : notices.last().text; }
    bool lastHasButton() const { return !notices.isEmpty() && notices.last().withButton; }
    void clear() { notices.clear(); }

    // True when every text of wanted appears in the log in this order (others may lie between).
    bool inOrder(const QStringList& wanted) const
    {
        int at = 0;
        for (const Notice& n : notices) {
            if (at < wanted.size() && n.text == wanted.at(at))
                ++at;
        }
        return at == wanted.size();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* box = qobject_cast<MsgBox*>(watched);
            if (box && !m_hooked.contains(box)) {
                hook(box);
                record(box);
            }
        }
        return false;
    }

private:
    void hook(MsgBox* box)
    {
        m_hooked.insert(box);
        connect(box, &DialogContent::stateChanged, this, [this, box] { record(box); });
        connect(box, &QObject::destroyed, this, [this, box] { m_hooked.remove(box); });
    }
    void record(MsgBox* box)
    {
        notices.append({box->text(), box->hasButton()});
        if (onNotice)
            onNotice(notices.last());
    }

    QSet<MsgBox*> m_hooked;
};

// The requests the host wrote to a simulated DSP, oldest first, as its packet log describes
// them ("CmdLoadScene slot=0", "CmdUpgradeFinish guard=0x55AA0A55 length=10 checksum=..").
// The unit must run with packetLog on.
inline QStringList hostRequests(const dspsim::Device& sim)
{
    QStringList out;
    for (const std::string& line : sim.packetLog()) {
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
