/*
 * Shows a command's progress as a bar redrawn in place or as log lines. The public calls change
 * the shared state and leave the output to draw(), which works out the share from the finished
 * units plus the fraction of the current one. finish() draws the last state, and later calls to it
 * do nothing.
 */
#include "ctlprogress.h"

#include "ctlterminal.h"

namespace {
constexpr int BarWidth = 24;
}

CtlProgress::CtlProgress(const QString& title, int total, bool countsPresets, std::FILE* out)
    : m_title(title)
    , m_total(total)
    , m_countsPresets(countsPresets)
    , m_out(out)
    , m_terminal(::isTerminal(out))
{
    m_clock.start();
}

CtlProgress::~CtlProgress()
{
    // Without effect when finish() has already run.
    finish(false);
}

void CtlProgress::update(int done, const QString& text)
{
    m_done = done;
    // A new unit starts without a fraction, and its tenths are logged from the first again.
    m_partial = 0.0;
    m_lastTenth = 0;
    m_text = text;
    draw();
}

void CtlProgress::note(const QString& text)
{
    // A repeated notice would only draw the same step again.
    if (text == m_text)
        return;
    m_text = text;
    draw();
}

void CtlProgress::partial(double fraction)
{
    m_partial = qBound(0.0, fraction, 1.0);
    if (m_terminal) {
        draw();
        return;
    }
    // After a line at 0.52 (tenth 5), 0.57 stays silent and 0.61 makes the next one.
    const int tenth = int(m_partial * 10.0);
    if (tenth > m_lastTenth) {
        m_lastTenth = tenth;
        draw();
    }
}

void CtlProgress::finish(bool completed, const QString& outcome)
{
    if (m_finished)
        return;
    m_finished = true;
    m_completed = completed;
    if (completed) {
        m_done = m_total;
        m_partial = 0.0;
        m_text.clear();
    } else {
        m_text = outcome;
    }
    draw();
    breakLine();
}

void CtlProgress::breakLine()
{
    // Only a bar still on its line needs ending; draw() marks it open again.
    if (m_terminal && m_open)
        std::fputc('\n', m_out);
    m_open = false;
    std::fflush(m_out);
}

void CtlProgress::draw()
{
    // At least 1, so a total of 0 cannot divide by zero. With 2 of 10 done and half of the third,
    // the share is 0.25.
    const double total = qMax(1, m_total);
    const double share = m_completed ? 1.0 : qBound(0.0, (m_done + m_partial) / total, 1.0);
    const int percent = int(share * 100.0);
    QString left;
    if (share > 0.0 && share < 1.0) {
        // Assumes the pace so far holds: 30 s spent at 0.25 leave 90 s, shown as "1 min 30 s
        // left".
        const qint64 secs = qint64(m_clock.elapsed() * (1.0 - share) / share / 1000.0 + 0.5);
        left = secs >= 60 ? QStringLiteral("%1 min %2 s left").arg(secs / 60).arg(secs % 60)
                          : QStringLiteral("%1 s left").arg(secs);
    }
    const QString counts =
        m_countsPresets ? QStringLiteral(" %1/%2 presets").arg(m_done).arg(m_total) : QString();
    if (!m_terminal) {
        QString line = QStringLiteral("%1: %2%%3").arg(m_title).arg(percent).arg(counts);
        if (!left.isEmpty())
            line += QStringLiteral(", ") + left;
        if (!m_text.isEmpty())
            line += QStringLiteral(" - ") + m_text;
        // A step that changes nothing shown (the last update, then its finish) is one line.
        if (line != m_lastLine)
            std::fprintf(m_out, "%s\n", qPrintable(line));
        m_lastLine = line;
        std::fflush(m_out);
        return;
    }
    // Rounded down: 0.25 fills 6 of the 24 cells.
    const int filled = int(share * BarWidth);
    const QString bar =
        QString(filled, QLatin1Char('#')) + QString(BarWidth - filled, QLatin1Char('.'));
    QString line = QStringLiteral("%1 [%2] %3%%4").arg(m_title, bar).arg(percent, 3).arg(counts);
    if (!left.isEmpty())
        line += QStringLiteral("  ") + left;
    if (!m_text.isEmpty())
        line += QStringLiteral("  ") + m_text;
    // \r and clear to the end of the line: the bar is redrawn in place.
    std::fprintf(m_out, "\r%s\x1b[K", qPrintable(line));
    std::fflush(m_out);
    m_open = true;
}
