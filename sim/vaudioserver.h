#pragma once

// Virtual audio devices of a simulated unit: the virtual car (carmodel.h) served to a host as
// a pair of audio devices, the line into the unit's input and the car's microphone.
//
// Directory: $XDG_RUNTIME_DIR/ruvo-vaudio/, or without XDG_RUNTIME_DIR ruvo-vaudio-<uid>/ in
// the temporary directory; mode 0700, refused when open to group or others. One SOCK_STREAM
// socket per car named <serial>.vaudio after the unit it belongs to; the file appearing is an
// arrival, its disappearing a removal. Bound under a hidden name and renamed once it listens.
//
// A connection opens with one request line from the host and one answer line:
//   PLAY RATE CHANNELS FRAMES     -> OK RATE FRAMES     then the host sends interleaved float32
//                                                        frames (native byte order) until it
//                                                        closes; channel 1 is the left input,
//                                                        channel 2 the right one
//   CAPTURE RATE CHANNELS FRAMES  -> OK RATE FRAMES     then the unit sends interleaved float32
//                                                        frames (the microphone on every
//                                                        channel) until either side closes
//   INFO                          -> VAUDIO1, then "name <car>", "serial <serial>",
//                                    "rates 44100 48000 96000", "channels 2 1" (playback,
//                                    capture), "end"; closed
//   TRUTH                         -> the known truth (see Truth), one "key value..." a line,
//                                    "end"; closed
//   MIC N | MICGAIN DB | MICOFF 0|1 | DROPOUTS RATE | DISCONNECT   -> OK; closed
// Refusals answer "ERR <reason>" and close: a second playback or capture stream ("busy"), a rate
// other than 44100, 48000 or 96000, 0 or more than 8 channels. FRAMES (the host's buffer) is
// taken within 32..8192.
//
// Time: the car runs on the microphone's clock at 48 kHz. At speed 1 it runs in real time: a
// playback stream that falls behind plays silence (an underrun), a capture stream the host does
// not read loses audio (an overrun). At speed 0 it runs as fast as the host's streams go, and
// while both streams are open each waits for the other (no underruns, no overruns), so tests
// are independent of the machine's speed.
//
// A playback stream started at car time T reaches the unit's input at T + latency, the latency
// drawn for every stream start within the car's range; its clock runs off the microphone's by
// the car's drift, and its latency wanders by the car's jitter. The unit's parameters are read
// from the device for every block of 5 ms, so changes over HID are heard at once; the HID side
// never waits for the audio thread.

#include "carmodel.h"
#include "dspsim.h"

#include <functional>
#include <memory>
#include <string>

namespace dspsim {

class VaudioServer
{
public:
    using Logger = std::function<void(const std::string&)>;

    struct Truth
    {
        double driftPpm = 0; // playback clock against the microphone clock
        int mic = 0;         // microphone position in use
        std::string micName;
        bool playing = false;      // a playback stream is open
        bool capturing = false;    // a capture stream is open
        double latencySeconds = 0; // of the last playback stream started
        // Capture frame (of the current capture stream, at its rate) at which playback frame 0
        // of the current playback stream reaches the unit's input, without the jitter; valid
        // once both streams are open, whichever came first (negative when playback began
        // earlier).
        double playStartCaptureFrame = 0;
        bool playStartKnown = false;
        std::vector<Arrival> arrivals; // from the unit's input to the microphone
        uint64_t underruns = 0, overruns = 0;
        uint64_t playedFrames = 0, capturedFrames = 0; // of the current (last) streams
    };

    // directory: empty = the standard directory above.
    VaudioServer(Device& device, const CarConfig& car, std::string directory = {},
                 Logger logger = {});
    ~VaudioServer(); // stop()
    VaudioServer(const VaudioServer&) = delete;
    VaudioServer& operator=(const VaudioServer&) = delete;

    bool start(std::string* error);
    void stop();

    // 1 = real time (default), 0 = as fast as the host's streams go, other values a multiple
    // of real time.
    void setSpeed(double speed);

    // The microphone (the same as the control requests of the socket).
    void setMic(int index);
    void setMicGainDb(double db);
    void setMicConnected(bool connected); // false: the capture stream delivers digital silence
    void setDropoutRate(double rate);     // share of 5 ms blocks the capture stream loses
    void disconnectCapture();             // the microphone goes away: its stream ends

    Truth truth() const;
    // The car's response, n samples at 48 kHz from the unit's input (an impulse on both of its
    // inputs at sample 0) to the microphone in use, with the unit's parameters as they are now;
    // output -1: all outputs together, else that output (0..15) alone. No noise, no clipping,
    // no playback latency: the truth that a measurement of the car should find.
    std::vector<double> impulseResponse(int output, int n) const;
    std::string socketPath() const;
    std::string directory() const;
    static std::string defaultDirectory();
    static std::string socketName(const std::string& serial);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dspsim
