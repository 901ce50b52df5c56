/*
 * Sums the level and the dB gain of each peak at every grid frequency, which equals running the
 * filters in series. responseText() formats that same result, so both forms describe one curve.
 */
#include "syntheticresponse.h"

#include "autoeq.h"
#include "biquad.h"

namespace synthetic {

FrequencyResponse response(double level, const std::vector<Peak>& peaks)
{
    FrequencyResponse r;
    r.freqs = ResponseGrid::logSpaced(20, 20000, 48);
    for (double f : std::as_const(r.freqs)) {
        double db = level;
        for (const Peak& p : peaks) {
            // The rate depends on the peak's frequency; design and evaluation must share it.
            const double fs = CurveMath::peakingSampleRate(p.f);
            db += Biquad::peaking(p.f, p.g, p.q, fs).magnitudeDb(f, fs);
        }
        r.db << db;
    }
    return r;
}

QByteArray responseText(double level, const std::vector<Peak>& peaks)
{
    const FrequencyResponse r = response(level, peaks);
    QByteArray text = "* Freq(Hz) SPL(dB) Phase(degrees)\n";
    for (int i = 0; i < r.size(); ++i)
        text += QByteArray::number(r.freqs[i], 'f', 3) + '\t' +
                QByteArray::number(r.db[i], 'f', 3) + "\t0\n";
    return text;
}

} // namespace synthetic
