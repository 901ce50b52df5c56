/*
 * Computes, checks and writes the report checksum, and maps command codes to their log names. seal
 * and isGood both go through reportSum, so sender and receiver cover the same words. The name
 * table stands apart from this and keeps no state.
 */
#include "simwire.h"

namespace dspsim {
namespace wire {

// Adds the word at 4 and then those from 12 to 60. The sequence number at 0 and the checksum at 8
// are left out, so neither affects the result. Unsigned overflow wraps, which gives the sum modulo
// 2^32.
uint32_t reportSum(const Report& r)
{
    uint32_t sum = getU32(&r[4]);
    for (size_t off = 12; off < kReportSize; off += 4)
        sum += getU32(&r[off]);
    return sum;
}

// The zero test rejects an all-zero report, whose sum would otherwise match its checksum field.
// The magic is not compared by itself; it counts only as part of the sum.
bool isGood(const Report& r)
{
    const uint32_t sum = reportSum(r);
    return sum != 0 && sum == getU32(&r[8]);
}

// The payload must be complete before this call, since a later change to it would make the
// checksum stale. The sequence number may change afterwards.
void seal(Report& r, uint32_t seq, uint32_t code)
{
    putU32(&r[0], seq);
    putU32(&r[4], kMagic);
    putU32(&r[12], code);
    // Must follow the magic and the code, which are both summed. With an empty payload and
    // UpgradeStart, 0xBEEFFEE3 + 0x60000004 wraps to 0x1EEFFEE7.
    putU32(&r[8], reportSum(r));
}

} // namespace wire

namespace cmd {

// The strings are literals, so the caller may keep the pointer and must not free it. A new code
// needs a case here to appear by name in the log; two codes of equal value would not compile.
const char* name(uint32_t code)
{
    switch (code) {
    case ReadDspParam:
        return "CmdReadDspParam";
    case LoadScene:
        return "CmdLoadScene";
    case SaveScene:
        return "CmdSaveScene";
    case SetCurrentScene:
        return "CmdSetCurrentScene";
    case DeleteScene:
        return "CmdDeleteScene";
    case SelectSceneData:
        return "CmdSelectSceneData";
    case ReadSceneData:
        return "CmdReadSceneData";
    case WriteSceneData:
        return "CmdWriteSceneData";
    case ReadGlobalParam:
        return "CmdReadGlobalParam";
    case SelectSceneChunkRead:
        return "CmdSelectSceneChunkRead";
    case SelectSceneChunkWrite:
        return "CmdSelectSceneChunkWrite";
    case ReadSceneChunk:
        return "CmdReadSceneChunk";
    case WriteSceneChunk:
        return "CmdWriteSceneChunk";
    case ReadSubChnMix:
        return "CmdReadSubChnMix";
    case ReadSceneNames:
        return "CmdReadSceneNames";
    case SetSceneName:
        return "CmdSetSceneName";
    case ReadCabriolet:
        return "CmdReadCabriolet";
    case LoadCabrioletScene:
        return "CmdLoadCabrioletScene";
    case FactoryReset:
        return "CmdFactoryReset";
    case SetOutputVolume:
        return "CmdSetOutputVolume";
    case SetMixOn:
        return "CmdSetMixOn";
    case SetMixGain:
        return "CmdSetMixGain";
    case SetEqBand:
        return "CmdSetEqBand";
    case SetHpf:
        return "CmdSetHpf";
    case SetLpf:
        return "CmdSetLpf";
    case SetChnOutput:
        return "CmdSetChnOutput";
    case SetInputEnable:
        return "CmdSetInputEnable";
    case SetSource:
        return "CmdSetSource";
    case SetSpeakerType:
        return "CmdSetSpeakerType";
    case SetInputVolume:
        return "CmdSetInputVolume";
    case SetSubMix:
        return "CmdSetSubMix";
    case SetNoiseGate:
        return "CmdSetNoiseGate";
    case SetCabrioletScene:
        return "CmdSetCabrioletScene";
    case UpgradeData:
        return "CmdUpgradeData";
    case UpgradeFinish:
        return "CmdUpgradeFinish";
    case UpgradeVerify:
        return "CmdUpgradeVerify";
    case UpgradeStart:
        return "CmdUpgradeStart";
    case UpgradeState:
        return "CmdUpgradeState";
    case RemoteUpgradeData:
        return "CmdRemoteUpgradeData";
    case RemoteUpgradeFinish:
        return "CmdRemoteUpgradeFinish";
    case RemoteUpgradeVerify:
        return "CmdRemoteUpgradeVerify";
    case RemoteUpgradeStart:
        return "CmdRemoteUpgradeStart";
    case RemoteUpgradeState:
        return "CmdRemoteUpgradeState";
    case ReadDevInfo:
        return "CmdReadDevInfo";
    case ReadProductModel:
        return "CmdReadProductModel";
    default:
        return nullptr;
    }
}

} // namespace cmd
} // namespace dspsim
