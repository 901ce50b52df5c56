/*
 * Keeps a simulated unit's stored state in one binary file. saveFlash builds the header and body
 * in memory, adds the CRC and swaps the file in as a whole. loadFlash checks header, sizes and CRC
 * first and only then cuts the body into blocks, in the order they were written. Both take the
 * block sizes from the Layout.
 */
#include "simflash.h"

#include <QFile>
#include <QSaveFile>

namespace dspsim {

using namespace wire;

namespace {

constexpr char kFileMagic[8] = {'R', 'U', 'V', 'O', 'S', 'I', 'M', 'F'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 32;

// Reflected CRC without a table: 0u - (crc & 1u) is all ones when the low bit is set, so the
// polynomial is applied without a branch. Empty input gives 0.
uint32_t crc32(const uint8_t* p, size_t n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// For the 16-output layout this is 104 + 48 + 320 + 10 * 16452 = 164992 bytes.
size_t bodySize(const Layout& l)
{
    return l.globalSize + kSubBlockSize + kSceneSlots * kSceneNameSize +
           size_t(kSceneSlots) * l.sceneSize();
}

} // namespace

bool saveFlash(const std::string& path, uint16_t productId, const Layout& l, const FlashState& f,
               std::string* error)
{
    std::vector<uint8_t> buf(kHeaderSize);
    std::copy(std::begin(kFileMagic), std::end(kFileMagic), buf.begin());
    putU32(&buf[8], kVersion);
    putU32(&buf[12], productId);
    putU32(&buf[16], uint32_t(l.sceneSize()));
    putU32(&buf[20], uint32_t(l.globalSize));
    putU32(&buf[24], uint32_t(kSceneSlots));
    buf.insert(buf.end(), f.global.begin(), f.global.end());
    buf.insert(buf.end(), f.sub.begin(), f.sub.end());
    buf.insert(buf.end(), f.names.begin(), f.names.end());
    for (const auto& s : f.scenes)
        buf.insert(buf.end(), s.begin(), s.end());
    // Filled in last, since it covers the finished body.
    putU32(&buf[28], crc32(buf.data() + kHeaderSize, buf.size() - kHeaderSize));

    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString().toStdString();
        return false;
    }
    file.write(reinterpret_cast<const char*>(buf.data()), qint64(buf.size()));
    // commit() also reports a failed write; the old file stays in place unless it succeeds.
    if (!file.commit()) {
        if (error)
            *error = file.errorString().toStdString();
        return false;
    }
    return true;
}

bool loadFlash(const std::string& path, const Layout& l, FlashState* f, std::string* error)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString().toStdString();
        return false;
    }
    const QByteArray raw = file.readAll();
    const auto* p = reinterpret_cast<const uint8_t*>(raw.constData());
    const size_t n = size_t(raw.size());
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return false;
    };
    // The length test comes first so that the header reads stay in bounds.
    if (n < kHeaderSize || !std::equal(std::begin(kFileMagic), std::end(kFileMagic), p))
        return fail("not a flash file");
    if (getU32(p + 8) != kVersion)
        return fail("unknown flash file version");
    // The product id is not compared, so 0x0101 and 0x0102, which share a layout, accept each
    // other's files. The exact length keeps the reads below in bounds.
    if (getU32(p + 16) != l.sceneSize() || getU32(p + 20) != l.globalSize ||
        getU32(p + 24) != uint32_t(kSceneSlots) || n != kHeaderSize + bodySize(l))
        return fail("flash file of another product family");
    if (getU32(p + 28) != crc32(p + kHeaderSize, n - kHeaderSize))
        return fail("flash file damaged (CRC)");

    const uint8_t* q = p + kHeaderSize;
    auto take = [&q](size_t len) {
        std::vector<uint8_t> v(q, q + len);
        q += len;
        return v;
    };
    // The state is first changed here, so a refused file leaves it as it was.
    f->global = take(l.globalSize);
    f->sub = take(kSubBlockSize);
    f->names = take(kSceneSlots * kSceneNameSize);
    for (auto& s : f->scenes)
        s = take(l.sceneSize());
    return true;
}

} // namespace dspsim
