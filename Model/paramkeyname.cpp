/*
 * Translates between parameter keys and their dotted text names, taking the words for the values
 * from the catalogue rows. Names count from 1 and keys from 0, so both directions shift by one.
 * Parsing tries the device-wide names first, then the patterns for mixer, band and output names,
 * and checks a channel key before returning it. Text that fails at any stage gives an invalid key.
 */
#include "paramkeyname.h"

#include "datamanager.h"
#include "paramcatalog.h"

#include <QRegularExpression>

namespace {

// The row of a kind in the given place whose name (on band, for band kinds) is name.
ParamKey::Kind kindOf(ParamPlace place, const QString& name, int band = 0)
{
    // The band chooses between a row's EQ name and its crossover name, so one word can stand for
    // different kinds: "type" means one thing on eq1 and another on hpf.
    for (const ParamRow& r : ParamCatalog::rows()) {
        const char* n = ParamCatalog::nameOn(r, band);
        if (r.place == place && n && name == QLatin1String(n))
            return r.kind;
    }
    return ParamKey::Invalid;
}

// A 1-based count in a name, as a 0-based index; -1 when it is not a plain number from 1.
int index(const QString& digits)
{
    // "12" gives 11, while "0", "007" and "1000" give -1. The empty case also covers a regex group
    // that took no part in the match.
    if (digits.isEmpty() || digits.size() > 3 || digits.startsWith(QLatin1Char('0')))
        return -1;
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok && n >= 1 ? n - 1 : -1;
}

ParamKey checked(const ParamKey& key)
{
    return DataManager::isKnown(key) ? key : ParamKey();
}

} // namespace

namespace ParamKeyName {

QString format(const ParamKey& key)
{
    // This lookup takes the whole key, not just its kind, so a key with an impossible channel or
    // band ends here with an empty name.
    const ParamRow* row = ParamCatalog::row(key);
    if (!row)
        return QString();
    const QLatin1String name(ParamCatalog::nameOn(*row, key.index));
    const QString out = QStringLiteral("out%1").arg(key.channel + 1);
    switch (row->place) {
    case ParamPlace::Global:
        return name;
    case ParamPlace::Output:
        return out + QLatin1Char('.') + name;
    case ParamPlace::Mix:
        return QStringLiteral("mix.%1.in%2.src%3.%4")
            .arg(out)
            .arg(key.index + 1)
            .arg(key.source + 1)
            .arg(name);
    // Band names depend on the index as well, so they are built after the switch.
    case ParamPlace::Band:
        break;
    }
    // Band index 30 still reads "eq31"; index 31 reads "hpf" and 32 "lpf".
    if (key.index == ParamKey::HpfBand || key.index == ParamKey::LpfBand)
        return QStringLiteral("%1.%2.%3")
            .arg(out, QLatin1String(key.index == ParamKey::HpfBand ? "hpf" : "lpf"), name);
    return QStringLiteral("%1.eq%2.%3").arg(out).arg(key.index + 1).arg(name);
}

ParamKey parse(const QString& text)
{
    const QString name = text.trimmed().toLower();
    // Device-wide names such as "sub.gain" contain dots themselves, so they are compared whole.
    const ParamKey::Kind global = kindOf(ParamPlace::Global, name);
    if (global != ParamKey::Invalid)
        return ParamKey::global(global);

    static const QRegularExpression mixName(
        QStringLiteral("^mix\\.out(\\d+)\\.in(\\d+)\\.src(\\d+)\\.(gain|on)$"));
    QRegularExpressionMatch m = mixName.match(name);
    if (m.hasMatch()) {
        const int chn = index(m.captured(1));
        const int input = index(m.captured(2));
        const int source = index(m.captured(3));
        if (chn < 0 || input < 0 || source < 0)
            return ParamKey();
        const ParamKey::Kind kind = kindOf(ParamPlace::Mix, m.captured(4));
        return kind == ParamKey::Invalid ? ParamKey()
                                         : checked(ParamKey::mix(kind, chn, input, source));
    }

    static const QRegularExpression bandName(
        QStringLiteral("^out(\\d+)\\.(eq(\\d+)|hpf|lpf)\\.([a-z]+)$"));
    m = bandName.match(name);
    if (m.hasMatch()) {
        const int chn = index(m.captured(1));
        if (chn < 0)
            return ParamKey();
        const QString filter = m.captured(2);
        // The crossovers carry no number, so they must be handled before group 3 is read.
        if (filter == QLatin1String("hpf") || filter == QLatin1String("lpf")) {
            const int band = filter == QLatin1String("hpf") ? ParamKey::HpfBand : ParamKey::LpfBand;
            const ParamKey::Kind kind = kindOf(ParamPlace::Band, m.captured(4), band);
            return kind == ParamKey::Invalid ? ParamKey()
                                             : checked(ParamKey::band(kind, chn, band));
        }
        const int band = index(m.captured(3));
        const ParamKey::Kind kind = kindOf(ParamPlace::Band, m.captured(4), band);
        // The upper bound keeps EQ numbers off the crossover bands: "eq32" would be index 31, the
        // high-pass, which has its own name.
        if (band < 0 || band >= DataManager::EqBands || kind == ParamKey::Invalid)
            return ParamKey();
        return checked(ParamKey::band(kind, chn, band));
    }

    static const QRegularExpression channelName(QStringLiteral("^out(\\d+)\\.([a-z]+)$"));
    m = channelName.match(name);
    if (m.hasMatch()) {
        const int chn = index(m.captured(1));
        const ParamKey::Kind kind = kindOf(ParamPlace::Output, m.captured(2));
        if (chn < 0 || kind == ParamKey::Invalid)
            return ParamKey();
        return checked(ParamKey::output(kind, chn));
    }
    return ParamKey();
}

QString unit(ParamKey::Kind kind)
{
    const ParamRow* row = ParamCatalog::row(kind);
    return row ? QString::fromUtf8(row->unit) : QString();
}

QList<ParamKey> allKeys(int outputCount, int mixInputCount)
{
    QList<ParamKey> known;
    // Filtering keeps the listing order and lets through only keys that name a value.
    for (const ParamKey& k : ParamCatalog::keys(outputCount, mixInputCount))
        if (ParamCatalog::isKnown(k))
            known << k;
    return known;
}

} // namespace ParamKeyName
