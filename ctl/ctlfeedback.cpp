/*
 * Turns the device layer's notices into progress updates and its questions into yes or no answers.
 * ask() goes through the two flags first and turns to the terminal only when they leave the
 * question open. What happened stays recorded until beginFlow() clears it, so that call belongs
 * before a flow whose outcome is read.
 */
#include "ctlfeedback.h"

#include "ctlprogress.h"
#include "ctlterminal.h"

#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

void CtlFeedback::showNotice(const QString& text, const QString& title, bool withButton)
{
    Q_UNUSED(title)
    Q_UNUSED(withButton)
    m_lastNotice = text;
    // Null outside a ProgressScope; the text is still kept then.
    if (m_progress)
        m_progress->note(text);
}

void CtlFeedback::showProgress(const QString& text, const QString& title, bool withButton)
{
    Q_UNUSED(title)
    Q_UNUSED(withButton)
    if (!m_progress)
        return;
    // "Writing ... 52%": the share of the transfer under way moves the bar (and makes no line
    // of its own where the output is a log).
    static const QRegularExpression percent(QStringLiteral("(\\d+)%\\s*$"));
    const QRegularExpressionMatch m = percent.match(text);
    if (m.hasMatch())
        m_progress->partial(m.captured(1).toDouble() / 100.0);
    else
        m_progress->note(text);
}

void CtlFeedback::closeNotice() {}

void CtlFeedback::closeNoticeAfter(int ms)
{
    Q_UNUSED(ms)
}

bool CtlFeedback::ask(const QString& text)
{
    // Comes before the --yes test, so --yes cannot override it, and records neither a refusal nor
    // a missing terminal.
    if (!m_questionsAllowed)
        return false;
    if (m_assumeYes)
        return true;
    if (!canAsk()) {
        m_couldNotAsk = true;
        return false;
    }
    if (m_progress)
        m_progress->breakLine();
    const bool yes = askTerminal(text);
    // One no sticks, even when later questions are answered yes.
    m_declined = m_declined || !yes;
    return yes;
}

void CtlFeedback::beginFlow()
{
    m_lastNotice.clear();
    m_couldNotAsk = false;
    m_declined = false;
}

QString CtlFeedback::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    Q_UNUSED(caption)
    Q_UNUSED(dir)
    Q_UNUSED(filter)
    return m_file;
}

bool CtlFeedback::canAsk()
{
    return isTerminal(stdin);
}

bool CtlFeedback::askTerminal(const QString& text)
{
    std::fprintf(stderr, "%s [y/N] ", qPrintable(text));
    std::fflush(stderr);
    QTextStream in(stdin);
    const QString answer = in.readLine().trimmed().toLower();
    // An empty line or the end of input counts as no.
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}
