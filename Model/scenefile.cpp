/*
 * Converts preset images to and from two little-endian file formats: a single image behind a short
 * header, and a whole set with a slot mask, ten name fields and the stored images back to back.
 * The parsers check the bytes against the image size the caller expects and return a default
 * result at the first mismatch. The file readers load a bounded number of bytes and leave the
 * checking to the parsers, and the builders use the same offsets. Image sizes also select the
 * channel layout used to repair crossover types.
 */
#include "scenefile.h"

#include "dspdevice.h"
#include "imagelayout.h"
#include "namebytes.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace SceneFile {

namespace {

// Single-scene header fields.
constexpr int SingleMagic = 0;
// The channel counts are written by buildSingle() but not read by parseSingle(), which goes by the
// image size. Bytes 4 to 7 belong to no field here and stay zero in a built header.
constexpr int SingleInputs = 8;
constexpr int SingleOutputs = 12;
constexpr int SingleSize = 16;
constexpr int SingleIndex = 20;

// Whole-set header fields.
constexpr int WholeMagic = 0;
constexpr int WholeMask = 4;
constexpr int WholeSize = 8;
constexpr int WholeCount = 12;
constexpr int WholeCabriolet = 16;

// Ten slots give 1024 - 1 = 0x3FF, bits 0 to 9.
constexpr quint32 AllSlots = (1u << SlotCount) - 1;

// Does no bounds check, so callers test the length first. The offset need not be aligned.
quint32 u32At(const QByteArray& b, int offset)
{
    return qFromLittleEndian<quint32>(b.constData() + offset);
}

void put32(QByteArray& b, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + offset);
}

// The size alone picks the layout, so the layouts must differ in scene size; null means an unknown
// size.
const ImageLayout* layoutOf(int imageSize)
{
    if (imageSize == I16O16Layout.sceneSize())
        return &I16O16Layout;
    if (imageSize == I8O12Layout.sceneSize())
        return &I8O12Layout;
    return nullptr;
}

int bitCount(quint32 v)
{
    // Each pass clears the lowest set bit: 9 becomes 8, then 0, which counts 2.
    int n = 0;
    for (; v; v &= v - 1)
        ++n;
    return n;
}

} // namespace

// Stops the build if the size constants and the layout tables drift apart.
static_assert(ImageSize812 == I8O12Layout.sceneSize() && ImageSize1616 == I16O16Layout.sceneSize());

bool isKnownImageSize(int imageSize)
{
    return layoutOf(imageSize) != nullptr;
}

SingleScene parseSingle(const QByteArray& bytes, int imageSize)
{
    SingleScene out;
    // Has to come before the header fields are read. Extra bytes after the image are tolerated
    // here, unlike in parseWholeSet().
    if (imageSize <= 0 || bytes.size() < SingleHeaderSize + imageSize)
        return out;
    if (u32At(bytes, SingleMagic) != Magic || u32At(bytes, SingleSize) != quint32(imageSize))
        return out;
    // Compared unsigned: a negative index is as out of range as 10.
    const quint32 index = u32At(bytes, SingleIndex);
    if (index >= quint32(SlotCount))
        return out;
    out.sceneIndex = int(index);
    out.image = bytes.mid(SingleHeaderSize, imageSize);
    return out;
}

QByteArray buildSingle(int inputCount, int outputCount, int sceneIndex, const QByteArray& image)
{
    QByteArray b(SingleHeaderSize + image.size(), '\0');
    put32(b, SingleMagic, Magic);
    put32(b, SingleInputs, quint32(inputCount));
    put32(b, SingleOutputs, quint32(outputCount));
    put32(b, SingleSize, quint32(image.size()));
    // Stored as given; parseSingle() accepts only 0 to 9.
    put32(b, SingleIndex, quint32(sceneIndex));
    std::memcpy(b.data() + SingleHeaderSize, image.constData(), size_t(image.size()));
    return b;
}

WholeSet parseWholeSet(const QByteArray& bytes, int imageSize)
{
    WholeSet out;
    if (imageSize <= 0 || bytes.size() < WholeHeaderSize)
        return out;
    if (u32At(bytes, WholeMagic) != Magic || u32At(bytes, WholeSize) != quint32(imageSize))
        return out;
    const quint32 mask = u32At(bytes, WholeMask);
    const quint32 count = u32At(bytes, WholeCount);
    // The cast turns a stored 0xFFFFFFFF back into -1, the one negative value accepted below.
    const int cabriolet = int(u32At(bytes, WholeCabriolet));
    // Mask 9 is valid only with count 2. Past this test count is at most ten.
    if ((mask & ~AllSlots) != 0 || count != quint32(bitCount(mask)))
        return out;
    if (cabriolet < -1 || cabriolet >= SlotCount)
        return out;
    // The length must match exactly, which keeps every slice taken below inside the data. The
    // 64-bit arithmetic keeps the product from overflowing.
    if (qint64(bytes.size()) != WholeHeaderSize + qint64(count) * imageSize)
        return out;

    out.mask = mask;
    out.cabrioletScene = cabriolet;
    for (int i = 0; i < SlotCount; ++i) {
        // Names are read for all slots, with or without an image, so the list index is the slot
        // number.
        out.nameBytes << NameBytes::fromField(bytes.constData() + NamesOffset + i * NameFieldSize,
                                              NameFieldSize);
        out.names << NameBytes::display(out.nameBytes.last());
    }
    // Images are packed without gaps in slot order: with mask 9, slot 0 starts right after the
    // header and slot 3 one image size later.
    int at = WholeHeaderSize;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!(mask & (1u << slot)))
            continue;
        out.scenes.append({slot, bytes.mid(at, imageSize)});
        at += imageSize;
    }
    // Set last, so each early return above hands back a set not marked valid.
    out.valid = true;
    return out;
}

QByteArray buildWholeSetHeader(quint32 mask, int imageSize, int count, int cabrioletScene,
                               const QStringList& names)
{
    QList<QByteArray> bytes;
    for (const QString& name : names)
        bytes << NameBytes::fromText(name);
    return buildWholeSetHeaderRaw(mask, imageSize, count, cabrioletScene, bytes);
}

QByteArray buildWholeSetHeaderRaw(quint32 mask, int imageSize, int count, int cabrioletScene,
                                  const QList<QByteArray>& names)
{
    QByteArray b(WholeHeaderSize, '\0');
    put32(b, WholeMagic, Magic);
    put32(b, WholeMask, mask);
    put32(b, WholeSize, quint32(imageSize));
    put32(b, WholeCount, quint32(count));
    put32(b, WholeCabriolet, quint32(cabrioletScene));
    // Names past the tenth are ignored, and slots without a name keep a zeroed field. The copy
    // takes NameFieldSize bytes, so toField() has to deliver at least that many.
    for (int i = 0; i < SlotCount && i < names.size(); ++i) {
        const QByteArray field = NameBytes::toField(names.at(i));
        std::memcpy(b.data() + NamesOffset + i * NameFieldSize, field.constData(), NameFieldSize);
    }
    return b;
}

QByteArray nameField(const QString& name)
{
    return NameBytes::toField(NameBytes::fromText(name));
}

QString nameFromField(const char* field)
{
    return NameBytes::display(NameBytes::fromField(field, NameFieldSize));
}

void repairCrossoverTypes(QByteArray& image)
{
    const ImageLayout* L = layoutOf(int(image.size()));
    if (!L)
        return;
    // Writes both types for every output, whatever was there before: 3 for the high-pass and 4 for
    // the low-pass band, stored as floats. An image of unknown size was left unchanged above.
    for (int c = 0; c < L->outputs; ++c) {
        char* chn = image.data() + c * L->chnSize;
        qToLittleEndian<float>(3.0f, chn + L->hpf + BandField::Type);
        qToLittleEndian<float>(4.0f, chn + L->lpf + BandField::Type);
    }
}

SingleScene readSceneFile(const QString& path)
{
    const DSPDevice* dev = DSPDevice::current();
    return dev ? readSceneFile(path, dev->sceneParamSize()) : SingleScene();
}

SingleScene readSceneFile(const QString& path, int imageSize)
{
    if (imageSize <= 0)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads no more than one header and image; a shorter file fails the length check in
    // parseSingle().
    return parseSingle(file.read(SingleHeaderSize + imageSize), imageSize);
}

WholeSet readWholeSetFile(const QString& path, int imageSize)
{
    if (imageSize <= 0)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Nothing longer than ten images can be valid; such a file is not read at all.
    const qint64 longest = WholeHeaderSize + qint64(SlotCount) * imageSize;
    if (file.size() > longest)
        return {};
    // One byte past the longest valid length, so a file that grew meanwhile fails the check.
    return parseWholeSet(file.read(longest + 1), imageSize);
}

bool saveFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short count and the -1 of an error both fail this test. An existing file at path is
    // replaced only by a successful commit().
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace SceneFile
