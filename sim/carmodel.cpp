/*
 * Simulates the way of a stereo signal through the DSP unit, the speakers and the cabin to a
 * microphone. readSetup() decodes the unit's memory image into gains, a delay and filter sections
 * for each output, and Car::setImage() installs them. setMic() works out the sound paths from the
 * speakers to the chosen microphone, and process() then runs the whole chain sample by sample.
 * Filter histories, delay lines and the ring position live in Car::Impl and carry over between
 * process() calls, so a signal may be fed in blocks. The geometry and the recording conditions
 * come from CarConfig, either built in or parsed from text.
 */
#include "carmodel.h"

#include "simlayout.h"
#include "simwire.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace dspsim {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Crossover sections: per characteristic and order the Q of up to four second-order sections
// and the factor that moves their frequency so that the -3 dB point lies near the set one.
struct CrossoverRow
{
    // Unused places are 0, and crossover() skips them.
    double q[4];
    // A high-pass frequency is multiplied by this and a low-pass frequency divided by it.
    double k;
};
// Indexed by characteristic 0..2 and by order minus 1.
const CrossoverRow kCrossovers[3][8] = {
    {// Butterworth
     {{0.4, 0, 0, 0}, 0.465},
     {{0.67362431, 0, 0, 0}, 1},
     {{0.707, 0.707, 0, 0}, 0.8333},
     {{1.31, 0.53999997, 0, 0}, 1},
     {{1.414, 0.707, 0.56666, 0}, 0.915},
     {{0.52, 0.71, 1.93, 0}, 1},
     {{0.653333, 0.53, 2.199, 0}, 1.03},
     {{0.50999948, 0.6, 0.89999999, 2.56}, 1}},
    {// Bessel
     {{0.526, 0, 0, 0}, 0.695},
     {{0.56666667, 0, 0, 0}, 1},
     {{0.526, 0.56666667, 0, 0}, 0.725},
     {{0.53999996, 0.66666667, 0, 0}, 0.945},
     {{0.66666667, 0.66666667, 0.5, 0}, 0.87},
     {{0.52999996, 0.66666667, 0.66666668, 0}, 0.92},
     {{0.53999996, 0.66666668, 0.71, 0}, 1},
     {{0.51, 0.56, 0.71, 0.99999}, 1}},
    {// Linkwitz
     {{0.33333333, 0, 0, 0}, 0.65},
     {{0.5, 0, 0, 0}, 1},
     {{0.5, 0.71, 0, 0}, 0.83},
     {{0.71, 0.71, 0, 0}, 1},
     {{0.56, 0.71, 1, 0}, 0.91},
     {{0.5, 1, 1, 0}, 1},
     {{0.633333, 1, 0.54, 1.34}, 0.965},
     {{0.54, 1.34, 0.54, 1.34}, 1}},
};

// The negated comparison also catches NaN, which then becomes 1 Hz. The upper limit keeps the
// angle w0 of the filters below pi, so its sine, and with it alpha, stays positive.
double clampFreq(double f)
{
    if (!(f > 1.0))
        return 1.0;
    return std::min(f, 0.49 * kCarRate);
}

// Windowed sinc for fractional delays: Kaiser window (beta 8.6), half-width 16 samples,
// tabulated at 1/256 sample with linear interpolation between the entries.
constexpr int kHalf = 16;
constexpr int kRes = 256;

// Power series of the modified Bessel function I0: each term is the one before times (x / 2k)
// squared. For arguments up to 8.6 the terms shrink quickly once k passes 4, so 39 of them reach
// double precision.
double besselI0(double x)
{
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// Built once, on first use. Only x >= 0 is stored because the kernel is symmetric.
const std::vector<double>& kernelTable()
{
    static const std::vector<double> table = [] {
        std::vector<double> t(size_t(kHalf * kRes + 2), 0.0);
        const double beta = 8.6, norm = besselI0(beta);
        for (int i = 0; i <= kHalf * kRes; ++i) {
            const double x = double(i) / kRes;
            const double r = x / kHalf;
            const double w = besselI0(beta * std::sqrt(std::max(0.0, 1 - r * r))) / norm;
            // The limit at 0 is set by hand, since the formula would divide 0 by 0.
            const double s = i == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            t[size_t(i)] = s * w;
        }
        return t;
    }();
    return table;
}

// Is exactly 0 from 16 samples outwards. Inside, x = 1.501 gives p = 384.256, so the result lies
// 0.256 of the way from entry 384 to entry 385. The index i is at most 4095, which keeps i + 1
// inside the table.
double kernelAt(double x)
{
    x = std::fabs(x);
    if (x >= kHalf)
        return 0.0;
    const double p = x * kRes;
    const size_t i = size_t(p);
    const double f = p - double(i);
    const std::vector<double>& t = kernelTable();
    return t[i] + (t[i + 1] - t[i]) * f;
}

// Holds the last two inputs and outputs (direct form I). As these are signal values that do not
// depend on the coefficients, a filter can get new coefficients and keep its history.
struct BiquadState
{
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Expects coefficients already divided by a0, as the functions in carfilters deliver them.
inline double run(const Biquad& c, BiquadState& s, double x)
{
    double y = c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
    // A decaying state ends at exactly 0 (some 500 dB down) instead of running on in
    // denormals, which are slow, and lets a silent speaker be skipped.
    if (std::fabs(y) < 1e-25)
        y = 0;
    // The older value has to move first, or both places would end up with the newest sample.
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

bool sameCoefficients(const std::vector<Biquad>& a, const std::vector<Biquad>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(Biquad)) != 0)
            return false;
    return true;
}

bool flag(float v)
{
    return v != 0.0f;
}

double distance(const Vec3& a, const Vec3& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

namespace carfilters {

// The gain at the centre frequency is a squared: +6 dB gives a = 1.413 and a factor of 1.995. A
// negative gain swaps the roles of numerator and denominator, so a cut exactly undoes the boost of
// the same size, frequency and Q.
Biquad peaking(double freq, double q, double gainDb)
{
    const double w0 = 2 * kPi * clampFreq(freq) / kCarRate;
    const double c = std::cos(w0), s = std::sin(w0);
    const double a = std::pow(10.0, gainDb / 40.0);
    // The lower limit on Q keeps the division finite when Q is 0.
    const double alpha = s / (2 * std::max(q, 0.05));
    const double a0 = 1 + alpha / a;
    Biquad b;
    b.b0 = (1 + alpha * a) / a0;
    b.b1 = -2 * c / a0;
    b.b2 = (1 - alpha * a) / a0;
    b.a1 = -2 * c / a0;
    b.a2 = (1 - alpha / a) / a0;
    return b;
}

// The numerator holds the denominator's coefficients in reverse order, which makes the magnitude 1
// at every frequency; only the phase changes.
Biquad allPass(double freq, double q)
{
    const double w0 = 2 * kPi * clampFreq(freq) / kCarRate;
    const double c = std::cos(w0), s = std::sin(w0);
    const double alpha = s / (2 * std::max(q, 0.05));
    const double a0 = 1 + alpha;
    Biquad b;
    b.b0 = (1 - alpha) / a0;
    b.b1 = -2 * c / a0;
    b.b2 = 1.0;
    b.a1 = -2 * c / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
}

namespace {
// One second-order low-pass or high-pass section. The low-pass has gain 1 at 0 Hz, the high-pass
// blocks 0 Hz fully. At fc the gain equals q, so 0.707 gives -3 dB and 0.5 gives -6 dB.
Biquad section(bool highPass, double fc, double q)
{
    const double w0 = 2 * kPi * clampFreq(fc) / kCarRate;
    const double c = std::cos(w0), s = std::sin(w0);
    const double alpha = s / (2 * std::max(q, 0.05));
    const double a0 = 1 + alpha;
    Biquad b;
    if (highPass) {
        b.b0 = (1 + c) / 2 / a0;
        b.b1 = -(1 + c) / a0;
    } else {
        b.b0 = (1 - c) / 2 / a0;
        b.b1 = (1 - c) / a0;
    }
    b.b2 = b.b0;
    b.a1 = -2 * c / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
}
} // namespace

// Returns the sections to run in series, all at the same shifted frequency; an order below 1 means
// no crossover and gives an empty list. A characteristic outside 0..2 takes the nearest row, and
// orders above 8 count as 8.
std::vector<Biquad> crossover(bool highPass, double freq, int characteristic, int order)
{
    std::vector<Biquad> out;
    if (order < 1)
        return out;
    const CrossoverRow& row =
        kCrossovers[std::clamp(characteristic, 0, 2)][std::clamp(order, 1, 8) - 1];
    // Example: Butterworth of order 3 has k = 0.8333, so at 100 Hz the high-pass sections run at
    // 83.3 Hz and the low-pass sections at 120 Hz.
    const double fc = highPass ? freq * row.k : freq / row.k;
    for (double q : row.q)
        if (q > 0)
            out.push_back(section(highPass, fc, q));
    return out;
}

Biquad butterworthHighPass(double freq)
{
    return section(true, freq, std::sqrt(0.5));
}
Biquad butterworthLowPass(double freq)
{
    return section(false, freq, std::sqrt(0.5));
}

} // namespace carfilters

double interp::kernel(double x)
{
    return kernelAt(x);
}

// Returns one entry per channel of the product in every case. When the image is too short, or the
// unit plays another source than the wired one, the entries keep their default values.
std::vector<ChannelSetup> readSetup(const std::vector<uint8_t>& image, uint16_t productId,
                                    int wiredSource)
{
    const Layout& l = Layout::forProduct(productId);
    std::vector<ChannelSetup> out(size_t(l.channels));
    if (image.size() < l.dspSize())
        return out;
    const uint8_t* g = image.data() + l.globalOffset();
    const int source = wire::getI32(g + l.gSource);
    if (source != wiredSource)
        return out; // the unit plays another source: nothing of the PC reaches the outputs
    // A volume that is switched off counts as factor 0, not as 0 dB.
    const double inGain = flag(wire::getF32(g + l.gInputVolumeOn))
                              ? Car::fromDb(wire::getF32(g + l.gInputVolume))
                              : 0;
    const double outGain = flag(wire::getF32(g + l.gOutputVolumeOn))
                               ? Car::fromDb(wire::getF32(g + l.gOutputVolume))
                               : 0;
    for (int c = 0; c < l.channels; ++c) {
        const uint8_t* r = image.data() + l.chnOffset(c);
        ChannelSetup& s = out[size_t(c)];
        // Sources 0 and 1 have their own gain and switch tables, sources 2 to 4 share an array of
        // 16-byte records. With any other source number both factors stay 0 and the channel is
        // silent.
        double a = 0, b = 0; // routing from the left and the right input
        if (source <= 1) {
            const uint8_t* gains = r + l.mixGainOffset(source);
            const uint8_t* ons = r + l.mixOnOffset(source);
            a = flag(wire::getF32(ons)) ? Car::fromDb(wire::getF32(gains)) : 0;
            b = flag(wire::getF32(ons + 4)) ? Car::fromDb(wire::getF32(gains + 4)) : 0;
        } else if (source <= 4) {
            // In a record the two gains come first, at bytes 0 and 4, then their switches at 8 and
            // 12. Source 3 uses the second record, 16 bytes in.
            const uint8_t* pm = r + l.pairMix + 16 * size_t(source - 2);
            a = flag(wire::getF32(pm + 8)) ? Car::fromDb(wire::getF32(pm)) : 0;
            b = flag(wire::getF32(pm + 12)) ? Car::fromDb(wire::getF32(pm + 4)) : 0;
        }
        const double phase = wire::getF32(r + l.phase);
        // Only the sign of the phase setting's cosine is modelled: 0 degrees keeps the polarity,
        // 180 degrees inverts it.
        const double polarity = std::cos(phase * kPi / 180.0) < 0 ? -1.0 : 1.0;
        const double gain = inGain * outGain * Car::fromDb(wire::getF32(r + l.level)) * polarity;
        s.gainL = gain * a;
        s.gainR = gain * b;
        // process() feeds silence for an output that is not audible and leaves out its filters.
        s.audible = flag(wire::getF32(r + l.enable)) && (s.gainL != 0 || s.gainR != 0);
        // The limit of 15 ms keeps the delay inside the ring of kDelayRing samples. Example: 3.5
        // ms at 48 kHz gives 168 samples.
        const double delayMs = std::clamp(double(wire::getF32(r + l.delay)), 0.0, 15.0);
        s.delaySamples = int(std::lround(delayMs * kCarRate / 1000.0));
        // A bypassed EQ counts by rounding half up, as the program reads the flag.
        const bool bypass = std::floor(double(wire::getF32(r + l.eqBypass)) + 0.5) != 0;
        if (!bypass) {
            for (int band = 0; band < 31; ++band) {
                const uint8_t* p = r + l.bandOffset(band);
                // A band is five floats: order, frequency, gain, Q and type. For the bands 0..30
                // the order serves as an on switch.
                const double order = wire::getF32(p), freq = wire::getF32(p + 4);
                const double gainDb = wire::getF32(p + 8), q = wire::getF32(p + 12);
                const double type = wire::getF32(p + 16);
                if (order <= 0.001)
                    continue;
                // The all-pass is tested before the gain because it turns the phase even at 0 dB,
                // whereas a peaking filter at 0 dB changes nothing and is left out.
                if (std::lround(type) == 8)
                    s.sections.push_back(carfilters::allPass(freq, q));
                else if (gainDb != 0)
                    s.sections.push_back(carfilters::peaking(freq, q, gainDb));
            }
        }
        // Band 31 is the high-pass and band 32 the low-pass. They sit outside the bypass test, so
        // a bypassed EQ leaves the crossover working.
        for (int band = 31; band <= 32; ++band) {
            const uint8_t* p = r + l.bandOffset(band);
            const int order = int(std::lround(double(wire::getF32(p))));
            if (order < 1)
                continue;
            // The Q field carries the characteristic in steps of 0.013 above 0.70710677: 0.7201
            // gives 1 and 0.7331 gives 2.
            const int ch = int(std::lround((double(wire::getF32(p + 12)) - 0.70710677) / 0.013));
            const std::vector<Biquad> x =
                carfilters::crossover(band == 31, wire::getF32(p + 4), ch, std::min(order, 8));
            s.sections.insert(s.sections.end(), x.begin(), x.end());
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

CarConfig CarConfig::sedan()
{
    // Positions are in metres, with x growing towards the rear, y from left to right and z
    // upwards. A speaker entry lists output, name, position, lower and upper limit in Hz and
    // sensitivity in dB; an upper limit of 0 means none.
    CarConfig c;
    // Left-hand drive: tweeters in the dash corners, mids high and woofers low in the front
    // doors, the subwoofer against the rear seat back.
    c.speakers = {
        {0, "FL tweeter", {0.12, 0.12, 0.88}, 2500, 0, -2},
        {1, "FL mid", {0.55, 0.03, 0.62}, 180, 7000, 0},
        {2, "FL woofer", {0.80, 0.03, 0.30}, 35, 900, 1},
        {3, "FR tweeter", {0.12, 1.33, 0.88}, 2500, 0, -2},
        {4, "FR mid", {0.55, 1.42, 0.62}, 180, 7000, 0},
        {5, "FR woofer", {0.80, 1.42, 0.30}, 35, 900, 1},
        {6, "Sub", {2.35, 0.72, 0.40}, 18, 160, 4},
    };
    // The first entry is the microphone a new Car starts with.
    c.mics = {
        {"driver", {1.05, 0.40, 0.98}},       {"driver left", {1.05, 0.30, 0.98}},
        {"driver right", {1.05, 0.50, 0.98}}, {"driver front", {0.95, 0.40, 1.00}},
        {"passenger", {1.05, 1.05, 0.98}},
    };
    return c;
}

// Without a drift statement the value is drawn from a generator seeded afresh on each call, so one
// seed gives the same drift every time.
double CarConfig::drift() const
{
    if (driftSet)
        return driftPpm;
    std::mt19937_64 rng(seed ^ 0x5deece66dULL);
    return std::uniform_real_distribution<double>(-100.0, 100.0)(rng);
}

// Statements change a copy, and *car is replaced only after the whole text was accepted. What the
// text does not mention keeps the value *car came with, and a repeated single-value statement
// overrides the earlier one. The first speaker or mic line drops the inherited list, so the text
// replaces such a list as a whole.
bool CarConfig::parse(const std::string& text, CarConfig* car, std::string* error)
{
    CarConfig c = *car;
    bool speakersSeen = false, micsSeen = false;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    const auto fail = [&](const std::string& why) {
        if (error)
            *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Cuts a comment wherever it starts, so a name cannot contain "#".
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream ls(line);
        // Numbers are read with a decimal point whatever locale the program runs in.
        ls.imbue(std::locale::classic());
        std::string key;
        if (!(ls >> key))
            continue;
        // Reads the numbers and also demands that nothing follows them, so it has to be the last
        // read of a statement. Values stored before a failure reach only the copy.
        const auto numbers = [&](std::initializer_list<double*> out) {
            for (double* p : out)
                if (!(ls >> *p))
                    return false;
            std::string rest;
            return !(ls >> rest);
        };
        if (key == "car") {
            std::string rest;
            std::getline(ls, rest);
            rest.erase(0, rest.find_first_not_of(" \t"));
            if (rest.empty())
                return fail("car needs a name");
            c.name = rest;
        } else if (key == "cabin") {
            if (!numbers({&c.cabin.x, &c.cabin.y, &c.cabin.z}) || c.cabin.x <= 0.2 ||
                c.cabin.y <= 0.2 || c.cabin.z <= 0.2 || c.cabin.x > 30 || c.cabin.y > 30 ||
                c.cabin.z > 30)
                return fail("cabin LENGTH WIDTH HEIGHT in metres, 0.2..30");
        } else if (key == "reflection") {
            if (!numbers({&c.reflection}) || c.reflection < 0 || c.reflection > 0.95)
                return fail("reflection FACTOR, 0..0.95");
        } else if (key == "speed-of-sound") {
            if (!numbers({&c.speedOfSound}) || c.speedOfSound < 100 || c.speedOfSound > 2000)
                return fail("speed-of-sound M_PER_S, 100..2000");
        } else if (key == "speaker") {
            SpeakerModel s;
            // Read as a double so that "1.5" fails the whole-number test below; an int would stop
            // at 1 and leave ".5" to be taken as the name.
            double out = 0;
            if (!(ls >> out >> s.name))
                return fail("speaker OUTPUT NAME X Y Z LOW_HZ HIGH_HZ SENSITIVITY_DB");
            if (!numbers({&s.position.x, &s.position.y, &s.position.z, &s.lowHz, &s.highHz,
                          &s.sensitivityDb}) ||
                out < 1 || out > 16 || out != std::floor(out) || s.lowHz < 0 || s.highHz < 0 ||
                s.lowHz > 20000 || s.highHz > 23000 || s.sensitivityDb < -60 ||
                s.sensitivityDb > 40)
                return fail("speaker OUTPUT(1..16) NAME X Y Z LOW_HZ HIGH_HZ SENSITIVITY_DB");
            // The text counts outputs from 1, the model from 0.
            s.output = int(out) - 1;
            if (!speakersSeen)
                c.speakers.clear();
            speakersSeen = true;
            // One speaker per output, because Car keeps a single speaker index for each.
            for (const SpeakerModel& o : c.speakers)
                if (o.output == s.output)
                    return fail("output " + std::to_string(s.output + 1) + " has a speaker");
            c.speakers.push_back(s);
        } else if (key == "mic") {
            MicPosition m;
            if (!(ls >> m.name) || !numbers({&m.position.x, &m.position.y, &m.position.z}))
                return fail("mic NAME X Y Z");
            if (!micsSeen)
                c.mics.clear();
            micsSeen = true;
            c.mics.push_back(m);
        } else if (key == "mic-gain") {
            if (!numbers({&c.micGainDb}) || std::fabs(c.micGainDb) > 80)
                return fail("mic-gain DB, -80..80");
        } else if (key == "noise") {
            if (!numbers({&c.noiseDbfs}) || c.noiseDbfs > 0 || c.noiseDbfs < -200)
                return fail("noise DBFS, -200..0");
        } else if (key == "latency") {
            if (!numbers({&c.latencyMinMs, &c.latencyMaxMs}) || c.latencyMinMs < 0 ||
                c.latencyMaxMs < c.latencyMinMs || c.latencyMaxMs > 2000)
                return fail("latency MIN_MS MAX_MS, 0 <= MIN <= MAX <= 2000");
        } else if (key == "jitter") {
            if (!numbers({&c.jitterMs}) || c.jitterMs < 0 || c.jitterMs > 50)
                return fail("jitter MS, 0..50");
        } else if (key == "drift") {
            if (!numbers({&c.driftPpm}) || std::fabs(c.driftPpm) > 1000)
                return fail("drift PPM, -1000..1000");
            // From here on drift() returns the given value, even when it is 0.
            c.driftSet = true;
        } else if (key == "input") {
            std::string v, rest;
            ls >> v;
            static const char* names[] = {"high", "low", "aux", "spdif", "dsd"};
            const auto it = std::find(std::begin(names), std::end(names), v);
            if (it == std::end(names) || (ls >> rest))
                return fail("input high|low|aux|spdif|dsd");
            // The position in the list is the source number readSetup() compares with the image:
            // "aux" gives 2.
            c.inputSource = int(it - std::begin(names));
        } else if (key == "seed") {
            double s = 0;
            if (!numbers({&s}) || s < 0 || s != std::floor(s))
                return fail("seed N");
            c.seed = uint64_t(s);
        } else {
            return fail("unknown statement '" + key + "'");
        }
    }
    // Can fail only when the configuration passed in had no speakers, since a speaker line that
    // clears the list also adds an entry or ends the parse. The same holds for the microphones.
    if (c.speakers.empty())
        return fail("no speaker");
    if (c.mics.empty())
        return fail("no mic");
    *car = c;
    return true;
}

bool CarConfig::load(const std::string& path, CarConfig* car, std::string* error)
{
    std::ifstream f(path);
    if (!f) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    std::ostringstream s;
    s << f.rdbuf();
    std::string why;
    if (!parse(s.str(), car, &why)) {
        if (error)
            *error = path + ": " + why;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Both lengths must stay powers of two: process() wraps with & (size - 1), which also maps a
// negative index to the right place.
constexpr int kRing = 4096;      // speaker history: longest reflection path about 27 m
constexpr int kDelayRing = 1024; // unit's delay line, 15 ms = 720 samples

struct Path
{
    int whole = 0;                        // whole samples of the delay
    std::array<double, 2 * kHalf> taps{}; // taps[i] for history index whole + i - kHalf + 1
};

struct Speaker
{
    SpeakerModel model;
    Biquad driverHp, driverLp;
    bool hasHp = false, hasLp = false;
    double gain = 1; // sensitivity
    BiquadState hpState, lpState;
    std::vector<Path> paths; // for the current microphone
    std::vector<double> ring = std::vector<double>(kRing, 0.0);
    int silent = kRing; // samples of exact silence written last; the whole ring: nothing to sum
};

struct Output
{
    ChannelSetup setup;
    std::vector<BiquadState> states;
    std::vector<double> delay = std::vector<double>(kDelayRing, 0.0);
    // Index into Impl::speakers, -1 when nothing is connected.
    int speaker = -1;
};

} // namespace

struct Car::Impl
{
    std::vector<Speaker> speakers;
    std::vector<Output> outputs = std::vector<Output>(16);
    std::vector<uint8_t> image;
    uint16_t productId = 0x0103;
    int solo = -1; // only this output plays (impulse responses of one output)
    bool clip = true;
    // Shared by all delay lines and speaker rings and advanced once per sample, so they stay in
    // step.
    int pos = 0; // write position of the rings
    std::mt19937_64 rng;
    std::normal_distribution<double> normal{0.0, 1.0};
};

Car::Car(const CarConfig& config)
    : cfg_(config)
    , micGain_(fromDb(config.micGainDb))
    , d(std::make_unique<Impl>())
{
    // Equal seeds repeat the same noise from the start of a Car.
    d->rng.seed(cfg_.seed * 0x9E3779B97F4A7C15ULL + 7);
    for (const SpeakerModel& m : cfg_.speakers) {
        Speaker s;
        s.model = m;
        s.gain = fromDb(m.sensitivityDb);
        // A limit of 0 Hz means no filter on that side; an upper limit from 0.45 of the sample
        // rate on is left out as well.
        s.hasHp = m.lowHz > 0;
        s.hasLp = m.highHz > 0 && m.highHz < 0.45 * kCarRate;
        if (s.hasHp)
            s.driverHp = carfilters::butterworthHighPass(m.lowHz);
        if (s.hasLp)
            s.driverLp = carfilters::butterworthLowPass(m.highHz);
        if (m.output >= 0 && m.output < 16)
            d->outputs[size_t(m.output)].speaker = int(d->speakers.size());
        d->speakers.push_back(std::move(s));
    }
    // Has to follow the loop, because it fills the paths of the speakers created there.
    setMic(0);
}

Car::~Car() = default;

double Car::fromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

void Car::setImage(const std::vector<uint8_t>& image, uint16_t productId)
{
    // Comparing first makes repeated calls with an unchanged image cheap: nothing is decoded
    // again.
    if (image == d->image && productId == d->productId)
        return;
    d->image = image;
    d->productId = productId;
    std::vector<ChannelSetup> setup = readSetup(image, productId, cfg_.inputSource);
    // A product with fewer than 16 channels leaves the other outputs at the default setup.
    setup.resize(16);
    for (size_t c = 0; c < 16; ++c) {
        Output& o = d->outputs[c];
        // Filter histories survive new coefficients as long as the number of sections stays the
        // same, so a playing signal goes on without a restart. A different number starts that
        // output's filters from zero. Delay lines and speaker rings are kept in both cases.
        if (!sameCoefficients(o.setup.sections, setup[c].sections) &&
            o.setup.sections.size() != setup[c].sections.size())
            o.states.assign(setup[c].sections.size(), BiquadState{});
        o.setup = setup[c];
        o.states.resize(o.setup.sections.size());
    }
}

// An index out of range leaves the current microphone in place. The rings are not cleared, so
// sound already on its way is heard at the new position.
void Car::setMic(int index)
{
    if (index < 0 || index >= int(cfg_.mics.size()))
        return;
    mic_ = index;
    const Vec3 m = cfg_.mics[size_t(index)].position;
    const Vec3 box = cfg_.cabin;
    for (Speaker& s : d->speakers) {
        s.paths.clear();
        const Vec3 p = s.model.position;
        // Direct sound, then the image of the speaker in each of the six surfaces.
        std::vector<std::pair<Vec3, double>> sources = {{p, 1.0}};
        // Single reflections only. A surface at 0 mirrors a coordinate to its negative, the
        // opposite one at w mirrors y to 2w - y: in a cabin 1.5 m wide, y = 0.03 becomes 2.97.
        if (cfg_.reflection > 0) {
            const double r = cfg_.reflection;
            sources.push_back({{-p.x, p.y, p.z}, r});
            sources.push_back({{2 * box.x - p.x, p.y, p.z}, r});
            sources.push_back({{p.x, -p.y, p.z}, r});
            sources.push_back({{p.x, 2 * box.y - p.y, p.z}, r});
            sources.push_back({{p.x, p.y, -p.z}, r});
            sources.push_back({{p.x, p.y, 2 * box.z - p.z}, r});
        }
        for (const auto& [src, factor] : sources) {
            // Closer than 0.12 m counts as 0.12 m: the interpolator needs 16 samples of
            // history.
            const double dist = std::max(distance(src, m), 0.12);
            // The upper limit leaves room in the ring for the taps that reach beyond the whole
            // delay.
            const double delay =
                std::min(dist / cfg_.speedOfSound * kCarRate, double(kRing - 4 * kHalf));
            Path path;
            // Example: a delay of 140.25 samples gives whole = 140 and frac = 0.25, and the 32
            // taps weigh the samples delayed by 125 to 156.
            path.whole = int(std::floor(delay));
            const double frac = delay - path.whole;
            // Sound pressure falls with distance, with 1 m as the reference: at 2 m the factor is
            // 0.5.
            const double gain = factor / dist;
            // y[n] = sum over i of x[n - whole - k] * kernel(k - frac), k = i - kHalf + 1.
            for (int i = 0; i < 2 * kHalf; ++i)
                path.taps[size_t(i)] = gain * kernelAt(double(i - kHalf + 1) - frac);
            s.paths.push_back(path);
        }
    }
}

// Clears the signal memory so that the next block starts in silence. The setup, the microphone,
// the ring position and the state of the noise generator stay as they are.
void Car::reset()
{
    for (Output& o : d->outputs) {
        std::fill(o.states.begin(), o.states.end(), BiquadState{});
        std::fill(o.delay.begin(), o.delay.end(), 0.0);
    }
    for (Speaker& s : d->speakers) {
        s.hpState = s.lpState = BiquadState{};
        std::fill(s.ring.begin(), s.ring.end(), 0.0);
        s.silent = kRing;
    }
}

// A null left or right counts as silence; mic must have room for n samples.
void Car::process(const float* left, const float* right, float* mic, int n)
{
    const double noise = noiseOn_ ? fromDb(cfg_.noiseDbfs) : 0.0;
    for (int i = 0; i < n; ++i) {
        const double l = left ? double(left[i]) : 0.0;
        const double r = right ? double(right[i]) : 0.0;
        const int pos = d->pos;
        double acoustic = 0;
        for (size_t c = 0; c < d->outputs.size(); ++c) {
            Output& o = d->outputs[c];
            if (o.speaker < 0)
                continue;
            double x = 0;
            // An output that is muted or not the solo one still writes zeros into its delay line,
            // so what is already in the line and in the cabin plays out instead of breaking off.
            if (o.setup.audible && (d->solo < 0 || d->solo == int(c))) {
                x = o.setup.gainL * l + o.setup.gainR * r;
                for (size_t k = 0; k < o.setup.sections.size(); ++k)
                    x = run(o.setup.sections[k], o.states[k], x);
            }
            // Written before it is read, so that a delay of 0 returns the current sample.
            o.delay[size_t(pos & (kDelayRing - 1))] = x;
            x = o.delay[size_t((pos - o.setup.delaySamples) & (kDelayRing - 1))];
            Speaker& s = d->speakers[size_t(o.speaker)];
            if (s.hasHp)
                x = run(s.driverHp, s.hpState, x);
            if (s.hasLp)
                x = run(s.driverLp, s.lpState, x);
            s.ring[size_t(pos & (kRing - 1))] = x * s.gain;
            // Counts samples of exactly 0 in a row. Decaying driver filters get there because
            // run() cuts tiny values to 0. The speaker may be skipped only once its whole ring is
            // zeros, since a late reflection can still read old samples.
            s.silent = x == 0 ? std::min(s.silent + 1, kRing) : 0;
            if (s.silent >= kRing)
                continue; // every path reads zeros
            for (const Path& p : s.paths) {
                // Tap t belongs to k = t - 15, so base - t is pos - whole - k, the index setMic()
                // made the taps for.
                const int base = pos - p.whole + kHalf - 1;
                double sum = 0;
                for (int t = 0; t < 2 * kHalf; ++t)
                    sum += p.taps[size_t(t)] * s.ring[size_t((base - t) & (kRing - 1))];
                acoustic += sum;
            }
        }
        // The microphone gain does not act on the noise, whose level is set relative to full
        // scale. A random number is drawn even with the noise off, so switching it does not shift
        // the later sequence.
        double y = acoustic * micGain_ + noise * d->normal(d->rng);
        if (d->clip)
            y = std::clamp(y, -1.0, 1.0);
        mic[i] = float(y);
        // Wraps at 2^30, a multiple of both ring lengths, so the ring indices run on without a
        // jump and the int cannot overflow.
        d->pos = (pos + 1) & 0x3fffffff;
    }
}

// Lists the direct sound only, with the way through the air and the delay set in the unit kept
// apart. The lower limit on the distance matches the one in setMic(), so the times agree with what
// process() plays.
std::vector<Arrival> Car::arrivals() const
{
    std::vector<Arrival> out;
    const Vec3 m = cfg_.mics[size_t(mic_)].position;
    for (const Speaker& s : d->speakers) {
        Arrival a;
        a.output = s.model.output;
        a.speaker = s.model.name;
        a.distance = std::max(distance(s.model.position, m), 0.12);
        a.acousticSeconds = a.distance / cfg_.speedOfSound;
        if (s.model.output >= 0 && s.model.output < 16)
            a.dspSeconds = double(d->outputs[size_t(s.model.output)].setup.delaySamples) / kCarRate;
        out.push_back(a);
    }
    return out;
}

std::vector<double> Car::impulseResponse(int n) const
{
    // A solo index of -1 lets all outputs play.
    return impulseResponse(-1, n);
}

std::vector<double> Car::impulseResponse(int output, int n) const
{
    // Runs on a separate Car, so the histories and the noise sequence of this one stay untouched
    // and the response starts from silence. Noise and clipping are off, because either would
    // distort the response.
    Car probe(cfg_);
    probe.setImage(d->image, d->productId);
    probe.setMic(mic_);
    // Copied on its own, because the constructor derives the gain from the configuration, not from
    // the value in use here.
    probe.micGain_ = micGain_;
    probe.noiseOn_ = false;
    probe.d->clip = false;
    probe.d->solo = output;
    // A negative n gives an empty response.
    std::vector<float> in(size_t(std::max(n, 0)), 0.0f), mic(in.size(), 0.0f);
    if (n > 0)
        in[0] = 1.0f;
    // In floats the response keeps about 140 dB of range, plenty for the tests it serves;
    // process() works in double precision inside.
    probe.process(in.data(), in.data(), mic.data(), n);
    return std::vector<double>(mic.begin(), mic.end());
}

} // namespace dspsim
