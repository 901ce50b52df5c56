/*
 * Holds a local copy of the DSP's parameter image and keeps it in step with the device. A typical
 * setter checks its ranges, queues a command with queueWrite() and stores the new value in the
 * image at once, without waiting for an answer; the parameter getters read the image alone.
 * Loading runs the other way: loadDspParam() requests the data and handleReply() stores it, going
 * on to the scene when only the global block came. Offsets come from the family's ImageLayout, so
 * the same code serves both families. Many commands carry a whole record, so an edit resends its
 * neighbours from the image.
 */
#include "paramdevice.h"

#include "cmdcodes.h"
#include "configmanger.h"
#include "datatransfer.h"
#include "devicefeedback.h"

#include <QDebug>
#include <QTimer>
#include <cmath>
#include <cstring>

using namespace ImageRules;

namespace {

// Sources are numbered 0 to 4: two multichannel ones, then three two-channel ones that keep their
// routing in pairMix.
constexpr int Sources = 5;
// The 16-output image is the larger one, 16556 bytes against 12004, and gets the longer time-out.
constexpr int ReadConfigTimeout16 = 5000;
constexpr int ReadConfigTimeout12 = 3000;

} // namespace

// Two images of the same layout are kept: m_image follows the device, while m_defaultImage
// supplies the values shown for a bypassed channel and the product model that handleReply()
// compares with. Both exist before openDevice() runs in the body. As this is a constructor, that
// call reaches ParamDevice's own version, not an override in a derived class.
ParamDevice::ParamDevice(const Family& family, QObject* parent)
    : DSPDevice(family.index, family.layout->outputs, family.layout->defaultInputs, parent)
    , m_image(*family.layout)
    , m_defaultImage(*family.layout)
    , m_productIds(family.productIds)
{
    // A device plugged in at start opens without any notification.
    openDevice();
}

// Both product ids share one layout but load differently: loadDspParam() reads the whole image
// from the first, and from the second the global block before the scene.
I8O12Param::I8O12Param(QObject* parent)
    : ParamDevice({0, &I8O12Layout, {ProductI8O12, ProductI8O12Chunked}}, parent)
{
}

I16O16Param::I16O16Param(QObject* parent)
    : ParamDevice({1, &I16O16Layout, {ProductI16O16}}, parent)
{
}

// --- Range rules --------------------------------------------------------------------------

bool ParamDevice::goodChn(int chn) const
{
    // The device's output count, but never beyond the records the image holds.
    return chn >= 0 && chn < outputCount() && chn < layout().outputs;
}

// Example: the 12-output layout has 14 mixer entries, so an input count of 16 is cut to 14.
// Without the cut, gain entry 14 of source 0 would lie at 20 + 4 * 14 = 76, which is the first
// switch of that source.
int ParamDevice::mixInputLimit() const
{
    // The mixer arrays hold mixEntries inputs; a larger input count cannot be represented.
    return std::min(inputCount(), layout().mixEntries);
}

// Example: the 16-output layout has 14 flags from offset 16, so the flag of input 14 would lie at
// 16 + 4 * 14 = 72, the offset of cabrioletScene.
int ParamDevice::enableLimit() const
{
    // Inputs beyond the inputEnable array are ignored: their flags would land on
    // cabrioletScene and the reserved word.
    return std::min(inputCount(), layout().inputEnableEntries);
}

bool ParamDevice::goodInput(int input) const
{
    return input >= 0 && input < mixInputLimit();
}

// While a channel's EQ is bypassed, setBandGain(), setBandQ() and setBandFreq() drop their edits,
// and several band getters answer from the default image. setBandOrder(), setBandType() and
// setBand() do not ask, so they still work then.
bool ParamDevice::bypassed(int chn) const
{
    return roundHalfUp(m_image.chnFloat(chn, layout().eqBypass)) != 0;
}

int ParamDevice::mixGainOffset(int input, int source) const
{
    return layout().mixGainOffset(input, source);
}

int ParamDevice::mixOnOffset(int input, int source) const
{
    return layout().mixOnOffset(input, source);
}

// --- Family facts -------------------------------------------------------------------------

bool ParamDevice::hasSixteenOutputs() const
{
    return layout().outputs == 16;
}

QString ParamDevice::sceneFileSuffix() const
{
    return QString::fromLatin1(layout().sceneFileSuffix);
}

QString ParamDevice::allScenesFileSuffix() const
{
    return QString::fromLatin1(layout().allScenesFileSuffix);
}

QByteArray ParamDevice::sceneParamCopy() const
{
    return m_image.sceneCopy();
}

// One scene is 16 * 1028 + 4 = 16452 bytes for the 16-output family and 12 * 992 + 4 = 11908 for
// the 12-output one.
int ParamDevice::sceneParamSize() const
{
    return layout().sceneSize();
}

// --- Masters ------------------------------------------------------------------------------

void ParamDevice::sendMaster(CmdCode cmd, double inputVolume, double outputVolume, bool inputOn,
                             bool outputOn)
{
    const ImageLayout& L = layout();
    // The call is dropped only when all four values already match the image, whichever of the two
    // commands was asked for.
    if (sameValue(m_image.globalFloat(L.inputVolume), inputVolume) &&
        sameValue(m_image.globalFloat(L.outputVolume), outputVolume) &&
        isOn(m_image.globalFloat(L.inputVolumeOn)) == inputOn &&
        isOn(m_image.globalFloat(L.outputVolumeOn)) == outputOn)
        return;
    // Both master commands carry the same 16 bytes: input volume, output volume, then the two
    // switches as floats.
    unsigned char payload[16];
    le::putF32(payload, float(inputVolume));
    le::putF32(payload + 4, float(outputVolume));
    le::putF32(payload + 8, flag(inputOn));
    le::putF32(payload + 12, flag(outputOn));
    // The command is queued before the image changes, but nothing here waits for the device: from
    // the next line on, the getters show the new values.
    queueWrite(cmd, payload, sizeof payload);
    m_image.setGlobalFloat(L.inputVolume, float(inputVolume));
    m_image.setGlobalFloat(L.outputVolume, float(outputVolume));
    m_image.setGlobalFloat(L.inputVolumeOn, flag(inputOn));
    m_image.setGlobalFloat(L.outputVolumeOn, flag(outputOn));
}

void ParamDevice::setOutputMaster(double inputVolume, double outputVolume, bool inputOn,
                                  bool outputOn)
{
    sendMaster(CmdSetOutputVolume, inputVolume, outputVolume, inputOn, outputOn);
}

void ParamDevice::setInputMaster(double inputVolume, double outputVolume, bool inputOn,
                                 bool outputOn)
{
    sendMaster(CmdSetInputVolume, inputVolume, outputVolume, inputOn, outputOn);
}

// --- Channel outputs ----------------------------------------------------------------------

void ParamDevice::sendChnOutput(int chn, float level, float delay, float phase, float enable,
                                float bypass)
{
    // The command has no form for a single field: it carries the channel and all five values. Each
    // setter below therefore changes its own value and passes the other four as the image holds
    // them, so a wrong image value would go out with the next edit of any of them.
    const ImageLayout& L = layout();
    unsigned char payload[24];
    le::putI32(payload, chn);
    le::putF32(payload + 4, level);
    le::putF32(payload + 8, delay);
    le::putF32(payload + 12, phase);
    le::putF32(payload + 16, enable);
    le::putF32(payload + 20, bypass);
    queueWrite(CmdSetChnOutput, payload, sizeof payload);
    m_image.setChnFloat(chn, L.level, level);
    m_image.setChnFloat(chn, L.delay, delay);
    m_image.setChnFloat(chn, L.phase, phase);
    m_image.setChnFloat(chn, L.enable, enable);
    m_image.setChnFloat(chn, L.eqBypass, bypass);
}

// Level and switch travel together, so a change of either one sends the command. A channel out of
// range is ignored without a sign to the caller, as in the other channel setters.
void ParamDevice::setOutputLevel(int chn, double dB, bool on)
{
    if (!goodChn(chn))
        return;
    const ImageLayout& L = layout();
    if (sameValue(m_image.chnFloat(chn, L.level), dB) &&
        isOn(m_image.chnFloat(chn, L.enable)) == on)
        return;
    sendChnOutput(chn, float(dB), m_image.chnFloat(chn, L.delay), m_image.chnFloat(chn, L.phase),
                  flag(on), m_image.chnFloat(chn, L.eqBypass));
}

void ParamDevice::setOutputDelay(int chn, double ms)
{
    if (!goodChn(chn))
        return;
    const ImageLayout& L = layout();
    if (sameValue(m_image.chnFloat(chn, L.delay), ms))
        return;
    sendChnOutput(chn, m_image.chnFloat(chn, L.level), float(ms), m_image.chnFloat(chn, L.phase),
                  m_image.chnFloat(chn, L.enable), m_image.chnFloat(chn, L.eqBypass));
}

void ParamDevice::setOutputPhase(int chn, double degrees)
{
    if (!goodChn(chn))
        return;
    const ImageLayout& L = layout();
    if (sameValue(m_image.chnFloat(chn, L.phase), degrees))
        return;
    sendChnOutput(chn, m_image.chnFloat(chn, L.level), m_image.chnFloat(chn, L.delay),
                  float(degrees), m_image.chnFloat(chn, L.enable),
                  m_image.chnFloat(chn, L.eqBypass));
}

// Besides the command, this changes what the band methods do: once the flag is set in the image,
// gain, Q and frequency edits are refused until it is cleared. The stored bands are left as they
// are and show again afterwards.
void ParamDevice::setOutputEqBypass(int chn, bool bypass)
{
    if (!goodChn(chn))
        return;
    const ImageLayout& L = layout();
    if (isOn(m_image.chnFloat(chn, L.eqBypass)) == bypass)
        return;
    sendChnOutput(chn, m_image.chnFloat(chn, L.level), m_image.chnFloat(chn, L.delay),
                  m_image.chnFloat(chn, L.phase), m_image.chnFloat(chn, L.enable), flag(bypass));
}

// --- Mixer --------------------------------------------------------------------------------

void ParamDevice::setMixerGain(int chn, int input, int source, double dB)
{
    if (!goodChn(chn) || !goodInput(input) || source < 0 || source >= Sources)
        return;
    // A two-channel source has entries only for its own pair, and the offset looks at the input's
    // lowest bit alone. Example: source 3 reaches inputs 2 and 3; input 5 would otherwise
    // overwrite the gain of input 3.
    if (!ImageLayout::mixReaches(input, source))
        return;
    const int offset = mixGainOffset(input, source);
    if (sameValue(m_image.chnFloat(chn, offset), dB))
        return;
    // The mixer commands share a 24-byte shape: channel at 0, mask at 4, input at 8, gain at 12
    // and source at 20. The buffer starts zeroed because each command leaves some of these unset.
    unsigned char payload[24] = {};
    le::putI32(payload, chn);
    le::putI32(payload + 8, input);
    le::putF32(payload + 12, float(dB));
    le::putI32(payload + 20, source);
    queueWrite(CmdSetMixGain, payload, sizeof payload);
    m_image.setChnFloat(chn, offset, float(dB));
}

void ParamDevice::setMixerGainCurrent(int chn, int input, double dB)
{
    // The source comes from the image, which a device reply can fill with any number, so it is
    // checked before use.
    const int source = m_image.globalInt(layout().source);
    if (source >= 0 && source < Sources)
        setMixerGain(chn, input, source, dB);
}

// Sends the switches of one source as a single mask and copies them to the image. There is no test
// for an unchanged mask, and setMixerOn() depends on that: it changes the image first, so such a
// test would find nothing new and never send.
void ParamDevice::setMixerOnMask(int chn, int source, int mask)
{
    if (!goodChn(chn) || source < 0 || source >= Sources)
        return;
    unsigned char payload[24] = {};
    le::putI32(payload, chn);
    le::putI32(payload + 4, mask);
    le::putI32(payload + 20, source);
    // The mask goes out as given; bits beyond the inputs the image can hold reach the device but
    // are not stored.
    queueWrite(CmdSetMixOn, payload, sizeof payload);
    if (source < 2) {
        for (int i = 0; i < mixInputLimit(); ++i)
            m_image.setChnFloat(chn, mixOnOffset(i, source), flag(mask & (1 << i)));
    } else {
        // A two-channel source uses mask bits 2s and 2s + 1, so source 2 has bits 4 and 5. Inputs
        // 0 and 1 are passed here only for their lowest bit, which picks the first or second entry
        // of the pair.
        m_image.setChnFloat(chn, mixOnOffset(0, source), flag(mask & (1 << (2 * source))));
        m_image.setChnFloat(chn, mixOnOffset(1, source), flag(mask & (1 << (2 * source + 1))));
    }
}

void ParamDevice::setMixerOnMaskCurrent(int chn, int mask)
{
    setMixerOnMask(chn, m_image.globalInt(layout().source), mask);
}

// The reverse of what setMixerOnMask() stores, with the same bit numbering; the two must change
// together, since setMixerOn() sends this result back through it. Example: source 3 with only its
// second switch on gives 1 << 7 = 128.
int ParamDevice::mixOnMask(int chn, int source) const
{
    int mask = 0;
    if (source < 2) {
        for (int i = 0; i < mixInputLimit(); ++i)
            if (isOn(m_image.chnFloat(chn, mixOnOffset(i, source))))
                mask |= 1 << i;
    } else {
        if (isOn(m_image.chnFloat(chn, mixOnOffset(0, source))))
            mask |= 1 << (2 * source);
        if (isOn(m_image.chnFloat(chn, mixOnOffset(1, source))))
            mask |= 1 << (2 * source + 1);
    }
    return mask;
}

void ParamDevice::setMixerOn(int chn, int input, int source, bool on)
{
    if (!goodChn(chn) || !goodInput(input) || source < 0 || source >= Sources)
        return;
    // The switch offset of a two-channel source only looks at the input's lowest bit: an input
    // outside its pair would switch the pair's input of the same parity.
    if (!ImageLayout::mixReaches(input, source))
        return;
    // The image is changed first because the command needs the switches of the whole source:
    // mixOnMask() then collects the new switch together with the stored ones.
    m_image.setChnFloat(chn, mixOnOffset(input, source), flag(on));
    setMixerOnMask(chn, source, mixOnMask(chn, source));
}

// The device gets the full mask, while the image keeps only the flags it has room for. With 16
// inputs on the 16-output family, bits 14 and 15 are sent but inputEnableMask() will not return
// them.
void ParamDevice::setInputEnableMask(int mask)
{
    unsigned char payload[4];
    le::putI32(payload, mask);
    queueWrite(CmdSetInputEnable, payload, sizeof payload);
    const ImageLayout& L = layout();
    for (int i = 0; i < enableLimit(); ++i)
        m_image.setGlobalFloat(L.inputEnable + 4 * i, flag(mask & (1 << i)));
}

// --- Bands --------------------------------------------------------------------------------

void ParamDevice::sendBand(int chn, int band, float order, float freq, float gain, float q,
                           float type)
{
    // Builds the 48-byte band command: channel at 0, band at 4, the 20-byte band record at 16,
    // zeros elsewhere. It leaves the image alone, so each caller must store what it wants kept.
    unsigned char payload[48] = {};
    le::putI32(payload, chn);
    le::putI32(payload + 4, band);
    le::putF32(payload + 16 + BandField::Order, order);
    le::putF32(payload + 16 + BandField::Freq, freq);
    le::putF32(payload + 16 + BandField::Gain, gain);
    le::putF32(payload + 16 + BandField::Q, q);
    le::putF32(payload + 16 + BandField::Type, type);
    // The band index picks the command: 31 is the high-pass, 32 the low-pass, and 0 to 30 are the
    // EQ bands.
    const CmdCode cmd = band == ImageLayout::HpfBand   ? CmdSetHpf
                        : band == ImageLayout::LpfBand ? CmdSetLpf
                                                       : CmdSetEqBand;
    queueWrite(cmd, payload, sizeof payload);
}

namespace {
bool isCrossover(int band)
{
    return band == ImageLayout::HpfBand || band == ImageLayout::LpfBand;
}
// The type codes that go with the two crossover bands. setBandGain(), setBandFreq() and setBand()
// write them again on each accepted crossover edit, replacing a type set through setBandType().
float crossoverType(int band)
{
    return band == ImageLayout::HpfBand ? 3.0f : 4.0f;
}
} // namespace

void ParamDevice::setBandGain(int chn, int band, double value)
{
    if (!goodChn(chn) || band < 0 || band > ImageLayout::LpfBand || bypassed(chn))
        return;
    // This is a reference, not a copy, so the crossover type written to m_image just below is
    // already seen when sendBand() reads its arguments.
    const ParamImage& m = m_image;
    using namespace BandField;
    if (isCrossover(band)) {
        // For a crossover the value is its slope in dB per octave; the stored order stays.
        m_image.setBand(chn, band, Type, crossoverType(band));
        // A slope is turned into an order at 6 dB per octave each, and its sign does not matter:
        // both 24 and -24 send order 4. The gain field of a crossover is sent as -3.
        sendBand(chn, band, float(std::fabs(value) / 6.0), m.band(chn, band, Freq), -3.0f,
                 m.band(chn, band, Q), m.band(chn, band, Type));
        m_image.setBand(chn, band, Gain, -3.0f);
        return;
    }
    // An EQ band is sent here with order 1, whatever order the image holds.
    sendBand(chn, band, 1.0f, m.band(chn, band, Freq), float(value), m.band(chn, band, Q),
             m.band(chn, band, Type));
    m_image.setBand(chn, band, Gain, float(value));
}

// Takes the EQ bands 0 to 30 only; the Q of a crossover can be changed through setBand().
void ParamDevice::setBandQ(int chn, int band, double q)
{
    if (!goodChn(chn) || band < 0 || band >= ImageLayout::EqBands || bypassed(chn))
        return;
    using namespace BandField;
    const ParamImage& m = m_image;
    sendBand(chn, band, 1.0f, m.band(chn, band, Freq), m.band(chn, band, Gain), float(q),
             m.band(chn, band, Type));
    m_image.setBand(chn, band, Q, float(q));
}

// With send false only the image changes, which moves the frequency without a command. The
// crossover type is set in either case, but the crossover gain is put to -3 only when the band is
// sent.
void ParamDevice::setBandFreq(int chn, int band, int hz, bool send)
{
    if (!goodChn(chn) || band < 0 || band > ImageLayout::LpfBand || bypassed(chn))
        return;
    using namespace BandField;
    const ParamImage& m = m_image;
    const bool xover = isCrossover(band);
    if (xover)
        m_image.setBand(chn, band, Type, crossoverType(band));
    if (send) {
        // This must come before sendBand(), which reads the gain back from the image.
        if (xover)
            m_image.setBand(chn, band, Gain, -3.0f);
        sendBand(chn, band, xover ? m.band(chn, band, Order) : 1.0f, float(hz),
                 m.band(chn, band, Gain), m.band(chn, band, Q), m.band(chn, band, Type));
    }
    m_image.setBand(chn, band, Freq, float(hz));
}

// The order given here is stored, and for a crossover it is what later frequency, type and
// setBand() edits send.
void ParamDevice::setBandOrder(int chn, int band, double order)
{
    if (!goodChn(chn) || band < 0 || band > ImageLayout::LpfBand)
        return;
    using namespace BandField;
    const ParamImage& m = m_image;
    sendBand(chn, band, float(order), m.band(chn, band, Freq),
             isCrossover(band) ? -3.0f : m.band(chn, band, Gain), m.band(chn, band, Q),
             m.band(chn, band, Type));
    m_image.setBand(chn, band, Order, float(order));
}

// A crossover goes out with its stored order, an EQ band with order 1. Nothing checks the type
// code.
void ParamDevice::setBandType(int chn, int band, int type)
{
    if (!goodChn(chn) || band < 0 || band > ImageLayout::LpfBand)
        return;
    using namespace BandField;
    const ParamImage& m = m_image;
    sendBand(chn, band, isCrossover(band) ? m.band(chn, band, Order) : 1.0f,
             m.band(chn, band, Freq), m.band(chn, band, Gain), m.band(chn, band, Q), float(type));
    m_image.setBand(chn, band, Type, float(type));
}

// Replaces frequency, gain and Q in one command, and does so on a bypassed channel too. For a
// crossover the gain argument is ignored in favour of -3 and the stored order is kept. With send
// false the image still takes every value.
void ParamDevice::setBand(int chn, int band, int hz, double gain, double q, bool send)
{
    if (!goodChn(chn) || band < 0 || band > ImageLayout::LpfBand)
        return;
    using namespace BandField;
    const bool xover = isCrossover(band);
    if (xover)
        m_image.setBand(chn, band, Type, crossoverType(band));
    const float order = xover ? m_image.band(chn, band, Order) : 1.0f;
    const float sentGain = xover ? -3.0f : float(gain);
    if (send)
        sendBand(chn, band, order, float(hz), sentGain, float(q), m_image.band(chn, band, Type));
    m_image.setBand(chn, band, Order, order);
    m_image.setBand(chn, band, Freq, float(hz));
    m_image.setBand(chn, band, Gain, sentGain);
    m_image.setBand(chn, band, Q, float(q));
}

// --- Speaker type and source --------------------------------------------------------------

void ParamDevice::setOutputSpeakerType(int chn, int type, int aux)
{
    // Sent on each call, even when nothing changed. Type and aux are stored as int32, unlike the
    // float fields of the channel output.
    if (!goodChn(chn))
        return;
    unsigned char payload[12];
    le::putI32(payload, chn);
    le::putI32(payload + 4, type);
    le::putI32(payload + 8, aux);
    queueWrite(CmdSetSpeakerType, payload, sizeof payload);
    m_image.setChnInt(chn, layout().speakerType, type);
    m_image.setChnInt(chn, layout().speakerAux, aux);
}

// The image takes the new source at once, so the methods ending in Current work on it from the
// next call, before the device has answered.
void ParamDevice::selectSource(int source)
{
    if (source < 0 || source >= Sources)
        return;
    unsigned char payload[4];
    le::putI32(payload, source);
    queueWrite(CmdSetSource, payload, sizeof payload);
    m_image.setGlobalInt(layout().source, source);
}

// Link groups are kept by ConfigManger, outside the parameter image, so a load does not overwrite
// them through m_image.
void ParamDevice::setEqGroup(int chn, int group)
{
    ConfigManger::instance()->setLinkGroup(chn, group);
}

int ParamDevice::eqGroup(int chn) const
{
    return ConfigManger::instance()->linkGroup(chn);
}

// --- Identity -----------------------------------------------------------------------------

QString ParamDevice::manufacturerString() const
{
    return device() ? device()->manufacturer() : QString();
}

QString ParamDevice::productString() const
{
    return device() ? device()->product() : QString();
}

QString ParamDevice::serialNumberString() const
{
    return device() ? device()->serialNumber() : QString();
}

int ParamDevice::productId() const
{
    return device() ? device()->productId() : 0;
}

// Asks only whether a device object is held. A link that has just failed still counts as open
// until that object is let go.
bool ParamDevice::isOpen() const
{
    return bool(device());
}

QString ParamDevice::versionText() const
{
    if (!isOpen())
        return DSPDevice::tr("DSP Version: ") + DSPDevice::tr("disconnected");
    // One byte per part: 0x00010203 reads as V1.2.3. If the model is neither valid nor the V3-ARC
    // code, the name stays empty and the version is still shown.
    const quint32 v = quint32(m_image.globalInt(layout().dspVersion));
    QString name;
    if (isProductModelValid())
        name = productModelName();
    else if (quint32(productModel()) == V3ArcModelCode)
        name = QStringLiteral("V3-ARC");
    return DSPDevice::tr("DSP Version: ") + QStringLiteral("%1 DSP V%2.%3.%4")
                                                .arg(name)
                                                .arg((v >> 16) & 0xFF)
                                                .arg((v >> 8) & 0xFF)
                                                .arg(v & 0xFF);
}

// The image is used only while a device is open, because it keeps its last contents after a
// disconnect. Otherwise the device information answers if it is valid, and 0 means that no model
// is known.
int ParamDevice::productModelCode() const
{
    if (isOpen())
        return productModel();
    if (isDevInfoValid())
        return int(devInfoModelWord());
    return 0;
}

int ParamDevice::productModel() const
{
    return m_image.globalInt(layout().productModel);
}

int ParamDevice::reservedGlobal() const
{
    return m_image.globalInt(layout().reserved);
}

// Source 1 counts the low inputs; every other value counts the high ones.
int ParamDevice::sourceInputCount() const
{
    return m_image.globalInt(layout().source) == 1 ? lowInputCount() : highInputCount();
}

// --- Getters ------------------------------------------------------------------------------

double ParamDevice::inputVolume() const
{
    return m_image.globalFloat(layout().inputVolume);
}

double ParamDevice::outputVolume() const
{
    return m_image.globalFloat(layout().outputVolume);
}

bool ParamDevice::isInputVolumeOn() const
{
    return isOn(m_image.globalFloat(layout().inputVolumeOn));
}

bool ParamDevice::isOutputVolumeOn() const
{
    return isOn(m_image.globalFloat(layout().outputVolumeOn));
}

// A channel out of range gives 0.0, which is also a real level, so a caller that must tell them
// apart has to check the channel itself. The other channel getters answer 0 or false in the same
// way.
double ParamDevice::outputLevel(int chn) const
{
    return goodChn(chn) ? m_image.chnFloat(chn, layout().level) : 0.0;
}

double ParamDevice::outputDelay(int chn) const
{
    return goodChn(chn) ? m_image.chnFloat(chn, layout().delay) : 0.0;
}

bool ParamDevice::isOutputOn(int chn) const
{
    return goodChn(chn) && isOn(m_image.chnFloat(chn, layout().enable));
}

double ParamDevice::outputPhase(int chn) const
{
    return goodChn(chn) ? m_image.chnFloat(chn, layout().phase) : 0.0;
}

bool ParamDevice::isOutputEqBypassed(int chn) const
{
    return goodChn(chn) && isOn(m_image.chnFloat(chn, layout().eqBypass));
}

double ParamDevice::mixerGain(int chn, int input, int source) const
{
    if (!goodChn(chn) || !goodInput(input) || source < 0 || source >= Sources)
        return 0.0;
    return m_image.chnFloat(chn, mixGainOffset(input, source));
}

// No check is needed here: mixerGain() answers 0.0 if the image holds a source outside 0 to 4.
double ParamDevice::mixerGainCurrent(int chn, int input) const
{
    return mixerGain(chn, input, m_image.globalInt(layout().source));
}

bool ParamDevice::isMixerOn(int chn, int input, int source) const
{
    if (!goodChn(chn) || !goodInput(input) || source < 0 || source >= Sources)
        return false;
    return isOn(m_image.chnFloat(chn, mixOnOffset(input, source)));
}

bool ParamDevice::isMixerOnCurrent(int chn, int input) const
{
    return isMixerOn(chn, input, m_image.globalInt(layout().source));
}

// Under bypass this shows the default gain for crossovers as well as EQ bands. bandQ(), bandType()
// and bandFreq() differ: they use the default for EQ bands only and keep showing the real
// crossover.
double ParamDevice::bandGain(int chn, int band) const
{
    if (!goodChn(chn) || band < 0 || band > ImageLayout::LpfBand)
        return 0.0;
    const ParamImage& from = bypassed(chn) ? m_defaultImage : m_image;
    return from.band(chn, band, BandField::Gain);
}

double ParamDevice::bandQ(int chn, int band) const
{
    if (!goodChn(chn) || band < 0 || band > ImageLayout::LpfBand)
        return 0.0;
    const bool useDefault = band < ImageLayout::EqBands && bypassed(chn);
    return (useDefault ? m_defaultImage : m_image).band(chn, band, BandField::Q);
}

double ParamDevice::bandType(int chn, int band) const
{
    if (!goodChn(chn) || band < 0 || band > ImageLayout::LpfBand)
        return 0.0;
    const bool useDefault = band < ImageLayout::EqBands && bypassed(chn);
    return (useDefault ? m_defaultImage : m_image).band(chn, band, BandField::Type);
}

int ParamDevice::bandFreq(int chn, int band) const
{
    if (!goodChn(chn) || band < 0 || band > ImageLayout::LpfBand)
        return 0;
    const bool useDefault = band < ImageLayout::EqBands && bypassed(chn);
    // Whole Hz, rounded: a float just below a whole number (1246.9999) is that number.
    return int(
        std::lround((useDefault ? m_defaultImage : m_image).band(chn, band, BandField::Freq)));
}

// Unlike bandType(), this reads the live image even under bypass, and cuts the float to a whole
// number.
int ParamDevice::bandTypeCode(int chn, int band) const
{
    if (!goodChn(chn) || band < 0 || band > ImageLayout::LpfBand)
        return 0;
    return int(m_image.band(chn, band, BandField::Type));
}

double ParamDevice::bandOrder(int chn, int band) const
{
    if (!goodChn(chn) || band < 0 || band > ImageLayout::LpfBand)
        return 0.0;
    return m_image.band(chn, band, BandField::Order);
}

// Flags are stored as floats and cut to whole numbers before the test, so 0.5 counts as off.
// isInputEnabled() uses the same test, which keeps the two in agreement.
int ParamDevice::inputEnableMask() const
{
    int mask = 0;
    for (int i = 0; i < enableLimit(); ++i)
        if (int(m_image.globalFloat(layout().inputEnable + 4 * i)) != 0)
            mask |= 1 << i;
    return mask;
}

bool ParamDevice::isInputEnabled(int input) const
{
    if (input < 0 || input >= enableLimit())
        return false;
    return int(m_image.globalFloat(layout().inputEnable + 4 * input)) != 0;
}

// Bit i stands for scene slot i: a mask of 5 marks slots 0 and 2 as filled.
QVector<bool> ParamDevice::sceneValidFlags() const
{
    const int mask = m_image.globalInt(layout().sceneValidMask);
    QVector<bool> flags(SceneCount);
    for (int i = 0; i < SceneCount; ++i)
        flags[i] = mask & (1 << i);
    return flags;
}

// The image may hold any number the device sent; one outside 0 to 4 is reported as source 1.
int ParamDevice::currentSource() const
{
    const int source = m_image.globalInt(layout().source);
    return source >= 0 && source < Sources ? source : 1;
}

int ParamDevice::cabrioletSceneIfSupported() const
{
    return hasCabriolet() ? m_image.globalInt(layout().cabrioletScene) : -1;
}

int ParamDevice::outputSpeakerType(int chn) const
{
    // Any channel the image holds; the device's output count is not consulted here.
    return chn >= 0 && chn < layout().outputs ? m_image.chnInt(chn, layout().speakerType) : 0;
}

int ParamDevice::outputSpeakerAux(int chn) const
{
    return chn >= 0 && chn < layout().outputs ? m_image.chnInt(chn, layout().speakerAux) : 0;
}

int ParamDevice::currentScene() const
{
    const int scene = m_image.globalInt(layout().currentScene);
    return scene >= 0 && scene < SceneCount ? scene : 0;
}

int ParamDevice::activeSceneIfStored() const
{
    // The range check has to come before the shift below, since shifting by a negative count is
    // undefined in C++. m_activeScene is taken unchecked from a reply, so it can be out of range.
    if (m_activeScene < 0 || m_activeScene >= SceneCount)
        return -1;
    return (m_image.globalInt(layout().sceneValidMask) & (1 << m_activeScene)) ? m_activeScene : -1;
}

// --- Loading ------------------------------------------------------------------------------

void ParamDevice::openDevice()
{
    openWithProductIds(m_productIds);
}

// Starts a load if none of its conditions forbid it: not busy, a device open, and a product id
// that belongs to this family's layout. Otherwise it returns without a signal. The size asked for
// is the whole image, or just the global block for the chunked product, whose scene follows once
// handleReply() has the first part.
void ParamDevice::loadDspParam()
{
    if (isBusy() || !isOpen())
        return;
    const int pid = productId();
    CmdCode cmd = 0;
    int size = 0;
    int timeout = 0;
    if (pid == ProductI16O16 && hasSixteenOutputs()) {
        cmd = CmdReadDspParam;
        size = layout().dspSize();
        timeout = ReadConfigTimeout16;
    } else if (pid == ProductI8O12 && !hasSixteenOutputs()) {
        cmd = CmdReadDspParam;
        size = layout().dspSize();
        timeout = ReadConfigTimeout12;
    } else if (pid == ProductI8O12Chunked && !hasSixteenOutputs()) {
        cmd = CmdReadGlobalParam;
        size = layout().globalSize;
        timeout = ReadConfigTimeout12;
    } else {
        return;
    }
    // Clearing comes before the new read is requested; the other way round it could remove that
    // read as well. The load state then takes the result of readData(), so a read that was not
    // accepted does not leave a load pending.
    transfer()->clearRequests();
    setLoadInProgress(transfer()->readData(cmd, size, nullptr, true, timeout));
}

void ParamDevice::handleReply(CmdCode cmd, const UCharBuffer& data)
{
    const int size = int(data.size());
    if (cmd == CmdReadDspParam) {
        // Cleared before the data is checked, so a reply the image refuses still ends the load;
        // dspParamLoaded() is then not emitted and the active scene stays as it was.
        setLoadInProgress(false);
        if (!m_image.setAll(data.data(), size))
            return;
        m_activeScene = m_image.globalInt(layout().currentScene);
        emit dspParamLoaded();
    } else if (cmd == CmdReadGlobalParam) {
        // The order of the two tests matters: setGlobal() fills the image, and only then does
        // productModel() read the model that has just arrived. A model equal to the default
        // image's ends the load, although the global block is already stored by then.
        if (!m_image.setGlobal(data.data(), size) ||
            productModel() == m_defaultImage.globalInt(layout().productModel)) {
            setLoadInProgress(false);
            return;
        }
        m_activeScene = m_image.globalInt(layout().currentScene);
        doDspSettingLoaded(); // the load goes on with the scene
    }
}

// Second step of a chunked load. The upgrade check comes first because an upgrade replaces the
// scene read; if none starts, the load state stays set while the scene is being read.
void ParamDevice::doDspSettingLoaded()
{
    if (_cheackAppAndUpgrade()) {
        setLoadInProgress(false); // the upgrade took the place of the rest of the load
        return;
    }
    _readSceneOnPair();
}

void ParamDevice::showProgress(CmdCode cmd, int cur, int total)
{
    if (total <= 0)
        return;
    // Whole percent, rounded down: 1 of 3 gives 33. The product is formed in int, so cur may go up
    // to 21474836.
    const int p = cur * 100 / total;
    // Same transfer (the count went on), same percentage, same text: nothing to tell. The
    // firmware data is told every time, since every chunk restarts the upgrade watchdog, and
    // so is 100 %, which closes the notice.
    const bool unchanged = cmd == m_shownProgressCmd && p == m_shownPercent && cur > m_shownCur &&
                           p < 100 && cmd != CmdUpgradeData && cmd != CmdRemoteUpgradeData;
    // Remembered even when nothing is shown, so the next call compares with the latest count. A
    // count that does not grow means a new transfer, which is then shown even at the same
    // percentage.
    m_shownProgressCmd = cmd;
    m_shownPercent = p;
    m_shownCur = cur;
    if (unchanged)
        return;
    DeviceFeedback* feedback = DeviceFeedback::current();
    switch (cmd) {
    case CmdReadDspParam:
        feedback->showProgress(DSPDevice::tr("Loading ... %1%").arg(p));
        if (p >= 100)
            feedback->closeNoticeAfter(1000);
        break;
    case CmdReadSceneData:
        feedback->showProgress(DSPDevice::tr("Reading ... %1%").arg(p));
        if (p >= 100)
            feedback->closeNoticeAfter(1000);
        break;
    case CmdWriteSceneData:
        feedback->showProgress(DSPDevice::tr("Writing ... %1%").arg(p));
        if (p >= 100)
            feedback->closeNoticeAfter(2000);
        break;
    case CmdReadSceneChunk:
    case CmdWriteSceneChunk: {
        const bool reading = cmd == CmdReadSceneChunk;
        // A scene moves in six chunk transfers shown as one bar. The accumulator holds 100 for
        // each finished transfer: halfway through the third it is 200, and (50 + 200) / 6 shows 41
        // %.
        const int shown = (p + m_progressAccumulator) / 6;
        feedback->showProgress(
            (reading ? DSPDevice::tr("Reading ... %1%") : DSPDevice::tr("Writing ... %1%"))
                .arg(shown));
        if (p >= 100) {
            // Each report of 100 % adds one finished transfer, so the bar relies on exactly one
            // such report per chunk. The sixth brings the sum to 600, which resets it for the next
            // scene and closes the notice.
            m_progressAccumulator += 100;
            if (m_progressAccumulator >= 600) {
                m_progressAccumulator = 0;
                feedback->closeNoticeAfter(reading ? 200 : 2000);
            }
        }
        break;
    }
    case CmdUpgradeData:
    case CmdRemoteUpgradeData:
        feedback->showProgress((cmd == CmdUpgradeData ? DSPDevice::tr("Sending app ... %1%")
                                                      : DSPDevice::tr("Sending Remote app ... %1%"))
                                   .arg(p),
                               DSPDevice::tr("Upgrading"), false);
        // Each report below 100 % gives the upgrade a new waiting period; the last one stops the
        // timer, so it cannot fire after all the data has been sent.
        if (p < 100) {
            restartUpgradeWatchdog();
        } else {
            m_upgradeTimer.stop();
            feedback->closeNoticeAfter(2000);
        }
        break;
    // Other commands show nothing, but they have replaced the remembered transfer above, so the
    // next report of an earlier one is shown again.
    default:
        break;
    }
}
