// Both scene file readers fed with many malformed files: valid files of both families mutated
// at random (header words set to edge values, bits flipped, cut short, tails appended, random
// bytes), from a fixed seed so that every run tries the same inputs. No input may crash a
// reader (the sanitizer build runs this too), and a reader accepts exactly the files that keep
// every rule of their format; what it accepts is checked against the input bytes.

#include "scenefile.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

using namespace SceneFile;

namespace {

constexpr quint32 Seed = 0x5CE9E;
constexpr int InputsPerReader = 4000;

quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

int popCount(quint32 v)
{
    int n = 0;
    for (int i = 0; i < 32; ++i)
        n += (v >> i) & 1;
    return n;
}

// The rules, written out plainly from the file layouts.
bool singleKeepsTheRules(const QByteArray& b, int size)
{
    return b.size() >= 24 + size && u32(b, 0) == 0x20180104 && u32(b, 16) == quint32(size) &&
           u32(b, 20) <= 9;
}

bool wholeKeepsTheRules(const QByteArray& b, int size)
{
    if (b.size() < 368 || u32(b, 0) != 0x20180104 || u32(b, 8) != quint32(size))
        return false;
    const quint32 mask = u32(b, 4);
    const quint32 count = u32(b, 12);
    const qint32 cabriolet = qint32(u32(b, 16));
    return mask < 0x400 && count == quint32(popCount(mask)) && cabriolet >= -1 && cabriolet <= 9 &&
           b.size() == 368 + qint64(count) * size;
}

class Mutator
{
public:
    explicit Mutator(quint32 seed)
        : m_rng(seed)
    {
    }

    int below(int n) { return int(m_rng.bounded(quint32(n))); }

    quint32 edgeValue(int size)
    {
        const quint32 values[] = {0,
                                  1,
                                  9,
                                  10,
                                  0x24,
                                  0x3FF,
                                  0x400,
                                  0xFFFFFFFF,
                                  0x7FFFFFFF,
                                  0x80000000,
                                  11908,
                                  16452,
                                  24,
                                  368,
                                  0x20180104,
                                  quint32(size),
                                  quint32(size) + 1,
                                  m_rng.generate()};
        return values[below(int(sizeof values / sizeof values[0]))];
    }

    QByteArray mutate(QByteArray b, int size, int headerSize)
    {
        const int steps = 1 + below(3);
        for (int s = 0; s < steps; ++s) {
            switch (below(6)) {
            case 0: // a header word to an edge value
                if (b.size() >= headerSize)
                    qToLittleEndian<quint32>(edgeValue(size), b.data() + 4 * below(headerSize / 4));
                break;
            case 1: // flipped bits, mostly in the header
                for (int i = 0, n = 1 + below(8); i < n && !b.isEmpty(); ++i) {
                    const int at =
                        below(4) ? below(qMin(int(b.size()), headerSize)) : below(int(b.size()));
                    b[at] = char(b.at(at) ^ (1 << below(8)));
                }
                break;
            case 2: // cut short, often by one byte
                if (!b.isEmpty())
                    b.chop(below(2) ? 1 : 1 + below(int(b.size())));
                break;
            case 3: // a tail appended, often one byte
                b.append(QByteArray(below(2) ? 1 : 1 + below(3 * size), char(below(256))));
                break;
            case 4: // one image more or fewer
                if (below(2))
                    b.append(QByteArray(size, '\0'));
                else
                    b.chop(qMin(int(b.size()), size));
                break;
            default: // random bytes of a random length
                b = QByteArray(below(400), '\0');
                for (char& c : b)
                    c = char(below(256));
                break;
            }
        }
        return b;
    }

private:
    QRandomGenerator m_rng;
};

} // namespace

class tst_SceneFileFuzz : public QObject
{
    Q_OBJECT
private slots:
    void singleSceneReader();
    void wholeSetReader();
};

void tst_SceneFileFuzz::singleSceneReader()
{
    Mutator m(Seed);
    int tried = 0;
    int accepted = 0;
    for (int size : {ImageSize812, ImageSize1616}) {
        QByteArray image(size, '\0');
        for (int i = 0; i < size; ++i)
            image[i] = char(i * 31);
        const QByteArray valid = buildSingle(16, 16, 3, image);
        for (int n = 0; n < InputsPerReader / 2; ++n, ++tried) {
            const QByteArray input = m.mutate(valid, size, SingleHeaderSize);
            // Read as the family it was written for and as the other one.
            const int readAs = m.below(4) ? size : ImageSize812 + ImageSize1616 - size;
            const SingleScene read = parseSingle(input, readAs);
            QCOMPARE(read.isValid(), singleKeepsTheRules(input, readAs));
            if (!read.isValid()) {
                QCOMPARE(read.sceneIndex, -1);
                QVERIFY(read.image.isEmpty());
                continue;
            }
            ++accepted;
            QCOMPARE(read.sceneIndex, int(u32(input, 20)));
            QCOMPARE(read.image, input.mid(24, readAs));
        }
    }
    qInfo("single-scene reader: %d inputs tried, %d accepted", tried, accepted);
    QVERIFY(accepted > 0 && accepted < tried);
}

void tst_SceneFileFuzz::wholeSetReader()
{
    Mutator m(Seed + 1);
    int tried = 0;
    int accepted = 0;
    for (int size : {ImageSize812, ImageSize1616}) {
        for (int n = 0; n < InputsPerReader / 2; ++n, ++tried) {
            // A valid set of a random mask to start from.
            const quint32 mask = quint32(m.below(0x400));
            QByteArray valid = buildWholeSetHeader(mask, size, popCount(mask), m.below(11) - 1,
                                                   QStringList(10, QStringLiteral("POS")));
            for (int i = 0; i < popCount(mask); ++i)
                valid.append(QByteArray(size, char(i + 1)));
            const QByteArray input = m.mutate(valid, size, 48);
            const WholeSet set = parseWholeSet(input, size);
            QCOMPARE(set.valid, wholeKeepsTheRules(input, size));
            if (!set.valid) {
                QVERIFY(set.scenes.isEmpty());
                continue;
            }
            ++accepted;
            QCOMPARE(set.mask, u32(input, 4));
            QCOMPARE(set.names.size(), 10);
            QCOMPARE(set.scenes.size(), popCount(set.mask));
            int at = 368;
            int previous = -1;
            for (const auto& scene : set.scenes) {
                QVERIFY(scene.first > previous && (set.mask >> scene.first) & 1);
                QCOMPARE(scene.second, input.mid(at, size));
                previous = scene.first;
                at += size;
            }
        }
    }
    qInfo("whole-set reader: %d inputs tried, %d accepted", tried, accepted);
    QVERIFY(accepted > 0 && accepted < tried);
}

QTEST_GUILESS_MAIN(tst_SceneFileFuzz)
#include "tst_scenefilefuzz.moc"
