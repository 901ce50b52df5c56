#pragma once

#include "impulseresponse.h"
#include "response.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Measure {

// Files a measurement is saved to, readable by room-acoustics programs and by the response
// reader of this program.
namespace ExportFile {

// Text with header lines beginning with "* " (the given notes, then the column names) and one
// line per point: frequency (Hz), level (dB) and phase (degrees), separated by spaces, '.'
// as the decimal point.
QByteArray responseText(const Response& response, const QStringList& notes = {});
// A mono WAV file of 32-bit IEEE float samples (format 3, with the fact chunk that format
// asks for), the impulse response as it is (no normalisation).
QByteArray impulseWav(const ImpulseResponse& ir);

// Write those to a file; false with a translated message when it cannot be written.
bool writeResponseText(const QString& path, const Response& response, const QStringList& notes,
                       QString* error);
bool writeImpulseWav(const QString& path, const ImpulseResponse& ir, QString* error);

} // namespace ExportFile

} // namespace Measure
