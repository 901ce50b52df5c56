#pragma once

#include "analysis.h"
#include "response.h"

#include <QString>

#include <vector>

namespace Measure {

struct AverageResult
{
    Response response;
    int used = 0;    // results averaged
    int leftOut = 0; // rejected results, never averaged
    QString message; // translated, when nothing could be averaged
};

// Averages of several measurements of one output on the same grid. Rejected results are left
// out and counted.
namespace Average {

// Power (RMS) average of the levels, for measurements at several microphone positions; the
// phase and group delay of the result are empty.
AverageResult power(const std::vector<MeasurementResult>& results);
// Vector average of the complex responses, for repeats at one position timed against the same
// reference (their t = 0 match), which also lowers uncorrelated noise; the group delay is the
// mean of theirs.
AverageResult vector(const std::vector<MeasurementResult>& results);

// The same on bare responses (all on the same grid); empty when the grids differ.
Response power(const std::vector<Response>& responses);
Response vector(const std::vector<Response>& responses);

} // namespace Average

} // namespace Measure
