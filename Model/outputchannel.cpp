/*
 * Forwards reads for one channel id to whichever device is current at the time of the call. The
 * band getters first ask readable, and return zero when it refuses.
 */
#include "outputchannel.h"

#include "dspdevice.h"

OutputChannel::OutputChannel(int id, QObject* parent)
    : QObject(parent)
    , m_id(id)
{
}

bool OutputChannel::readable(int band) const
{
    const DSPDevice* dev = DSPDevice::current();
    // The null check must come first, since outputCount() is called on the device. Band 32 is
    // included because the crossovers use 31 and 32.
    return dev && band >= 0 && band <= 32 && m_id < dev->outputCount();
}

bool OutputChannel::isEqBypassed() const
{
    const DSPDevice* dev = DSPDevice::current();
    return dev && dev->isOutputEqBypassed(m_id);
}

double OutputChannel::gain(int band) const
{
    return readable(band) ? DSPDevice::current()->bandGain(m_id, band) : 0.0;
}

double OutputChannel::q(int band) const
{
    return readable(band) ? DSPDevice::current()->bandQ(m_id, band) : 0.0;
}

int OutputChannel::freq(int band) const
{
    return readable(band) ? DSPDevice::current()->bandFreq(m_id, band) : 0;
}

double OutputChannel::filterOrder(int band) const
{
    return readable(band) ? DSPDevice::current()->bandOrder(m_id, band) : 0.0;
}

bool OutputChannel::isBandActive(int band) const
{
    return filterOrder(band) > 0.001;
}
