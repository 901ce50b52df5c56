/*
 * Writes posted packets to the current device and swaps that device when told to, one event at a
 * time.
 */
#include "datawriter.h"

#include "dspevents.h"
#include "report.h"

#include <QDebug>

DataWriter::DataWriter(QObject* parent)
    : QObject(parent)
{
}

void DataWriter::customEvent(QEvent* event)
{
    if (event->type() == DspPackEvent::EventType) {
        if (!m_device || m_device->isLost())
            return; // no device, or one given up (said once): the packet is dropped
        const UCharBuffer& buf = static_cast<DspPackEvent*>(event)->buffer();
        // A short write counts as a failure too; the packet is not tried again here.
        if (m_device->write(buf.data(), int(buf.size())) != Report::OutputSize) {
            qWarning("hid_write(): write data failed !!!");
            emit writeDataError();
        }
    } else if (event->type() == HidChangeEvent::EventType) {
        m_device = static_cast<HidChangeEvent*>(event)->device();
    }
}
