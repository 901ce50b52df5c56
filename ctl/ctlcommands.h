#pragma once

#include <QStringList>

// Runs one ruvoctl command line (without the program name) and returns the exit code
// (CtlExit). Output goes to standard output, progress and the reason of a failure to standard
// error.
int runCtl(const QStringList& args);
