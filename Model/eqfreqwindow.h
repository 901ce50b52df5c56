#pragma once

// The frequency window a fine-tuning slider covers for an EQ band: the one-third-octave slot
// the band's frequency lies in. The slots tile 20 Hz .. 20 kHz without gaps, each holding one
// of the ISO centres; the bounds are whole Hz and inclusive.
struct FreqWindow
{
    int min = 0;
    int max = 0;

    bool contains(int hz) const { return hz >= min && hz <= max; }
    friend bool operator==(const FreqWindow& a, const FreqWindow& b)
    {
        return a.min == b.min && a.max == b.max;
    }
};

// The first slot, searched from 20 Hz upwards, that contains hz; 0..0 for a frequency outside
// 20 Hz .. 20 kHz.
FreqWindow thirdOctaveWindow(int hz);
