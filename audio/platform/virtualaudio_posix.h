#pragma once

#include "audiodevices.h"

// The audio devices of simulated units: each unit's virtual car is a Unix-domain stream socket
// named "<serial>.vaudio" in a directory private to the user ($XDG_RUNTIME_DIR/ruvo-vaudio/, or
// ruvo-vaudio-<uid>/ in the temporary directory), found the way the virtual HID bus finds the
// units themselves. Each car is two devices: its line input, which feeds the unit's input
// (playback, two channels), and its microphone (capture, one channel).
//
// A stream is one connection: a request line ("PLAY RATE CHANNELS FRAMES" or
// "CAPTURE RATE CHANNELS FRAMES"), an answer line ("OK RATE FRAMES" or "ERR <reason>"), then
// interleaved float32 frames in native byte order, to the car or from it, until either side
// closes. The car paces both streams; a listing asks "INFO" and reads lines up to "end".
class VirtualAudioBackend : public AudioBackend
{
public:
    VirtualAudioBackend();
    ~VirtualAudioBackend() override;

    QList<AudioDeviceInfo> devices() override;
    std::unique_ptr<AudioStream> openPlayback(const QString& deviceId, const AudioFormat& format,
                                              PlaybackCallback callback, QString* error) override;
    std::unique_ptr<AudioStream> openCapture(const QString& deviceId, const AudioFormat& format,
                                             CaptureCallback callback, QString* error) override;
    bool owns(const QString& deviceId) const override;

    static QString directory();
    // Sends one request line to a car's socket and returns its answer lines (up to "end" or
    // the end of the connection), or an empty list when the car does not answer within
    // timeoutMs. For listing, and for the requests that tests send to the car.
    static QStringList request(const QString& socketPath, const QByteArray& line,
                               int timeoutMs = 2000);
};
