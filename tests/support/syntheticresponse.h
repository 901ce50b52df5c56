#pragma once

#include "frequencyresponse.h"

#include <QByteArray>
#include <vector>

// Measurements made from known peaking filters, evaluated with the plain biquad formulas (not
// the fitting's kernels), so that what a fit finds can be checked against what went in.
namespace synthetic {

struct Peak
{
    double f; // Hz
    double g; // dB
    double q;
};

// level dB plus the peaks, on a 1/48-octave grid from 20 Hz to 20 kHz.
FrequencyResponse response(double level, const std::vector<Peak>& peaks);

// The same as a measurement program's text export: a comment header, then frequency, level
// and phase 0 separated by tabs, three decimals.
QByteArray responseText(double level, const std::vector<Peak>& peaks);

} // namespace synthetic
