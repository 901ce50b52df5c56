#pragma once

#include "filtercurve.h"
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
    int line = 0;       // 1-based line in the text
    int number = 0;     // the N of "Filter N:", 0 when the line has none
    bool on = false;    // ON or OFF
    QString type;       // upper case as written: PK, PEQ, MODAL, LS, HSC, NO, HP, NONE, ...
    double freq = 0.0;  // Hz
    double gain = 0.0;  // dB
    double q = 0.0;     // from "Q q" or "BW Oct n"; 0 when the line has neither
    double slope = 0.0; // dB per octave written after the type ("LS 6dB", "HSC 12 dB"); 0 none
    bool hasFreq = false;
    bool hasGain = false;
    bool isPeaking() const;
    bool isShelf() const;    // LS, LSC, LSQ, HS, HSC, HSQ
    bool isLowShelf() const; // the low ones of these
    // REW's empty slot ("Filter 12: ON None"): no filter at all.
    bool isEmptySlot() const;
};

// The filter settings text that measurement programs and system equalizers write and read
// (REW in every locale, AutoEq, Equalizer APO): an optional "Filter Settings file" header
// and other free text lines, an optional "Preamp: -6.5 dB" line and one line per filter.
// Numbers may use '.' or ',' as decimal point; in the frequency field a dot followed by
// exactly three digits ("Fc 1.250 Hz", German REW) groups thousands. A unit glued to or
// broken off a number ("100Hz", "100H z") is the number.
struct FilterText
{
    bool hasPreamp = false;
    double preamp = 0.0; // dB
    QVector<TextFilter> filters;
    QString encodingNote; // translated; empty for UTF-8 text

    // Parses text; on failure returns false, leaves out unchanged and names the line. A
    // filter line that is switched on and peaking needs Fc, Gain and Q (or BW Oct); a line
    // that starts like a filter line but is not one, numbers that are not finite and a text
    // without any filter line are errors. Filter types the device cannot do are kept, to be
    // listed as skipped or converted.
    static bool parse(const QByteArray& data, FilterText* out, ParseError* error);
    static bool read(const QString& path, FilterText* out, ParseError* error);

    // The text for the given bands: the header and one "ON PK" line per band, with the
    // frequency in whole hertz, the gain to 0.01 dB and Q to 0.001.
    static QByteArray write(const QVector<EqBandSetting>& bands);
    // The bands of channel chnId that shape its response as filters (active peaking bands
    // whose gain is not 0), rising in frequency: what an export writes.
    static QVector<EqBandSetting> exportedBands(const CurveSource& source, int chnId);
};

// The response of a shelf filter line in dB at f Hz, as the programs that write them run it:
// the audio-EQ cookbook shelf at 48 kHz with its midpoint (half the gain) at Fc; its Q from
// the line, else from a slope of 12 dB per octave or less (S = slope / 12), else 0.707; a
// slope of 6 dB per octave is the first-order shelf.
double shelfResponseDb(const TextFilter& shelf, double f);

// How a filter text goes onto the 31 bands: the switched-on peaking filters, clamped to the
// limits, in frequency order onto the bands whose ISO frequencies lie closest (the order
// kept); every other band flat (0 dB, Q 5.8) at its ISO frequency. Shelves are skipped, or
// with ConvertShelves replaced by the peaking bands the automatic EQ fits to their response
// (at most MaxBandsPerShelf each, on bands the peaking filters leave free). Nothing is
// written here.
struct FilterImportPlan
{
    static constexpr int BandCount = 31;
    static constexpr int MaxBandsPerShelf = 8;
    enum Shelves
    {
        SkipShelves,
        ConvertShelves
    };

    QVector<EqBandSetting> bands; // 31 entries
    QVector<int> usedBands;       // bands that take a filter, rising
    QStringList clamped;          // one translated line per clamped value
    QStringList converted;        // one translated line per converted shelf with its residual
    QStringList skipped;          // one translated line per filter not taken
    QStringList notes;            // other things the user should know (the preamp, encoding)
    int shelfCount = 0;           // switched-on shelves of the text, converted or not
    double maxResidual = 0.0;     // dB, the largest over the converted shelves' transition bands

    static FilterImportPlan make(const FilterText& text, const EqLimits& limits = EqLimits(),
                                 Shelves shelves = SkipShelves);
    // The 31 bands with the given filters (rising in frequency, at most 31) on the bands
    // closest to them, the rest flat; used gets the bands that took a filter.
    static QVector<EqBandSetting> place(const QVector<EqBandSetting>& rising,
                                        QVector<int>* used = nullptr);
};
