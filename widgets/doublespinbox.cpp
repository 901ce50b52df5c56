#include "doublespinbox.h"

#include "spinboxkeys.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QtMath>
#include <algorithm>
#include <cmath>

// The validator installed on every DoubleSpinBox's line edit; it asks its box which
// filter applies at the moment, since suffix, prefix and range may be set at any time.
class DoubleSpinBoxEntryFilter : public QValidator
{
public:
    // The box is also the QObject parent, so it deletes this filter and m_box needs no null check.
    explicit DoubleSpinBoxEntryFilter(DoubleSpinBox* box)
        : QValidator(box)
        , m_box(box)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        return m_box->validateEntry(input, pos);
    }

private:
    DoubleSpinBox* m_box;
};

namespace {
// Frequencies: one to five characters out of the digits, the kilo letter and the point.
const char* const KiloEntryPattern = "^[0-9K.]{1,5}$";
constexpr int KiloEntryLength = 5;
} // namespace

DoubleSpinBox::DoubleSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setDecimals(1);
    // valueChanged then fires on commit rather than on each keystroke, so a half-typed number does
    // not alter the adaptive step.
    setKeyboardTracking(false);
    m_wideFilter = new QRegularExpressionValidator(this);
    lineEdit()->setValidator(new DoubleSpinBoxEntryFilter(this));
    connect(this, &QDoubleSpinBox::valueChanged, this, &DoubleSpinBox::doValueChanged);
}

QRegularExpressionValidator* DoubleSpinBox::kiloEntryFilter()
{
    // The application object owns the filter. QPointer turns null when that object deletes it, so
    // a later call builds a new filter instead of returning a dangling pointer.
    static QPointer<QRegularExpressionValidator> filter;
    if (!filter) {
        filter = new QRegularExpressionValidator(
            QRegularExpression(QString::fromLatin1(KiloEntryPattern)),
            QCoreApplication::instance());
    }
    return filter;
}

void DoubleSpinBox::setKiloNotation(bool on)
{
    if (on == m_kiloNotation)
        return;
    m_kiloNotation = on;
    setSuffix(suffix()); // redraws the text of the value in the new notation
    update();
}

void DoubleSpinBox::setAdaptiveStep(bool on)
{
    // Switching off leaves the single step at its last adaptive value; the caller sets another one
    // if needed.
    m_adaptiveStep = on;
    if (on)
        setSingleStep(adaptiveStepFor(value()));
}

void DoubleSpinBox::changeEvent(QEvent* event)
{
    QDoubleSpinBox::changeEvent(event);
    if (event->type() == QEvent::FontChange && lineEdit()->font() != font())
        lineEdit()->setFont(font());
}

QValidator::State DoubleSpinBox::validate(QString& input, int& pos) const
{
    // The base validator cannot read the kilo letter as part of a number, so text with one such
    // letter is accepted here and left to valueFromText(), which falls back to the current value
    // if it cannot parse it.
    if (m_kiloNotation) {
        const int kilos = int(input.count(QLatin1Char(KiloChar)));
        if (kilos > 1)
            return QValidator::Invalid;
        if (kilos == 1)
            return QValidator::Acceptable;
    }
    return QDoubleSpinBox::validate(input, pos);
}

double DoubleSpinBox::valueFromText(const QString& text) const
{
    // The text the box shows for its value stands for that value, not for what the text
    // reads: "1K2" shown for 1247 Hz keeps 1247 when the box is left or Return is pressed.
    const QString shown = textFromValue(value());
    if (text.trimmed() == shown || text.trimmed() == (prefix() + shown + suffix()).trimmed())
        return value();
    if (!m_kiloNotation || !text.contains(QLatin1Char(KiloChar)))
        return QDoubleSpinBox::valueFromText(text);
    bool ok = false;
    const double v = typedNumber(text, &ok);
    return ok ? v : value();
}

double DoubleSpinBox::typedNumber(const QString& text, bool* ok) const
{
    *ok = false;
    QString body = text;
    if (!prefix().isEmpty() && body.startsWith(prefix()))
        body.remove(0, prefix().size());
    if (!suffix().isEmpty() && body.endsWith(suffix()))
        body.chop(suffix().size());
    body = body.trimmed();
    if (!m_kiloNotation || !body.contains(QLatin1Char(KiloChar)))
        return SpinBoxKeys::typedNumber(this, text, ok);

    const QStringList pieces = body.split(QLatin1Char(KiloChar), Qt::SkipEmptyParts);
    if (pieces.isEmpty() || pieces.size() > 2)
        return 0;
    const double a = pieces.at(0).toDouble(ok);
    if (!*ok)
        return 0;
    if (pieces.size() == 1)
        return std::trunc(a * 1000.0);
    const double b = pieces.at(1).toDouble(ok);
    if (!*ok)
        return 0;
    return std::trunc(std::trunc(a * 1000.0) + b * 100.0);
}

void DoubleSpinBox::fixup(QString& input) const
{
    // A typed number beyond the limits becomes the nearest limit, shown as such ("25000" in
    // a 20..20000 box is 20000); the framework would keep the old value or take the minimum.
    bool ok = false;
    const double v = typedNumber(input, &ok);
    double limit = 0.0;
    if (SpinBoxKeys::limitFor(this, v, ok, &limit))
        input = prefix() + textFromValue(limit) + suffix();
    else
        QDoubleSpinBox::fixup(input);
}

QString DoubleSpinBox::textFromValue(double value) const
{
    if (!m_kiloNotation || std::fabs(value) < 1000.0)
        return QDoubleSpinBox::textFromValue(value);
    // Digits below the hundreds are cut off, not rounded: 1590 gives kilo 1 and 590 / 100 = 5,
    // shown as "1K5"; 2040 has no hundreds and shows as "2K".
    const qint64 whole = qint64(value);
    const qint64 kilo = whole / 1000;
    const qint64 hundreds = (qint64(std::fabs(value)) % 1000) / 100;
    if (hundreds != 0)
        return QStringLiteral("%1%2%3").arg(kilo).arg(QLatin1Char(KiloChar)).arg(hundreds);
    return QStringLiteral("%1%2").arg(kilo).arg(QLatin1Char(KiloChar));
}

void DoubleSpinBox::stepBy(int steps)
{
    // Values set while the box's signals were blocked did not pass doValueChanged().
    if (m_adaptiveStep)
        setSingleStep(adaptiveStepFor(value()));
    // All steps of one call use the step of the starting value: three steps up from 96 use 2 each
    // and reach 102 if the range allows, although the step from 100 on is 4.
    QDoubleSpinBox::stepBy(steps);
}

// The upper bounds are exclusive except the last: 1599 gives 32 and 1600 gives 64, but 20000 still
// gives 256. Negative values fall into the first case and give 1.
double DoubleSpinBox::adaptiveStepFor(double v)
{
    if (v < 50)
        return 1;
    if (v < 100)
        return 2;
    if (v < 200)
        return 4;
    if (v < 400)
        return 8;
    if (v < 800)
        return 16;
    if (v < 1600)
        return 32;
    if (v < 4800)
        return 64;
    if (v < 7600)
        return 100;
    if (v < 15200)
        return 144;
    if (v <= 20000)
        return 256;
    return 280;
}

void DoubleSpinBox::doValueChanged(double v)
{
    if (m_adaptiveStep)
        setSingleStep(adaptiveStepFor(v));
}

bool DoubleSpinBox::usesKiloEntryFilter() const
{
    return prefix().isEmpty() && suffix().isEmpty() && minimum() >= 0.0;
}

QValidator::State DoubleSpinBox::validateEntry(QString& input, int& pos) const
{
    if (usesKiloEntryFilter())
        return kiloEntryFilter()->validate(input, pos);
    const QString pattern = entryPattern();
    // The pattern is rebuilt on each check, as its inputs may have changed, but the expression is
    // replaced only when the pattern differs.
    if (m_wideFilter->regularExpression().pattern() != pattern)
        m_wideFilter->setRegularExpression(QRegularExpression(pattern));
    return m_wideFilter->validate(input, pos);
}

// For boxes with a suffix, prefix or negative range: [prefix] [-] number [suffix]. An
// unfinished suffix ("m" of "ms") is accepted while typing, since the match is partial.
QString DoubleSpinBox::entryPattern() const
{
    QString chars = QStringLiteral("0-9.");
    const QString point = locale().decimalPoint();
    if (point != QLatin1String("."))
        chars += QRegularExpression::escape(point);
    if (m_kiloNotation)
        chars += QLatin1Char(KiloChar);

    // The length allows for the longest number in the range, sign not counted: up to 20000 with
    // one decimal needs 5 + 1 + 1 = 7 characters, while up to 20 needs 4 and is raised to 5.
    const double largest = qMax(std::fabs(minimum()), std::fabs(maximum()));
    const int intDigits = int(QString::number(qint64(largest)).size());
    const int length = qMax(KiloEntryLength, intDigits + (decimals() > 0 ? 1 + decimals() : 0));

    QString pattern = QStringLiteral("^");
    if (!prefix().isEmpty())
        pattern += QStringLiteral("(?:%1)?").arg(QRegularExpression::escape(prefix()));
    pattern += QStringLiteral("\\s*");
    if (minimum() < 0.0)
        pattern += QStringLiteral("-?");
    // Zero characters are allowed, so the number can be deleted while the suffix stays. With "."
    // as decimal point, kilo notation, a range of -20 to 20, one decimal and the suffix " dB" the
    // result is "^\s*-?[0-9.K]{0,5}\s*(?:dB)?$".
    pattern += QStringLiteral("[%1]{0,%2}").arg(chars).arg(length);
    if (!suffix().trimmed().isEmpty())
        pattern +=
            QStringLiteral("\\s*(?:%1)?").arg(QRegularExpression::escape(suffix().trimmed()));
    pattern += QStringLiteral("$");
    return pattern;
}

void DoubleSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (!SpinBoxKeys::handleStepKey(this, event))
        QDoubleSpinBox::keyPressEvent(event);
}

void DoubleSpinBox::focusOutEvent(QFocusEvent* event)
{
    // As SpinBox: commit the typed text through this box's own key handling only.
    QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // A direct call bypasses Qt's event delivery, so a key the box ignores does not travel on to
    // its parent.
    keyPressEvent(&returnKey);
    QKeyEvent enterKey(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
    keyPressEvent(&enterKey);
    QDoubleSpinBox::focusOutEvent(event);
}
