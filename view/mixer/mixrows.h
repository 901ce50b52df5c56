#pragma once

#include <QColor>

// The rows and columns of the mixer page. There are 22 input rows, each a pair of an input
// index and a source kind (the source value of the device: 0 HIGH-IN, 1 LOW-IN or AUX, 2 BT,
// 3 SPDIF, 4 DSD), and one column per output channel 0..15:
//   rows 0..15   analogue inputs 0..15 of the current analogue source (kind 0 or 1)
//   rows 16, 17  Bluetooth left and right, inputs 0 and 1, kind 2
//   rows 18, 19  SPDIF left and right, inputs 2 and 3, kind 3
//   rows 20, 21  DSD left and right, inputs 4 and 5, kind 4
// The digital kinds use these fixed input indices on the device.
namespace MixRows {

constexpr int Count = 22;
constexpr int AnalogueCount = 16;
constexpr int Columns = 16;
// Design sizes: one row of the matrix and one column. A column is a cross-point (or a column
// header) 105 wide and a gap of 4; with margins of 10 at both ends 16 columns fill 16 x 110.
constexpr int RowHeight = 40;
constexpr int ColumnWidth = 110;
constexpr int CellWidth = 105;
constexpr int ColumnGap = 4;
constexpr int EdgeMargin = 10;

struct Row
{
    int input;
    int kind;
};

// The row as built, before any source is known: analogue rows take HIGH-IN.
inline Row initial(int row)
{
    if (row < AnalogueCount)
        return {row, 0};
    return {row - AnalogueCount, 2 + (row - AnalogueCount) / 2};
}

inline bool isAnalogue(int row)
{
    return row >= 0 && row < AnalogueCount;
}

// Analogue rows follow the source while it is analogue and keep their kind while a digital
// source plays; the digital rows never change.
inline int kindFor(int row, int kind, int source)
{
    return isAnalogue(row) && (source == 0 || source == 1) ? source : kind;
}

// The row's colour from the pair palette: analogue pairs share entries 0..7, Bluetooth takes
// entry 8, SPDIF 9 and DSD 10.
QColor color(int row);

// What the current device offers the page (its identity; without one, a 16/16 device whose
// digital inputs count as present).
struct Device
{
    int inputs = 16;
    int outputs = 16;
    bool aux = false;
    bool bluetooth = true;
    bool spdif = true;
    bool dsd = true; // a DSD input, or capability bit 5 (extra DSD rows)

    static Device current();
    bool showsRow(int row) const;
    int shownRows() const;
    bool showsColumn(int chn) const { return chn >= 0 && chn < outputs; }
};

// Whether a row of kind/input belongs to the playing source and can be edited: on AUX
// devices only the first two inputs of the AUX source do.
inline bool isLit(int input, int kind, int source, bool aux)
{
    return kind == source && !(aux && kind == 1 && input >= 2);
}

} // namespace MixRows
