#pragma once

// Simulated DSP: the device side of the 64-byte HID protocol, for tests, benchmarks and for
// running the tuning program without hardware. It is written against the protocol alone and
// shares no code with the program, so that it checks the program instead of repeating its
// mistakes.
//
// A Device answers one host. The host writes 65-byte output buffers (report id 0, then the
// 64-byte report) with hostWrite() and takes 64-byte input reports with hostRead(), usually
// from two threads at once. Everything the unit keeps (parameter image, ten scene slots with
// names, current scene, valid mask, cabriolet scene, sub and noise-gate block, firmware upgrade
// state) lives behind one mutex; the inspection calls return copies.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dspsim {

constexpr uint16_t kVendorId = 0x2018;
constexpr uint16_t kProduct812 = 0x0101;        // 8-input/12-output family
constexpr uint16_t kProduct812Chunked = 0x0102; // same family, scenes move in six chunks
constexpr uint16_t kProduct1616 = 0x0103;       // 16-input/16-output family

// Guard words of the 28-byte upgrade record (word 0). The loader refuses a check or finish
// record whose guard word is not its own. The tuning program keeps the same two values in its
// settings: local target 0x55AA0A55, remote target 0x55AA0B55.
constexpr uint32_t kDefaultLocalGuardWord = 0x55AA0A55u;
constexpr uint32_t kDefaultRemoteGuardWord = 0x55AA0B55u;

// Capability bits of the device information block (byte 19).
enum Capability : uint8_t
{
    CapAux = 1u << 1,       // two-channel AUX input (with a low-input count of 2)
    CapBluetooth = 1u << 2, // Bluetooth input
    CapSpdif = 1u << 3,     // SPDIF input
    CapDsd = 1u << 4,       // DSD input
    CapBit5 = 1u << 5,      // extra DSD rows in the mixer
};

enum class TimingModel
{
    Immediate,    // replies are readable as soon as the request was written
    UsbFullSpeed, // every report in either direction takes its own 1 ms frame (2 ms per pair)
};

// Fault injection. Replies are numbered 1, 2, 3, ... in the order the unit produces them
// (the packet log shows the numbers); random decisions come from the configured seed, so a
// run with the same seed and the same host traffic injects the same faults.
struct Faults
{
    double dropReplyRate = 0.0;               // probability that a reply is lost
    std::vector<uint64_t> dropReplies;        // reply numbers that are lost
    double corruptChecksumRate = 0.0;         // probability of a reply with a broken checksum
    std::vector<uint64_t> corruptReplies;     // reply numbers sent with a broken checksum
    double wrongOffsetRate = 0.0;             // probability that a chunk reply names a wrong offset
    std::vector<uint64_t> wrongOffsetReplies; // reply numbers (chunk replies only) ditto
    std::vector<uint64_t> zeroCountReplies;   // chunk replies that name a word count of 0
    std::vector<uint64_t> overCountReplies;   // chunk replies that name 4096 words more
    int replyDelayMs = 0;                     // extra latency of a reply
    double replyDelayRate = 1.0;              // share of the replies that get the extra latency
    std::vector<uint32_t> neverAck;           // command codes that are never answered
    std::vector<uint32_t> loseCommands;       // command codes lost on the way: not acted on,
                                              // not answered
    uint64_t unplugAfterReports = 0;  // the unit goes away after this many host reports (0 = never)
    bool loaderNeverReady = false;    // upgrade state polls stay unanswered
    bool wrongVerifyChecksum = false; // the check reply names a checksum off by one
};

struct DeviceConfig
{
    uint16_t productId = kProduct1616;

    // Device information block. Unset counts take the family's values:
    // 0x0103: 16 outputs, 16 inputs, 8 low-level inputs; 0x0101/0x0102: 12, 8, 4.
    std::optional<int> outputCount;
    std::optional<int> inputCount;
    std::optional<int> lowInputCount;
    uint8_t capabilities = CapBluetooth | CapSpdif | CapDsd;
    bool cabrioletSupported = false; // features bit 4
    uint8_t cabrioletTrigger =
        0x0D;                // byte 14; 0x0D lets the program go on after the cabriolet read
    int sceneSlotCount = 10; // byte 23; slots at or above it are refused (at most 10)
    uint32_t firmwareVersion = 0x00020246; // bits 16..23 major, 8..15 minor, 0..7 patch: 2.2.70

    // Product model code (devinfo word 0 and GlobalParam productModel) and the 32-byte model
    // name. Unset: 0x51AB1616 / "SIM-1616" (16/16) or 0x51AB0812 / "SIM-812" (8/12).
    std::optional<uint32_t> productModelCode;
    std::optional<std::string> productModelName;

    // USB strings. Empty manufacturer/product take "RUVO" and "DSP 16x16 Simulator" /
    // "DSP 8x12 Simulator".
    std::string manufacturer;
    std::string product;
    std::string serial = "SIM0001";

    bool cabrioletInputActive = false; // state of the cabriolet input at power-up

    uint32_t localGuardWord = kDefaultLocalGuardWord;
    uint32_t remoteGuardWord = kDefaultRemoteGuardWord;
    int loaderReadyMs = 2000; // from an upgrade start until the loader answers state polls
    // The unit comes up in its upgrade loader, ready for an image (its application was cut
    // off mid-upgrade): it answers only the upgrade commands until an image is installed, and
    // comes up in the loader again on every plug-in until then.
    bool startInLoader = false;
    // Ten 32-byte name fields (320 bytes) the unit starts with instead of "POS1".."POS10"
    // (a flash file that loads replaces them). Any bytes: an empty slot, no NUL, any encoding.
    std::vector<uint8_t> sceneNames;

    // Flash file: scene slots, names, global part and sub block survive a restart. Empty: the
    // unit starts from factory state and keeps nothing. A file that exists but cannot be
    // loaded is never overwritten: the unit refuses it (flashError()) and keeps nothing,
    // unless replaceFlash is set; then it starts from factory state and first renames the
    // file to <flashFile>.bak.
    std::string flashFile;
    bool replaceFlash = false;

    TimingModel timing = TimingModel::Immediate;
    Faults faults;
    uint64_t seed = 1;

    // Packet log: one line per report in and out. Kept in memory (the last packetLogLines
    // lines) and, when packetLogFile is set, appended to that file ("-" = standard error).
    bool packetLog = false;
    std::string packetLogFile;
    size_t packetLogLines = 10000;
};

enum class UpgradeTarget
{
    Local,
    Remote
};
enum class UpgradeStage
{
    Idle,   // running its application
    Loader, // rebooted into the loader, not yet answering state polls
    Ready,  // loader answers state polls and accepts image data
};

struct DeviceStats
{
    uint64_t reportsIn = 0;  // host reports accepted by hostWrite (65 bytes)
    uint64_t badReports = 0; // ignored for a bad checksum or report id
    uint64_t unanswered = 0; // good reports the unit did not answer
    uint64_t replies = 0;    // replies produced (the numbering used by Faults)
    uint64_t repliesDelivered = 0;
    uint64_t repliesDropped = 0; // lost by a fault, an unplug or a host hang-up
    uint64_t flashWrites = 0;
};

class Device
{
public:
    explicit Device(const DeviceConfig& cfg);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    uint16_t vendorId() const;
    uint16_t productId() const;
    std::string manufacturer() const;
    std::string product() const;
    std::string serial() const;

    // Host -> device: one 65-byte output buffer. Returns 65, or -1 when unplugged or when the
    // length is not 65 (the buffer is dropped and logged). Blocks only as long as the timing
    // model requires (one 1 ms frame at full speed).
    int hostWrite(const uint8_t* data, size_t len);
    // Device -> host: the next 64-byte input report into data (len bytes at most). Blocks up
    // to timeoutMs (negative: no limit). Returns the byte count (64), 0 on time-out, -1 when
    // unplugged; unplug() wakes a blocked reader at once.
    int hostRead(uint8_t* data, size_t len, int timeoutMs);

    void unplug(); // the unit goes away (power loss): reads and writes return -1
    void plugIn(); // back again, starting from its flash: the current scene's stored image
    bool isPlugged() const;

    // Inspection (thread-safe copies).
    DeviceConfig config() const;                     // with every default resolved
    std::vector<uint8_t> image() const;              // working DspParam
    std::vector<uint8_t> sceneImage(int slot) const; // stored SceneParam of a slot
    std::vector<uint8_t> deviceInfo() const;         // the 28-byte information block
    std::vector<std::string> sceneNames() const;     // ten names, each up to its first NUL
    int currentScene() const;
    uint32_t sceneValidMask() const;
    int cabrioletScene() const;
    std::vector<uint8_t> subBlock() const; // the 48-byte sub and noise-gate block
    UpgradeStage upgradeStage(UpgradeTarget t) const;
    std::vector<uint8_t> receivedFirmware(UpgradeTarget t) const;  // data of the last transfer
    std::vector<uint8_t> installedFirmware(UpgradeTarget t) const; // image of the last finish
    int firmwareInstalls(UpgradeTarget t) const;
    std::vector<std::string> packetLog() const;
    DeviceStats stats() const;
    // Host threads blocked in hostRead() at this moment, waiting for a reply. A test that must
    // act while the host's reader waits (unplug, destruction) waits for this instead of
    // sleeping; the count changes only under the unit's lock, so once it is seen the reader is
    // parked and is woken by whatever the test does next.
    int blockedHostReads() const;
    size_t sceneParamSize() const;
    size_t globalParamSize() const;
    size_t dspParamSize() const;

    // Control.
    void setFaults(const Faults& faults); // replaces the faults; numbering and counters restart
    void setCabrioletInput(bool active);  // the car's cabriolet input changes
    void clearPendingReplies();           // the host went away: unread replies are lost
    bool flushFlash();                    // writes the flash file now if changed; false on error
    // Why the flash file was refused (it exists but cannot be loaded and replaceFlash is not
    // set); empty when it is in use or none is configured.
    std::string flashError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dspsim
