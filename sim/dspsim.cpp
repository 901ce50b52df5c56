/*
 * Simulates the USB unit in process: a host buffer is checked, handed to the engine as a report,
 * and the engine's reply is queued with the time from which it can be read. Host reads take
 * replies from the front of that queue, or wait for one until their timeout or an unplug. One
 * mutex guards the engine, queue, statistics and log, while a background thread copies changed
 * flash state to a file without holding that mutex during the write. Injected faults are applied
 * on the way in and on the way out, by number, by command or by seeded random draw. Teardown first
 * turns host calls away, then stops the thread, then saves a last time.
 */
#include "dspsim.h"

#include "simengine.h"
#include "simflash.h"
#include "simlog.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

namespace dspsim {

namespace {

using namespace std::chrono_literals;

// One USB full-speed frame; interrupt reports of a 1 ms endpoint take one frame each.
constexpr auto kFrame = 1ms;
// Live global values (levels, source, sub block) reach the flash file at most this long after
// a change; scene and name operations are written at once.
constexpr auto kLazyFlashDelay = 500ms;

bool listed(const std::vector<uint64_t>& numbers, uint64_t n)
{
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

} // namespace

// Shared state of the device. After construction cfg is not changed, so it may be read without the
// lock; faults, rng and the engine's changing state are used with m held although they are
// declared above it.
struct Device::Impl
{
    // A queued reply. It may not be delivered before ready; number is its fault number and serves
    // the log.
    struct Pending
    {
        Clock::time_point ready;
        Report report;
        bool chunked;
        uint64_t number;
    };

    // Members initialise in declaration order, so cfg must stay declared first: engine, faults and
    // rng are all built from the resolved configuration, not from the argument c.
    explicit Impl(const DeviceConfig& c)
        : cfg(resolveConfig(c))
        , engine(cfg)
        , faults(cfg.faults)
        , rng(cfg.seed)
    {
    }

    DeviceConfig cfg;
    Engine engine;
    Faults faults;
    std::mt19937_64 rng;

    mutable std::mutex m; // guards everything below except saveMutex/savedGen
    std::condition_variable readCv;
    bool plugged = true;
    std::deque<Pending> out;
    // End of the last frame booked on the simulated bus. Requests and replies share it, so a frame
    // in one direction pushes back the next one in the other.
    Clock::time_point busFree{};
    uint64_t faultReplyNo = 0;  // reply numbering used by the faults
    uint64_t faultReportNo = 0; // host reports counted for unplugAfterReports
    // Makes the unplug fault fire once: after plugging in again the report count is still past its
    // limit, and only setFaults arms it anew.
    bool unplugFired = false;
    DeviceStats st;

    int activeCalls = 0; // host threads inside hostRead/hostWrite
    std::condition_variable idleCv;
    int blockedReads = 0; // host threads waiting in hostRead for a reply to become readable

    std::deque<std::string> log;
    FILE* logFile = nullptr;
    bool ownLogFile = false;

    std::thread flusher;
    std::condition_variable flushCv;
    bool stopping = false;
    std::mutex saveMutex;
    // Flash generation that the file is known to hold; equal to the engine's generation means
    // there is nothing to write.
    std::atomic<uint64_t> savedGen{0};
    std::string flashError; // set once in the constructor: the flash file is refused

    // --- with m held ---
    void logLine(const std::string& line, bool warning = false)
    {
        // Warnings are kept even when the packet log is off, and go to stderr if no log file is
        // open.
        if (!cfg.packetLog && !warning)
            return;
        log.push_back(line);
        // The limit is raised to at least 1, so the line just added survives a configured size of
        // 0.
        while (log.size() > std::max<size_t>(cfg.packetLogLines, 1))
            log.pop_front();
        FILE* f = logFile ? logFile : (warning ? stderr : nullptr);
        if (f) {
            std::fputs(line.c_str(), f);
            std::fputc('\n', f);
            std::fflush(f);
        }
    }

    void note(const std::string& text, bool warning = false)
    {
        logLine(logTimestamp() + " !!! " + text, warning);
    }

    // A remark of the firmware: "!!!" when it left a report unanswered or ignored its content,
    // "---" for plain information (a scene stored, the loader started).
    void remark(const Engine::Outcome& oc)
    {
        // rfind with position 0 tests for a prefix: only a note that begins with "ignored" counts,
        // not one that contains the word later.
        const bool trouble = !oc.answered || oc.note.rfind("ignored", 0) == 0;
        logLine(logTimestamp() + (trouble ? " !!! " : " --- ") + oc.note);
    }

    // Deterministic draw: true with the given probability.
    bool chance(double rate)
    {
        // A rate of zero returns before drawing, so a disabled fault does not shift the random
        // sequence seen by the others.
        if (rate <= 0.0)
            return false;
        // Keeps the top 53 bits and divides by 2^53, giving a value from 0 up to but not including
        // 1. A rate of 1 therefore always hits.
        const double u = double(rng() >> 11) * (1.0 / 9007199254740992.0);
        return u < rate;
    }

    // Throws away replies not yet read and wakes waiting readers, which then see plugged as false
    // and return -1.
    void unplugLocked(const char* why)
    {
        plugged = false;
        st.repliesDropped += out.size();
        out.clear();
        readCv.notify_all();
        logLine(logTimestamp() + " --- unplugged (" + why + ")", false);
    }

    // Applies the reply faults in a fixed order and queues what is left. The order also fixes the
    // sequence of random draws, so moving a step changes which replies a given seed hits.
    void enqueue(const Engine::Outcome& oc, Clock::time_point written)
    {
        // Counted from 1 and before any drop, so a lost reply keeps its number: with dropReplies
        // {2} the second reply vanishes and the next one is still number 3.
        const uint64_t no = ++faultReplyNo;
        ++st.replies;
        Report r = oc.reply;
        const uint32_t code = wire::cmdOf(r);
        const char* name = cmd::name(code) ? cmd::name(code) : "reply";
        // A listed number skips the random draw, and a dropped reply skips the draws of the later
        // faults and takes no frame on the bus.
        if (listed(faults.dropReplies, no) || chance(faults.dropReplyRate)) {
            ++st.repliesDropped;
            note(format("fault: reply %llu (%s) dropped", static_cast<unsigned long long>(no),
                        name));
            return;
        }
        if (oc.chunked &&
            (listed(faults.wrongOffsetReplies, no) || chance(faults.wrongOffsetRate))) {
            uint8_t* p = wire::payload(r);
            wire::putU32(p, wire::getU32(p) + 1);
            wire::putU32(&r[8], wire::reportSum(r)); // still a good report, wrong offset
            note(format("fault: reply %llu (%s) names word offset %u",
                        static_cast<unsigned long long>(no), name, wire::getU32(p)));
        }
        // The word count is the second payload word, at bytes 4 to 7. The checksum is computed
        // again so that only the count is wrong.
        if (oc.chunked && listed(faults.zeroCountReplies, no)) {
            uint8_t* p = wire::payload(r);
            wire::putU32(p + 4, 0);
            wire::putU32(&r[8], wire::reportSum(r));
            note(format("fault: reply %llu (%s) names a word count of 0",
                        static_cast<unsigned long long>(no), name));
        }
        if (oc.chunked && listed(faults.overCountReplies, no)) {
            uint8_t* p = wire::payload(r);
            wire::putU32(p + 4, wire::getU32(p + 4) + 4096);
            wire::putU32(&r[8], wire::reportSum(r));
            note(format("fault: reply %llu (%s) names word count %u",
                        static_cast<unsigned long long>(no), name, wire::getU32(p + 4)));
        }
        // Has to come after the faults above: each of them recomputes the checksum and would undo
        // the flipped bit.
        if (listed(faults.corruptReplies, no) || chance(faults.corruptChecksumRate)) {
            r[8] ^= 0x01; // checksum no longer matches
            note(format("fault: reply %llu (%s) checksum broken",
                        static_cast<unsigned long long>(no), name));
        }
        // Replies leave in queue order, so a delayed one also holds back those behind it, even if
        // their own time has come.
        auto delay = Clock::duration::zero();
        if (faults.replyDelayMs > 0 && chance(faults.replyDelayRate)) {
            delay = std::chrono::milliseconds(faults.replyDelayMs);
            note(format("fault: reply %llu (%s) delayed by %d ms",
                        static_cast<unsigned long long>(no), name, faults.replyDelayMs));
        }
        Clock::time_point ready = written + delay;
        // The reply takes the next free frame. If the request ended at 1 ms and the bus is free
        // then, the reply occupies 1 to 2 ms and is readable at 2 ms; with a 5 ms delay it is
        // readable at 7 ms.
        if (cfg.timing == TimingModel::UsbFullSpeed) {
            const auto start = std::max(ready, busFree);
            busFree = start + kFrame;
            ready = busFree;
        }
        out.push_back({ready, r, oc.chunked, no});
        readCv.notify_all();
    }

    // Counts a host call for the destructor, which wakes blocked readers and waits for every
    // call in progress to leave before the unit goes away.
    struct HostCall
    {
        // Takes m itself, so it must be created, and destroyed, while the calling thread does not
        // hold m.
        explicit HostCall(Impl& impl)
            : d(impl)
        {
            std::lock_guard<std::mutex> lk(d.m);
            ++d.activeCalls;
        }
        ~HostCall()
        {
            std::lock_guard<std::mutex> lk(d.m);
            // Notifies with m still held: the destructor cannot see zero and destroy the condition
            // variable before this call has finished with it.
            if (--d.activeCalls == 0)
                d.idleCv.notify_all();
        }
        HostCall(const HostCall&) = delete;
        HostCall& operator=(const HostCall&) = delete;
        Impl& d;
    };

    // --- without m ---
    bool saveNow()
    {
        // Having no file, or a refused one, counts as success, so callers do not treat it as a
        // write error. Must be called without m. Where both locks are held, saveMutex is taken
        // first and m second.
        if (cfg.flashFile.empty() || !flashError.empty())
            return true;
        FlashState f;
        uint64_t gen;
        {
            std::lock_guard<std::mutex> lk(m);
            gen = engine.flashGeneration();
            if (gen == savedGen)
                return true;
            // State, generation and urgent flag are taken in one locked step, so a change made
            // after it gets a newer generation and is saved by a later pass.
            f = engine.flash();
            engine.clearFlashUrgent();
        }
        std::lock_guard<std::mutex> save(saveMutex);
        // Another thread may have saved in the meantime. If this one copied generation 5 and
        // another has already written 6, writing now would put older state over newer.
        if (gen <= savedGen)
            return true;
        std::string error;
        const bool ok = saveFlash(cfg.flashFile, cfg.productId, engine.layout(), f, &error);
        std::lock_guard<std::mutex> lk(m);
        // On failure savedGen stays behind, so the state still counts as unsaved and is tried
        // again.
        if (ok) {
            savedGen = gen;
            ++st.flashWrites;
        } else {
            note("flash file " + cfg.flashFile + " not written: " + error, true);
        }
        return ok;
    }

    // Holds m except while waiting or saving. It ends without a last save, which the destructor
    // does after joining it.
    void flusherLoop()
    {
        std::unique_lock<std::mutex> lk(m);
        while (!stopping) {
            // The wait needs no condition of its own: after any wake-up, spurious or not, the loop
            // compares the generations again.
            if (engine.flashGeneration() == savedGen) {
                flushCv.wait(lk);
                continue;
            }
            // Collects further lazy changes into the same write; an urgent change or a stop ends
            // the wait early.
            if (!engine.flashUrgent())
                flushCv.wait_for(lk, kLazyFlashDelay,
                                 [this] { return stopping || engine.flashUrgent(); });
            if (stopping)
                break;
            lk.unlock();
            const bool ok = saveNow();
            lk.lock();
            // saveNow has cleared the urgent flag, so unless another urgent change comes, the next
            // try follows after this second plus the lazy delay, about 1.5 s in all.
            if (!ok) // do not spin on an unwritable file
                flushCv.wait_for(lk, 1s, [this] { return stopping; });
        }
    }
};

// Opens the log first so that flash problems can be reported, then settles the flash state, powers
// up, and starts the flusher last, once everything it uses is ready.
Device::Device(const DeviceConfig& cfg)
    : d(std::make_unique<Impl>(cfg))
{
    const DeviceConfig& c = d->cfg;
    if (!c.packetLogFile.empty()) {
        // stderr is not owned, so ownLogFile stays false and the destructor does not close it.
        if (c.packetLogFile == "-") {
            d->logFile = stderr;
        } else {
            d->logFile = std::fopen(c.packetLogFile.c_str(), "a");
            d->ownLogFile = d->logFile != nullptr;
            if (!d->logFile)
                std::fprintf(stderr, "dspsim: cannot open packet log %s\n",
                             c.packetLogFile.c_str());
        }
    }
    std::lock_guard<std::mutex> lk(d->m);
    d->logLine(logTimestamp() + format(" --- unit %04x:%04x \"%s\" serial %s, firmware %u.%u.%u",
                                       kVendorId, c.productId, c.product.c_str(), c.serial.c_str(),
                                       (c.firmwareVersion >> 16) & 0xFF,
                                       (c.firmwareVersion >> 8) & 0xFF, c.firmwareVersion & 0xFF));
    if (!c.flashFile.empty() && QFile::exists(QString::fromStdString(c.flashFile))) {
        FlashState f;
        std::string error;
        // Both steps must succeed: the file has to load and the engine has to accept the content.
        // If only the second fails, error may be empty, hence the substitute text below.
        if (loadFlash(c.flashFile, d->engine.layout(), &f, &error) && d->engine.setFlash(f)) {
            d->logLine(logTimestamp() + " --- flash loaded from " + c.flashFile);
        } else if (!c.replaceFlash) {
            // Someone's settings may be in it (another unit's, an older format): the unit
            // runs from factory state and never writes the file.
            d->flashError = "flash file " + c.flashFile + " cannot be loaded (" +
                            (error.empty() ? std::string("it does not fit this unit") : error) +
                            ")";
            d->note(d->flashError + "; it is left untouched", true);
        } else {
            const std::string backup = c.flashFile + ".bak";
            // QFile::rename does not overwrite an existing file, so an earlier backup has to go
            // first; only the latest one is kept.
            QFile::remove(QString::fromStdString(backup));
            if (QFile::rename(QString::fromStdString(c.flashFile),
                              QString::fromStdString(backup))) {
                d->note("flash file " + c.flashFile + " cannot be loaded (" + error +
                            "); kept as " + backup + ", starting from factory state",
                        true);
            } else {
                // With flashError set, saveNow skips the file and no flusher is started, so a file
                // that could not be backed up is not overwritten.
                d->flashError = "flash file " + c.flashFile + " cannot be loaded and no backup " +
                                "could be made as " + backup;
                d->note(d->flashError + "; it is left untouched", true);
            }
        }
    }
    d->engine.powerUp();
    if (c.startInLoader)
        d->engine.enterLoader(Clock::now());
    // The state after power-up counts as saved, so the file is not written, or created, until
    // something changes.
    d->savedGen = d->engine.flashGeneration();
    if (!c.flashFile.empty() && d->flashError.empty())
        d->flusher = std::thread([this] { d->flusherLoop(); });
}

// Order matters: turn host calls away, wait for those inside to leave, join the flusher, save, and
// close the log last because a failed save still writes to it.
Device::~Device()
{
    {
        std::unique_lock<std::mutex> lk(d->m);
        // Also keeps plugIn from reviving the unit while the wait below has released m.
        d->stopping = true;
        d->plugged = false;
        d->readCv.notify_all();
        d->idleCv.wait(lk, [this] { return d->activeCalls == 0; });
    }
    d->flushCv.notify_all();
    if (d->flusher.joinable())
        d->flusher.join();
    // Writes changes that were still within the lazy delay when the flusher stopped.
    d->saveNow();
    if (d->ownLogFile)
        std::fclose(d->logFile);
}

uint16_t Device::vendorId() const
{
    return kVendorId;
}
uint16_t Device::productId() const
{
    return d->cfg.productId;
}
std::string Device::manufacturer() const
{
    return d->cfg.manufacturer;
}
std::string Device::product() const
{
    return d->cfg.product;
}
std::string Device::serial() const
{
    return d->cfg.serial;
}

// Returns the full buffer size once a well-formed buffer was taken, even if its checksum is bad or
// a fault swallows it; -1 means unplugged or a malformed buffer. The report is processed at once
// under m, and the caller then sleeps until its frame ends.
int Device::hostWrite(const uint8_t* data, size_t len)
{
    const Impl::HostCall call(*d);
    Clock::time_point done;
    bool wait = false;
    {
        std::lock_guard<std::mutex> lk(d->m);
        if (!d->plugged)
            return -1;
        if (!data || len != wire::kHostBufferSize) {
            d->note(format("dropped a host buffer of %zu bytes (a report is 65 bytes: id 0 and "
                           "64 bytes)",
                           data ? len : size_t(0)),
                    true);
            return -1;
        }
        if (data[0] != 0) {
            d->note(format("dropped a host buffer with report id %u (the unit uses id 0)", data[0]),
                    true);
            return -1;
        }
        const auto now = Clock::now();
        done = now;
        if (d->cfg.timing == TimingModel::UsbFullSpeed) {
            // Two writes issued together at 0 ms with a free bus end at 1 ms and 2 ms.
            const auto start = std::max(now, d->busFree);
            d->busFree = start + kFrame;
            done = d->busFree;
            wait = true;
        }
        ++d->st.reportsIn;
        // Counts reports with a bad checksum too, but not the malformed buffers turned away above.
        ++d->faultReportNo;
        Report in;
        // Skips the report id byte; the remaining 64 bytes are the report.
        std::copy_n(data + 1, in.size(), in.begin());
        if (d->cfg.packetLog)
            d->logLine(logTimestamp() + format(" H>D seq %-6u ", wire::seqOf(in)) +
                       describeRequest(in));
        // Remembered so that a flash change made by this report can be detected below and the
        // flusher woken.
        const uint64_t gen = d->engine.flashGeneration();
        // A lost command does not reach the engine and changes nothing. A neverAck command further
        // down is carried out, and only its reply is missing.
        if (wire::isGood(in) &&
            std::find(d->faults.loseCommands.begin(), d->faults.loseCommands.end(),
                      wire::cmdOf(in)) != d->faults.loseCommands.end()) {
            ++d->st.unanswered;
            d->note("fault: this command is lost on the way");
        } else if (!wire::isGood(in)) {
            ++d->st.badReports;
            d->note(format("ignored: bad checksum (field 0x%08X, sum 0x%08X)", wire::getU32(&in[8]),
                           wire::reportSum(in)));
        } else {
            // The engine gets the end of the frame as its time, not the moment of the call,
            // because that is when the unit would have the whole report.
            const Engine::Outcome oc = d->engine.handle(in, done);
            if (!oc.note.empty())
                d->remark(oc);
            if (!oc.answered) {
                ++d->st.unanswered;
            } else if (std::find(d->faults.neverAck.begin(), d->faults.neverAck.end(),
                                 wire::cmdOf(in)) != d->faults.neverAck.end()) {
                ++d->st.unanswered;
                d->note("fault: this command is never answered");
            } else {
                d->enqueue(oc, done);
            }
        }
        if (d->engine.flashGeneration() != gen)
            d->flushCv.notify_one();
        // Runs after the report was handled: its effects remain, but its reply is thrown away with
        // the queue, and this write still reports success. A limit of 0 turns the fault off.
        if (d->faults.unplugAfterReports && !d->unplugFired &&
            d->faultReportNo >= d->faults.unplugAfterReports) {
            d->unplugFired = true;
            d->unplugLocked("fault: unplug after reports");
        }
    }
    // Sleeps after m is released, so readers and other calls are not blocked for the length of the
    // frame.
    if (wait)
        std::this_thread::sleep_until(done);
    return int(wire::kHostBufferSize);
}

namespace {
// Waits until t with microsecond accuracy: a plain timed wait may wake tens of microseconds
// late (timer slack), while the reply of a real device raises an interrupt on time. Sleeps
// until shortly before t, then yields until t.
void preciseSleepUntil(Clock::time_point t)
{
    constexpr auto margin = std::chrono::microseconds(200);
    // With less than the margin left there is no sleep, only yielding; a time already past returns
    // at once. Call it without m, since it would otherwise hold up every other user.
    if (t - Clock::now() > margin)
        std::this_thread::sleep_until(t - margin);
    while (Clock::now() < t)
        std::this_thread::yield();
}
} // namespace

// Returns the number of bytes copied, 0 on timeout and -1 when unplugged or given no buffer. A
// negative timeout waits without limit; 0 checks once and returns.
int Device::hostRead(uint8_t* data, size_t len, int timeoutMs)
{
    if (!data)
        return -1;
    const Impl::HostCall call(*d); // declared before lk: leaves after the lock is released
    std::unique_lock<std::mutex> lk(d->m);
    const bool noLimit = timeoutMs < 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        if (!d->plugged)
            return -1;
        const auto now = Clock::now();
        // Checked before the deadline, so a reply that is ready is delivered even if the timeout
        // has just run out.
        if (!d->out.empty() && d->out.front().ready <= now) {
            const Impl::Pending p = d->out.front();
            d->out.pop_front();
            ++d->st.repliesDelivered;
            if (d->cfg.packetLog)
                d->logLine(logTimestamp() +
                           format(" D>H reply %-4llu ", static_cast<unsigned long long>(p.number)) +
                           describeReply(p.report, p.chunked));
            // A shorter buffer gets the beginning of the report; the rest is lost because the
            // reply has already left the queue.
            const size_t n = std::min(len, p.report.size());
            std::copy_n(p.report.begin(), n, data);
            return int(n);
        }
        if (!noLimit && now >= deadline)
            return 0;
        // An empty queue gives no time to wait for, so only a new reply, an unplug or the deadline
        // ends this wait; the loop then checks everything again.
        if (d->out.empty()) {
            ++d->blockedReads;
            if (noLimit)
                d->readCv.wait(lk);
            else
                d->readCv.wait_until(lk, deadline);
            --d->blockedReads;
        } else {
            const auto next = d->out.front().ready;
            if (d->cfg.timing == TimingModel::UsbFullSpeed && next - now <= 2 * kFrame &&
                (noLimit || next <= deadline)) {
                // A reply on the wire within the next frames: be there when it lands.
                lk.unlock();
                // The lock is released meanwhile, so the queue may be cleared or the unit
                // unplugged; the loop therefore starts over instead of taking the reply directly.
                preciseSleepUntil(next);
                lk.lock();
                continue;
            }
            ++d->blockedReads;
            // Wakes when the front reply is due or the deadline passes, whichever is earlier; an
            // unplug ends it sooner through readCv.
            d->readCv.wait_until(lk, noLimit ? next : std::min(next, deadline));
            --d->blockedReads;
        }
    }
}

void Device::unplug()
{
    {
        std::lock_guard<std::mutex> lk(d->m);
        if (!d->plugged)
            return;
        d->unplugLocked("unplug");
    }
    // Saves at once instead of leaving it to the lazy delay, and after m is released because
    // saveNow locks it itself.
    d->saveNow();
}

void Device::plugIn()
{
    std::lock_guard<std::mutex> lk(d->m);
    if (d->plugged || d->stopping)
        return;
    d->engine.powerUp();
    // Until an image is installed the unit has no application to start.
    if (d->cfg.startInLoader && d->engine.upgrade(UpgradeTarget::Local).installs == 0)
        d->engine.enterLoader(Clock::now());
    // Forgets frames booked before the unplug; a long reply delay could otherwise still hold up
    // the first report.
    d->busFree = Clock::now();
    d->plugged = true;
    d->logLine(logTimestamp() + " --- plugged in");
}

bool Device::isPlugged() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->plugged;
}

DeviceConfig Device::config() const
{
    std::lock_guard<std::mutex> lk(d->m);
    DeviceConfig c = d->cfg;
    // setFaults changes the live copy only, so the faults in cfg may be out of date.
    c.faults = d->faults;
    return c;
}

std::vector<uint8_t> Device::image() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->engine.image();
}

std::vector<uint8_t> Device::sceneImage(int slot) const
{
    // A slot outside 0 to kSceneSlots-1 gives an empty image.
    if (slot < 0 || slot >= kSceneSlots)
        return {};
    std::lock_guard<std::mutex> lk(d->m);
    return d->engine.slot(slot);
}

std::vector<uint8_t> Device::deviceInfo() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->engine.devInfo();
}

std::vector<std::string> Device::sceneNames() const
{
    std::lock_guard<std::mutex> lk(d->m);
    const auto& raw = d->engine.names();
    std::vector<std::string> names;
    for (int i = 0; i < kSceneSlots; ++i) {
        const char* p = reinterpret_cast<const char*>(raw.data()) + size_t(i) * kSceneNameSize;
        // A name that fills its whole field has no terminator, so the search stops at the field's
        // end instead of running into the next name.
        names.emplace_back(p, size_t(std::find(p, p + kSceneNameSize, '\0') - p));
    }
    return names;
}

int Device::currentScene() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->engine.currentScene();
}

uint32_t Device::sceneValidMask() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->engine.validMask();
}

int Device::cabrioletScene() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->engine.cabrioletScene();
}

std::vector<uint8_t> Device::subBlock() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->engine.sub();
}

UpgradeStage Device::upgradeStage(UpgradeTarget t) const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->engine.stage(d->engine.upgrade(t), Clock::now());
}

std::vector<uint8_t> Device::receivedFirmware(UpgradeTarget t) const
{
    std::lock_guard<std::mutex> lk(d->m);
    const auto& u = d->engine.upgrade(t);
    // Returns only the gapless beginning of the upload: 3 contiguous words give 12 bytes, whatever
    // arrived beyond them.
    return std::vector<uint8_t>(u.data.begin(), u.data.begin() + long(u.contiguousWords) * 4);
}

std::vector<uint8_t> Device::installedFirmware(UpgradeTarget t) const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->engine.upgrade(t).installed;
}

int Device::firmwareInstalls(UpgradeTarget t) const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->engine.upgrade(t).installs;
}

std::vector<std::string> Device::packetLog() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return std::vector<std::string>(d->log.begin(), d->log.end());
}

DeviceStats Device::stats() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->st;
}

// Counts readers waiting on readCv. A reader in the short precise sleep before a reply lands is
// not included.
int Device::blockedHostReads() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->blockedReads;
}

size_t Device::sceneParamSize() const
{
    return d->engine.layout().sceneSize();
}
size_t Device::globalParamSize() const
{
    return d->engine.layout().globalSize;
}
size_t Device::dspParamSize() const
{
    return d->engine.layout().dspSize();
}

// Restarts numbering, random draws and the unplug fault, so the same faults and the same traffic
// give the same draws again. Replies already queued and the statistics stay as they are.
void Device::setFaults(const Faults& faults)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->faults = faults;
    d->engine.setFaults(faults.loaderNeverReady, faults.wrongVerifyChecksum);
    d->rng.seed(d->cfg.seed);
    d->faultReplyNo = 0;
    d->faultReportNo = 0;
    d->unplugFired = false;
}

void Device::setCabrioletInput(bool active)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->engine.setCabrioletInput(active);
    d->logLine(logTimestamp() + (active ? " --- cabriolet input on" : " --- cabriolet input off"));
}

// Resets neither the reply numbering nor the bus time. Waiting readers need no wake-up: when their
// wait ends they find the queue empty and go on until their own deadline.
void Device::clearPendingReplies()
{
    std::lock_guard<std::mutex> lk(d->m);
    d->st.repliesDropped += d->out.size();
    d->out.clear();
}

std::string Device::flashError() const
{
    // Needs no lock, as the text is set only during construction.
    return d->flashError;
}

// Also true when there was nothing to save or the flash file was refused; false means that a write
// was tried and failed.
bool Device::flushFlash()
{
    return d->saveNow();
}

} // namespace dspsim
