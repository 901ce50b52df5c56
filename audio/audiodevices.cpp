/*
 * Presents several audio backends as one. A device id selects the backend: the first one that owns
 * it gets the open request, after the format has passed the common limits. Streams come back
 * straight from that backend and are not wrapped; only the outcome is logged. The error pointer is
 * written without a test, so callers must pass a valid one.
 */
#include "audiodevices.h"

#include "rtaudiobackend.h"
#ifdef RUVO_HAVE_VAUDIO
#include "virtualaudio_posix.h"
#endif

Q_LOGGING_CATEGORY(lcAudio, "ruvo.audio")

AudioStream::~AudioStream() = default;
AudioBackend::~AudioBackend() = default;

// The order matters: it is the order of the device list and the order in which backends are asked
// about an id.
AudioSystem::AudioSystem()
{
#ifdef RUVO_HAVE_VAUDIO
    m_backends.push_back(std::make_unique<VirtualAudioBackend>());
#endif
    m_backends.push_back(std::make_unique<RtAudioBackend>());
}

AudioSystem::AudioSystem(std::vector<std::unique_ptr<AudioBackend>> backends)
    : m_backends(std::move(backends))
{
}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::rateSupported(int rate)
{
    return rate == 44100 || rate == 48000 || rate == 96000;
}

// Asks every backend anew on each call; nothing is cached here.
QList<AudioDeviceInfo> AudioSystem::devices()
{
    QList<AudioDeviceInfo> all;
    for (const auto& b : m_backends)
        all += b->devices();
    return all;
}

QList<AudioDeviceInfo> AudioSystem::devices(AudioDirection direction)
{
    QList<AudioDeviceInfo> out;
    for (const AudioDeviceInfo& d : devices())
        if (d.direction == direction)
            out << d;
    return out;
}

// Tells that a backend accepts the id, not that the device is present: the RtAudio backend judges
// by the id's form alone. An absent device shows when it is opened.
bool AudioSystem::owns(const QString& deviceId) const
{
    return backendFor(deviceId) != nullptr;
}

// The pointer stays owned by m_backends; null when no backend claims the id.
AudioBackend* AudioSystem::backendFor(const QString& deviceId) const
{
    for (const auto& b : m_backends)
        if (b->owns(deviceId))
            return b.get();
    return nullptr;
}

// Writes error only on refusal. Rates must match exactly, so 88200 is refused though it lies
// between two accepted ones; 8 channels pass, 9 do not. bufferFrames is not tested, being only a
// wish.
bool AudioSystem::check(const AudioFormat& format, QString* error) const
{
    if (!rateSupported(format.sampleRate)) {
        *error = QStringLiteral("sample rate %1 Hz not supported (44100, 48000 or 96000)")
                     .arg(format.sampleRate);
        return false;
    }
    if (format.channels < 1 || format.channels > 8) {
        *error = QStringLiteral("%1 channels not supported (1..8)").arg(format.channels);
        return false;
    }
    return true;
}

namespace {

void logObtained(const char* what, const QString& id, const AudioFormat& asked,
                 const AudioStreamInfo& got)
{
    qCInfo(lcAudio,
           "%s on %s: %d Hz, %d channels, %d-frame buffer, latency %.1f ms (asked %d Hz, "
           "%d frames)",
           what, qPrintable(id), got.sampleRate, got.channels, got.bufferFrames,
           got.latencySeconds * 1000.0, asked.sampleRate, asked.bufferFrames);
    // A different rate is no failure: the stream is still returned, so callers must compute with
    // info().sampleRate, not with the rate they asked for.
    if (got.sampleRate != asked.sampleRate)
        qCWarning(lcAudio, "%s on %s runs at %d Hz instead of %d Hz", what, qPrintable(id),
                  got.sampleRate, asked.sampleRate);
}

} // namespace

// The stream already runs when it is returned, so callback may be called before this method ends;
// whatever it uses must be ready beforehand.
std::unique_ptr<AudioStream> AudioSystem::openPlayback(const QString& deviceId,
                                                       const AudioFormat& format,
                                                       PlaybackCallback callback, QString* error)
{
    AudioBackend* b = backendFor(deviceId);
    if (!b) {
        *error = QStringLiteral("no audio device %1").arg(deviceId);
        return nullptr;
    }
    if (!check(format, error))
        return nullptr;
    auto s = b->openPlayback(deviceId, format, std::move(callback), error);
    // Only a refusal by the backend is logged; an unknown id or a bad format is reported through
    // error alone.
    if (s)
        logObtained("playback", deviceId, format, s->info());
    else
        qCWarning(lcAudio, "playback on %s not opened: %s", qPrintable(deviceId),
                  qPrintable(*error));
    return s;
}

// Same steps and order as openPlayback(): device, format, backend.
std::unique_ptr<AudioStream> AudioSystem::openCapture(const QString& deviceId,
                                                      const AudioFormat& format,
                                                      CaptureCallback callback, QString* error)
{
    AudioBackend* b = backendFor(deviceId);
    if (!b) {
        *error = QStringLiteral("no audio device %1").arg(deviceId);
        return nullptr;
    }
    if (!check(format, error))
        return nullptr;
    auto s = b->openCapture(deviceId, format, std::move(callback), error);
    if (s)
        logObtained("capture", deviceId, format, s->info());
    else
        qCWarning(lcAudio, "capture on %s not opened: %s", qPrintable(deviceId),
                  qPrintable(*error));
    return s;
}
