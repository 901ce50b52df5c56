#pragma once

// The source values of the device (main source and sub source alike) and the inputs the
// current device has. 0 and 1 are the analogue inputs, 2..4 the digital ones; anything else
// names no input.
namespace SourceInputs {

enum Source
{
    HighIn = 0,
    LowIn = 1, // AUX on devices with the two-channel AUX input
    Bluetooth = 2,
    Spdif = 3,
    Dsd = 4
};

inline bool isAnalogue(int source)
{
    return source == HighIn || source == LowIn;
}

inline bool isDigital(int source)
{
    return source >= Bluetooth && source <= Dsd;
}

// The optional inputs of the current device, from its identity. Without a device, or before
// its identity has arrived, the digital inputs count as present and AUX as absent, as the
// device object itself answers.
struct Present
{
    bool aux = false;
    bool bluetooth = true;
    bool spdif = true;
    bool dsd = true;
};
Present ofCurrentDevice();

} // namespace SourceInputs
