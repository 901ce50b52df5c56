#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

// Progress of a long command on standard error. On a terminal one line is redrawn in place:
// a bar, the percentage, the presets done and the time left, then the current step. When
// standard error is not a terminal (a log, a pipe) every change is a plain line of its own.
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
    // Ends the bar's line.
    void finish();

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
    QElapsedTimer m_clock;
};
