#pragma once

#include <QStringList>

// Runs one ruvoctl command line (without the program name) and returns the exit code
// (CtlExit). Output goes to standard output, progress and the reason of a failure to standard
// error.
int runCtl(const QStringList& args);
// The whole program: the application object, quiet device diagnostics (QT_LOGGING_RULES
// brings them back), then runCtl() on the command line.
int ctlMain(int argc, char* argv[]);
