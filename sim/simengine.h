#pragma once

// The firmware of the simulated unit: answers one good request report at a time. No threads,
// no timing, no faults (the Device around it adds those); the caller serialises the calls.

#include "dspsim.h"
#include "simlayout.h"
#include "simwire.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dspsim {

using Clock = std::chrono::steady_clock;

// What the unit keeps in flash.
struct FlashState
{
    std::vector<uint8_t> global;                          // GlobalParam
    std::vector<uint8_t> sub;                             // sub and noise-gate block, 48 bytes
    std::vector<uint8_t> names;                           // ten 32-byte scene names
    std::array<std::vector<uint8_t>, kSceneSlots> scenes; // SceneParam per slot
};

class Engine
{
public:
    struct Outcome
    {
        bool answered = false;
        bool chunked = false; // the reply carries wordOffset/wordCount
        Report reply{};
        std::string note; // why a report was not answered or not applied, for the log
    };

    struct UpgradeSlot
    {
        UpgradeStage stage = UpgradeStage::Idle;
        Clock::time_point readyAt{};
        std::vector<uint8_t> data;
        uint32_t totalWords = 0;
        uint32_t contiguousWords = 0; // words received without a gap from offset 0
        std::vector<uint8_t> installed;
        int installs = 0;
    };

    explicit Engine(const DeviceConfig& resolved);

    Outcome handle(const Report& in, Clock::time_point now);

    // Power-up: upgrade state idle, working image from flash (global part and the current
    // scene's stored image).
    void powerUp();
    // The local loader is up and ready for an image (an upgrade that was cut off).
    void enterLoader(Clock::time_point now);
    void factoryReset();
    void setCabrioletInput(bool active);
    void setFaults(bool loaderNeverReady, bool wrongVerifyChecksum);

    const Layout& layout() const { return layout_; }
    const std::vector<uint8_t>& image() const { return image_; }
    const std::vector<uint8_t>& sub() const { return sub_; }
    const std::vector<uint8_t>& names() const { return names_; }
    const std::vector<uint8_t>& slot(int s) const { return slots_[size_t(s)]; }
    std::vector<uint8_t> devInfo() const;
    int currentScene() const;
    uint32_t validMask() const;
    int cabrioletScene() const;
    const UpgradeSlot& upgrade(UpgradeTarget t) const;
    UpgradeStage stage(const UpgradeSlot& u, Clock::time_point now) const;

    FlashState flash() const;
    // Takes a flash state read back from a file; false when it does not fit the layout.
    bool setFlash(const FlashState& f);
    // Counter of flash changes; urgent when the last ones were scene or name operations
    // (saved at once) rather than live global values (saved within a moment).
    uint64_t flashGeneration() const { return flashGen_; }
    bool flashUrgent() const { return flashUrgent_; }
    void clearFlashUrgent() { flashUrgent_ = false; }

private:
    Outcome ack(const Report& in);
    Outcome ackChunk(uint32_t code, uint32_t offset, uint32_t count);
    Outcome data(uint32_t code, const std::vector<uint8_t>& bytes);
    Outcome silent(std::string note);
    Outcome read(const Report& in, const std::vector<uint8_t>& bytes);
    Outcome snapshotRead(const Report& in, std::vector<uint8_t> (Engine::*make)() const);
    Report newReply(uint32_t code);

    Outcome live(const Report& in);
    Outcome scene(const Report& in);
    Outcome firmware(const Report& in, Clock::time_point now);

    std::vector<uint8_t> globalPart() const;
    std::vector<uint8_t> selectedScene() const;
    std::vector<uint8_t> chunkRecord() const;
    std::vector<uint8_t> cabrioletAnswer() const;
    std::vector<uint8_t> productModelAnswer() const;
    std::vector<uint8_t> sceneNamesAnswer() const { return names_; }
    std::vector<uint8_t> subAnswer() const { return sub_; }
    std::vector<uint8_t> imageAnswer() const { return image_; }
    std::vector<uint8_t> devInfoAnswer() const { return devInfo(); }

    uint8_t* global() { return image_.data() + layout_.globalOffset(); }
    const uint8_t* global() const { return image_.data() + layout_.globalOffset(); }
    bool slotOk(int s) const;
    int usableChannels() const;
    int inputCount() const;
    void loadSceneIntoImage(int s);
    void stampIdentity(uint8_t* g) const;
    void flashChanged(bool urgent);

    DeviceConfig cfg_;
    const Layout& layout_;
    std::vector<uint8_t> factory_; // factory DspParam
    std::vector<uint8_t> image_;   // working DspParam
    std::vector<uint8_t> sub_;
    std::vector<uint8_t> names_;
    std::array<std::vector<uint8_t>, kSceneSlots> slots_;
    bool cabrioletInput_ = false;
    int cabrioletLoaded_ = -1; // slot loaded as cabriolet scene, reported by the cabriolet read

    int dataSlot_ = -1; // CmdSelectSceneData
    std::vector<uint8_t> dataStaging_;
    uint32_t dataContiguous_ = 0;
    int chunkReadSlot_ = -1, chunkReadIndex_ = -1;
    int chunkWriteSlot_ = -1, chunkWriteIndex_ = -1;
    std::vector<uint8_t> chunkStagingScene_; // scene assembled from chunk writes
    int chunkStagingSlot_ = -1;
    std::vector<uint8_t> chunkRecord_; // record of the chunk being written
    uint32_t chunkContiguous_ = 0;
    std::map<uint32_t, std::vector<uint8_t>> snapshots_; // data of chunked reads in progress

    UpgradeSlot local_, remote_;
    bool loaderNeverReady_ = false;
    bool wrongVerifyChecksum_ = false;

    uint32_t seq_ = 0;
    uint64_t flashGen_ = 0;
    bool flashUrgent_ = false;
};

// Resolves the unset fields of a configuration from the product family.
DeviceConfig resolveConfig(const DeviceConfig& cfg);

} // namespace dspsim
