/*
 * Times EQ band writes sent straight to a simulated unit. The reports are prepared first; then
 * each is written and its reply read before the next goes out, so the result sums sequential round
 * trips. A reply only has to arrive; its content is not checked.
 */
#include "linkminimum.h"

#include "dspsim.h"
#include "simwire.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

double linkMinimumMs(dspsim::Device& unit, int channels, int bands)
{
    const int packets = channels * bands;
    // Built before the clock starts: only the round trips are timed.
    std::vector<std::array<uint8_t, dspsim::wire::kHostBufferSize>> out(
        static_cast<size_t>(packets));
    for (int k = 0; k < packets; ++k) {
        dspsim::Report r{};
        uint8_t* p = dspsim::wire::payload(r);
        // With 10 bands, packet 23 goes to channel 2, band 3.
        dspsim::wire::putI32(p, k / bands);
        dspsim::wire::putI32(p + 4, k % bands);
        dspsim::wire::putF32(p + 16, 1.0f);
        dspsim::wire::putF32(p + 20, 1000.0f);
        dspsim::wire::putF32(p + 24, float(k % 7) - 3.0f);
        dspsim::wire::putF32(p + 28, 3.0f);
        dspsim::wire::seal(r, uint32_t(k + 1), dspsim::cmd::SetEqBand);
        // Byte 0 is the report id, so the report starts at byte 1.
        out[size_t(k)][0] = 0;
        std::copy(r.begin(), r.end(), out[size_t(k)].begin() + 1);
    }
    uint8_t in[dspsim::wire::kReportSize];
    QElapsedTimer t;
    t.start();
    for (int k = 0; k < packets; ++k) {
        if (unit.hostWrite(out[size_t(k)].data(), out[size_t(k)].size()) < 0 ||
            unit.hostRead(in, sizeof in, 1000) <= 0)
            return -1.0;
    }
    return t.nsecsElapsed() / 1e6;
}
