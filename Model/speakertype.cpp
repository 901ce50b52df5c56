/*
 * Keeps everything known about a speaker type code in one constant table indexed by that code: its
 * name, default crossover frequencies and crossover class. Lookups by code check the range first
 * and fall back to an unused channel's values, so a bad code never indexes outside the table.
 * Names are translated anew on each call, and the reverse lookup searches the same translated
 * list, so a name maps back to its code only while the language is unchanged.
 */
#include "speakertype.h"

#include <QCoreApplication>
#include <QList>

namespace {

struct SpeakerTypeInfo
{
    // An untranslated literal: QT_TRANSLATE_NOOP only marks it for extraction, and
    // translatedNames() does the translating.
    const char* sourceText;
    int crossoverClass;
    int highPassHz;
    int lowPassHz;
};

// Index = speaker type code.
const SpeakerTypeInfo kSpeakerTypes[SpeakerTypeCount] = {
    {QT_TRANSLATE_NOOP("QObject", "NOTUSED"), CrossoverNone, 20, 20000},
    {QT_TRANSLATE_NOOP("QObject", "Front L FULL"), CrossoverNone, 20, 20000},
    {QT_TRANSLATE_NOOP("QObject", "Front R FULL"), CrossoverNone, 20, 20000},
    {QT_TRANSLATE_NOOP("QObject", "Front L High"), CrossoverHighPassOnly, 5000, 20000},
    {QT_TRANSLATE_NOOP("QObject", "Front R High"), CrossoverHighPassOnly, 5000, 20000},
    {QT_TRANSLATE_NOOP("QObject", "Front L Mid"), CrossoverBoth, 500, 6000},
    {QT_TRANSLATE_NOOP("QObject", "Front R Mid"), CrossoverBoth, 500, 6000},
    {QT_TRANSLATE_NOOP("QObject", "Front L Low"), CrossoverBoth, 60, 800},
    {QT_TRANSLATE_NOOP("QObject", "Front R Low"), CrossoverBoth, 60, 800},
    {QT_TRANSLATE_NOOP("QObject", "Rear L Full"), CrossoverNone, 20, 20000},
    {QT_TRANSLATE_NOOP("QObject", "Rear R Full"), CrossoverNone, 20, 20000},
    {QT_TRANSLATE_NOOP("QObject", "Rear L High"), CrossoverHighPassOnly, 5000, 20000},
    {QT_TRANSLATE_NOOP("QObject", "Rear R High"), CrossoverHighPassOnly, 5000, 20000},
    {QT_TRANSLATE_NOOP("QObject", "Rear L Mid"), CrossoverBoth, 500, 6000},
    {QT_TRANSLATE_NOOP("QObject", "Rear R Mid"), CrossoverBoth, 500, 6000},
    {QT_TRANSLATE_NOOP("QObject", "Rear L Low"), CrossoverBoth, 60, 800},
    {QT_TRANSLATE_NOOP("QObject", "Rear R Low"), CrossoverBoth, 60, 800},
    {QT_TRANSLATE_NOOP("QObject", "Subwoofer_1"), CrossoverLowPassOnly, 20, 200},
    {QT_TRANSLATE_NOOP("QObject", "Subwoofer_2"), CrossoverLowPassOnly, 20, 200},
    {QT_TRANSLATE_NOOP("QObject", "Front Center Full"), CrossoverBoth, 20, 20000},
    {QT_TRANSLATE_NOOP("QObject", "Front Center High"), CrossoverBoth, 4000, 20000},
    {QT_TRANSLATE_NOOP("QObject", "Front Center Mid"), CrossoverBoth, 500, 6000},
    {QT_TRANSLATE_NOOP("QObject", "Front Center Low"), CrossoverBoth, 500, 5000},
    {QT_TRANSLATE_NOOP("QObject", "D-pillar L"), CrossoverBoth, 500, 5000},
    {QT_TRANSLATE_NOOP("QObject", "D-pillar R"), CrossoverBoth, 500, 5000},
    {QT_TRANSLATE_NOOP("QObject", "STW L"), CrossoverNone, 20, 20000},
    {QT_TRANSLATE_NOOP("QObject", "STW R"), CrossoverNone, 20, 20000},
    {QT_TRANSLATE_NOOP("QObject", "Subwoofer_3"), CrossoverLowPassOnly, 20, 200},
    {QT_TRANSLATE_NOOP("QObject", "Subwoofer_4"), CrossoverLowPassOnly, 20, 200},
};

bool isCode(int code)
{
    return code >= 0 && code < SpeakerTypeCount;
}

// Built afresh on every call, so a language switch shows at once.
QStringList translatedNames()
{
    QStringList names;
    names.reserve(SpeakerTypeCount);
    // Table order is kept, so a name's position in the list is its code; speakerTypeCode() relies
    // on this.
    for (const SpeakerTypeInfo& info : kSpeakerTypes)
        names << QCoreApplication::translate("QObject", info.sourceText);
    return names;
}

} // namespace

QString speakerTypeSourceText(int code)
{
    return QString::fromLatin1(kSpeakerTypes[isCode(code) ? code : 0].sourceText);
}

QString speakerTypeName(int code)
{
    return translatedNames().at(isCode(code) ? code : 0);
}

int speakerTypeCode(const QString& name)
{
    // The first match wins: if two types were translated to the same text, the lower code would be
    // returned.
    const int code = translatedNames().indexOf(name);
    return code < 0 ? 0 : code;
}

QPair<int, int> defaultCrossover(int code)
{
    // Codes below 3 are full-range or unused and share the 20 / 20000 of code 0.
    const SpeakerTypeInfo& info = kSpeakerTypes[code >= 3 && isCode(code) ? code : 0];
    // Code 7 gives 60 / 800 and code 17 gives 20 / 200, while 2, -1 and 40 all read row 0 and give
    // 20 / 20000.
    return qMakePair(info.highPassHz, info.lowPassHz);
}

int crossoverClass(int code)
{
    return code >= 3 && isCode(code) ? kSpeakerTypes[code].crossoverClass : CrossoverNone;
}

bool isSubwooferType(int code)
{
    // The subwoofers sit in two separate pairs of rows, so this list has to follow the table if
    // rows ever move.
    return code == 17 || code == 18 || code == 27 || code == 28;
}
