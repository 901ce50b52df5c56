/*
 * Turns raw reports into one-line text for the packet log. Both describe functions start with the
 * name of the command code and then append the payload fields, read at fixed offsets for that
 * code. Requests are sorted into reads, chunked writes and single commands; for replies the caller
 * says whether the chunk header is present. The checksum is not tested here, so a bad report is
 * decoded like a good one.
 */
#include "simlog.h"

#include <QDateTime>

#include <cstdarg>
#include <cstdio>

namespace dspsim {

using namespace wire;

namespace {

// Cuts the text at 255 characters, as vsnprintf keeps room for the terminating NUL. It uses up ap,
// so the caller must start a fresh list for each call and end it afterwards.
std::string vformat(const char* fmt, va_list ap)
{
    char buf[256];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    return buf;
}

#if defined(__GNUC__)
// Lets the compiler check the arguments against the format: s is argument 1, fmt is 2 and the
// values start at 3. The 255-character limit applies to each appended piece, not to the whole of
// s.
__attribute__((format(printf, 2, 3)))
#endif
void add(std::string& s, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    s += vformat(fmt, ap);
    va_end(ap);
}

// An unknown code still gives a usable line, with its value in hex, because cmd::name returns
// nullptr for it.
std::string codeName(uint32_t code)
{
    const char* n = cmd::name(code);
    if (n)
        return n;
    char buf[32];
    std::snprintf(buf, sizeof buf, "unknown 0x%08X", code);
    return buf;
}

// Text of a fixed-size, possibly NUL-terminated name field, non-printable bytes as '?'.
std::string text(const uint8_t* p, size_t n)
{
    std::string s;
    // Stops at the first NUL or after n bytes, so a name that fills its field needs no terminator.
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 names readable.
    for (size_t i = 0; i < n && p[i]; ++i)
        s += (p[i] >= 0x20 && p[i] != 0x7F) ? char(p[i]) : '?';
    return s;
}

// Prints at most four words whatever the count says, so a wild count from the wire cannot lead the
// read past the payload. A count of 10 gives four words and " ...", a count of 0 an empty string.
std::string hexWords(const uint8_t* p, uint32_t words)
{
    std::string s;
    for (uint32_t i = 0; i < words && i < 4; ++i)
        add(s, "%s%08X", i ? " " : "", getU32(p + 4 * i));
    if (words > 4)
        s += " ...";
    return s;
}

// The number comes straight from the report and may be negative or too large, so both ends are
// tested before indexing.
const char* sourceName(int s)
{
    static const char* const names[] = {"HIGH-IN", "LOW-IN", "AUX", "SPDIF", "DSD"};
    return s >= 0 && s < 5 ? names[s] : "?";
}

// Codes whose request carries word offset, word count and then data. One left out of this list
// would be decoded by the switch in describeRequest instead.
bool isChunkedWrite(uint32_t code)
{
    return code == cmd::WriteSceneData || code == cmd::WriteSceneChunk ||
           code == cmd::UpgradeData || code == cmd::RemoteUpgradeData;
}

// Decides in describeRequest whether a request is shown as a read, and in the reply whether the
// payload is shown as data or just as an acknowledgement.
bool isRead(uint32_t code)
{
    switch (code) {
    case cmd::ReadDspParam:
    case cmd::ReadSceneData:
    case cmd::ReadGlobalParam:
    case cmd::ReadSceneChunk:
    case cmd::ReadSubChnMix:
    case cmd::ReadSceneNames:
    case cmd::ReadCabriolet:
    case cmd::UpgradeState:
    case cmd::RemoteUpgradeState:
    case cmd::ReadDevInfo:
    case cmd::ReadProductModel:
        return true;
    default:
        return false;
    }
}

void upgradeRecord(std::string& s, const uint8_t* p)
{
    add(s, " guard=0x%08X length=%u checksum=%u", getU32(p), getU32(p + 8), getU32(p + 12));
}

// Shared by the EQ band, high-pass and low-pass commands. The floats start at payload byte 16;
// bytes 8 to 15 are not shown.
void band(std::string& s, const uint8_t* p)
{
    add(s, " chn=%d band=%d order=%g freq=%gHz gain=%gdB q=%g type=%g", getI32(p), getI32(p + 4),
        double(getF32(p + 16)), double(getF32(p + 20)), double(getF32(p + 24)),
        double(getF32(p + 28)), double(getF32(p + 32)));
}

} // namespace

std::string describeRequest(const Report& r)
{
    const uint32_t code = cmdOf(r);
    const uint8_t* p = payload(r);
    std::string s = codeName(code);

    if (isRead(code)) {
        const uint32_t count = getU32(p + 4);
        // A count of zero means no range was given; otherwise offset 20 and count 10 print as
        // "read words 20+10".
        if (count == 0)
            s += " read";
        else
            add(s, " read words %u+%u", getU32(p), count);
        return s;
    }
    if (isChunkedWrite(code)) {
        const uint32_t count = getU32(p + 4);
        add(s, " write words %u+%u", getU32(p), count);
        // Eight data words end at payload byte 8 + 8 * 4 = 40, where the total follows. Scene
        // chunks may hold ten words, so there the same bytes are data.
        if (code == cmd::UpgradeData || code == cmd::RemoteUpgradeData)
            add(s, " of %u", getU32(p + kTotalWordsOffset));
        s += " [" + hexWords(p + 8, count) + "]";
        return s;
    }

    switch (code) {
    case cmd::LoadScene:
    case cmd::SaveScene:
    case cmd::SetCurrentScene:
    case cmd::DeleteScene:
    case cmd::SelectSceneData:
    case cmd::LoadCabrioletScene:
        add(s, " slot=%d", getI32(p));
        break;
    case cmd::SetCabrioletScene:
        add(s, " scene=%d", getI32(p));
        break;
    case cmd::SelectSceneChunkRead:
    case cmd::SelectSceneChunkWrite:
        add(s, " slot=%d chunk=%d", getI32(p), getI32(p + 4));
        break;
    case cmd::SetSceneName:
        // The name goes in as an argument, so a percent sign in it is printed and not taken as a
        // format.
        add(s, " slot=%u name=\"%s\"", getU32(p), text(p + 4, 32).c_str());
        break;
    case cmd::SetOutputVolume:
    case cmd::SetInputVolume:
        add(s, " input=%.2fdB output=%.2fdB inputOn=%g outputOn=%g", double(getF32(p)),
            double(getF32(p + 4)), double(getF32(p + 8)), double(getF32(p + 12)));
        break;
    case cmd::SetChnOutput:
        add(s, " chn=%d level=%.2fdB delay=%.3fms phase=%g on=%g eqBypass=%g", getI32(p),
            double(getF32(p + 4)), double(getF32(p + 8)), double(getF32(p + 12)),
            double(getF32(p + 16)), double(getF32(p + 20)));
        break;
    case cmd::SetMixGain:
        add(s, " chn=%d input=%d source=%d(%s) gain=%.2fdB", getI32(p), getI32(p + 8),
            getI32(p + 20), sourceName(getI32(p + 20)), double(getF32(p + 12)));
        break;
    case cmd::SetMixOn:
        add(s, " chn=%d mask=0x%04X source=%d(%s)", getI32(p), getU32(p + 4), getI32(p + 20),
            sourceName(getI32(p + 20)));
        break;
    case cmd::SetEqBand:
    case cmd::SetHpf:
    case cmd::SetLpf:
        band(s, p);
        break;
    case cmd::SetInputEnable:
        add(s, " mask=0x%04X", getU32(p));
        break;
    case cmd::SetSource:
        add(s, " source=%d(%s)", getI32(p), sourceName(getI32(p)));
        break;
    case cmd::SetSpeakerType:
        add(s, " chn=%d type=%d aux=%d", getI32(p), getI32(p + 4), getI32(p + 8));
        break;
    case cmd::SetSubMix:
        add(s, " enable=%g chn=%d gain=%g attack=%gms delay=%gms threshold=%g", double(getF32(p)),
            getI32(p + 4), double(getF32(p + 8)), double(getF32(p + 12)), double(getF32(p + 16)),
            double(getF32(p + 20)));
        break;
    case cmd::SetNoiseGate:
        add(s, " enable=%g threshold=%gdB attack=%gms delay=%gms", double(getF32(p)),
            double(getF32(p + 4)), double(getF32(p + 8)), double(getF32(p + 12)));
        break;
    case cmd::UpgradeVerify:
    case cmd::UpgradeFinish:
    case cmd::RemoteUpgradeVerify:
    case cmd::RemoteUpgradeFinish:
        upgradeRecord(s, p);
        break;
    case cmd::FactoryReset:
    case cmd::UpgradeStart:
    case cmd::RemoteUpgradeStart:
        break;
    default:
        // The payload is 12 words long; hexWords shows the first four.
        s += " [" + hexWords(p, 12) + "]";
        break;
    }
    return s;
}

// The code alone does not settle the shape of a reply, hence the chunked flag. With it set, a read
// shows its data and any other code an acknowledged range; without it, the fields are picked by
// code.
std::string describeReply(const Report& r, bool chunked)
{
    const uint32_t code = cmdOf(r);
    const uint8_t* p = payload(r);
    std::string s = codeName(code);

    if (chunked) {
        const uint32_t count = getU32(p + 4);
        if (isRead(code))
            add(s, " data words %u+%u [%s]", getU32(p), count, hexWords(p + 8, count).c_str());
        else
            add(s, " ack words %u+%u", getU32(p), count);
        return s;
    }

    switch (code) {
    case cmd::ReadDevInfo:
        // The firmware word holds one version part per byte below the top one: 0x00010203 prints
        // as 1.2.3.
        add(s,
            " model=0x%08X firmware=%u.%u.%u outputs=%u inputs=%u lowInputs=%u caps=0x%02X"
            " slots=%u features=0x%08X trigger=0x%02X",
            getU32(p), (getU32(p + 4) >> 16) & 0xFF, (getU32(p + 4) >> 8) & 0xFF,
            getU32(p + 4) & 0xFF, p[16], p[17], p[18], p[19], p[23], getU32(p + 24), p[14]);
        break;
    case cmd::ReadProductModel:
        add(s, " name=\"%s\"", text(p, 32).c_str());
        break;
    case cmd::ReadCabriolet:
        add(s, " flags=0x%08X scene=%d", getU32(p), getI32(p + 4));
        break;
    case cmd::UpgradeState:
    case cmd::RemoteUpgradeState:
        // The byte count sits at offset 2, off a word boundary; getU32 joins single bytes, so
        // alignment does not matter.
        add(s, " ready=%u received=%u bytes", p[0], getU32(p + 2));
        break;
    case cmd::UpgradeVerify:
    case cmd::RemoteUpgradeVerify:
        add(s, " checksum=%u", getU32(p + 12));
        break;
    default:
        s += isRead(code) ? " data [" + hexWords(p, 12) + "]" : std::string(" ack");
        break;
    }
    return s;
}

std::string format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    return s;
}

// Local time without a date, so stamps start again at midnight and follow changes of the system
// clock.
std::string logTimestamp()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")).toStdString();
}

} // namespace dspsim
