#pragma once

#include <QString>

class CtlSession;

// ruvoctl measure: one output measured through the unit (see MeasurementRun), at one or more
// microphone positions, printed and optionally saved.
struct CtlMeasureOptions
{
    int output = 0;    // 0-based
    int reference = 0; // the marker's output, 0-based
    int source = 2;    // the input the line is wired to (Source value)
    int positions = 1; // microphone positions, power-averaged
    bool bypass = false;
    bool yes = false;    // no question between positions
    QString file;        // response text (REW); the impulse beside it as WAV; empty: not saved
    QString playback;    // device ids; empty: the unit's virtual line and microphone when it
    QString capture;     // has them, else the system's default devices
    QString calibration; // the microphone's calibration file; empty: none
};

// Throws CtlError: no device (NoDevice), a position not confirmed (Declined), every recording
// rejected or the run stopped (Failed), a file not written or a calibration file that cannot
// be read or is not one (File).
void ctlMeasure(CtlSession& session, const CtlMeasureOptions& options);
