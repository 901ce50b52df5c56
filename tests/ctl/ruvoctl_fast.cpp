// ruvoctl for the tests: the same program with the device flows' pauses shortened to a
// thousandth, as the window's tests shorten them (reply deadlines stay): simulated units
// answer at once, and every step waits for its answer, not for its pause. A run is a process
// of its own that loads the unit first, hundreds of them per suite.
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
    TimeScale::setFactor(0.001);
    const QList<QByteArray> codes = qgetenv("RUVOCTL_FAST_NEVER_ANSWERED").split(',');
    for (const QByteArray& code : codes) {
        bool ok = false;
        const uint cmd = code.trimmed().toUInt(&ok, 0);
        if (ok && cmd != 0)
            TimeScale::setDeadlineFactor(cmd, 0.05); // 1000 ms become 50 ms
    }
    return ctlMain(argc, argv);
}
