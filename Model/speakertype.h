#pragma once

#include <QPair>
#include <QString>

// Speaker type codes 0..28 name the loudspeaker an output channel drives. The code is
// stored in the parameter image; the names are shown translated in the QObject context.

// Number of speaker type codes (0..28).
constexpr int SpeakerTypeCount = 29;

// Crossover classes: which of the two crossover filters a speaker type enables by default.
enum SpeakerCrossoverClass
{
    CrossoverHighPassOnly = 0,
    CrossoverLowPassOnly = 1,
    CrossoverBoth = 2,
    CrossoverNone = 3,
};

// The untranslated source text of a code; a code outside 0..28 gives that of code 0.
QString speakerTypeSourceText(int code);

// Translated name of a code; a code outside 0..28 gives the name of code 0 ("NOTUSED").
QString speakerTypeName(int code);

// The code whose translated name equals name exactly; 0 when none does.
int speakerTypeCode(const QString& name);

// Default crossover frequencies in Hz: first the high-pass, second the low-pass.
// Codes outside 3..28 give 20 / 20000.
QPair<int, int> defaultCrossover(int code);

// 0 high-pass only, 1 low-pass only, 2 both, 3 none (also for codes outside 3..28).
int crossoverClass(int code);

// True for the four subwoofer codes 17, 18, 27 and 28.
bool isSubwooferType(int code);
