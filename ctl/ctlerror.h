#pragma once

#include <QString>

// How ruvoctl ends. Scripts tell the failures apart by these codes; the one-line reason goes to
// standard error.
namespace CtlExit {
constexpr int Ok = 0;
constexpr int Failed = 1;   // the unit did not do what was asked (a transfer failed)
constexpr int Usage = 2;    // bad command line: unknown command or option, bad key, bad value
constexpr int NoDevice = 3; // no unit connected (or none with the serial number asked for)
constexpr int Busy = 4;     // RUVO or another ruvoctl works on the unit
constexpr int File = 5;     // a file cannot be read or written, or is not a preset file
constexpr int Declined = 6; // the confirmation was refused or could not be asked
} // namespace CtlExit

// A command's failure: the exit code and the one-line reason.
struct CtlError
{
    int code;
    QString message;
};
