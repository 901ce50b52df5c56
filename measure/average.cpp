/*
 * Averages several responses point by point, either by power or as complex values. The overloads
 * on measurements first drop the unusable results, then hand the remaining responses to the
 * overload that does the arithmetic. An empty response is the sign of failure throughout, and the
 * wrapper turns it into a message.
 */
#include "average.h"

#include <QCoreApplication>

#include <cmath>
#include <complex>

namespace Measure::Average {

namespace {

class Texts
{
    Q_DECLARE_TR_FUNCTIONS(Measurement)
};

// The frequencies must be exactly equal, as nothing is interpolated. The level count is checked
// too, because the loops index db by grid position.
bool sameGrid(const std::vector<Response>& responses)
{
    if (responses.empty() || responses.front().isEmpty())
        return false;
    for (const Response& r : responses)
        if (r.freqs != responses.front().freqs || r.db.size() != r.freqs.size())
            return false;
    return true;
}

// leftOut is filled in even when averaging fails, while used then stays 0. An accepted result
// without a response counts as left out.
template <typename Fn>
AverageResult over(const std::vector<MeasurementResult>& results, Fn average)
{
    AverageResult out;
    std::vector<Response> responses;
    for (const MeasurementResult& r : results) {
        if (r.accepted() && !r.response.isEmpty())
            responses.push_back(r.response);
        else
            ++out.leftOut;
    }
    out.response = average(responses);
    if (out.response.isEmpty()) {
        out.message = responses.empty()
                          ? Texts::tr("No measurement is good enough to be averaged.")
                          : Texts::tr("The measurements to average have different frequencies.");
        return out;
    }
    out.used = int(responses.size());
    return out;
}

} // namespace

Response power(const std::vector<Response>& responses)
{
    Response out;
    if (!sameGrid(responses))
        return out;
    out.freqs = responses.front().freqs;
    out.db.assign(out.freqs.size(), 0.0);
    for (std::size_t i = 0; i < out.freqs.size(); ++i) {
        double sum = 0;
        // Levels are averaged as powers: 80 dB and 86 dB give 83.96 dB, not 83.
        for (const Response& r : responses)
            sum += std::pow(10.0, r.db[i] / 10);
        out.db[i] = 10 * std::log10(std::max(sum / double(responses.size()), 1e-30));
    }
    return out;
}

Response vector(const std::vector<Response>& responses)
{
    Response out;
    if (!sameGrid(responses))
        return out;
    for (const Response& r : responses)
        if (r.phase.size() != r.freqs.size())
            return out;
    out.freqs = responses.front().freqs;
    const std::size_t n = out.freqs.size();
    out.db.assign(n, 0.0);
    out.phase.assign(n, 0.0);
    bool delays = true;
    // One response without group delay leaves it out of the average altogether.
    for (const Response& r : responses)
        delays = delays && r.groupDelay.size() == n;
    if (delays)
        out.groupDelay.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        std::complex<double> sum(0, 0);
        for (const Response& r : responses) {
            sum += r.gain(int(i));
            if (delays)
                out.groupDelay[i] += r.groupDelay[i] / double(responses.size());
        }
        // Phase matters here: equal levels at 0 and 90 degrees average to -3 dB at 45 degrees, and
        // opposite phases cancel down to the floor of -300 dB.
        sum /= double(responses.size());
        out.db[i] = 20 * std::log10(std::max(std::abs(sum), 1e-15));
        out.phase[i] = std::arg(sum) * 180 / M_PI;
    }
    return out;
}

AverageResult power(const std::vector<MeasurementResult>& results)
{
    // The lambda's argument type selects the overload on responses; the bare name would be
    // ambiguous.
    return over(results, [](const std::vector<Response>& r) { return power(r); });
}

AverageResult vector(const std::vector<MeasurementResult>& results)
{
    return over(results, [](const std::vector<Response>& r) { return vector(r); });
}

} // namespace Measure::Average
