// ruvoctl: RUVO's device functions for scripts and terminals, without the window.

#include "ctlcommands.h"
#include "timescale.h"

#include <QCoreApplication>
#include <QLoggingCategory>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ruvoctl"));
    // The device layer's diagnostics would bury the one-line reason of a failure; they are
    // shown only on request.
    if (qEnvironmentVariableIsEmpty("RUVOCTL_DEBUG"))
        QLoggingCategory::setFilterRules(
            QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    // Simulated units answer at once: a test may shorten the device flows' pauses (never the
    // reply deadlines) as the window's tests do.
    bool ok = false;
    const double scale = qEnvironmentVariable("RUVOCTL_TIME_SCALE").toDouble(&ok);
    if (ok && scale > 0.0 && scale <= 1.0)
        TimeScale::setFactor(scale);
    return runCtl(app.arguments().mid(1));
}
