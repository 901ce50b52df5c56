#pragma once

#include <QByteArray>
#include <QString>

// Preset names as the unit keeps them: up to 32 bytes of no fixed encoding (the units' own
// menus write UTF-8, older tools GBK or Latin-1). The bytes travel unchanged between the unit
// and the files; only what is shown is decoded.
namespace NameBytes {

constexpr int FieldSize = 32;

// The bytes of a name field up to its first NUL (all of them when there is none), at most
// FieldSize.
QByteArray fromField(const char* field, int size = FieldSize);
// A field of exactly FieldSize bytes: the name, NUL-padded (a name of 32 bytes has no NUL).
QByteArray toField(const QByteArray& name);
// Text typed by the user as name bytes: UTF-8, cut at a character boundary to fit the field.
QByteArray fromText(const QString& text);
// What a name shows: its UTF-8 text, else its text in the local code page, else the bytes
// with every one outside printable ASCII written as \xNN.
QString display(const QByteArray& name);
// Text safe for a terminal: control characters (C0, DEL, C1, the line and paragraph
// separators) are written as \xNN / \u{NNNN}, so nothing from a unit or a file can move the
// cursor, retitle the window or inject input.
QString escapeControls(const QString& text);

} // namespace NameBytes
