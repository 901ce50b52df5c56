/*
 * Measures a series of outputs by playing a test signal and recording it at the same time, one
 * output after another. On the run's own thread the phase moves from Routing to Recording for each
 * output, then to Restoring and Idle, and the control's settled() signal means something different
 * in each. The audio callbacks work on a Shared block under its mutex and reach the run through
 * queued calls. Playback waits at switch points until the device has changed outputs, and is also
 * held back when it gets too far ahead of the capture.
 */
#include "measurementrun.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

// Safety valves only: a handshake that never comes (a unit gone, a device hung) lets the audio
// go on after this long, and the analysis then finds what is missing.
constexpr auto kHandshakeLimit = std::chrono::seconds(30);

} // namespace

// What the audio threads and the run share; every field under the mutex.
struct MeasurementRun::Shared
{
    std::mutex m;
    std::condition_variable cv;
    // Both pointers refer to vectors owned by the run, so the streams must be stopped before these
    // change or go away.
    const std::vector<float>* signal = nullptr;
    const std::vector<int>* switchPoints = nullptr;
    int playChannels = 2;
    int captureChannels = 1;
    qint64 lead = 0;         // frames playback may run ahead of the capture
    qint64 recordLength = 0; // frames to record
    qint64 played = 0;       // frames handed to the playback device
    qint64 captured = 0;
    size_t nextSwitch = 0; // the switch point playback waits at next
    // These are counts, not indices: the request for switch 0 sets requested to 1, and acked = 1
    // then satisfies the wait for acked > 0.
    size_t requested = 0;  // switches asked of the unit
    size_t acked = 0;      // ... and acknowledged
    bool armed = false;    // the capture runs: playback may begin
    bool abort = false;
    bool recorded = false;
    std::vector<float> recording;
    QPointer<MeasurementRun> run;

    // Fills the buffer frame by frame, as a switch point may fall inside it, and blocks the audio
    // thread on purpose while it waits. The mono signal goes to each channel.
    void play(float* out, int frames)
    {
        std::unique_lock<std::mutex> lock(m);
        if (!armed)
            cv.wait_for(lock, kHandshakeLimit, [this] { return armed || abort; });
        const qint64 length = qint64(signal->size());
        for (int i = 0; i < frames; ++i) {
            // With a switch point at 48000, frames up to 47999 go out and frame 48000 is held
            // until the switch is acknowledged. The loop also handles several points that are due
            // at the same frame.
            while (!abort && nextSwitch < switchPoints->size() &&
                   played >= (*switchPoints)[nextSwitch]) {
                // Asked once per switch. The call is queued because the run answers by taking this
                // mutex, which is held here.
                if (requested <= nextSwitch) {
                    requested = nextSwitch + 1;
                    const int index = int(nextSwitch);
                    QMetaObject::invokeMethod(
                        run.data(),
                        [r = run, index] {
                            if (r)
                                r->onSwitchRequested(index);
                        },
                        Qt::QueuedConnection);
                }
                // A wait that times out still moves on to the next switch point, so a lost
                // acknowledgement delays the run but does not hang it.
                const size_t wanted = nextSwitch;
                cv.wait_for(lock, kHandshakeLimit, [&] { return acked > wanted || abort; });
                ++nextSwitch;
            }
            // With lead = 4800 and 10000 frames captured, playback pauses once 14801 frames are
            // out. After the signal's end the trailing silence flows without this limit.
            if (!abort && played - captured > lead && played < length)
                cv.wait_for(lock, kHandshakeLimit,
                            [&] { return played - captured <= lead || abort || recorded; });
            const float v = played < length ? (*signal)[size_t(played)] : 0.0f;
            for (int c = 0; c < playChannels; ++c)
                out[size_t(i) * size_t(playChannels) + size_t(c)] = v;
            ++played;
        }
    }

    // Keeps the first channel of each interleaved frame until recordLength is reached. With 10
    // frames missing, a block of 64 stores 10 but still counts 64 as captured. Once recorded is
    // set, later blocks are dropped, so onRecorded() is queued once per recording.
    void take(const float* in, int frames)
    {
        std::lock_guard<std::mutex> lock(m);
        if (recorded)
            return;
        for (int i = 0; i < frames && qint64(recording.size()) < recordLength; ++i)
            recording.push_back(in[size_t(i) * size_t(captureChannels)]);
        captured += frames;
        if (qint64(recording.size()) >= recordLength) {
            recorded = true;
            QMetaObject::invokeMethod(
                run.data(),
                [r = run] {
                    if (r)
                        r->onRecorded();
                },
                Qt::QueuedConnection);
        }
        cv.notify_all();
    }
};

MeasurementRun::MeasurementRun(AudioBackend* audio, DataManager* data, QObject* parent)
    : QObject(parent)
    , m_audio(audio)
    , m_control(data)
{
    connect(&m_control, &MeasurementDspControl::settled, this, &MeasurementRun::onSettled);
    m_watch.setInterval(50);
    connect(&m_watch, &QTimer::timeout, this, &MeasurementRun::checkStreams);
}

MeasurementRun::~MeasurementRun()
{
    // The callbacks read m_signal and m_switchPoints, so the audio threads must end before the
    // members are destroyed.
    stopStreams();
    // The control restores the unit itself when still active.
}

bool MeasurementRun::start(const Settings& settings, const QList<int>& outputs, QString* error)
{
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_running)
        return refuse(tr("A measurement is already running."));
    if (!m_audio || outputs.isEmpty())
        return refuse(tr("Nothing to measure."));
    if (!settings.plan.isValid())
        return refuse(tr("The measurement settings are not valid."));
    m_settings = settings;
    // The routing decides about markers, whatever the caller's plan says, and must do so before
    // the plan is asked for its signal and switch points.
    m_settings.plan.useMarkers = settings.routing.reference >= 0;
    m_outputs = outputs;
    m_next = 0;
    m_results.clear();
    m_signal = m_settings.plan.signal();
    m_switchPoints = m_settings.plan.switchPoints();
    m_analyzer = std::make_unique<Measure::MeasurementAnalyzer>(m_settings.plan);
    MeasurementRouting routing = m_settings.routing;
    routing.output = outputs.first();
    QString why;
    // begin() does not emit settled() before it returns, which leaves time to set the phase below.
    // If it refuses, m_running stays false and a new start is possible.
    if (!m_control.begin(routing, &why))
        return refuse(why);
    m_running = true;
    m_ok = true;
    m_error.clear();
    m_current = outputs.first();
    m_phase = Phase::Routing;
    emit outputStarted(m_current);
    return true;
}

void MeasurementRun::nextOutput()
{
    if (m_next >= m_outputs.size()) {
        end(true, {});
        return;
    }
    m_current = m_outputs[m_next];
    MeasurementRouting routing = m_settings.routing;
    routing.output = m_current;
    m_phase = Phase::Routing;
    emit outputStarted(m_current);
    m_control.route(routing, MeasurementDspControl::Stage::Reference);
}

void MeasurementRun::onSettled()
{
    switch (m_phase) {
    case Phase::Routing:
        openStreams();
        break;
    case Phase::Recording:
        if (m_shared) {
            std::lock_guard<std::mutex> lock(m_shared->m);
            // One signal acknowledges whatever has been requested so far, which fits because
            // play() does not ask for the next switch before it has finished waiting for this one.
            m_shared->acked = m_shared->requested;
            m_shared->cv.notify_all();
        }
        break;
    case Phase::Restoring:
        m_phase = Phase::Idle;
        // The run counts as finished before the signal goes out, so a handler may start the next
        // one directly.
        m_running = false;
        emit finished(m_ok, m_error);
        break;
    case Phase::Idle:
        break;
    }
}

void MeasurementRun::openStreams()
{
    const Measure::MeasurementPlan& plan = m_settings.plan;
    const int rate = int(plan.sampleRate());
    m_shared = std::make_shared<Shared>();
    Shared& s = *m_shared;
    s.signal = &m_signal;
    s.switchPoints = &m_switchPoints;
    s.recordLength = plan.recordLength();
    // Reserving the full length keeps push_back() from reallocating on the audio thread.
    s.recording.reserve(size_t(s.recordLength));
    // At least four buffers of lead, so that large buffers do not stall playback: 1024 frames per
    // buffer allow 4096 or more.
    s.lead = std::max<qint64>(qint64(LeadSeconds * rate), 4 * qint64(m_settings.bufferFrames));
    s.run = this;
    m_phase = Phase::Recording;

    // The callbacks hold their own reference, so the block outlives m_shared for as long as a
    // stream keeps its callback.
    std::shared_ptr<Shared> shared = m_shared;
    QString why;
    // Playback first: it holds before its first frame until the capture runs, so the
    // recording starts with the playback (a virtual unit waits for both).
    for (int channels : {2, 1}) {
        // Stereo is tried first, then mono. The count is set before opening, as the callback may
        // start at once and needs it for its frame layout.
        s.playChannels = channels;
        m_playback = m_audio->openPlayback(
            m_settings.playbackDevice, {rate, channels, m_settings.bufferFrames},
            [shared](float* out, int frames) { shared->play(out, frames); }, &why);
        if (m_playback)
            break;
    }
    if (!m_playback) {
        fail(tr("The playback device cannot be opened: %1").arg(why));
        return;
    }
    m_capture = m_audio->openCapture(
        m_settings.captureDevice, {rate, 1, m_settings.bufferFrames},
        [shared](const float* in, int frames) { shared->take(in, frames); }, &why);
    if (!m_capture) {
        // The playback thread may already be waiting for armed; the abort flag set on the way
        // through fail() releases it.
        fail(tr("The microphone cannot be opened: %1").arg(why));
        return;
    }
    s.captureChannels = std::max(1, m_capture->info().channels);
    {
        std::lock_guard<std::mutex> lock(s.m);
        s.armed = true;
    }
    s.cv.notify_all();
    m_watch.start();
}

void MeasurementRun::onSwitchRequested(int index)
{
    // A request still queued when the run was cancelled or failed arrives here late and must not
    // touch the outputs being restored.
    if (m_phase != Phase::Recording)
        return;
    // Even switch points lead to the measured output, odd ones back to the reference.
    m_control.select(index % 2 == 0 ? MeasurementDspControl::Stage::Measured
                                    : MeasurementDspControl::Stage::Reference);
}

void MeasurementRun::checkStreams()
{
    if (m_phase != Phase::Recording)
        return;
    if (m_capture && !m_capture->isActive())
        fail(tr("The microphone stopped: %1").arg(m_capture->errorString()));
    else if (m_playback && !m_playback->isActive())
        fail(tr("The playback stopped: %1").arg(m_playback->errorString()));
}

void MeasurementRun::onRecorded()
{
    if (m_phase != Phase::Recording || !m_shared)
        return;
    std::vector<float> recording;
    {
        std::lock_guard<std::mutex> lock(m_shared->m);
        // recorded is already set, so take() adds nothing more, and swapping avoids copying the
        // samples.
        recording.swap(m_shared->recording);
    }
    stopStreams();
    Result r;
    r.output = m_current;
    r.result = m_analyzer->analyze(recording, m_settings.analysis);
    // The first good recording gives the clock offset the rest of the series must keep.
    if (r.result.accepted() && std::isnan(m_settings.analysis.knownDriftPpm))
        m_settings.analysis.knownDriftPpm = r.result.driftPpm;
    m_results.push_back(r);
    ++m_next;
    emit outputMeasured(r.output, r.result);
    // A handler of outputMeasured may have called cancel(), which leaves the phase at Restoring;
    // going on would then open the next output.
    if (m_phase == Phase::Recording)
        nextOutput();
}

void MeasurementRun::stopStreams()
{
    m_watch.stop();
    if (m_shared) {
        {
            std::lock_guard<std::mutex> lock(m_shared->m);
            // The flag and the wake-up must come before stop(): it joins threads that might
            // otherwise sit in a wait for up to 30 seconds. The lock is released first so that
            // they can leave.
            m_shared->abort = true;
        }
        m_shared->cv.notify_all();
    }
    // Stopping joins the audio threads: no callback runs after this.
    if (m_playback)
        m_playback->stop();
    if (m_capture)
        m_capture->stop();
    m_playback.reset();
    m_capture.reset();
    m_shared.reset();
}

void MeasurementRun::cancel()
{
    if (!m_running || m_phase == Phase::Restoring)
        return;
    stopStreams();
    // The empty error lets a listener of finished() tell a cancelled run from a failed one.
    end(false, {});
}

void MeasurementRun::fail(const QString& error)
{
    stopStreams();
    end(false, error);
}

void MeasurementRun::end(bool ok, const QString& error)
{
    m_ok = ok;
    m_error = error;
    // Set before restore(), so that the settled() it leads to is read as the end of the run. Until
    // then m_running stays true and start() refuses.
    m_phase = Phase::Restoring;
    m_control.restore();
}
