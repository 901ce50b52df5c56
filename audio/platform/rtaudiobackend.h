#pragma once

#include "audiodevices.h"

// The sound devices of the computer through RtAudio (ALSA, PulseAudio and JACK on Linux). Ids
// are "rtaudio:<api>:<device name>"; the name finds the device again when the list changes.
// RtAudio reports the buffer it really took, the stream's latency and under- and overruns.
class RtAudioBackend : public AudioBackend
{
public:
    RtAudioBackend();
    ~RtAudioBackend() override;

    QList<AudioDeviceInfo> devices() override;
    std::unique_ptr<AudioStream> openPlayback(const QString& deviceId, const AudioFormat& format,
                                              PlaybackCallback callback, QString* error) override;
    std::unique_ptr<AudioStream> openCapture(const QString& deviceId, const AudioFormat& format,
                                             CaptureCallback callback, QString* error) override;
    bool owns(const QString& deviceId) const override;
};
