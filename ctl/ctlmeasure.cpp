/*
 * Measures one output at each microphone position in turn, prints a line per position, then
 * averages the results and optionally saves them. The options are checked and both audio devices
 * chosen before the first run starts. One settings object serves all positions and carries the
 * clock drift from an accepted one to the next, while the results collect in position order for
 * the average and the file names. Failures leave as CtlError, so the steps after them never run.
 */
#include "ctlmeasure.h"

#include "average.h"
#include "ctlerror.h"
#include "ctlfeedback.h"
#include "ctlsession.h"
#include "devicefeedback.h"
#include "dspdevice.h"
#include "exportfile.h"
#include "measurementrun.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// One buffered stream shared by all the printing here; the position loop flushes it so that each
// result shows before the next question or run.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// The device of a direction: the one asked for, else the unit's own virtual device, else the
// system's default one.
QString pickDevice(AudioSystem& audio, AudioDirection direction, const QString& asked,
                   const QString& serial)
{
    // An id asked for must match exactly: a mistyped one throws instead of falling back to another
    // device.
    const QList<AudioDeviceInfo> devices = audio.devices(direction);
    if (!asked.isEmpty()) {
        for (const AudioDeviceInfo& d : devices)
            if (d.id == asked)
                return d.id;
        throw CtlError{CtlExit::NoDevice, QStringLiteral("no audio device %1").arg(asked)};
    }
    // For serial A1 this is "virtual:A1:line" for playback and "virtual:A1:mic" for capture.
    const QString own =
        QStringLiteral("virtual:%1:%2")
            .arg(serial, direction == AudioDirection::Playback ? QStringLiteral("line")
                                                               : QStringLiteral("mic"));
    for (const AudioDeviceInfo& d : devices)
        if (d.id == own)
            return d.id;
    for (const AudioDeviceInfo& d : devices)
        if (d.isDefault)
            return d.id;
    throw CtlError{CtlExit::NoDevice, direction == AudioDirection::Playback
                                          ? QStringLiteral("no playback device")
                                          : QStringLiteral("no microphone")};
}

QString verdictName(Measure::Verdict v)
{
    switch (v) {
    case Measure::Verdict::Good:
        return QStringLiteral("good");
    case Measure::Verdict::Poor:
        return QStringLiteral("poor");
    case Measure::Verdict::Rejected:
        break;
    }
    return QStringLiteral("rejected");
}

// The position is 0-based and the name 1-based: "dir/room.txt" at position 1 of 3 gives
// "dir/room-2.wav", and with a single position "dir/room.wav". Only the last suffix is dropped, so
// "a.b.txt" keeps "a.b".
QString wavPath(const QString& file, int position, int positions)
{
    const QFileInfo fi(file);
    const QString base = fi.path() + QLatin1Char('/') + fi.completeBaseName();
    return positions > 1 ? QStringLiteral("%1-%2.wav").arg(base).arg(position + 1)
                         : base + QStringLiteral(".wav");
}

} // namespace

void ctlMeasure(CtlSession& session, const CtlMeasureOptions& o)
{
    DSPDevice* dev = session.device();
    const int outputs = dev->outputCount();
    // The indexes are 0-based, the message counts from 1 as the user does.
    if (o.output < 0 || o.output >= outputs || o.reference < 0 || o.reference >= outputs)
        throw CtlError{CtlExit::Usage, QStringLiteral("the unit has outputs 1..%1").arg(outputs)};
    MeasurementRun::Settings s;
    if (!o.calibration.isEmpty()) {
        // A non-empty error from this first check skips the load, and either error ends the
        // command before any sound is played.
        QString error = DeviceFeedback::specialFileText(o.calibration);
        // The read error names the file already; a parse error names only the line.
        if (error.isEmpty() && !s.analysis.calibration.load(o.calibration, &error) &&
            !error.contains(o.calibration))
            error = QStringLiteral("%1: %2").arg(o.calibration, error);
        if (!error.isEmpty())
            throw CtlError{CtlExit::File, error};
    }
    AudioSystem audio;
    s.playbackDevice =
        pickDevice(audio, AudioDirection::Playback, o.playback, dev->serialNumberString());
    s.captureDevice =
        pickDevice(audio, AudioDirection::Capture, o.capture, dev->serialNumberString());
    // A reference equal to the measured output is passed as -1 rather than as a second output.
    s.routing.reference = o.reference == o.output ? -1 : o.reference;
    s.routing.source = o.source;
    s.routing.bypassOwnSettings = o.bypass;

    std::vector<Measure::MeasurementResult> results;
    for (int pos = 0; pos < o.positions; ++pos) {
        // The question comes before every position, the first included, since the microphone has
        // to be in place; a single position or --yes goes straight on.
        if (o.positions > 1 && !o.yes) {
            if (!CtlFeedback::canAsk())
                throw CtlError{CtlExit::Declined,
                               QStringLiteral("positions to confirm, but nobody can answer "
                                              "here: add --yes")};
            if (!CtlFeedback::askTerminal(
                    QStringLiteral("Microphone at position %1 of %2: measure?")
                        .arg(pos + 1)
                        .arg(o.positions)))
                throw CtlError{CtlExit::Declined, QStringLiteral("not confirmed")};
        }
        // A new run for each position, with its own flags, so nothing of an earlier outcome can be
        // taken for this one.
        MeasurementRun run(&audio, session.data());
        bool done = false, ok = false;
        QString error;
        // The lambda writes to locals of this iteration; waitFor() below keeps the event loop
        // turning until it has set done.
        QObject::connect(&run, &MeasurementRun::finished, [&](bool good, const QString& why) {
            done = true;
            ok = good;
            error = why;
        });
        QString why;
        if (!run.start(s, {o.output}, &why))
            throw CtlError{CtlExit::Failed, why};
        CtlSession::waitFor([&] { return done; }, 10 * 60 * 1000);
        if (!done) {
            // After ten minutes the run is cancelled and gets up to another minute to report its
            // end before it is destroyed. The command fails even if that report arrives.
            run.cancel();
            CtlSession::waitFor([&] { return done; }, 60 * 1000);
            throw CtlError{CtlExit::Failed, QStringLiteral("the measurement did not end")};
        }
        if (!ok || run.results().empty())
            throw CtlError{CtlExit::Failed,
                           error.isEmpty() ? QStringLiteral("measurement stopped") : error};
        // The reference points into run, which ends with this iteration, hence the copy kept
        // below. NaN means no drift is known yet: if position 1 is rejected, the first accepted
        // one after it sets the value.
        const Measure::MeasurementResult& r = run.results().front().result;
        // Later positions must keep the clock offset of the first.
        if (r.accepted() && std::isnan(s.analysis.knownDriftPpm))
            s.analysis.knownDriftPpm = r.driftPpm;
        // Times are held in seconds and shown in milliseconds: an arrival of 0.00512 prints as
        // 5.120 ms.
        out() << QStringLiteral("position %1: %2, arrival %3 ms, SNR %4 dB, latency %5 ms, "
                                "drift %6 ppm\n")
                     .arg(pos + 1)
                     .arg(verdictName(r.verdict))
                     .arg(r.peakArrival * 1e3, 0, 'f', 3)
                     .arg(r.snrDb, 0, 'f', 1)
                     .arg(r.latencySeconds * 1e3, 0, 'f', 1)
                     .arg(r.driftPpm, 0, 'f', 1);
        for (const QString& m : r.messages)
            out() << "  " << m << '\n';
        out().flush();
        // Rejected results are kept too, so that the index here remains the position number.
        results.push_back(r);
    }

    Measure::AverageResult avg = Measure::Average::power(results);
    // A single accepted recording is used as it is, without averaging. Testing the count first
    // also keeps front() away from an empty list.
    if (o.positions == 1 && results.front().accepted()) {
        avg.response = results.front().response;
        avg.used = 1;
    }
    if (avg.used == 0)
        throw CtlError{CtlExit::Failed,
                       QStringLiteral("no usable recording of output %1").arg(o.output + 1)};
    if (o.positions > 1)
        out() << QStringLiteral("average of %1 positions (%2 left out)\n")
                     .arg(avg.used)
                     .arg(avg.leftOut);
    // Without a file name the printed lines are the whole result.
    if (o.file.isEmpty())
        return;
    const QStringList notes{QStringLiteral("RUVO measurement of output %1").arg(o.output + 1),
                            QStringLiteral("%1 position(s)").arg(avg.used)};
    QString error;
    if (!Measure::ExportFile::writeResponseText(o.file, avg.response, notes, &error))
        throw CtlError{CtlExit::File, error};
    // Rejected positions get no WAV but keep their number: with the second of three rejected, only
    // -1 and -3 are written.
    for (int pos = 0; pos < int(results.size()); ++pos) {
        if (!results[size_t(pos)].accepted())
            continue;
        // The response text is already on disk by now and stays there when a WAV fails.
        if (!Measure::ExportFile::writeImpulseWav(wavPath(o.file, pos, o.positions),
                                                  results[size_t(pos)].impulse, &error))
            throw CtlError{CtlExit::File, error};
    }
    out() << QStringLiteral("saved %1\n").arg(o.file);
}
