// ruvoctl for the tests: the same program with the device flows' pauses shortened, as the
// window's tests shorten them (reply deadlines stay). Simulated units answer at once.
//
// RUVOCTL_FAST_NEVER_ANSWERED lists command codes (0x..., comma-separated) whose reply
// deadlines are shortened as well: only for a run against a unit told never to answer them,
// so that no reply can end those waits.

#include "ctlcommands.h"
#include "timescale.h"

#include <QByteArray>
#include <QList>

int main(int argc, char* argv[])
{
    TimeScale::setFactor(0.01);
    const QList<QByteArray> codes = qgetenv("RUVOCTL_FAST_NEVER_ANSWERED").split(',');
    for (const QByteArray& code : codes) {
        bool ok = false;
        const uint cmd = code.trimmed().toUInt(&ok, 0);
        if (ok && cmd != 0)
            TimeScale::setDeadlineFactor(cmd, 0.05); // 1000 ms become 50 ms
    }
    return ctlMain(argc, argv);
}
