/*
 * Runs a simulated car's audio side behind a Unix-domain stream socket, where one host connection
 * plays frames into the car model and another records the model's microphone. One thread polls the
 * sockets, reads a request line from each new connection, and then answers and closes it or keeps
 * it as the playback or capture stream. Time is counted in 48 kHz car samples: each block
 * resamples the playback into car time, passes it through the model, adds the result to the
 * microphone history and resamples that for the capture. Control calls from other threads only
 * store values under a mutex, which the audio thread picks up later. A speed above zero paces
 * blocks by the wall clock; at zero they run as fast as the host delivers and takes data.
 */
#include "vaudioserver.h"

#include "vhidserver.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace dspsim {

namespace {

constexpr int kBlock = 240; // car block, 5 ms at 48 kHz
constexpr double kPi = 3.14159265358979323846;
// Tested before a block is made, so the queue can pass this mark by a block's worth of frames. For
// mono floats it is 16384 frames, about a third of a second at 48 kHz.
constexpr size_t kCapturePendingMax = 1 << 16; // bytes queued for the host before waiting
constexpr int kHalf = interp::kHalfWidth;

// The INFO reply spells out the same three rates, so the two have to change together.
bool rateOk(int r)
{
    return r == 44100 || r == 48000 || r == 96000;
}

// Reads errno as it stands at the call, so build the message before close or unlink, which may
// overwrite it.
std::string errnoText(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

void setNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Runs on the audio thread and may hold it up to a second for each wait on a full socket. On a
// timeout or a dead connection it gives up without telling the caller; the end of a kept stream is
// noticed later by the poll loop.
void sendAll(int fd, const std::string& s)
{
    size_t done = 0;
    while (done < s.size()) {
        // Without MSG_NOSIGNAL a host that has hung up would raise SIGPIPE and end the process.
        const ssize_t n = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0)
                return;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

// Band-limited reading of a sample stream at a fractional position.
struct History
{
    std::vector<float> left, right; // frames from index base on
    int64_t base = 0;
    // One past the newest index. Dropping old frames raises base by as much as the size shrinks,
    // so this value never goes back; for playback it is the number of frames received.
    int64_t end() const { return base + int64_t(left.size()); }
    void push(float l, float r)
    {
        left.push_back(l);
        right.push_back(r);
    }
    // Forgets frames below index, but only once more than 4096 can go, since erasing at the front
    // moves all the rest. With base 0 and 10000 frames, index 4000 changes nothing and index 5000
    // leaves 5000 frames with base 5000. A negative index does nothing.
    void dropBefore(int64_t index)
    {
        const int64_t n = std::min(index - base, int64_t(left.size()));
        if (n <= 4096)
            return; // compact in larger steps
        left.erase(left.begin(), left.begin() + n);
        right.erase(right.begin(), right.begin() + n);
        base += n;
    }
    // cutoff: 1 = the stream's own band, below 1 = band-limited to that share of it.
    void at(double pos, double cutoff, double* l, double* r) const
    {
        // A lower cutoff stretches the kernel over more input frames: cutoff 0.5 doubles the reach
        // on both sides. The sums are scaled by cutoff at the end to make up for the larger number
        // of terms.
        const double span = kHalf / cutoff;
        const int64_t from = int64_t(std::floor(pos - span)) + 1;
        const int64_t to = int64_t(std::floor(pos + span));
        double sl = 0, sr = 0;
        // Frames outside the stored range are left out of the sum, so they count as silence before
        // the start and after the end.
        for (int64_t m = std::max(from, base); m <= std::min(to, end() - 1); ++m) {
            const double w = interp::kernel((pos - double(m)) * cutoff);
            sl += w * left[size_t(m - base)];
            sr += w * right[size_t(m - base)];
        }
        *l = sl * cutoff;
        *r = sr * cutoff;
    }
};

// Has three states: idle (no fd, not ended, no data), live (fd open), and draining (fd closed,
// ended set, data kept), in which the frames already received can still be heard.
struct Playback
{
    int fd = -1;
    int rate = 48000, channels = 2, frames = 0;
    bool ended = false;  // the host closed; what it sent still plays
    std::string partial; // bytes of an incomplete frame
    History data;        // the host's frames, index = playback frame number
    int64_t start = 0;   // car time of the stream start
    double latency = 0;  // car samples
    // Includes the clock drift. At 44100 Hz and 100 ppm it is 44100 * 1.0001 / 48000 =
    // 0.918841875.
    double ratio = 1;    // playback frames per car sample
    double jitterPhase = 0;
    uint64_t frameCount() const { return uint64_t(data.end()); }
};

// Frame n stands for car time start + n * 48000 / rate. sent counts frames made, not delivered, so
// discarding pending does not shift the time of later frames.
struct Capture
{
    int fd = -1;
    int rate = 48000, channels = 1, frames = 0;
    int64_t start = 0;   // car time of capture frame 0
    int64_t sent = 0;    // capture frames produced
    std::string pending; // bytes not yet taken by the host
};

} // namespace

struct VaudioServer::Impl
{
    Device& device;
    CarConfig car;
    std::string directory;
    Logger log;

    mutable std::mutex m; // guards everything below that the control calls touch
    Truth truth;
    double speed = 1.0;
    // -1 means no request is waiting; NAN does the same for the gain below. The audio thread
    // resets both once it has passed the value to the model.
    int micRequest = -1;
    double micGainRequest = NAN;
    double micGainDb = 0; // in force
    bool micConnected = true;
    double dropoutRate = 0;
    bool disconnectRequest = false;

    std::thread thread;
    std::atomic<bool> stopping{false};
    int listenFd = -1;
    // Pipe that ends a waiting poll: the audio thread polls and drains [0], and poke() writes to
    // [1].
    int wake[2] = {-1, -1};
    std::string path;

    // Audio thread only.
    std::unique_ptr<Car> model;
    Playback play;
    Capture cap;
    History mic; // microphone at 48 kHz, index = car time
    // Advances only in produceBlock(), one block at a time, and is not reset by start(). The end
    // of the mic history always equals it between blocks.
    int64_t carTime = 0;
    std::mt19937_64 rng;
    double drift = 0;
    std::chrono::steady_clock::time_point wallStart;
    int64_t wallStartTime = 0;
    bool clockRunning = false;
    // A connection that has not yet sent a full request line, with the text received so far.
    struct Pending
    {
        int fd;
        std::string line;
    };
    std::vector<Pending> pending;

    Impl(Device& dev, const CarConfig& c, std::string dir, Logger l)
        : device(dev)
        , car(c)
        , directory(std::move(dir))
        , log(std::move(l))
        , micGainDb(c.micGainDb)
    {
    }

    // The logger runs on the audio thread, and for a requested disconnect even with the mutex
    // held, so it must not call back into control methods that take that mutex.
    void note(const std::string& s)
    {
        if (log)
            log(s);
    }

    // Makes the audio thread leave poll and look at the controls. Before start() and after stop()
    // the descriptor is -1 and nothing is written; the stored request then waits for the next
    // start.
    void poke()
    {
        const char c = 1;
        if (wake[1] >= 0 && ::write(wake[1], &c, 1) < 0) {
        }
    }

    void run();
    bool canProduce(double* waitMs);
    void produceBlock();
    void serveRequest(int fd, const std::string& line);
    void readPlayback();
    void writeCapture();
    void closePlayback();
    void closeCapture();
    void applyControls();
    void updateTruth();
    std::string truthText();
};

VaudioServer::VaudioServer(Device& device, const CarConfig& car, std::string directory,
                           Logger logger)
    : d(std::make_unique<Impl>(device, car, std::move(directory), std::move(logger)))
{
    if (d->directory.empty())
        d->directory = defaultDirectory();
}

VaudioServer::~VaudioServer()
{
    stop();
}

// The user id is added only in the temporary directory, which users may share. Trailing slashes of
// TMPDIR are cut first, so /var/tmp/ and /var/tmp give the same path.
std::string VaudioServer::defaultDirectory()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg)
        return std::string(xdg) + "/ruvo-vaudio";
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp) ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/ruvo-vaudio-" + std::to_string(getuid());
}

// An empty result means the serial cannot be used. Allowing only letters, digits and '-' keeps the
// name a single path component, at most 39 characters long.
std::string VaudioServer::socketName(const std::string& serial)
{
    if (serial.empty() || serial.size() > 32)
        return {};
    for (char c : serial)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            return {};
    return serial + ".vaudio";
}

std::string VaudioServer::directory() const
{
    return d->directory;
}
std::string VaudioServer::socketPath() const
{
    return d->directory + "/" + socketName(d->device.serial());
}

// Returns true at once when already running. On failure it writes through error, which therefore
// must not be null, and removes the descriptors and files it had made up to then.
bool VaudioServer::start(std::string* error)
{
    if (d->thread.joinable())
        return true;
    std::string why;
    if (!VhidServer::prepareDirectory(d->directory, &why)) {
        *error = why;
        return false;
    }
    const std::string name = socketName(d->device.serial());
    if (name.empty()) {
        *error = "serial number not usable as a socket name";
        return false;
    }
    d->path = d->directory + "/" + name;
    // The process id keeps two processes that serve the same serial from binding the same
    // temporary name.
    const std::string tmp = d->directory + "/.bind-" + std::to_string(getpid()) + "-" + name;
    sockaddr_un addr{};
    // Equal length is refused too, because the terminating zero has to fit in sun_path.
    if (d->path.size() >= sizeof addr.sun_path || tmp.size() >= sizeof addr.sun_path) {
        *error = "socket path too long: " + d->path;
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = errnoText("socket");
        return false;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, tmp.c_str(), tmp.size() + 1);
    ::unlink(tmp.c_str());
    // The rename comes last, so the public name never refers to a socket that does not listen yet,
    // and it replaces a file left by an earlier run in one step.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
        ::rename(tmp.c_str(), d->path.c_str()) != 0) {
        *error = errnoText("cannot serve " + d->path);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    // The accept loop in run() takes connections until accept fails; on a blocking socket it would
    // hang after the last one. The same holds for the read end of the pipe below.
    setNonBlocking(fd);
    if (::pipe(d->wake) != 0) {
        *error = errnoText("pipe");
        ::close(fd);
        ::unlink(d->path.c_str());
        return false;
    }
    setNonBlocking(d->wake[0]);
    d->listenFd = fd;
    d->stopping = false;
    d->model = std::make_unique<Car>(d->car);
    // The same car seed gives the same sequence of latencies, jitter phases and dropouts, as long
    // as the draws come in the same order.
    d->rng.seed(d->car.seed * 0x2545F4914F6CDD1DULL + 11);
    d->drift = d->car.drift();
    {
        std::lock_guard<std::mutex> lock(d->m);
        d->truth.driftPpm = d->drift;
        d->truth.micName = d->car.mics.front().name;
    }
    // Started last: from here on the model, the random generator and the streams belong to the
    // audio thread, which uses them without a lock.
    d->thread = std::thread([this] { d->run(); });
    return true;
}

// The flag is set before the wake-up so that the woken loop sees it, and the descriptors are
// closed only after the join because the loop polls them until then.
void VaudioServer::stop()
{
    if (!d->thread.joinable())
        return;
    d->stopping = true;
    d->poke();
    d->thread.join();
    ::unlink(d->path.c_str());
    ::close(d->listenFd);
    ::close(d->wake[0]);
    ::close(d->wake[1]);
    d->listenFd = d->wake[0] = d->wake[1] = -1;
}

// Zero, also used for negative values, turns off wall-clock pacing; 2 runs the car at twice real
// time.
void VaudioServer::setSpeed(double speed)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->speed = std::max(0.0, speed);
    d->poke();
}

void VaudioServer::setMic(int index)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->micRequest = index;
    d->poke();
}

void VaudioServer::setMicGainDb(double db)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->micGainRequest = db;
    d->poke();
}

void VaudioServer::setMicConnected(bool connected)
{
    std::lock_guard<std::mutex> lock(d->m);
    // Needs no wake-up: produceBlock() reads the value afresh for each block, as it does the
    // dropout rate.
    d->micConnected = connected;
}

void VaudioServer::setDropoutRate(double rate)
{
    std::lock_guard<std::mutex> lock(d->m);
    // The chance that a whole 5 ms block goes silent. At 0.02, about 4 of the 200 blocks in a
    // second are lost.
    d->dropoutRate = std::clamp(rate, 0.0, 1.0);
}

void VaudioServer::disconnectCapture()
{
    std::lock_guard<std::mutex> lock(d->m);
    d->disconnectRequest = true;
    d->poke();
}

VaudioServer::Truth VaudioServer::truth() const
{
    std::lock_guard<std::mutex> lock(d->m);
    Truth t = d->truth;
    // With no audio thread running, the model can be read directly. While it runs, the copy made
    // by updateTruth() is returned instead, because the thread may be changing the model.
    if (!d->thread.joinable() && d->model)
        t.arrivals = d->model->arrivals();
    return t;
}

std::vector<double> VaudioServer::impulseResponse(int output, int n) const
{
    int micIndex;
    double gainDb;
    {
        std::lock_guard<std::mutex> lock(d->m);
        // Asked for but not yet taken by the audio thread counts already.
        micIndex = d->micRequest >= 0 ? d->micRequest : d->truth.mic;
        gainDb = std::isnan(d->micGainRequest) ? d->micGainDb : d->micGainRequest;
    }
    // A separate car with the same configuration, image, microphone and gain, so measuring does
    // not disturb the running model. It is built after the lock is released, so the audio thread
    // is not held up.
    Car probe(d->car);
    probe.setImage(d->device.image(), d->device.productId());
    probe.setMic(micIndex);
    probe.setMicGainDb(gainDb);
    return output < 0 ? probe.impulseResponse(n) : probe.impulseResponse(output, n);
}

// ---------------------------------------------------------------------------------------------

void VaudioServer::Impl::applyControls()
{
    // Called at the top of each loop pass, so all blocks made in that pass share the same
    // microphone and gain. Of several requests set between two passes, the last one counts.
    std::lock_guard<std::mutex> lock(m);
    if (micRequest >= 0) {
        model->setMic(micRequest);
        truth.mic = model->mic();
        // Uses the index the model reports rather than the requested one, so truth shows what is
        // really in force.
        truth.micName = car.mics[size_t(model->mic())].name;
        micRequest = -1;
    }
    if (!std::isnan(micGainRequest)) {
        model->setMicGainDb(micGainRequest);
        micGainDb = micGainRequest;
        micGainRequest = NAN;
    }
    if (disconnectRequest) {
        disconnectRequest = false;
        if (cap.fd >= 0) {
            note("vaudio: microphone disconnected");
            ::close(cap.fd);
            cap.fd = -1;
            cap.pending.clear();
        }
    }
}

// Copies the audio thread's own state into truth, so other threads can read it without touching
// the streams or the model. playing turns false as soon as the host closes, even if its last
// frames are still to be heard.
void VaudioServer::Impl::updateTruth()
{
    std::lock_guard<std::mutex> lock(m);
    truth.playing = play.fd >= 0;
    truth.capturing = cap.fd >= 0;
    truth.arrivals = model->arrivals();
    truth.playedFrames = play.frameCount();
    truth.capturedFrames = uint64_t(cap.sent);
}

// Whether the next block may be made now; otherwise how long to wait (-1: for a socket).
bool VaudioServer::Impl::canProduce(double* waitMs)
{
    *waitMs = -1;
    // A stream whose host has closed does not keep car time moving by itself; its remaining frames
    // play on only while a capture is open. With neither, time stands still.
    const bool playing = play.fd >= 0 && !play.ended;
    if (cap.fd < 0 && !playing)
        return false;
    double spd;
    {
        std::lock_guard<std::mutex> lock(m);
        spd = speed;
    }
    if (cap.fd >= 0 && cap.pending.size() >= kCapturePendingMax) {
        // Unpaced, the car waits until the host reads, so no audio is lost.
        if (spd <= 0)
            return false;
        // Real time: the host does not read; the car goes on and the audio is lost.
        cap.pending.clear();
        std::lock_guard<std::mutex> lock(m);
        ++truth.overruns;
    }
    if (spd > 0) {
        const auto now = std::chrono::steady_clock::now();
        // Anchors car time to the wall clock when pacing begins, so an idle period before it is
        // not made up for with a burst of blocks.
        if (!clockRunning) {
            clockRunning = true;
            wallStart = now;
            wallStartTime = carTime;
        }
        const double elapsed = std::chrono::duration<double>(now - wallStart).count();
        // Car time that should have been reached by now. At speed 1, anchored at 0, with carTime
        // 480 and 12 ms gone, 576 is due; the block would end at 720, so the wait is 144 / 48000 s
        // = 3 ms.
        const double due = double(wallStartTime) + elapsed * kCarRate * spd;
        if (double(carTime + kBlock) > due) {
            *waitMs = (double(carTime + kBlock) - due) / (kCarRate * spd) * 1000.0;
            return false;
        }
        return true;
    }
    clockRunning = false;
    if (playing) {
        // The last playback frame this block reads, with the interpolator's reach.
        const double t = double(carTime + kBlock) - double(play.start) - play.latency +
                         car.jitterMs * kCarRate / 1000.0;
        // The jitter is added to t because the wander can move the reading point ahead by that
        // much. At 96 kHz without drift the ratio is 2, so both the block and the kernel's reach
        // take twice as many host frames.
        const double need = t * play.ratio + kHalf / std::min(1.0, 1.0 / play.ratio) + 2;
        if (need > double(play.data.end()))
            return false;
    }
    return true;
}

// Makes 5 ms of car time: resample playback, run the model, store the microphone signal, then turn
// what is now covered into capture frames. Call it only after canProduce() agreed, or it runs
// ahead of the clock or the host's data.
void VaudioServer::Impl::produceBlock()
{
    if (device.isPlugged())
        model->setImage(device.image(), device.productId());
    else
        model->setImage({}, device.productId()); // no unit: no sound
    float left[kBlock], right[kBlock], out[kBlock];
    const bool havePlay = play.fd >= 0 || play.data.end() > 0;
    // Host rates above the car's rate are band-limited to what 48 kHz can hold, to avoid aliasing:
    // 96 kHz gives about 0.5. Lower rates keep their full band.
    const double cutoff = std::min(1.0, 1.0 / play.ratio);
    const double jitter = car.jitterMs * kCarRate / 1000.0;
    uint64_t missing = 0;
    for (int i = 0; i < kBlock; ++i) {
        double l = 0, r = 0;
        if (havePlay) {
            const double t = double(carTime + i) - double(play.start) - play.latency;
            // A slow sine with a period of 10 s moves the reading point by up to jitterMs either
            // way, starting at a phase drawn for each stream.
            const double wander = jitter * std::sin(2 * kPi * 0.1 * double(carTime + i) / kCarRate +
                                                    play.jitterPhase);
            const double pos = (t - wander) * play.ratio;
            if (pos > -kHalf / cutoff) {
                // The kernel would reach past the newest host frame, and the lacking part is read
                // as silence. After the host has closed this is the normal end of the stream and
                // does not count.
                if (!play.ended && pos + kHalf / cutoff >= double(play.data.end()))
                    ++missing;
                play.data.at(pos, cutoff, &l, &r);
            }
        }
        left[i] = float(l);
        right[i] = float(r);
    }
    // One underrun per block, however many of its samples lacked data.
    if (missing) {
        std::lock_guard<std::mutex> lock(m);
        ++truth.underruns;
    }
    model->process(left, right, out, kBlock);
    bool connected;
    double dropouts;
    {
        std::lock_guard<std::mutex> lock(m);
        connected = micConnected;
        dropouts = dropoutRate;
    }
    // Draws a random number only when dropouts are on, so with them off the sequence for latencies
    // and phases stays untouched.
    const bool lost = dropouts > 0 && std::uniform_real_distribution<double>(0, 1)(rng) < dropouts;
    // Lost or disconnected blocks are still stored, as zeros; skipping them would break the match
    // between history index and car time.
    for (int i = 0; i < kBlock; ++i)
        mic.push(connected && !lost ? out[i] : 0.0f, 0.0f);
    carTime += kBlock;
    if (havePlay) {
        // The earliest point a later block can read: the wander may reach back by the full jitter,
        // and the kernel by kHalf / cutoff frames more.
        const double t = double(carTime) - double(play.start) - play.latency - jitter;
        play.data.dropBefore(int64_t(std::floor(t * play.ratio - kHalf / cutoff)) - 2);
    }

    // Capture frames that the microphone's history now covers.
    if (cap.fd >= 0) {
        const double step = double(kCarRate) / cap.rate;
        const double cut = std::min(1.0, double(cap.rate) / kCarRate);
        std::vector<float> frames;
        for (;;) {
            // Worked out from the frame number each time instead of adding up steps, so rounding
            // errors do not build up over a long recording.
            const double u = double(cap.start) + double(cap.sent) * step;
            // The frame waits until the kernel's right side is covered by the history, so frames
            // come out slightly behind car time.
            if (u + kHalf / cut + 1 > double(carTime))
                break;
            double v = 0, unused = 0;
            // At the car's own rate the samples are copied unfiltered.
            if (cap.rate == kCarRate) {
                const int64_t k = cap.start + cap.sent;
                v = k >= mic.base ? mic.left[size_t(k - mic.base)] : 0.0;
            } else {
                mic.at(u, cut, &v, &unused);
            }
            for (int c = 0; c < cap.channels; ++c)
                frames.push_back(float(v));
            ++cap.sent;
        }
        cap.pending.append(reinterpret_cast<const char*>(frames.data()),
                           frames.size() * sizeof(float));
        const double u = double(cap.start) + double(cap.sent) * step;
        mic.dropBefore(int64_t(u) - 4 * kHalf);
    } else {
        // Keeps a little of the past, because a capture opened now starts at carTime and its first
        // frames read samples from before that.
        mic.dropBefore(carTime - 4 * kHalf);
    }
}

// Keeps the received frames so that the rest can still play; closeCapture() instead throws away
// what the host has not taken.
void VaudioServer::Impl::closePlayback()
{
    if (play.fd >= 0)
        ::close(play.fd);
    play.fd = -1;
    play.ended = true;
}

void VaudioServer::Impl::closeCapture()
{
    if (cap.fd >= 0)
        ::close(cap.fd);
    cap.fd = -1;
    cap.pending.clear();
}

void VaudioServer::Impl::readPlayback()
{
    char buf[65536];
    const ssize_t n = ::recv(play.fd, buf, sizeof buf, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        closePlayback();
        return;
    }
    if (n < 0)
        return;
    // The socket is a byte stream, so a read may end inside a frame. With stereo frames of 8
    // bytes, 20 bytes give two frames and leave 4 bytes for the next read.
    play.partial.append(buf, size_t(n));
    const size_t frameBytes = size_t(play.channels) * sizeof(float);
    const size_t whole = play.partial.size() / frameBytes;
    for (size_t f = 0; f < whole; ++f) {
        // Holds the largest frame serveRequest() accepts, 8 channels; raising that limit needs a
        // larger array here. Copying also avoids reading floats at unaligned addresses.
        float v[8] = {};
        std::memcpy(v, play.partial.data() + f * frameBytes, frameBytes);
        // Mono feeds both sides; channels after the second are ignored.
        play.data.push(v[0], play.channels > 1 ? v[1] : v[0]);
    }
    play.partial.erase(0, whole * frameBytes);
}

void VaudioServer::Impl::writeCapture()
{
    if (cap.pending.empty())
        return;
    // Sends once and removes only what the socket took; the rest waits for the next POLLOUT.
    const ssize_t n = ::send(cap.fd, cap.pending.data(), cap.pending.size(), MSG_NOSIGNAL);
    if (n > 0)
        cap.pending.erase(0, size_t(n));
    else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        closeCapture();
}

std::string VaudioServer::Impl::truthText()
{
    // Has to come before the lock, since it takes the same non-recursive mutex itself.
    updateTruth();
    std::lock_guard<std::mutex> lock(m);
    std::ostringstream s;
    // Keeps the decimal point a '.' whatever the global locale is, so the host can parse the
    // numbers.
    s.imbue(std::locale::classic());
    s.precision(12);
    s << "drift-ppm " << truth.driftPpm << "\n";
    s << "mic " << truth.mic << " " << truth.micName << "\n";
    s << "playing " << int(truth.playing) << "\n";
    s << "capturing " << int(truth.capturing) << "\n";
    s << "latency-ms " << truth.latencySeconds * 1000.0 << "\n";
    if (truth.playStartKnown)
        s << "play-start-capture-frame " << truth.playStartCaptureFrame << "\n";
    for (const Arrival& a : truth.arrivals)
        s << "arrival " << a.output + 1 << " " << a.seconds() << " " << a.distance << " "
          << a.speaker << "\n";
    s << "underruns " << truth.underruns << "\n";
    s << "overruns " << truth.overruns << "\n";
    s << "end\n";
    return s.str();
}

// Takes over fd: PLAY and CAPTURE keep it as the stream when accepted, and every other outcome
// closes it. Text after the expected arguments is ignored.
void VaudioServer::Impl::serveRequest(int fd, const std::string& line)
{
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    std::string cmd;
    in >> cmd;
    const auto refuse = [&](const std::string& why) {
        sendAll(fd, "ERR " + why + "\n");
        ::close(fd);
    };
    const auto done = [&] {
        sendAll(fd, "OK\n");
        ::close(fd);
    };
    if (cmd == "PLAY" || cmd == "CAPTURE") {
        int rate = 0, channels = 0, frames = 0;
        if (!(in >> rate >> channels >> frames))
            return refuse("usage: " + cmd + " RATE CHANNELS FRAMES");
        if (!rateOk(rate))
            return refuse("rate " + std::to_string(rate) + " not supported");
        if (channels < 1 || channels > 8)
            return refuse("channels 1..8");
        // Out-of-range sizes are adjusted rather than refused, and the OK line reports the value
        // in use: a request for 16 is answered with 32.
        frames = std::clamp(frames, 32, 8192);
        if (cmd == "PLAY") {
            // A host that closed its stream and opens the next one at once: the old stream's
            // end may not have been seen yet.
            for (int i = 0; i < 1024 && play.fd >= 0; ++i) {
                char probe;
                const ssize_t n = ::recv(play.fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
                if (n < 0)
                    break; // nothing waiting: the stream is alive
                // Takes waiting data or sees the end and closes the stream, which ends the loop.
                // The limit of 1024 rounds keeps a host that goes on writing from holding the
                // thread here.
                readPlayback();
            }
            if (play.fd >= 0)
                return refuse("busy");
            // Also discards frames of the previous stream that have not been heard yet.
            play = Playback{};
            play.fd = fd;
            play.rate = rate;
            play.channels = channels;
            play.frames = frames;
            play.start = carTime;
            const double ms =
                std::uniform_real_distribution<double>(car.latencyMinMs, car.latencyMaxMs)(rng);
            play.latency = ms * kCarRate / 1000.0;
            play.ratio = double(rate) * (1.0 + drift * 1e-6) / kCarRate;
            play.jitterPhase = std::uniform_real_distribution<double>(0, 2 * kPi)(rng);
            std::lock_guard<std::mutex> lock(m);
            truth.latencySeconds = ms / 1000.0;
            // The capture frame at which playback frame 0 arrives. With capture started at 0,
            // playback at 4800, a latency of 480 samples and 44100 Hz, it is 5280 * 44100 / 48000
            // = 4851.
            truth.playStartKnown = cap.fd >= 0;
            if (cap.fd >= 0)
                truth.playStartCaptureFrame =
                    (double(play.start) + play.latency - double(cap.start)) * cap.rate / kCarRate;
        } else {
            if (cap.fd >= 0) {
                char probe;
                if (::recv(cap.fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
                    closeCapture();
            }
            if (cap.fd >= 0)
                return refuse("busy");
            cap = Capture{};
            cap.fd = fd;
            cap.rate = rate;
            cap.channels = channels;
            cap.frames = frames;
            cap.start = carTime;
            std::lock_guard<std::mutex> lock(m);
            // Playback already running: its frame 0 reached the unit before this stream began
            // (a negative frame) or reaches it later.
            truth.playStartKnown = play.fd >= 0;
            if (play.fd >= 0)
                truth.playStartCaptureFrame =
                    (double(play.start) + play.latency - double(cap.start)) * cap.rate / kCarRate;
        }
        setNonBlocking(fd);
        // Sent before any audio is queued for this stream, so on a capture the host reads this
        // line first and samples after it.
        sendAll(fd, "OK " + std::to_string(rate) + " " + std::to_string(frames) + "\n");
        note("vaudio: " + cmd + " " + std::to_string(rate) + " Hz, " + std::to_string(channels) +
             " channels, " + std::to_string(frames) + " frames");
        return;
    }
    if (cmd == "INFO") {
        sendAll(fd, "VAUDIO1\nname " + car.name + "\nserial " + device.serial() +
                        "\nrates 44100 48000 96000\nchannels 2 1\nend\n");
        ::close(fd);
        return;
    }
    if (cmd == "TRUTH") {
        sendAll(fd, truthText());
        ::close(fd);
        return;
    }
    double v = 0;
    // The index is read as a number and cut to an integer, so 1.5 selects 1. A missing or
    // out-of-range value falls through to the final refusal, as it does for the commands below.
    if (cmd == "MIC" && (in >> v) && v >= 0 && v < double(car.mics.size())) {
        std::lock_guard<std::mutex> lock(m);
        micRequest = int(v);
        return done();
    }
    if (cmd == "MICGAIN" && (in >> v) && std::fabs(v) <= 80) {
        std::lock_guard<std::mutex> lock(m);
        micGainRequest = v;
        return done();
    }
    // MICOFF 0 connects the microphone again; other numbers disconnect it.
    if (cmd == "MICOFF" && (in >> v)) {
        std::lock_guard<std::mutex> lock(m);
        micConnected = v == 0;
        return done();
    }
    if (cmd == "DROPOUTS" && (in >> v) && v >= 0 && v <= 1) {
        std::lock_guard<std::mutex> lock(m);
        dropoutRate = v;
        return done();
    }
    if (cmd == "DISCONNECT") {
        std::lock_guard<std::mutex> lock(m);
        disconnectRequest = true;
        return done();
    }
    refuse("unknown request");
}

// Each pass applies the controls, makes the blocks that are due, waits in poll, and then serves
// the sockets. Everything here runs on one thread, so streams cannot change while a block is made.
void VaudioServer::Impl::run()
{
    while (!stopping) {
        applyControls();
        double waitMs = -1;
        // At most 64 blocks, 320 ms of car time, before the sockets get their turn; an unpaced run
        // could otherwise leave requests waiting.
        for (int blocks = 0; blocks < 64 && canProduce(&waitMs); ++blocks)
            produceBlock();
        if (cap.fd < 0 && (play.fd < 0 || play.ended) && play.fd < 0)
            clockRunning = false;
        if (play.fd < 0 && play.ended && play.data.end() > 0) {
            // The last stream has played out once nothing of it can be heard any more.
            const double t = double(carTime) - double(play.start) - play.latency;
            if (t * play.ratio > double(play.data.end()) + 4 * kHalf)
                play = Playback{};
        }
        updateTruth();

        // The order matters: wake pipe, listener, waiting connections in the order of pending,
        // then the streams. The code after poll finds its entries by these positions.
        std::vector<pollfd> fds;
        fds.push_back({wake[0], POLLIN, 0});
        fds.push_back({listenFd, POLLIN, 0});
        const size_t firstPending = fds.size();
        for (const Pending& p : pending)
            fds.push_back({p.fd, POLLIN, 0});
        int playIndex = -1, capIndex = -1;
        if (play.fd >= 0) {
            // Take the host's audio while less than a second of it waits.
            const double t = double(carTime) - double(play.start) - play.latency;
            // With a second or more in store the stream is not polled for input, so the socket
            // fills up and the host's writes block until the car catches up.
            const bool room = double(play.data.end()) < t * play.ratio + kCarRate * play.ratio;
            playIndex = int(fds.size());
            fds.push_back({play.fd, short(room ? POLLIN : 0), 0});
        }
        if (cap.fd >= 0) {
            capIndex = int(fds.size());
            // POLLOUT is asked for only with data queued; an idle socket is nearly always writable
            // and would end every poll at once.
            fds.push_back({cap.fd, short(POLLIN | (cap.pending.empty() ? 0 : POLLOUT)), 0});
        }
        int timeout = -1;
        if (waitMs >= 0)
            timeout = std::max(1, int(std::ceil(waitMs)));
        double dummy;
        // Checks again because the loop above may have stopped at its block limit, or data may
        // allow another block; then poll only looks at the sockets without waiting.
        if (canProduce(&dummy))
            timeout = 0;
        // After an interrupted poll the revents are still zero, so the rest of the pass finds
        // nothing to do. Other errors end the thread's loop.
        if (::poll(fds.data(), nfds_t(fds.size()), timeout) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            char buf[64];
            while (::read(wake[0], buf, sizeof buf) > 0) {
            }
        }
        const size_t polledPending = pending.size(); // connections accepted now come next round
        if (fds[1].revents & POLLIN) {
            for (;;) {
                const int c = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (c < 0)
                    break;
                pending.push_back({c, {}});
            }
        }
        // Request lines.
        std::vector<Pending> still;
        std::vector<std::pair<int, std::string>> ready;
        for (size_t i = 0; i < pending.size(); ++i) {
            Pending p = pending[i];
            if (i < polledPending && fds[firstPending + i].revents) {
                char buf[256];
                const ssize_t n = ::recv(p.fd, buf, sizeof buf, 0);
                if (n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EINTR))) {
                    ::close(p.fd);
                    continue;
                }
                if (n > 0)
                    p.line.append(buf, size_t(n));
                const size_t nl = p.line.find('\n');
                if (nl != std::string::npos) {
                    // Bytes received after the newline are not passed on, so a host has to wait
                    // for the OK line before it sends audio.
                    ready.push_back({p.fd, p.line.substr(0, nl)});
                    continue;
                }
                // Limits how much a connection that never sends a newline can pile up.
                if (p.line.size() > 200) {
                    ::close(p.fd);
                    continue;
                }
            }
            still.push_back(p);
        }
        pending.swap(still);
        if (playIndex >= 0 && (fds[size_t(playIndex)].revents & (POLLIN | POLLHUP | POLLERR)))
            readPlayback();
        if (capIndex >= 0 && cap.fd >= 0) {
            const short ev = fds[size_t(capIndex)].revents;
            if (ev & (POLLHUP | POLLERR)) {
                closeCapture();
            } else if (ev & POLLIN) {
                // Input on a capture connection has no meaning and is thrown away; it is read only
                // to notice when the host closes.
                char buf[256];
                const ssize_t n = ::recv(cap.fd, buf, sizeof buf, 0);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                    closeCapture();
            }
            if (cap.fd >= 0 && (ev & POLLOUT))
                writeCapture();
        }
        // Served last because a request may replace play or cap, and the poll results used above
        // belong to the streams as they were before.
        for (const auto& [fd, line] : ready)
            serveRequest(fd, line);
    }
    for (const Pending& p : pending)
        ::close(p.fd);
    pending.clear();
    closePlayback();
    closeCapture();
}

} // namespace dspsim
