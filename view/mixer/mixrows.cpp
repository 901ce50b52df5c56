/*
 * Takes a snapshot of the current device, its counts clamped to what the page can hold, and
 * answers from it which rows are shown. Callers take a new snapshot after a device change, as an
 * old one does not follow.
 */
#include "mixrows.h"

#include "channelcolor.h"
#include "dspdevice.h"
#include "speakertype.h"

#include <algorithm>

QColor MixRows::color(int row)
{
    // Entry row / 2 of the pair palette, which is what a pair colour of id row gives.
    return channelPairColor(row);
}

MixRows::Device MixRows::Device::current()
{
    Device d;
    if (const DSPDevice* dev = DSPDevice::current()) {
        d.inputs = std::clamp(dev->inputCount(), 0, AnalogueCount);
        d.outputs = std::clamp(dev->outputCount(), 0, Columns);
        d.aux = dev->hasAuxInput();
        d.bluetooth = dev->hasBluetoothInput();
        d.spdif = dev->hasSpdifInput();
        d.dsd = dev->hasDsdInput() || dev->capabilityBit5();
    }
    return d;
}

bool MixRows::Device::showsRow(int row) const
{
    if (isAnalogue(row))
        return row < inputs;
    // Row 18 gives kind 2 + 2 / 2 = 3, SPDIF. Rows outside 0..21 end in the default and stay
    // hidden: -1 gets kind 0, 22 gets kind 5.
    switch (initial(row).kind) {
    case 2:
        return bluetooth;
    case 3:
        return spdif;
    case 4:
        return dsd;
    default:
        return false;
    }
}

int MixRows::Device::shownRows() const
{
    // A digital source adds a left and a right row: 8 inputs with Bluetooth and SPDIF make 8 + 2 *
    // 2 = 12.
    return inputs + 2 * (int(bluetooth) + int(spdif) + int(dsd));
}
