#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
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

// One magnitude curve of a response file: its frequency column, its level column and the
// phase column that belongs to it (0-based columns; phase -1 when it has none).
struct ResponseColumns
{
    QString name; // from the file's header ("Left (94 dB)", "SPL") or "Column 2"
    int freq = 0;
    int db = 1;
    int phase = -1;
};

// A response file as read: one or more curves over the same lines (a stereo export holds a
// left and a right one), and what the reader did that the user should know.
struct ResponseTable
{
    QVector<ResponseColumns> columns;
    QVector<FrequencyResponse> responses; // one per entry of columns
    QStringList notes;                    // translated: text encoding, skipped lines
};

// Reads frequency-response text: exports of measurement programs (REW, Audio Precision),
// FRD and ZMA files and plain CSV (frequency, magnitude in dB and an optional phase per
// line, or several such groups side by side). Columns are separated by tabs, spaces,
// semicolons or commas; a comma inside a number of a tab-, space- or semicolon-separated line
// is its decimal point. Lines starting with '*', '#', ';' or "//" are comments. Lines before
// the first number line are a header (also those that start with a number but hold text),
// and text lines after the last one (a footer,
// the "Summary" block of an Audio Precision export) are skipped with a note; text between
// number lines is an error. Number lines need finite numbers, a frequency above 0 Hz and
// above the frequency of the line before, and the same number of columns throughout.
//
// Which column is what: the header names them where it has a row of labels (Hz, Freq, X;
// dB, SPL, Y, Level; Phase, deg); without one, the first column is the frequency, a column
// that repeats it starts a new group, and of three columns the third is the phase (FRD and
// REW layout). A phase is never read from a column that holds frequencies.
namespace ResponseFile {

// Files above this are refused before they are read.
constexpr qint64 MaxFileSize = 10 * 1024 * 1024;

// Parses data; on failure returns false, leaves out unchanged and fills error. At least
// minPoints number lines are required.
bool parseTable(const QByteArray& data, ResponseTable* out, ParseError* error, int minPoints = 2);
bool readTable(const QString& path, ResponseTable* out, ParseError* error, int minPoints = 2);
// The same for callers that take one curve: the first one of the file.
bool parse(const QByteArray& data, FrequencyResponse* out, ParseError* error, int minPoints = 2);
// Reads the file (refusing it above MaxFileSize) and parses it.
bool read(const QString& path, FrequencyResponse* out, ParseError* error, int minPoints = 2);

} // namespace ResponseFile

// Shared by the text readers of this layer.
namespace TextInput {

// The text of data as its writer meant it: UTF-8 (with or without byte order mark), UTF-16
// with byte order mark, or else the 8-bit code page of the user's locale (GBK for Chinese,
// Big5 for Chinese in traditional script, Windows-1252 otherwise), as programs on Windows
// write it. encoding gets a translated note naming the code page when the data was not
// UTF-8. Refuses data above ResponseFile::MaxFileSize, data with NUL bytes outside UTF-16 and
// control characters other than tab, line and page breaks, with a translated message.
bool decode(const QByteArray& data, QString* text, QString* encodingNote, ParseError* error);
// Reads a whole file after checking its size; false with a message when it cannot.
bool readFile(const QString& path, QByteArray* data, ParseError* error);
// A number written with '.' or ',' as decimal point; false for anything else, NaN and
// infinities included.
bool toNumber(QString text, double* value);

} // namespace TextInput
