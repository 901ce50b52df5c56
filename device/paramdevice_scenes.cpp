// Scenes on the device: store, recall, delete, the cabriolet scene, and moving a scene's
// SceneParam in and out of a slot (whole, or in six chunks on product 0x0102).
#include "cmdcodes.h"
#include "datatransfer.h"
#include "devicefeedback.h"
#include "paramdevice.h"
#include "qeventwaiter.h"
#include "timescale.h"

#include <QDebug>
#include <QTimer>
#include <cstring>
#include <vector>

namespace {

// These values are the op argument of sceneOperation, so the numbers are part of its interface;
// any other value is refused there before anything is sent.
enum SceneOp
{
    Store = 0,
    Recall = 1,
    Delete = 2,
    CabrioletRecall = 3
};

constexpr int SceneIoTimeoutMs = 1000;
// Each chunk carries two channels, so chunks 0 to 5 cover channels 0 to 11, the twelve outputs of
// the 8/12 family.
constexpr int Chunks = 6;

QByteArray sceneIndex(int scene)
{
    QByteArray payload(4, '\0');
    le::put32(reinterpret_cast<unsigned char*>(payload.data()), std::uint32_t(scene));
    return payload;
}

// Slot first, chunk second, both as little-endian 32-bit words: scene 3, chunk 5 becomes 03 00 00
// 00 05 00 00 00.
QByteArray sceneChunkIndex(int scene, int chunk)
{
    QByteArray payload(8, '\0');
    auto* p = reinterpret_cast<unsigned char*>(payload.data());
    le::put32(p, std::uint32_t(scene));
    le::put32(p + 4, std::uint32_t(chunk));
    return payload;
}

} // namespace

// Updates only the image's copy of the stored-scene mask, one bit per slot; nothing is sent. With
// mask 0b0101, setting scene 1 gives 0b0111, and clearing scene 2 gives 0b0001. The scene must be
// a valid bit number, since it is used directly as the shift count.
void ParamDevice::setValidBit(int scene, bool on)
{
    int mask = m_image.globalInt(layout().sceneValidMask);
    mask = on ? (mask | (1 << scene)) : (mask & ~(1 << scene));
    m_image.setGlobalInt(layout().sceneValidMask, mask);
}

bool ParamDevice::transfersWholeScene() const
{
    // Product id and output count must agree. Product 0x0102 gets false here and is picked out
    // separately by readScene and writeScene.
    const int pid = productId();
    return (pid == ProductI16O16 && hasSixteenOutputs()) ||
           (pid == ProductI8O12 && !hasSixteenOutputs());
}

bool ParamDevice::selectSlot(CmdCode cmd, const QByteArray& payload)
{
    if (writeAndWait(cmd, payload.constData(), payload.size()))
        return true;
    stepFailed(DSPDevice::tr("Send request failed !"));
    return false;
}

void ParamDevice::stepFailed(const QString& text)
{
    if (!loadStoppedByRemoval())
        DeviceFeedback::current()->showNotice(text);
}

// Sends one scene command, waits for its outcome, then mirrors the effect in the image. A failed
// send returns false without a notice, unlike the transfer steps that go through selectSlot.
bool ParamDevice::sceneOperation(int op, int scene)
{
    if (scene < 0 || scene >= SceneCount)
        return false;
    CmdCode cmd = 0;
    switch (op) {
    case Store:
        cmd = CmdSaveScene;
        break;
    case Recall:
        cmd = CmdLoadScene;
        break;
    case Delete:
        cmd = CmdDeleteScene;
        break;
    case CabrioletRecall:
        cmd = CmdLoadCabrioletScene;
        break;
    default:
        return false;
    }
    const QByteArray payload = sceneIndex(scene);
    // The image is touched only after this succeeds, so a refused command leaves the valid mask
    // and current scene as they were.
    if (!writeAndWait(cmd, payload.constData(), payload.size()))
        return false;

    const ImageLayout& L = layout();
    switch (op) {
    case Store:
        setValidBit(scene, true);
        // Storing into the cabriolet slot does not make it the scene being played.
        if (!(scene == m_image.globalInt(L.cabrioletScene) && hasCabriolet())) {
            m_image.setGlobalInt(L.currentScene, scene);
            m_activeScene = scene;
        }
        return true;
    case Recall:
        m_activeScene = scene;
        m_image.setGlobalInt(L.currentScene, scene);
        return true;
    case Delete: {
        // The bit has to be cleared before the search for a replacement below, which reads the
        // same mask.
        setValidBit(scene, false);
        if (m_activeScene == scene)
            m_activeScene = -1;
        // Deleting a slot that is not the current one needs no successor, so the work ends here.
        if (scene != m_image.globalInt(L.currentScene))
            return true;
        // The played scene is gone: the nearest stored one below, else above, takes over.
        const int mask = m_image.globalInt(L.sceneValidMask);
        // Both loops stop at the first hit, and the second runs only if the first found nothing.
        // Deleting scene 2 with 0, 1 and 5 stored picks 1; deleting scene 0 with 3 and 5 stored
        // picks 3.
        int replacement = -1;
        for (int n = scene - 1; n >= 0 && replacement < 0; --n)
            if (mask & (1 << n))
                replacement = n;
        for (int n = scene + 1; n < SceneCount && replacement < 0; ++n)
            if (mask & (1 << n))
                replacement = n;
        // With no stored scene left, the current scene number in the image stays at the deleted
        // slot. The result is still true because the deletion itself succeeded.
        if (replacement < 0)
            return true;
        QEventWaiter(1000, nullptr);
        // The replacement is first made current, then recalled through this same method, and a
        // full reload is scheduled only if the recall succeeds. A failure here does not change the
        // result of the deletion.
        if (setCurrentScene(replacement)) {
            QEventWaiter(1000, nullptr);
            if (sceneOperation(Recall, replacement))
                QTimer::singleShot(TimeScale::scaled(1000), this, &DSPDevice::loadDspConfigs);
        }
        return true;
    }
    case CabrioletRecall:
        setReadCabrioletOnPair(true);
        return true;
    }
    return false;
}

// The command is queued, not awaited, and the image is updated at once. True therefore means the
// slot number was in range, not that the device has confirmed it.
bool ParamDevice::setCurrentScene(int scene)
{
    if (scene < 0 || scene >= SceneCount)
        return false;
    const QByteArray payload = sceneIndex(scene);
    queueWrite(CmdSetCurrentScene, payload.constData(), payload.size());
    m_image.setGlobalInt(layout().currentScene, scene);
    return true;
}

// No range check is made, and -1 is the value _readSceneOnPair treats as no cabriolet scene.
void ParamDevice::setCabrioletScene(int scene)
{
    const QByteArray payload = sceneIndex(scene);
    queueWrite(CmdSetCabrioletScene, payload.constData(), payload.size());
    m_image.setGlobalInt(layout().cabrioletScene, scene);
}

void ParamDevice::setReadCabrioletOnPair(bool read)
{
    m_readCabrioletOnPair = read;
    // This request is used up by _readSceneOnPair, which then reads the cabriolet slot in place of
    // the current one.
    m_sceneReadPending = read;
}

bool ParamDevice::readScene(char* buffer, int size, int scene)
{
    const QByteArray working = m_image.sceneCopy();
    // A closed device or a negative scene gets the working image's scene part instead, cut to the
    // smaller of the two sizes. The result still reports only whether the device is open, so a
    // closed device returns false with the buffer filled.
    if (!isOpen() || scene < 0) {
        if (buffer && size > 0 && buffer != working.constData())
            std::memcpy(buffer, working.constData(), size_t(std::min(size, int(working.size()))));
        return isOpen();
    }
    const int pid = productId();
    if (transfersWholeScene()) {
        if (!selectSlot(CmdSelectSceneData, sceneIndex(scene)))
            return false;
        QEventWaiter(1000, nullptr);
        if (!transfer()->readData(CmdReadSceneData, size, reinterpret_cast<unsigned char*>(buffer),
                                  true, SceneIoTimeoutMs)) {
            stepFailed(DSPDevice::tr("Read data failed !"));
            return false;
        }
        return true;
    }
    if (pid == ProductI8O12Chunked && !hasSixteenOutputs())
        return readSceneChunked(buffer, size, scene);
    return true;
}

// Collects the scene two channels at a time. If a chunk fails, the buffer keeps the channels
// already copied, so its content counts only when the result is true.
bool ParamDevice::readSceneChunked(char* buffer, int size, int scene)
{
    const ImageLayout& L = layout();
    // The progress of the six chunks adds up from 0; a transfer that ended early must not
    // leave its share to the next one.
    m_progressAccumulator = 0;
    std::vector<unsigned char> chunk(ChunkRecordSize);
    for (int k = 0; k < Chunks; ++k) {
        if (!selectSlot(CmdSelectSceneChunkRead, sceneChunkIndex(scene, k)))
            return false;
        QEventWaiter(50, nullptr);
        // Two default DspParams; only slot, chunk number and the two channel records count.
        std::memset(chunk.data(), 0, chunk.size());
        ParamImage halves(L);
        std::memcpy(chunk.data() + 8, halves.data(), size_t(L.dspSize()));
        std::memcpy(chunk.data() + 8 + L.dspSize(), halves.data(), size_t(L.dspSize()));
        if (!transfer()->readData(CmdReadSceneChunk, ChunkRecordSize, chunk.data(), true,
                                  SceneIoTimeoutMs)) {
            stepFailed(DSPDevice::tr("Read data failed !"));
            return false;
        }
        // The record names its own chunk; a mismatch ends the read, because its channels would
        // otherwise land at the wrong offsets.
        if (int(le::u32(chunk.data() + 4)) != k)
            return false;
        for (int half = 0; half < 2; ++half) {
            // Chunk 4 holds channels 8 and 9: the first starts after the 8-byte header, the second
            // one whole DspParam later. A channel that would not fit entirely into the buffer is
            // skipped.
            const int chn = 2 * k + half;
            const int at = chn * L.chnSize;
            if (at + L.chnSize <= size)
                std::memcpy(buffer + at, chunk.data() + 8 + half * L.dspSize(), size_t(L.chnSize));
        }
    }
    return true;
}

bool ParamDevice::writeScene(const char* buffer, int size, int scene)
{
    // A negative scene means the working image itself: it is replaced and announced with
    // dspParamLoaded, and this works without an open device.
    if (scene < 0) {
        if (!m_image.setScene(reinterpret_cast<const unsigned char*>(buffer), size))
            return false;
        emit dspParamLoaded();
        return true;
    }
    if (!isOpen())
        return false;
    const int pid = productId();
    if (transfersWholeScene()) {
        if (!selectSlot(CmdSelectSceneData, sceneIndex(scene)))
            return false;
        QEventWaiter(10, nullptr);
        if (!writeLarge(CmdWriteSceneData, buffer, size, SceneIoTimeoutMs)) {
            stepFailed(DSPDevice::tr("Write data failed !"));
            return false;
        }
        // The slot is marked as stored only once the data has gone out, so a failed transfer
        // leaves the mask unchanged.
        setValidBit(scene, true);
        return true;
    }
    if (pid == ProductI8O12Chunked && !hasSixteenOutputs())
        return writeSceneChunked(buffer, size, scene);
    return true;
}

bool ParamDevice::writeSceneChunked(const char* buffer, int size, int scene)
{
    const ImageLayout& L = layout();
    // The copy below takes all twelve channels without checking the bounds of each, so the size
    // must match exactly.
    if (size != L.sceneSize())
        return false;
    m_progressAccumulator = 0; // see readSceneChunked
    std::vector<unsigned char> chunk(ChunkRecordSize);
    for (int k = 0; k < Chunks; ++k) {
        if (!selectSlot(CmdSelectSceneChunkWrite, sceneChunkIndex(scene, k)))
            return false;
        // The record is cleared for each chunk and only the header and two channel records are
        // filled, so the rest of both DspParams goes out as zeros.
        std::memset(chunk.data(), 0, chunk.size());
        le::put32(chunk.data(), std::uint32_t(scene));
        le::put32(chunk.data() + 4, std::uint32_t(k));
        for (int half = 0; half < 2; ++half)
            std::memcpy(chunk.data() + 8 + half * L.dspSize(), buffer + (2 * k + half) * L.chnSize,
                        size_t(L.chnSize));
        QEventWaiter(300, nullptr);
        if (!writeLarge(CmdWriteSceneChunk, chunk.data(), ChunkRecordSize, SceneIoTimeoutMs)) {
            stepFailed(DSPDevice::tr("Write data failed !"));
            return false;
        }
    }
    // Reached only after all six chunks were written; an early return leaves the bit as it was.
    setValidBit(scene, true);
    return true;
}

bool ParamDevice::saveImageToScene(int scene)
{
    const QByteArray scenePart = m_image.sceneCopy();
    return writeScene(scenePart.constData(), scenePart.size(), scene);
}

// Chooses the slot in order of priority: a pending cabriolet read, then a pending scene read,
// which also takes the cabriolet slot, then the current scene. A cabriolet scene of -1 rules out
// the first two.
void ParamDevice::_readSceneOnPair()
{
    const ImageLayout& L = layout();
    const int cabrioletScene = m_image.globalInt(L.cabrioletScene);
    int scene = m_image.globalInt(L.currentScene);
    if ((m_cabrioletFlags & 1u) && cabrioletScene != -1 && m_cabrioletReadPending) {
        // The recall is sent only when the reported value differs from the configured slot; the
        // slot is read either way.
        if (m_cabrioletValue != cabrioletScene)
            sceneOperation(CabrioletRecall, cabrioletScene);
        scene = cabrioletScene;
        m_cabrioletReadPending = false;
    } else if (m_sceneReadPending && cabrioletScene != -1) {
        scene = cabrioletScene;
        m_sceneReadPending = false;
    }
    // The scene is read straight into the working image.
    QByteArray buffer = m_image.sceneCopy();
    // The read fills a separate buffer, so a failure partway leaves the working image intact.
    const bool read = readScene(buffer.data(), buffer.size(), scene);
    // Cleared on success and failure alike, and before dspParamLoaded goes out, so its receivers
    // no longer see a load in progress.
    setLoadInProgress(false);
    if (read) {
        m_image.setScene(reinterpret_cast<const unsigned char*>(buffer.constData()), buffer.size());
        m_activeScene = m_image.globalInt(L.currentScene);
        // The device-wide part and the scene make the whole image: the load is complete.
        emit dspParamLoaded();
    } else {
        qDebug("readScene error");
    }
}
