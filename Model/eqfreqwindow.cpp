/*
 * Finds the slider window for a frequency by walking a fixed table of adjoining one-third-octave
 * slots from low to high and returning the slot that holds it.
 */
#include "eqfreqwindow.h"

#include <iterator>

namespace {

// Inclusive bounds in Hz, ascending; each slot holds one ISO centre (20, 25, 31, ... 20000).
constexpr FreqWindow kThirdOctaveWindows[] = {
    {20, 23},       {24, 27},     {28, 35},     {36, 46},      {47, 56},       {57, 74},
    {75, 92},       {93, 115},    {116, 148},   {149, 185},    {186, 235},     {236, 285},
    {286, 370},     {371, 475},   {476, 580},   {581, 720},    {721, 930},     {931, 1150},
    {1151, 1400},   {1401, 1800}, {1801, 2280}, {2281, 2800},  {2801, 3600},   {3601, 4600},
    {4601, 5800},   {5801, 7400}, {7401, 9200}, {9201, 11600}, {11601, 14800}, {14801, 18400},
    {18401, 20000},
};
static_assert(std::size(kThirdOctaveWindows) == 31, "one slot per EQ band");

} // namespace

FreqWindow thirdOctaveWindow(int hz)
{
    // 1000 Hz fails every slot up to 930 and stops at 931..1150.
    for (const FreqWindow& w : kThirdOctaveWindows)
        if (w.contains(hz))
            return w;
    // 19 Hz or 20001 Hz ends here.
    return {};
}
