#include "simengine.h"
#include "simlog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace dspsim {

using namespace wire;

namespace {

// Upgrade images above 16 MiB are refused; the real loaders have far less flash.
constexpr uint32_t kMaxFirmwareWords = 4u * 1024u * 1024u;

// Chunk transfers count in 32-bit words, so the record size is needed in that unit too.
constexpr uint32_t kChunkRecordWords = uint32_t(kChunkRecordSize / 4);
// The first eight bytes of a record are two words, the slot at 0 and the chunk index at 4.
constexpr size_t kChunkRecordA = 8;     // first DspParam of a chunk record
constexpr size_t kChunkRecordB = 12012; // second DspParam

// The sum wraps modulo 2^32. It ends at the last complete word even if more are asked for: 10
// bytes with words = 3 sums two words and ignores the last two bytes.
uint32_t wordSum(const std::vector<uint8_t>& bytes, uint32_t words)
{
    uint32_t sum = 0;
    for (uint32_t i = 0; i < words && size_t(i) * 4 + 4 <= bytes.size(); ++i)
        sum += getU32(&bytes[size_t(i) * 4]);
    return sum;
}

// Builds a fixed-width table, POS1 to POS10, one entry per slot. The zero fill ends each name and
// clears the rest of its field.
std::vector<uint8_t> defaultNames()
{
    std::vector<uint8_t> names(kSceneSlots * kSceneNameSize, 0);
    for (int i = 0; i < kSceneSlots; ++i) {
        const std::string n = "POS" + std::to_string(i + 1);
        std::copy(n.begin(), n.end(), names.begin() + long(size_t(i) * kSceneNameSize));
    }
    return names;
}

// The second-lowest byte tells the targets apart: 0x60000105 is remote, 0x60000005 is local. The
// low byte is not checked, so firmware() still has to reject codes it does not know.
bool isRemoteCode(uint32_t code)
{
    return (code & 0xFFFFFF00u) == 0x60000100u;
}

} // namespace

// Must run before an Engine is built, because the Engine dereferences the optional fields without
// testing them. Any product id other than kProduct1616 takes the 8/12 values.
DeviceConfig resolveConfig(const DeviceConfig& in)
{
    DeviceConfig c = in;
    const bool sixteen = c.productId == kProduct1616;
    if (!c.outputCount)
        c.outputCount = sixteen ? 16 : 12;
    if (!c.inputCount)
        c.inputCount = sixteen ? 16 : 8;
    if (!c.lowInputCount)
        c.lowInputCount = sixteen ? 8 : 4;
    if (!c.productModelCode)
        c.productModelCode = sixteen ? 0x51AB1616u : 0x51AB0812u;
    if (!c.productModelName)
        c.productModelName = sixteen ? "SIM-1616" : "SIM-812";
    if (c.manufacturer.empty())
        c.manufacturer = "RUVO";
    if (c.product.empty())
        c.product = sixteen ? "DSP 16x16 Simulator" : "DSP 8x12 Simulator";
    // slotOk() compares against this count and its result is used to index slots_, so the count
    // must not exceed the array: 12 becomes 10 and -1 becomes 0.
    c.sceneSlotCount = std::clamp(c.sceneSlotCount, 0, kSceneSlots);
    return c;
}

Engine::Engine(const DeviceConfig& resolved)
    : cfg_(resolved)
    , layout_(Layout::forProduct(resolved.productId))
    , factory_(factoryImage(layout_, *resolved.productModelCode, resolved.firmwareVersion))
    , image_(factory_)
    , sub_(factorySubBlock())
    , names_(defaultNames())
    , cabrioletInput_(resolved.cabrioletInputActive)
    , loaderNeverReady_(resolved.faults.loaderNeverReady)
    , wrongVerifyChecksum_(resolved.faults.wrongVerifyChecksum)
{
    for (auto& s : slots_)
        s.assign(factory_.begin(), factory_.begin() + long(layout_.sceneSize()));
    if (resolved.sceneNames.size() == names_.size())
        names_ = resolved.sceneNames;
}

void Engine::enterLoader(Clock::time_point now)
{
    local_.stage = UpgradeStage::Loader;
    local_.readyAt = now;
    local_.data.clear();
    local_.totalWords = 0;
    local_.contiguousWords = 0;
}

// ---- state helpers ----------------------------------------------------------------------

bool Engine::slotOk(int s) const
{
    // The limit is the configured slot count, which may be below ten. -1, used throughout as
    // "none", fails here as well.
    return s >= 0 && s < cfg_.sceneSlotCount;
}

// The smaller of what the unit claims and what the image has room for. Twenty outputs configured
// on a layout with 16 channels give 16, which keeps channel offsets inside the image.
int Engine::usableChannels() const
{
    return std::min(*cfg_.outputCount, layout_.channels);
}

int Engine::inputCount() const
{
    return std::max(0, *cfg_.inputCount);
}

// Read from the image's global bytes on each call, with no separate copy that could drift apart
// from what the host reads. The stored number may lie outside the slots, so it needs slotOk()
// before use as an index.
int Engine::currentScene() const
{
    return getI32(global() + layout_.gCurrentScene);
}

uint32_t Engine::validMask() const
{
    return getU32(global() + layout_.gValidMask);
}

int Engine::cabrioletScene() const
{
    return getI32(global() + layout_.gCabrioletScene);
}

// Flash contents may come from a run with another model code or version. powerUp() calls this so
// that the restored global part matches the present configuration.
void Engine::stampIdentity(uint8_t* g) const
{
    putU32(g + layout_.gProductModel, *cfg_.productModelCode);
    putU32(g + layout_.gDspVersion, cfg_.firmwareVersion);
}

// The slot must have passed slotOk(). The scene part lies at the front of the image, so the global
// part behind it, including the current scene number, is untouched. Unsaved edits in the image are
// lost.
void Engine::loadSceneIntoImage(int s)
{
    const auto& sc = slots_[size_t(s)];
    std::copy(sc.begin(), sc.end(), image_.begin());
}

// Records that the persistent state differs from the flash file; the caller compares the
// generation and does the writing. Urgency sticks, so a later non-urgent change does not cancel
// it. Channel edits do not call this, because the image's scene part is not in the flash until it
// is saved to a slot.
void Engine::flashChanged(bool urgent)
{
    ++flashGen_;
    flashUrgent_ = flashUrgent_ || urgent;
}

std::vector<uint8_t> Engine::devInfo() const
{
    // Bytes not set below are reported as zero.
    std::vector<uint8_t> b(28, 0);
    putU32(&b[0], *cfg_.productModelCode);
    putU32(&b[4], cfg_.firmwareVersion);
    b[14] = cfg_.cabrioletTrigger;
    // Clamped rather than cut: 300 reads as 255, where a bare cast would give 44.
    b[16] = uint8_t(std::clamp(*cfg_.outputCount, 0, 255));
    b[17] = uint8_t(std::clamp(*cfg_.inputCount, 0, 255));
    b[18] = uint8_t(std::clamp(*cfg_.lowInputCount, 0, 255));
    b[19] = cfg_.capabilities;
    b[23] = uint8_t(cfg_.sceneSlotCount);
    putU32(&b[24], cfg_.cabrioletSupported ? 0x10u : 0u);
    return b;
}

std::vector<uint8_t> Engine::globalPart() const
{
    return std::vector<uint8_t>(image_.begin() + long(layout_.globalOffset()), image_.end());
}

// Requires a selected slot; scene() refuses the read while dataSlot_ is -1.
std::vector<uint8_t> Engine::selectedScene() const
{
    return slots_[size_t(dataSlot_)];
}

std::vector<uint8_t> Engine::chunkRecord() const
{
    // Two 12-output DspParam images, each starting with one channel of the slot; the rest of
    // each image holds the factory values.
    std::vector<uint8_t> rec(kChunkRecordSize, 0);
    putI32(&rec[0], chunkReadSlot_);
    putI32(&rec[4], chunkReadIndex_);
    const auto& sc = slots_[size_t(chunkReadSlot_)];
    for (int half = 0; half < 2; ++half) {
        const size_t base = half == 0 ? kChunkRecordA : kChunkRecordB;
        // The factory image has to go in first, since the channel copied next replaces its
        // beginning.
        std::copy(factory_.begin(), factory_.end(), rec.begin() + long(base));
        // Chunk k carries channels 2k and 2k+1, so chunk 3 holds channels 6 and 7, and six chunks
        // cover twelve channels. Whatever its number, the channel is placed at the start of its
        // half.
        const size_t from = layout_.chnOffset(2 * chunkReadIndex_ + half);
        std::copy(sc.begin() + long(from), sc.begin() + long(from + layout_.chnSize),
                  rec.begin() + long(base));
    }
    return rec;
}

std::vector<uint8_t> Engine::cabrioletAnswer() const
{
    std::vector<uint8_t> b(8, 0);
    putU32(&b[0], cabrioletInput_ ? 1u : 0u); // bit 0: cabriolet mode active
    // The slot loaded for cabriolet mode, or -1. It can be -1 while the input is active, for
    // example after a normal scene load.
    putI32(&b[4], cabrioletLoaded_);
    return b;
}

std::vector<uint8_t> Engine::productModelAnswer() const
{
    std::vector<uint8_t> b(32, 0);
    const std::string& n = *cfg_.productModelName;
    std::copy_n(n.begin(), std::min<size_t>(n.size(), 31), b.begin()); // NUL-terminated
    return b;
}

const Engine::UpgradeSlot& Engine::upgrade(UpgradeTarget t) const
{
    return t == UpgradeTarget::Local ? local_ : remote_;
}

// The step from Loader to Ready is worked out from the time and never stored. With a wait of 2000
// ms, a start at 0 still gives Loader at 1999 and Ready at 2000. The never-ready fault holds it at
// Loader for as long as it is set.
UpgradeStage Engine::stage(const UpgradeSlot& u, Clock::time_point now) const
{
    if (u.stage == UpgradeStage::Idle)
        return UpgradeStage::Idle;
    return (!loaderNeverReady_ && now >= u.readyAt) ? UpgradeStage::Ready : UpgradeStage::Loader;
}

// The image's scene part is left out on purpose: after a restart it is rebuilt from a slot, so
// edits that were not saved disappear.
FlashState Engine::flash() const
{
    FlashState f;
    f.global = globalPart();
    f.sub = sub_;
    f.names = names_;
    f.scenes = slots_;
    return f;
}

// All sizes are checked before the first copy, so a refused flash leaves the state as it was. The
// working scene is not refreshed here; powerUp() has to follow.
bool Engine::setFlash(const FlashState& f)
{
    if (f.global.size() != layout_.globalSize || f.sub.size() != kSubBlockSize ||
        f.names.size() != kSceneSlots * kSceneNameSize)
        return false;
    for (const auto& s : f.scenes)
        if (s.size() != layout_.sceneSize())
            return false;
    std::copy(f.global.begin(), f.global.end(), global());
    sub_ = f.sub;
    names_ = f.names;
    slots_ = f.scenes;
    return true;
}

void Engine::powerUp()
{
    local_.stage = UpgradeStage::Idle;
    remote_.stage = UpgradeStage::Idle;
    // Selections do not survive a restart. With -1 in place, data reads and writes are refused
    // until the host selects a slot again.
    dataSlot_ = chunkReadSlot_ = chunkWriteSlot_ = chunkStagingSlot_ = -1;
    snapshots_.clear();
    stampIdentity(global());
    cabrioletLoaded_ = -1;
    const int cab = cabrioletScene();
    const int cur = currentScene();
    // The cabriolet scene wins over the current one but does not replace its number. With current
    // scene 2, cabriolet scene 5 and the input active, slot 5 is loaded and the current scene
    // stays 2.
    if (cabrioletInput_ && cfg_.cabrioletSupported && slotOk(cab)) {
        loadSceneIntoImage(cab);
        cabrioletLoaded_ = cab;
    } else if (slotOk(cur)) {
        loadSceneIntoImage(cur);
    } else {
        // The stored current scene is no usable slot, so the working scene falls back to factory
        // values.
        std::copy(factory_.begin(), factory_.begin() + long(layout_.sceneSize()), image_.begin());
    }
}

void Engine::factoryReset()
{
    // Covers the global part too, so the current scene, valid mask and cabriolet scene also return
    // to their factory values.
    image_ = factory_;
    for (auto& s : slots_)
        s.assign(factory_.begin(), factory_.begin() + long(layout_.sceneSize()));
    names_ = defaultNames();
    sub_ = factorySubBlock();
    cabrioletLoaded_ = -1;
    // Dropping the selections keeps a half-received scene from being completed into a slot that
    // was just reset.
    dataSlot_ = chunkReadSlot_ = chunkWriteSlot_ = chunkStagingSlot_ = -1;
    snapshots_.clear();
    flashChanged(true);
}

// Both directions reload the working scene and discard unsaved edits. Releasing the input acts
// only if a cabriolet scene is loaded; after a normal LoadScene, which clears cabrioletLoaded_,
// the host's choice is left in place.
void Engine::setCabrioletInput(bool active)
{
    cabrioletInput_ = active;
    const int cab = cabrioletScene();
    if (active && cfg_.cabrioletSupported && slotOk(cab)) {
        loadSceneIntoImage(cab);
        cabrioletLoaded_ = cab;
    } else if (!active && cabrioletLoaded_ >= 0) {
        if (slotOk(currentScene()))
            loadSceneIntoImage(currentScene());
        cabrioletLoaded_ = -1;
    }
}

// Takes just the two faults that change how the upgrade commands behave.
void Engine::setFaults(bool loaderNeverReady, bool wrongVerifyChecksum)
{
    loaderNeverReady_ = loaderNeverReady;
    wrongVerifyChecksum_ = wrongVerifyChecksum;
}

// ---- replies ----------------------------------------------------------------------------

Report Engine::newReply(uint32_t code)
{
    Report r{};
    // Each reply built takes a new number, including the answer to a repeated request.
    putU32(&r[0], ++seq_);
    putU32(&r[4], kMagic);
    putU32(&r[12], code);
    return r;
}

namespace {
// Must come after the last change to the report. Code that adds data later, as read() does, has to
// call it again.
void finish(Report& r)
{
    putU32(&r[8], reportSum(r));
}
} // namespace

Engine::Outcome Engine::ack(const Report& in)
{
    // Single-packet acknowledgement: same code, the request's payload echoed.
    Outcome o;
    o.answered = true;
    o.reply = newReply(cmdOf(in));
    std::copy_n(payload(in), kPayloadSize, payload(o.reply));
    finish(o.reply);
    return o;
}

// Reports the offset and the count actually handled, which may be less than requested. The chunked
// flag marks replies whose payload starts with these two words.
Engine::Outcome Engine::ackChunk(uint32_t code, uint32_t offset, uint32_t count)
{
    Outcome o;
    o.answered = true;
    o.chunked = true;
    o.reply = newReply(code);
    putU32(payload(o.reply), offset);
    putU32(payload(o.reply) + 4, count);
    finish(o.reply);
    return o;
}

// Anything beyond one payload is cut off, and a shorter block leaves the rest zero.
Engine::Outcome Engine::data(uint32_t code, const std::vector<uint8_t>& bytes)
{
    Outcome o;
    o.answered = true;
    o.reply = newReply(code);
    std::copy_n(bytes.begin(), std::min(bytes.size(), kPayloadSize), payload(o.reply));
    finish(o.reply);
    return o;
}

// The answered flag keeps its default, so the host gets nothing; the note records why.
Engine::Outcome Engine::silent(std::string note)
{
    Outcome o;
    o.note = std::move(note);
    return o;
}

Engine::Outcome Engine::read(const Report& in, const std::vector<uint8_t>& bytes)
{
    const uint32_t code = cmdOf(in);
    const uint32_t offset = getU32(payload(in));
    const uint32_t count = getU32(payload(in) + 4);
    if (count == 0) // single-packet read: the data from payload byte 0
        return data(code, bytes);
    // Rounded up so that a trailing partial word can still be read.
    const uint32_t words = uint32_t((bytes.size() + 3) / 4);
    // Also protects the subtraction below, which would wrap around for an offset past the end.
    if (offset >= words)
        return silent(format("read at word %u, but the data has %u words", offset, words));
    // For the 28-byte information block, words is 7, so a request at word 5 for 10 words is cut to
    // the 2 that are left.
    const uint32_t n = std::min({count, kChunkWords, words - offset});
    Outcome o = ackChunk(code, offset, n);
    const size_t from = size_t(offset) * 4;
    // The final word may be incomplete. Only bytes that exist are copied and the rest stays zero
    // from newReply().
    const size_t len = std::min(size_t(n) * 4, bytes.size() - from);
    std::copy_n(bytes.begin() + long(from), len, payload(o.reply) + 8);
    // ackChunk() computed the checksum before the data was added, so it is computed again.
    finish(o.reply);
    return o;
}

Engine::Outcome Engine::snapshotRead(const Report& in, std::vector<uint8_t> (Engine::*make)() const)
{
    // A chunked read is served from a copy taken at its first chunk, so that the host gets one
    // consistent image even if a value changes between two chunks.
    const uint32_t code = cmdOf(in);
    const uint32_t offset = getU32(payload(in));
    const uint32_t count = getU32(payload(in) + 4);
    // A single-packet read is consistent by itself, so it takes fresh data and leaves any stored
    // copy alone.
    if (count == 0)
        return read(in, (this->*make)());
    auto it = snapshots_.find(code);
    // Offset 0 always takes a new copy, so repeating the first chunk restarts the read with
    // current values. A later chunk without a copy creates one instead of failing.
    if (offset == 0 || it == snapshots_.end())
        it = snapshots_.insert_or_assign(code, (this->*make)()).first;
    return read(in, it->second);
}

// ---- dispatch ---------------------------------------------------------------------------

Engine::Outcome Engine::handle(const Report& in, Clock::time_point now)
{
    const uint32_t code = cmdOf(in);
    // Only a local upgrade silences the normal commands; during a remote one the unit keeps
    // running. Device information is still answered, as it shares the 0x6000 group with the
    // upgrade commands.
    if (local_.stage != UpgradeStage::Idle && (code & 0xFFFF0000u) != 0x60000000u)
        return silent("ignored: the unit is in its loader");
    switch (code >> 16) {
    case 0x2000:
        return live(in);
    case 0x1712:
    case 0x1800:
        return scene(in);
    case 0x6000:
        switch (code) {
        case cmd::ReadDevInfo:
            return snapshotRead(in, &Engine::devInfoAnswer);
        case cmd::ReadProductModel:
            return snapshotRead(in, &Engine::productModelAnswer);
        default:
            return firmware(in, now);
        }
    default:
        return silent("unknown command");
    }
}

Engine::Outcome Engine::live(const Report& in)
{
    const uint8_t* p = payload(in);
    uint8_t* g = global();
    // Read for each command, though in some of them the first word is not a channel. Those cases
    // ignore it, and the others must test chnOk before touching c, which is null for a bad
    // channel.
    const int chn = getI32(p);
    const bool chnOk = chn >= 0 && chn < usableChannels();
    uint8_t* c = chnOk ? image_.data() + layout_.chnOffset(chn) : nullptr;
    // Live writes with a bad index are acknowledged (the host does not wait for them, and a
    // silent unit would stall its write queue for the retries) but change nothing.
    const auto ignored = [&](std::string why) {
        Outcome o = ack(in);
        o.note = "ignored: " + why;
        return o;
    };
    // Formatted only when needed: every live write passes here.
    const auto badChn = [chn] {
        return format("channel %d out of range", chn);
    };

    switch (cmdOf(in)) {
    case cmd::SetOutputVolume:
    case cmd::SetInputVolume:
        // inputVolume, outputVolume, inputVolumeOn, outputVolumeOn
        std::copy_n(p, 4, g + layout_.gInputVolume);
        std::copy_n(p + 4, 4, g + layout_.gOutputVolume);
        std::copy_n(p + 8, 4, g + layout_.gInputVolumeOn);
        std::copy_n(p + 12, 4, g + layout_.gOutputVolumeOn);
        // Volumes are in the global part, which the flash keeps, but they can change in quick
        // succession, so the write is not urgent.
        flashChanged(false);
        return ack(in);

    case cmd::SetChnOutput: {
        if (!chnOk)
            return ignored(badChn());
        // Values are copied as raw words without a range check. They reach the working image only;
        // the stored slot changes with SaveScene.
        std::copy_n(p + 4, 4, c + layout_.level);
        std::copy_n(p + 8, 4, c + layout_.delay);
        std::copy_n(p + 12, 4, c + layout_.phase);
        std::copy_n(p + 16, 4, c + layout_.enable);
        std::copy_n(p + 20, 4, c + layout_.eqBypass);
        return ack(in);
    }

    case cmd::SetMixGain: {
        // chn, 0, input, gain (dB), 0, source
        if (!chnOk)
            return ignored(badChn());
        const int input = getI32(p + 8);
        const int source = getI32(p + 20);
        if (source == 0 || source == 1) {
            // Bounded by the image's table as well as the configured count, so a large input count
            // can't lead to a write outside the row.
            if (input < 0 || input >= std::min(inputCount(), layout_.mixEntries))
                return ignored(format("input %d out of range", input));
            std::copy_n(p + 12, 4, c + layout_.mixGainOffset(source) + 4 * size_t(input));
        } else if (source >= 2 && source <= 6) {
            // two-channel source s: inputs 2s-4 (first) and 2s-3 (second) of pair entry s-2
            if (input != 2 * source - 4 && input != 2 * source - 3)
                return ignored(format("input %d is not one of source %d's two inputs %d, %d", input,
                                      source, 2 * source - 4, 2 * source - 3));
            // Source 3 has inputs 2 and 3 and uses entry 1, which starts 16 bytes in. Input 3 is
            // odd, so its gain goes to byte 4 of that entry.
            uint8_t* pm = c + layout_.pairMix + 16 * size_t(source - 2);
            std::copy_n(p + 12, 4, pm + ((input & 1) ? 4 : 0));
        } else {
            return ignored(format("source %d out of range", source));
        }
        return ack(in);
    }

    case cmd::SetMixOn: {
        // chn, mask, 0, 0, 0, source
        if (!chnOk)
            return ignored(badChn());
        const uint32_t mask = getU32(p + 4);
        const int source = getI32(p + 20);
        if (source == 0 || source == 1) {
            const int n = std::min(inputCount(), layout_.mixEntries);
            // The mask sets the whole row: 0x5 turns inputs 0 and 2 on and every other input below
            // n off. The switches are stored as floats.
            for (int i = 0; i < n; ++i)
                putF32(c + layout_.mixOnOffset(source) + 4 * size_t(i),
                       (mask >> i) & 1u ? 1.0f : 0.0f);
        } else if (source >= 2 && source <= 6) {
            uint8_t* pm = c + layout_.pairMix + 16 * size_t(source - 2);
            // The mask bits are numbered differently from the inputs of SetMixGain: source 3 uses
            // bits 6 and 7 here, not 2 and 3.
            putF32(pm + 8, (mask >> (2 * source)) & 1u ? 1.0f : 0.0f);
            putF32(pm + 12, (mask >> (2 * source + 1)) & 1u ? 1.0f : 0.0f);
        } else {
            return ignored(format("source %d out of range", source));
        }
        return ack(in);
    }

    case cmd::SetEqBand:
    case cmd::SetHpf:
    case cmd::SetLpf: {
        // chn, band, 8 reserved bytes, EqBandParam (order, freq, gain, q, type), 12 reserved
        if (!chnOk)
            return ignored(badChn());
        const int band = getI32(p + 4);
        const uint32_t code = cmdOf(in);
        // EQ bands and both filters share one band table, with the high-pass at 31 and the
        // low-pass at 32. Tying each command to its own range stops an EQ write from overwriting a
        // filter.
        const bool bandOk = code == cmd::SetEqBand ? (band >= 0 && band <= 30)
                            : code == cmd::SetHpf  ? band == 31
                                                   : band == 32;
        if (!bandOk)
            return ignored(format("band %d does not belong to this command", band));
        std::copy_n(p + 16, 20, c + layout_.bandOffset(band));
        return ack(in);
    }

    case cmd::SetInputEnable: {
        const uint32_t mask = getU32(p);
        const int n = std::min(inputCount(), layout_.inputEnables);
        // Inputs whose bit is clear are switched off, and bits at or above n have no effect.
        for (int i = 0; i < n; ++i)
            putF32(g + layout_.gInputEnable + 4 * size_t(i), (mask >> i) & 1u ? 1.0f : 0.0f);
        flashChanged(false);
        return ack(in);
    }

    case cmd::SetSource: {
        const int source = getI32(p);
        if (source < 0 || source > 4)
            return ignored(format("source %d out of range", source));
        putI32(g + layout_.gSource, source);
        flashChanged(false);
        return ack(in);
    }

    case cmd::SetSpeakerType:
        if (!chnOk)
            return ignored(badChn());
        std::copy_n(p + 4, 4, c + layout_.speakerType);
        std::copy_n(p + 8, 4, c + layout_.speakerAux);
        return ack(in);

    case cmd::SetSubMix:
        // The block is split without overlap: the sub mix fills bytes 4 to 31 and the noise gate
        // 32 to 47. The first four bytes are not changed by either command.
        std::copy_n(p, 28, sub_.begin() + 4);
        flashChanged(false);
        return ack(in);

    case cmd::SetNoiseGate:
        std::copy_n(p, 16, sub_.begin() + 32);
        flashChanged(false);
        return ack(in);

    case cmd::SetCabrioletScene: {
        const int scene = getI32(p);
        // -1 is accepted and means no cabriolet scene. The choice is only stored; it takes effect
        // at the next input change or power-up.
        if (scene != -1 && !slotOk(scene))
            return ignored(format("cabriolet scene %d out of range", scene));
        putI32(g + layout_.gCabrioletScene, scene);
        flashChanged(true);
        return ack(in);
    }

    default:
        return silent("unknown command");
    }
}

Engine::Outcome Engine::scene(const Report& in)
{
    const uint8_t* p = payload(in);
    const uint32_t code = cmdOf(in);
    uint8_t* g = global();
    // In data and chunk writes this word is the offset, not a slot, so those cases do not use s.
    const int s = getI32(p);
    // Formatted only when needed: every chunk of a read passes here.
    const auto badSlot = [s] {
        return format("refused: slot %d out of range", s);
    };
    // Compares addresses, not contents, so it depends on layout_ referring to the shared layout
    // object and not to a copy.
    const bool twelve = &layout_ == &Layout::twelve();

    switch (code) {
    case cmd::ReadDspParam:
        return snapshotRead(in, &Engine::imageAnswer);
    case cmd::ReadGlobalParam:
        return snapshotRead(in, &Engine::globalPart);
    case cmd::ReadSubChnMix:
        return snapshotRead(in, &Engine::subAnswer);
    case cmd::ReadSceneNames:
        return snapshotRead(in, &Engine::sceneNamesAnswer);
    case cmd::ReadCabriolet:
        return snapshotRead(in, &Engine::cabrioletAnswer);

    case cmd::LoadScene:
        if (!slotOk(s))
            return silent(badSlot());
        // The valid mask is not consulted: a slot that was never stored loads its factory content.
        loadSceneIntoImage(s);
        putI32(g + layout_.gCurrentScene, s);
        cabrioletLoaded_ = -1;
        flashChanged(true);
        return ack(in);

    case cmd::SaveScene: {
        if (!slotOk(s))
            return silent(badSlot());
        auto& slot = slots_[size_t(s)];
        std::copy_n(image_.begin(), layout_.sceneSize(), slot.begin());
        // Bit s stands for slot s, so saving slot 3 sets 0x8.
        putU32(g + layout_.gValidMask, validMask() | (1u << s));
        // Storing into the cabriolet scene does not make it the current scene.
        if (!(cfg_.cabrioletSupported && s == cabrioletScene()))
            putI32(g + layout_.gCurrentScene, s);
        flashChanged(true);
        return ack(in);
    }

    case cmd::DeleteScene: {
        if (!slotOk(s))
            return silent(badSlot());
        // Clears the slot's bit and, below, its content. The working image, the current scene
        // number and the slot's name stay, so what is loaded keeps running until the next load.
        putU32(g + layout_.gValidMask, validMask() & ~(1u << s));
        auto& slot = slots_[size_t(s)];
        std::copy_n(factory_.begin(), layout_.sceneSize(), slot.begin());
        flashChanged(true);
        return ack(in);
    }

    case cmd::SetCurrentScene: {
        if (!slotOk(s)) {
            Outcome o = ack(in);
            o.note = format("ignored: slot %d out of range", s);
            return o;
        }
        // Changes the number without loading anything; the slot's content is used at power-up or
        // when the cabriolet input is released.
        putI32(g + layout_.gCurrentScene, s);
        flashChanged(true);
        return ack(in);
    }

    case cmd::SelectSceneData:
        if (!slotOk(s))
            return silent(badSlot());
        dataSlot_ = s;
        // Writes collect in this copy, so the stored slot stays intact if the transfer breaks off.
        dataStaging_ = slots_[size_t(s)];
        dataContiguous_ = 0;
        // Copies are kept per command code, not per slot. Without this, a read that does not begin
        // at word 0 could return data of the slot selected before.
        snapshots_.erase(cmd::ReadSceneData);
        return ack(in);

    case cmd::ReadSceneData:
        if (dataSlot_ < 0)
            return silent("refused: no scene slot selected");
        return snapshotRead(in, &Engine::selectedScene);

    case cmd::WriteSceneData: {
        if (dataSlot_ < 0)
            return silent("refused: no scene slot selected");
        const uint32_t offset = getU32(p);
        const uint32_t count = getU32(p + 4);
        const uint32_t words = uint32_t(layout_.sceneSize() / 4);
        if (offset == 0)
            dataContiguous_ = 0;
        // A repeated chunk is fine, a gap is not: with 40 words received, a chunk at 30 or 40 is
        // accepted and one at 50 is refused.
        if (count == 0 || offset >= words || offset > dataContiguous_)
            return silent(format("refused: chunk at word %u (+%u) of a %u-word scene, %u received",
                                 offset, count, words, dataContiguous_));
        const uint32_t n = std::min({count, kChunkWords, words - offset});
        std::copy_n(p + 8, size_t(n) * 4, dataStaging_.begin() + long(offset) * 4);
        // The maximum keeps a repeated earlier chunk from lowering the progress already made.
        dataContiguous_ = std::max(dataContiguous_, offset + n);
        Outcome o = ackChunk(code, offset, n);
        // The slot is replaced in one step, once the last word is in and nothing is missing before
        // it. Repeating the final chunk stores the same data again. The working image is not
        // updated, even if this slot is the current scene.
        if (offset + n == words && dataContiguous_ == words) {
            slots_[size_t(dataSlot_)] = dataStaging_;
            putU32(g + layout_.gValidMask, validMask() | (1u << dataSlot_));
            flashChanged(true);
            o.note = format("scene stored in slot %d", dataSlot_);
        }
        return o;
    }

    case cmd::SelectSceneChunkRead:
    case cmd::SelectSceneChunkWrite: {
        if (!twelve)
            return silent("refused: this unit has no chunked scene path");
        const int k = getI32(p + 4);
        if (!slotOk(s) || k < 0 || k > 5)
            return silent(format("refused: slot %d chunk %d out of range", s, k));
        if (code == cmd::SelectSceneChunkRead) {
            chunkReadSlot_ = s;
            chunkReadIndex_ = k;
            snapshots_.erase(cmd::ReadSceneChunk);
        } else {
            // Chunk 0 or a change of slot starts a new staging copy from the stored scene. Chunks
            // 1 to 5 of the same slot add to the existing copy, so it must not be reloaded for
            // them.
            if (k == 0 || chunkStagingSlot_ != s) {
                chunkStagingScene_ = slots_[size_t(s)];
                chunkStagingSlot_ = s;
            }
            chunkWriteSlot_ = s;
            chunkWriteIndex_ = k;
            // Each selection starts an empty record, so words from the previous chunk can't
            // complete this one.
            chunkRecord_.assign(kChunkRecordSize, 0);
            chunkContiguous_ = 0;
        }
        return ack(in);
    }

    case cmd::ReadSceneChunk:
        if (!twelve)
            return silent("refused: this unit has no chunked scene path");
        if (chunkReadSlot_ < 0)
            return silent("refused: no scene chunk selected");
        return snapshotRead(in, &Engine::chunkRecord);

    case cmd::WriteSceneChunk: {
        if (!twelve)
            return silent("refused: this unit has no chunked scene path");
        if (chunkWriteSlot_ < 0)
            return silent("refused: no scene chunk selected");
        const uint32_t offset = getU32(p);
        const uint32_t count = getU32(p + 4);
        if (offset == 0)
            chunkContiguous_ = 0;
        if (count == 0 || offset >= kChunkRecordWords || offset > chunkContiguous_)
            return silent(format("refused: chunk at word %u (+%u), %u received", offset, count,
                                 chunkContiguous_));
        const uint32_t n = std::min({count, kChunkWords, kChunkRecordWords - offset});
        std::copy_n(p + 8, size_t(n) * 4, chunkRecord_.begin() + long(offset) * 4);
        chunkContiguous_ = std::max(chunkContiguous_, offset + n);
        // Acknowledge and keep collecting until the record has reached its end without gaps.
        if (offset + n < kChunkRecordWords || chunkContiguous_ < kChunkRecordWords)
            return ackChunk(code, offset, n);
        // Record complete: it must name the slot and chunk that were selected.
        const int rs = getI32(&chunkRecord_[0]);
        const int rk = getI32(&chunkRecord_[4]);
        if (rs != chunkWriteSlot_ || rk != chunkWriteIndex_)
            return silent(format("refused: record for slot %d chunk %d, selected slot %d chunk %d",
                                 rs, rk, chunkWriteSlot_, chunkWriteIndex_));
        // Only one channel is taken from the start of each half, and the rest of the record is
        // ignored. For chunk 5 these become channels 10 and 11.
        for (int half = 0; half < 2; ++half) {
            const size_t from = half == 0 ? kChunkRecordA : kChunkRecordB;
            const size_t to = layout_.chnOffset(2 * rk + half);
            std::copy_n(chunkRecord_.begin() + long(from), layout_.chnSize,
                        chunkStagingScene_.begin() + long(to));
        }
        Outcome o = ackChunk(code, offset, n);
        // Chunk 5 ends the transfer and stores the staged scene, so the host has to send it last.
        if (rk == 5) {
            slots_[size_t(rs)] = chunkStagingScene_;
            putU32(g + layout_.gValidMask, validMask() | (1u << rs));
            flashChanged(true);
            o.note = format("scene stored in slot %d", rs);
        }
        return o;
    }

    case cmd::SetSceneName: {
        const uint32_t slot = getU32(p);
        // Checked against the full ten names, not the configured slot count, so a name can be set
        // for a slot that scene commands refuse. As an unsigned value, -1 becomes huge and is
        // rejected too.
        if (slot >= uint32_t(kSceneSlots)) {
            Outcome o = ack(in);
            o.note = format("ignored: name slot %u out of range", slot);
            return o;
        }
        std::copy_n(p + 4, kSceneNameSize, names_.begin() + long(slot * kSceneNameSize));
        flashChanged(true);
        return ack(in);
    }

    case cmd::LoadCabrioletScene:
        if (!slotOk(s))
            return silent(badSlot());
        // The current scene number stays and the flash is not marked, which lets the release of
        // the cabriolet input return to the scene used before.
        loadSceneIntoImage(s);
        cabrioletLoaded_ = s;
        return ack(in);

    case cmd::FactoryReset:
        factoryReset();
        return ack(in);

    default:
        return silent("unknown command");
    }
}

Engine::Outcome Engine::firmware(const Report& in, Clock::time_point now)
{
    const uint32_t code = cmdOf(in);
    const uint8_t* p = payload(in);
    const bool remote = isRemoteCode(code);
    // Each target has its own upgrade record, so a local and a remote transfer don't disturb each
    // other.
    UpgradeSlot& u = remote ? remote_ : local_;
    const uint32_t guard = remote ? cfg_.remoteGuardWord : cfg_.localGuardWord;
    // Local and remote commands come in pairs; mapping both codes to one role lets the two targets
    // share the code below.
    enum Role
    {
        Start,
        State,
        Data,
        Verify,
        Finish,
        None
    };
    Role role = None;
    switch (code) {
    case cmd::UpgradeStart:
    case cmd::RemoteUpgradeStart:
        role = Start;
        break;
    case cmd::UpgradeState:
    case cmd::RemoteUpgradeState:
        role = State;
        break;
    case cmd::UpgradeData:
    case cmd::RemoteUpgradeData:
        role = Data;
        break;
    case cmd::UpgradeVerify:
    case cmd::RemoteUpgradeVerify:
        role = Verify;
        break;
    case cmd::UpgradeFinish:
    case cmd::RemoteUpgradeFinish:
        role = Finish;
        break;
    default:
        return silent("unknown command");
    }
    const UpgradeStage st = stage(u, now);

    // Accepted in any stage, so a repeated start discards the received data and begins the loader
    // wait again. The image installed earlier is kept.
    if (role == Start) {
        // Acknowledge, then reboot into the loader; it answers state polls once it is up.
        Outcome o = ack(in);
        u.stage = UpgradeStage::Loader;
        u.readyAt = now + std::chrono::milliseconds(std::max(0, cfg_.loaderReadyMs));
        u.data.clear();
        u.totalWords = 0;
        u.contiguousWords = 0;
        o.note = remote ? "remote unit enters its loader" : "rebooting into the loader";
        return o;
    }
    // From here on every step needs a loader that is up. The caller gets no answer while it boots,
    // as with a real reboot.
    if (st != UpgradeStage::Ready)
        return silent(st == UpgradeStage::Idle ? "refused: no upgrade started"
                                               : "loader not ready yet");

    if (role == State) {
        // 6 bytes: u8 1 = ready, u8 target (0 local, 1 remote), u32 bytes received so far
        std::vector<uint8_t> b(6, 0);
        b[0] = 1;
        b[1] = remote ? 1 : 0;
        // Progress is kept in words and reported in bytes: 100 words read as 400.
        putU32(&b[2], u.contiguousWords * 4);
        return data(code, b);
    }

    if (role == Data) {
        const uint32_t offset = getU32(p);
        const uint32_t count = getU32(p + 4);
        const uint32_t total = getU32(p + kTotalWordsOffset);
        if (total == 0 || total > kMaxFirmwareWords)
            return silent(format("refused: totalWords %u", total));
        // The chunk at word 0 fixes the image size and clears what came before. Later chunks must
        // repeat the same total, so chunks of two different images can't be mixed.
        if (offset == 0) {
            u.data.assign(size_t(total) * 4, 0);
            u.totalWords = total;
            u.contiguousWords = 0;
        } else if (total != u.totalWords) {
            return silent(
                format("refused: totalWords %u, transfer started with %u", total, u.totalWords));
        }
        // Same rule as for scenes: overlap is allowed and gaps are refused, so contiguousWords
        // always describes an unbroken start of the image.
        if (count == 0 || offset >= total || offset > u.contiguousWords)
            return silent(format("refused: chunk at word %u (+%u), %u of %u received", offset,
                                 count, u.contiguousWords, total));
        const uint32_t n = std::min({count, kFirmwareChunkWords, total - offset});
        std::copy_n(p + 8, size_t(n) * 4, u.data.begin() + long(offset) * 4);
        u.contiguousWords = std::max(u.contiguousWords, offset + n);
        return ackChunk(code, offset, n);
    }

    // Check and finish carry the 28-byte upgrade record: guard word, 0, image length in bytes,
    // checksum (sum of the image's whole little-endian words), 12 reserved bytes.
    const uint32_t recGuard = getU32(p);
    if (recGuard != guard)
        return silent(format("refused: guard word 0x%08X, expected 0x%08X", recGuard, guard));
    const uint32_t length = getU32(p + 8);
    // Limited to what has arrived, so checking an incomplete image sums only the received part. A
    // length of 10 bytes covers two words; the last two bytes are not in the checksum.
    const uint32_t wholeWords = std::min(length / 4, u.contiguousWords);
    const uint32_t received = wordSum(u.data, wholeWords);

    if (role == Verify) {
        std::vector<uint8_t> rec(p, p + 28);
        // The host's record comes back with the unit's own sum in the checksum word. The
        // comparison is left to the host, and the stage does not change.
        putU32(&rec[12], wrongVerifyChecksum_ ? received + 1 : received);
        return data(code, rec);
    }

    // finish
    const uint32_t needWords = uint32_t((uint64_t(length) + 3) / 4);
    // Rounded up, unlike the checksum: 10 bytes need 3 words. The 64-bit step avoids overflow near
    // the 32-bit limit. Passing this test also guarantees that the copy below stays inside the
    // buffer.
    if (needWords > u.contiguousWords)
        return silent(
            format("refused: image of %u bytes, %u received", length, u.contiguousWords * 4));
    const uint32_t expected = getU32(p + 12);
    if (expected != received)
        return silent(format("refused: checksum %u, image sums to %u", expected, received));
    // Exactly length bytes are kept, without the padding of the last word.
    u.installed.assign(u.data.begin(), u.data.begin() + long(length));
    ++u.installs;
    // Ends the loader state. After a local upgrade the normal commands are answered again, and
    // further image data needs a new start.
    u.stage = UpgradeStage::Idle;
    Outcome o = ack(in);
    o.note = format("image of %u bytes installed", length);
    return o;
}

} // namespace dspsim
