/*
 * Reads the optional inputs from the current device, keeping the struct's defaults when there is
 * none.
 */
#include "sourceinputs.h"

#include "dspdevice.h"

SourceInputs::Present SourceInputs::ofCurrentDevice()
{
    Present p;
    if (const DSPDevice* d = DSPDevice::current()) {
        p.aux = d->hasAuxInput();
        p.bluetooth = d->hasBluetoothInput();
        p.spdif = d->hasSpdifInput();
        p.dsd = d->hasDsdInput();
    }
    return p;
}
