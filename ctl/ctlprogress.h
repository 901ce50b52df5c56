#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

// Progress of a long command on standard error. On a terminal one line is redrawn in place:
// a bar, the percentage, the presets done and the time left, then the current step. When
// standard error is not a terminal (a log, a pipe) every change is a plain line of its own;
// a transfer's own percentage makes a line each time it reaches the next tenth. Either way
// the last line tells how the command ended: 100 %, or the share done and "failed" (or "not
// confirmed").
class CtlProgress
{
public:
    // total: the number of presets the command moves, counted as "done/total presets"; a
    // command that moves no presets (an upgrade, a reset) passes countsPresets false and shows
    // the percentage alone.
    CtlProgress(const QString& title, int total, bool countsPresets = true,
                std::FILE* out = stderr);
    ~CtlProgress();

    // done units are finished; text tells the current step.
    void update(int done, const QString& text);
    // A step's text without progress of its own (a notice of the device layer).
    void note(const QString& text);
    // Fraction of the current unit, 0..1, for transfers that report their own percentage.
    void partial(double fraction);
    // The command is over: completed shows 100 %, otherwise the share done and the outcome
    // ("failed", "not confirmed"), in both cases once. A progress destroyed before finish()
    // ends as failed: the command was left by an error.
    void finish(bool completed = true, const QString& outcome = QStringLiteral("failed"));
    // Ends the bar's line on a terminal, for a question that follows; the bar goes on after it.
    void breakLine();

    bool isTerminal() const { return m_terminal; }

private:
    void draw();

    QString m_title;
    int m_total;
    bool m_countsPresets;
    int m_done = 0;
    double m_partial = 0.0;
    QString m_text;
    std::FILE* m_out;
    bool m_terminal;
    bool m_open = false;
    bool m_finished = false;
    bool m_completed = false;
    QString m_lastLine;  // the last plain line written
    int m_lastTenth = 0; // the tenth of the last plain line a transfer's percentage made
    QElapsedTimer m_clock;
};
