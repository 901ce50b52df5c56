#pragma once

// The audio seam: playback and capture streams, each on its own device, in 32-bit float at
// 44.1, 48 or 96 kHz. A USB microphone and the PC's output run on separate clocks, so the two
// streams are never sample-synchronous; a measurement times itself acoustically instead.
//
// Backends: RtAudio for the sound devices of the computer, and the virtual devices of simulated
// units (their virtual car). AudioSystem puts all of them in one list; the virtual devices are
// just more devices.
//
// Callbacks run on the backend's audio thread, never on the caller's: they must not block and
// must not touch widgets. Samples are interleaved, frames x channels floats.

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcAudio)

enum class AudioDirection
{
    Playback,
    Capture
};

struct AudioDeviceInfo
{
    QString id;      // stable while the device is there: backend prefix, then its own key
    QString name;    // the device's own name, as its driver or the simulated unit gives it
    QString backend; // "virtual", "RtAudio ALSA", "RtAudio PulseAudio", ...
    AudioDirection direction = AudioDirection::Playback;
    int channels = 0;       // most channels the device takes or gives
    QList<int> sampleRates; // rates it claims
    bool isDefault = false; // the system's default device of its direction
};

struct AudioFormat
{
    int sampleRate = 48000; // 44100, 48000 or 96000
    int channels = 1;
    int bufferFrames = 1024; // wished; the backend decides
};

// What the backend really gave.
struct AudioStreamInfo
{
    int sampleRate = 0;
    int channels = 0;
    int bufferFrames = 0;
    double latencySeconds = 0; // the backend's own latency figure; 0 when it has none
};

class AudioStream
{
public:
    virtual ~AudioStream();
    virtual AudioStreamInfo info() const = 0;
    // False once stopped or ended by itself (the device went away); errorString() says why.
    virtual bool isActive() const = 0;
    virtual QString errorString() const = 0;
    // Underruns (playback) or overruns (capture) the backend reported.
    virtual quint64 xruns() const = 0;
    // Frames handed to or taken from the callback so far.
    virtual quint64 frames() const = 0;
    // Stops the stream; when it returns the callback is never called again.
    virtual void stop() = 0;
};

using PlaybackCallback = std::function<void(float* out, int frames)>;
using CaptureCallback = std::function<void(const float* in, int frames)>;

class AudioBackend
{
public:
    virtual ~AudioBackend();
    virtual QList<AudioDeviceInfo> devices() = 0;
    // The stream runs when returned; null with a reason in error when it cannot be opened.
    virtual std::unique_ptr<AudioStream> openPlayback(const QString& deviceId,
                                                      const AudioFormat& format,
                                                      PlaybackCallback callback,
                                                      QString* error) = 0;
    virtual std::unique_ptr<AudioStream> openCapture(const QString& deviceId,
                                                     const AudioFormat& format,
                                                     CaptureCallback callback, QString* error) = 0;
    // Whether the id belongs to this backend.
    virtual bool owns(const QString& deviceId) const = 0;
};

// Every backend in one list. Checks the format, and logs the rate and buffer each stream
// really got.
class AudioSystem : public AudioBackend
{
public:
    // The backends of this computer: the virtual devices of simulated units and RtAudio.
    AudioSystem();
    // Only the given backends (tests).
    explicit AudioSystem(std::vector<std::unique_ptr<AudioBackend>> backends);
    ~AudioSystem() override;

    static bool rateSupported(int rate);

    QList<AudioDeviceInfo> devices() override;
    QList<AudioDeviceInfo> devices(AudioDirection direction);
    std::unique_ptr<AudioStream> openPlayback(const QString& deviceId, const AudioFormat& format,
                                              PlaybackCallback callback, QString* error) override;
    std::unique_ptr<AudioStream> openCapture(const QString& deviceId, const AudioFormat& format,
                                             CaptureCallback callback, QString* error) override;
    bool owns(const QString& deviceId) const override;

private:
    AudioBackend* backendFor(const QString& deviceId) const;
    bool check(const AudioFormat& format, QString* error) const;
    std::vector<std::unique_ptr<AudioBackend>> m_backends;
};
