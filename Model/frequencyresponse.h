#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// A magnitude response over frequency: a measurement of one output channel taken with a
// microphone, or a target (house) curve. Frequencies rise strictly; levels are in dB.
struct FrequencyResponse
{
    QVector<double> freqs; // Hz, > 0, strictly rising
    QVector<double> db;    // level at each frequency
    QVector<double> phase; // degrees; empty when the source had no phase column

    bool isEmpty() const { return freqs.isEmpty(); }
    int size() const { return int(freqs.size()); }
    // Level at f Hz, interpolated linearly on the log-frequency axis between the two
    // neighbouring points and held at the end values beyond them; 0 when empty.
    double valueAt(double f) const;
    // Mean level over lo..hi Hz, every part of the log-frequency axis weighted alike
    // (sampled at 1/48 octave); the nearest end value when the range lies outside the data.
    double averageDb(double lo, double hi) const;
};

// Why a text could not be read: the 1-based line (0 for the whole file) and a translated
// message that names it.
struct ParseError
{
    int line = 0;
    QString message;
};

// Reads frequency-response text: exports of measurement programs (frequency, magnitude in
// dB and an optional phase per line) and FRD files (the same three columns). Columns are
// separated by tabs, spaces, semicolons or commas; a comma inside a number of a tab- or
// space-separated line is its decimal point. Lines starting with '*', '#', ';', '"' or
// "//" are comments, and text lines before the first number line are a header. Everything
// else must be a number line, with finite numbers, a frequency above 0 Hz and above the
// frequency of the line before.
namespace ResponseFile {

// Files above this are refused before they are read.
constexpr qint64 MaxFileSize = 10 * 1024 * 1024;

// Parses data; on failure returns false, leaves out unchanged and fills error. At least
// minPoints number lines are required.
bool parse(const QByteArray& data, FrequencyResponse* out, ParseError* error, int minPoints = 2);
// Reads the file (refusing it above MaxFileSize) and parses it.
bool read(const QString& path, FrequencyResponse* out, ParseError* error, int minPoints = 2);

} // namespace ResponseFile

// Shared by the text readers of this layer.
namespace TextInput {

// Refuses data above ResponseFile::MaxFileSize, data with NUL bytes, invalid UTF-8 or other
// control characters than tab, line and page breaks, with a translated message.
bool checkText(const QByteArray& data, ParseError* error);
// Reads a whole file after checking its size; false with a message when it cannot.
bool readFile(const QString& path, QByteArray* data, ParseError* error);
// A number written with '.' or ',' as decimal point; false for anything else, NaN and
// infinities included.
bool toNumber(QString text, double* value);

} // namespace TextInput
