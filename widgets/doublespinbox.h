#pragma once

#include <QDoubleSpinBox>

class QRegularExpressionValidator;

// Decimal spin box with the kilo notation used for frequencies: 1500 shows as "1K5",
// 2000 as "2K", and "1.5K", "1K5" or "K5" are typed for 1500, 1500 and 5000. Only the
// hundreds digit is shown after the "K"; the shown text stands for the value it was made from
// (leaving the box with "1K2" shown for 1247 keeps 1247), only a typed text is read, and a
// typed number beyond the limits is taken as the nearest limit. Optionally the single step
// adapts to the value (finer at low frequencies, coarser at high ones).
//
// Typing is filtered: a box that shows plain non-negative numbers takes one to five
// characters out of the digits, "K" and "."; a box with a suffix, prefix or negative range
// also takes its suffix (or the start of it), its prefix and a leading minus sign.
class DoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    static constexpr char KiloChar = 'K';

    explicit DoubleSpinBox(QWidget* parent = nullptr);

    void setKiloNotation(bool on);
    bool kiloNotation() const { return m_kiloNotation; }
    void setAdaptiveStep(bool on);
    bool adaptiveStep() const { return m_adaptiveStep; }

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
    QString textFromValue(double value) const override;
    void stepBy(int steps) override;

    // The single step the adaptive step gives at value v.
    static double adaptiveStepFor(double v);
    // The entry filter of the plain frequency boxes, shared by all of them.
    static QRegularExpressionValidator* kiloEntryFilter();
    // Whether typing goes through kiloEntryFilter() (true) or through the wider filter that
    // admits the suffix, prefix and minus sign (false).
    bool usesKiloEntryFilter() const;

public slots:
    void doValueChanged(double v);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The text is drawn by the inner line edit, which the application's style sheet keeps at
    // the application font: it follows the box's own font instead, however the font is set
    // (also through a QWidget pointer).
    void changeEvent(QEvent* event) override;

private:
    friend class DoubleSpinBoxEntryFilter;
    QValidator::State validateEntry(QString& input, int& pos) const;
    // The number a text stands for (plain or kilo notation, prefix and suffix allowed), the
    // limits ignored.
    double typedNumber(const QString& text, bool* ok) const;
    QString entryPattern() const;

    bool m_kiloNotation = true;
    bool m_adaptiveStep = false;
    QRegularExpressionValidator* m_wideFilter = nullptr;
};
