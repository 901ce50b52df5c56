#pragma once

#include <QObject>

// The measurement commands of the EQ page, for the selected channel (and, where bands are
// written, its EQ group): filter text import and export, loading and clearing a measurement,
// and opening the automatic EQ. Files are chosen and questions asked through the user
// prompts; results and refusals go to the notice box. A refused file changes nothing.
class EqMeasureFlows : public QObject
{
    Q_OBJECT
public:
    // Reads a filter text, shows what will be written, clamped, converted and skipped, and on
    // consent writes all 31 bands of the EQ group in one batch. A text with shelves asks
    // instead whether to convert them into peaking bands or to skip them.
    static void importFilters();
    // Writes the selected channel's active peaking bands (gain not 0) as filter text, in
    // frequency order.
    static void exportFilters();
    // Reads a frequency response (text export, CSV or FRD) as the selected channel's
    // measurement; of a file with several curves the user picks one.
    static void loadMeasurement();
    static void clearMeasurement();
    // Opens the automatic EQ for the selected channel (it needs a measurement).
    static void autoEq();
};
