#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Scene files on the PC: a single scene (".dspcfg2" for the 8/12 family, ".dspcfg3" for the
// 16/16 family) or the whole set of stored scenes with their names (".wdspcfg2" /
// ".wdspcfg3"). The image inside is the family's SceneParam, copied unchanged; its size
// (11908 or 16452 bytes) ties a file to its family. All integers are 32-bit little-endian;
// there is no checksum.
//
// Single scene, 24-byte header, then the image:
//   0 magic 0x20180104, 4 reserved 0, 8 input count, 12 output count, 16 image size,
//   20 scene index (slot 0..9 the image came from; 0 without a device)
// Whole set, 368-byte header, then the images of the slots in the mask, lowest slot first:
//   0 magic, 4 slot mask (bit i: slot i), 8 image size, 12 image count, 16 cabriolet scene
//   (-1 none), 20..47 zero, 48 ten 32-byte name fields (NUL-padded; a 32-byte name has no
//   terminator)
//
// Names travel as the bytes the device keeps (UTF-8 from this program, other encodings from
// other tools): read and written unchanged.
namespace SceneFile {

constexpr quint32 Magic = 0x20180104;
constexpr int SingleHeaderSize = 24;
constexpr int WholeHeaderSize = 368;
constexpr int NameFieldSize = 32;
constexpr int NamesOffset = 48;
constexpr int SlotCount = 10;
// The two families' image sizes: the only sizes a file may carry.
constexpr int ImageSize812 = 11908;
constexpr int ImageSize1616 = 16452;

struct SingleScene
{
    int sceneIndex = -1; // -1: the file is not a valid scene file of the family
    QByteArray image;    // empty when invalid
    bool isValid() const { return sceneIndex >= 0; }
};

struct WholeSet
{
    bool valid = false;
    quint32 mask = 0;
    int cabrioletScene = -1;
    QList<QByteArray> nameBytes; // ten, field i for slot i up to its first NUL
    QStringList names;           // the same as shown (NameBytes::display)
    // (slot, image) for every bit of the mask, ascending.
    QList<QPair<int, QByteArray>> scenes;
};

// Checks the first 24 + imageSize bytes of a single-scene file: magic, image-size field and a
// scene index 0..9. Bytes beyond are ignored (a file with a tail is accepted); the input and
// output counts are not checked.
SingleScene parseSingle(const QByteArray& bytes, int imageSize);
// The whole single-scene file.
QByteArray buildSingle(int inputCount, int outputCount, int sceneIndex, const QByteArray& image);

// Checks a whole file: the header read in full, magic, image-size field, a length of exactly
// header + count images, a count equal to the number of mask bits, mask bits within slots
// 0..9 only and a cabriolet scene -1..9. Anything else makes the whole file invalid.
WholeSet parseWholeSet(const QByteArray& bytes, int imageSize);
// The 368-byte header; names beyond ten are ignored, missing ones are empty.
QByteArray buildWholeSetHeader(quint32 mask, int imageSize, int count, int cabrioletScene,
                               const QStringList& names);
// The same with the names as bytes, each written unchanged into its field (cut to 32 bytes).
QByteArray buildWholeSetHeaderRaw(quint32 mask, int imageSize, int count, int cabrioletScene,
                                  const QList<QByteArray>& names);
// A 32-byte name field: UTF-8, cut at a character boundary, NUL-padded.
QByteArray nameField(const QString& name);
// The name in a field, up to its first NUL or the end of the field.
QString nameFromField(const char* field);

// Whether an image size is one of the two families'.
bool isKnownImageSize(int imageSize);
// Sets the type of every channel's high-pass band to 3 (high-pass) and of its low-pass band to
// 4 (low-pass), so a file from an older program version cannot turn the crossover into a
// peaking band. Images of an unknown size are left alone.
void repairCrossoverTypes(QByteArray& image);

// readSceneFile for the family that is current now.
SingleScene readSceneFile(const QString& path);
// Reads the first 24 + imageSize bytes of path and checks them as parseSingle does; an
// unreadable file is invalid.
SingleScene readSceneFile(const QString& path, int imageSize);
// Reads and checks a whole-set file; files longer than any valid one are refused unread.
WholeSet readWholeSetFile(const QString& path, int imageSize);

// Writes data to path atomically: into a temporary file beside it, renamed over path only
// when everything was written. A failed or interrupted save leaves the old file as it was.
bool saveFile(const QString& path, const QByteArray& data);

} // namespace SceneFile
