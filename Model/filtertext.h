#pragma once

#include "frequencyresponse.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// One parametric EQ band as the device holds it (bands 0..30).
struct EqBandSetting
{
    int freq = 1000;   // Hz
    double gain = 0.0; // dB
    double q = 1.0;

    bool operator==(const EqBandSetting& o) const
    {
        return freq == o.freq && gain == o.gain && q == o.q;
    }
};

// What the device's parametric bands can take (the limits of the parameter model).
struct EqLimits
{
    double gainMin = -12.0;
    double gainMax = 12.0;
    double freqMin = 20.0;
    double freqMax = 20000.0;
    double qMin = 0.7;
    double qMax = 9.0;
};

// One filter line of a filter text: "Filter 3: ON PK Fc 63.5 Hz Gain -4.2 dB Q 3.10".
struct TextFilter
{
    int line = 0;      // 1-based line in the text
    int number = 0;    // the N of "Filter N:", 0 when the line has none
    bool on = false;   // ON or OFF
    QString type;      // upper case as written: PK, PEQ, MODAL, LS, HSC, NO, HP, ...
    double freq = 0.0; // Hz
    double gain = 0.0; // dB
    double q = 0.0;    // from "Q q" or "BW Oct n"; 0 when the line has neither
    bool isPeaking() const;
};

// The filter settings text that measurement programs and system equalizers write and read:
// an optional "Filter Settings file" header and other free text lines, an optional
// "Preamp: -6.5 dB" line and one line per filter. Numbers may use '.' or ',' as decimal
// point.
struct FilterText
{
    bool hasPreamp = false;
    double preamp = 0.0; // dB
    QVector<TextFilter> filters;

    // Parses text; on failure returns false, leaves out unchanged and names the line. A
    // filter line that is switched on and peaking needs Fc, Gain and Q (or BW Oct); a line
    // that starts like a filter line but is not one, numbers that are not finite and a text
    // without any filter line are errors. Filter types the device cannot do are kept, to be
    // listed as skipped.
    static bool parse(const QByteArray& data, FilterText* out, ParseError* error);
    static bool read(const QString& path, FilterText* out, ParseError* error);

    // The text for the given bands: the header and one "ON PK" line per band, with the
    // frequency in whole hertz, the gain to 0.01 dB and Q to 0.001.
    static QByteArray write(const QVector<EqBandSetting>& bands);
};

// How a filter text goes onto the 31 bands: the switched-on peaking filters, clamped to the
// limits, in frequency order onto the bands whose ISO frequencies lie closest (the order
// kept); every other band flat (0 dB, Q 5.8) at its ISO frequency. Nothing is written here.
struct FilterImportPlan
{
    static constexpr int BandCount = 31;

    QVector<EqBandSetting> bands; // 31 entries
    QVector<int> usedBands;       // bands that take a filter, rising
    QStringList clamped;          // one translated line per clamped value
    QStringList skipped;          // one translated line per filter not taken
    QStringList notes;            // other things the user should know (the preamp)

    static FilterImportPlan make(const FilterText& text, const EqLimits& limits = EqLimits());
    // The 31 bands with the given filters (rising in frequency, at most 31) on the bands
    // closest to them, the rest flat; used gets the bands that took a filter.
    static QVector<EqBandSetting> place(const QVector<EqBandSetting>& rising,
                                        QVector<int>* used = nullptr);
};
