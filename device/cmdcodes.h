/*
 * Keeps command names and their codes in one table, which other code expands by passing a macro as
 * X. The enum takes both columns from it and cmdName() builds its switch from the names, so a row
 * added here reaches both. Every row but the last needs its trailing backslash, and a // comment
 * inside the table would swallow the rows after it. Names must differ or the enum does not
 * compile; codes must differ or the switch in cmdName() gets two equal case labels, which is an
 * error too.
 */
#pragma once

#include "ucharbuffer.h"

// Every command code the program exchanges with the DSP. The device answers each
// request with a report carrying the same code; it never speaks first.
//   0x1712xxxx stored configuration (image, scenes, scene names, cabriolet)
//   0x18000001 factory reset
//   0x2000xxxx live DSP parameters, applied at once
//   0x6000xxxx system: firmware upgrade and identification
#define RUVO_COMMAND_TABLE(X)                                                                      \
    X(CmdReadDspParam, 0x17120053)                                                                 \
    X(CmdLoadScene, 0x17120058)                                                                    \
    X(CmdSaveScene, 0x17120059)                                                                    \
    X(CmdSetCurrentScene, 0x1712005a)                                                              \
    X(CmdDeleteScene, 0x1712005b)                                                                  \
    X(CmdSelectSceneData, 0x1712005c)                                                              \
    X(CmdReadSceneData, 0x1712005d)                                                                \
    X(CmdWriteSceneData, 0x1712005e)                                                               \
    X(CmdReadGlobalParam, 0x1712005f)                                                              \
    X(CmdSelectSceneChunkRead, 0x17120060)                                                         \
    X(CmdSelectSceneChunkWrite, 0x17120061)                                                        \
    X(CmdReadSceneChunk, 0x17120062)                                                               \
    X(CmdWriteSceneChunk, 0x17120063)                                                              \
    X(CmdReadSubChnMix, 0x17120064)                                                                \
    X(CmdReadSceneNames, 0x17120065)                                                               \
    X(CmdSetSceneName, 0x17120066)                                                                 \
    X(CmdReadCabriolet, 0x1712006e)                                                                \
    X(CmdLoadCabrioletScene, 0x1712006f)                                                           \
    X(CmdFactoryReset, 0x18000001)                                                                 \
    X(CmdSetOutputVolume, 0x20000002)                                                              \
    X(CmdSetMixOn, 0x20000003)                                                                     \
    X(CmdSetMixGain, 0x20000004)                                                                   \
    X(CmdSetEqBand, 0x20000005)                                                                    \
    X(CmdSetHpf, 0x20000006)                                                                       \
    X(CmdSetLpf, 0x20000007)                                                                       \
    X(CmdSetChnOutput, 0x20000009)                                                                 \
    X(CmdSetInputEnable, 0x20000019)                                                               \
    X(CmdSetSource, 0x2000001a)                                                                    \
    X(CmdSetSpeakerType, 0x2000001b)                                                               \
    X(CmdSetInputVolume, 0x2000001f)                                                               \
    X(CmdSetSubMix, 0x20000021)                                                                    \
    X(CmdSetNoiseGate, 0x20000022)                                                                 \
    X(CmdSetCabrioletScene, 0x20000026)                                                            \
    X(CmdUpgradeData, 0x60000001)                                                                  \
    X(CmdUpgradeFinish, 0x60000002)                                                                \
    X(CmdUpgradeVerify, 0x60000003)                                                                \
    X(CmdUpgradeStart, 0x60000004)                                                                 \
    X(CmdUpgradeState, 0x60000005)                                                                 \
    X(CmdRemoteUpgradeData, 0x60000100)                                                            \
    X(CmdRemoteUpgradeFinish, 0x60000101)                                                          \
    X(CmdRemoteUpgradeVerify, 0x60000102)                                                          \
    X(CmdRemoteUpgradeStart, 0x60000103)                                                           \
    X(CmdRemoteUpgradeState, 0x60000104)                                                           \
    X(CmdReadDevInfo, 0x60000300)                                                                  \
    X(CmdReadProductModel, 0x60000301)

// Unscoped, so the names are used without a prefix and convert implicitly to CmdCode, the type
// cmdName() takes. The fixed underlying type gives the enum the width and signedness of a CmdCode,
// and a CmdCode that matches no row can still be held in it. Each row states its own value and
// none counts on from the row before, so rows can be reordered, and gaps such as the one between
// 0x17120066 and 0x1712006e stay as written.
enum CmdCodes : CmdCode
{
// Turns one row into one enumerator: X(CmdSetEqBand, 0x20000005) becomes CmdSetEqBand = 0x20000005
// and the comma that separates it from the next. The comma left after the last row is allowed in
// an enum.
#define RUVO_COMMAND_ENUM(name, value) name = value,
    // The macro is passed by name alone, so it is expanded only where the table writes X(...),
    // once for each row. It must still be defined at this line; removing it afterwards keeps it
    // out of the files that include this header.
    RUVO_COMMAND_TABLE(RUVO_COMMAND_ENUM)
#undef RUVO_COMMAND_ENUM
};

// The table's name of a code ("CmdSetEqBand"), or nullptr for a code not in the table.
const char* cmdName(CmdCode cmd);
