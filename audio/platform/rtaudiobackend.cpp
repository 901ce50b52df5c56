/*
 * Reaches the computer's sound devices through RtAudio. devices() gives each device an id made of
 * API, direction and name; the open methods take that id apart again and look the device up by
 * name, so no RtAudio index is kept between calls. Each stream owns an RtAudio instance of its
 * own, which lets playback and capture run on different devices and APIs. RtAudio's exceptions are
 * caught here and become error texts, log lines or a quiet stop.
 */
#include "rtaudiobackend.h"

#include <RtAudio.h>

#include <atomic>
#include <mutex>

namespace {

const QString kPrefix = QStringLiteral("rtaudio:");

// Lists the APIs built into the library, whether or not their sound server runs. The dummy API has
// no devices, and UNSPECIFIED would leave the choice to RtAudio, so an id could not name it.
std::vector<RtAudio::Api> usableApis()
{
    std::vector<RtAudio::Api> apis;
    RtAudio::getCompiledApi(apis);
    std::vector<RtAudio::Api> out;
    for (RtAudio::Api a : apis)
        if (a != RtAudio::RTAUDIO_DUMMY && a != RtAudio::UNSPECIFIED)
            out.push_back(a);
    return out;
}

// The short API name, used inside ids; the display name goes to AudioDeviceInfo::backend instead.
QString apiKey(RtAudio::Api api)
{
    return QString::fromStdString(RtAudio::getApiName(api));
}

// A device id taken apart. It holds a name, not an index, because indexes can shift when devices
// come and go.
struct Target
{
    RtAudio::Api api = RtAudio::UNSPECIFIED;
    QString name;
    bool capture = false;
};

// "rtaudio:<api>:<out|in>:<device name>"
bool parseId(const QString& id, Target* t)
{
    if (!id.startsWith(kPrefix))
        return false;
    const QString rest = id.mid(kPrefix.size());
    // Only the first two colons separate, so a name may contain colons itself: "alsa:out:hw:0,3"
    // gives a = 4, b = 8, direction "out" and name "hw:0,3".
    const int a = rest.indexOf(QLatin1Char(':'));
    const int b = a < 0 ? -1 : rest.indexOf(QLatin1Char(':'), a + 1);
    if (b < 0)
        return false;
    const QString api = rest.left(a), dir = rest.mid(a + 1, b - a - 1);
    if (dir != QLatin1String("out") && dir != QLatin1String("in"))
        return false;
    // An id naming an API this build lacks is not ours. The target is filled only on a match, and
    // an empty name still fails, so callers must not use it after false.
    for (RtAudio::Api x : usableApis())
        if (apiKey(x) == api) {
            t->api = x;
            t->name = rest.mid(b + 1);
            t->capture = dir == QLatin1String("in");
            return !t->name.isEmpty();
        }
    return false;
}

// One open stream in one direction. The owner calls open() once and then stop() or the destructor;
// the audio thread enters through callback(), and the counters it shares with the owner are
// atomic.
class RtStream : public AudioStream
{
public:
    RtStream(RtAudio::Api api)
        : m_audio(api)
    {
        // Keeps RtAudio from printing warnings to stderr; errors still arrive as exceptions.
        m_audio.showWarnings(false);
    }
    // RtAudio holds a pointer to this object as callback data, so the stream must be closed before
    // the members go.
    ~RtStream() override { stop(); }

    AudioStreamInfo info() const override { return m_info; }
    bool isActive() const override { return m_active; }
    QString errorString() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_error;
    }
    quint64 xruns() const override { return m_xruns; }
    quint64 frames() const override { return m_frames; }
    void stop() override
    {
        // Both steps test the state first, so stop() may be called repeatedly or on a stream that
        // never opened. The destructor runs this too, and an exception leaving it would end the
        // program.
        try {
            if (m_audio.isStreamRunning())
                m_audio.stopStream();
            if (m_audio.isStreamOpen())
                m_audio.closeStream();
        } catch (const RtAudioError&) {
        }
        m_active = false;
    }

    bool open(const QString& name, bool capture, const AudioFormat& f, PlaybackCallback play,
              CaptureCallback rec, QString* error)
    {
        // Stored before the stream starts, because the audio thread reads them without a lock.
        m_play = std::move(play);
        m_rec = std::move(rec);
        try {
            int index = -1;
            const unsigned count = m_audio.getDeviceCount();
            // Takes the first device with this name that offers channels in the wanted direction.
            // Entries RtAudio could not probe are skipped, since their channel counts mean
            // nothing.
            for (unsigned i = 0; i < count && index < 0; ++i) {
                const RtAudio::DeviceInfo d = m_audio.getDeviceInfo(i);
                if (d.probed && QString::fromStdString(d.name) == name &&
                    (capture ? d.inputChannels : d.outputChannels) > 0)
                    index = int(i);
            }
            if (index < 0) {
                *error = QStringLiteral("audio device %1 not found").arg(name);
                return false;
            }
            RtAudio::StreamParameters p;
            p.deviceId = unsigned(index);
            p.nChannels = unsigned(f.channels);
            // Goes in as the wished buffer size; openStream() overwrites it with the size really
            // used.
            unsigned frames = unsigned(f.bufferFrames);
            RtAudio::StreamOptions o;
            o.streamName = "RUVO";
            // Passing parameters for one side and null for the other opens a one-way stream. No
            // option flags are set, so samples are interleaved.
            m_audio.openStream(capture ? nullptr : &p, capture ? &p : nullptr, RTAUDIO_FLOAT32,
                               unsigned(f.sampleRate), &frames, &RtStream::callback, this, &o,
                               nullptr);
            // Must be filled before startStream(): the callback uses m_info.channels to size the
            // output block. The latency comes in frames, so 2048 frames at 48000 Hz give about
            // 0.043 s; a rate of 0 would divide by zero.
            m_info.sampleRate = int(m_audio.getStreamSampleRate());
            m_info.channels = f.channels;
            m_info.bufferFrames = int(frames);
            m_info.latencySeconds = m_info.sampleRate > 0
                                        ? double(m_audio.getStreamLatency()) / m_info.sampleRate
                                        : 0.0;
            m_audio.startStream();
            m_active = true;
            return true;
        } catch (const RtAudioError& e) {
            *error = QString::fromStdString(e.getMessage());
            // If the stream opened but did not start, it is closed when the caller drops this
            // object.
            return false;
        }
    }

private:
    // Static because RtAudio takes a plain function pointer; self is the RtStream given to
    // openStream(). Runs on the audio thread.
    static int callback(void* out, void* in, unsigned frames, double, RtAudioStreamStatus status,
                        void* self)
    {
        auto* s = static_cast<RtStream*>(self);
        if (status & (RTAUDIO_INPUT_OVERFLOW | RTAUDIO_OUTPUT_UNDERFLOW))
            ++s->m_xruns;
        // The block is silenced first, so whatever the playback callback leaves unwritten is
        // silent. 1024 frames of 2 channels are 2048 floats.
        if (out && s->m_play) {
            float* o = static_cast<float*>(out);
            std::fill(o, o + size_t(frames) * size_t(s->m_info.channels), 0.0f);
            s->m_play(o, int(frames));
        }
        if (in && s->m_rec)
            s->m_rec(static_cast<const float*>(in), int(frames));
        s->m_frames += frames;
        // Zero tells RtAudio to go on; other values end the stream.
        return 0;
    }

    RtAudio m_audio;
    AudioStreamInfo m_info;
    PlaybackCallback m_play;
    CaptureCallback m_rec;
    std::atomic<bool> m_active{false};
    std::atomic<quint64> m_xruns{0}, m_frames{0};
    mutable std::mutex m_mutex;
    QString m_error;
};

} // namespace

RtAudioBackend::RtAudioBackend() = default;
RtAudioBackend::~RtAudioBackend() = default;

QList<AudioDeviceInfo> RtAudioBackend::devices()
{
    QList<AudioDeviceInfo> out;
    for (RtAudio::Api api : usableApis()) {
        // Caught per API, so one that fails, say because its server is not running, does not hide
        // the devices of the others.
        try {
            // A temporary instance, separate from those of the open streams.
            RtAudio audio(api);
            audio.showWarnings(false);
            const unsigned count = audio.getDeviceCount();
            for (unsigned i = 0; i < count; ++i) {
                const RtAudio::DeviceInfo d = audio.getDeviceInfo(i);
                if (!d.probed)
                    continue;
                AudioDeviceInfo info;
                info.name = QString::fromStdString(d.name);
                info.backend = QStringLiteral("RtAudio ") +
                               QString::fromStdString(RtAudio::getApiDisplayName(api));
                for (unsigned r : d.sampleRates)
                    info.sampleRates << int(r);
                // A device with both directions gives two entries from the same info, so each
                // block must set all fields that depend on direction.
                if (d.outputChannels > 0) {
                    // Must keep the form parseId() reads.
                    info.id = kPrefix + apiKey(api) + QStringLiteral(":out:") + info.name;
                    info.direction = AudioDirection::Playback;
                    info.channels = int(d.outputChannels);
                    info.isDefault = d.isDefaultOutput;
                    out << info;
                }
                if (d.inputChannels > 0) {
                    info.id = kPrefix + apiKey(api) + QStringLiteral(":in:") + info.name;
                    info.direction = AudioDirection::Capture;
                    info.channels = int(d.inputChannels);
                    info.isDefault = d.isDefaultInput;
                    out << info;
                }
            }
        } catch (const RtAudioError& e) {
            qCDebug(lcAudio, "RtAudio %s: %s", RtAudio::getApiName(api).c_str(), e.what());
        }
    }
    return out;
}

// Judges the text of the id alone and opens no device.
bool RtAudioBackend::owns(const QString& deviceId) const
{
    Target t;
    return parseId(deviceId, &t);
}

std::unique_ptr<AudioStream> RtAudioBackend::openPlayback(const QString& deviceId,
                                                          const AudioFormat& format,
                                                          PlaybackCallback callback, QString* error)
{
    Target t;
    // An id of the other direction is refused here, although owns() accepts it.
    if (!parseId(deviceId, &t) || t.capture) {
        *error = QStringLiteral("no playback device %1").arg(deviceId);
        return nullptr;
    }
    // On the heap and never moved, because RtAudio keeps its address while the stream is open.
    auto s = std::make_unique<RtStream>(t.api);
    if (!s->open(t.name, false, format, std::move(callback), {}, error))
        return nullptr;
    return s;
}

std::unique_ptr<AudioStream> RtAudioBackend::openCapture(const QString& deviceId,
                                                         const AudioFormat& format,
                                                         CaptureCallback callback, QString* error)
{
    Target t;
    if (!parseId(deviceId, &t) || !t.capture) {
        *error = QStringLiteral("no capture device %1").arg(deviceId);
        return nullptr;
    }
    auto s = std::make_unique<RtStream>(t.api);
    // The empty argument is the playback callback, which a capture stream does not use. On failure
    // s is destroyed on return, which closes whatever was opened.
    if (!s->open(t.name, true, format, {}, std::move(callback), error))
        return nullptr;
    return s;
}
