/*
 * Holds one response and its source name per channel in arrays indexed by channel id. Each
 * effective change raises the revision and then emits measurementChanged, while reads with a bad
 * id give empty values.
 */
#include "measurementstore.h"

namespace {

bool isChannel(int id)
{
    return id >= 0 && id < MeasurementStore::ChannelCount;
}

} // namespace

MeasurementStore::MeasurementStore(QObject* parent)
    : QObject(parent)
{
}

MeasurementStore* MeasurementStore::instance()
{
    // Created without a parent and never deleted, so it stays valid until the process ends.
    static MeasurementStore* s_instance = new MeasurementStore;
    return s_instance;
}

FrequencyResponse MeasurementStore::measurement(int chnId) const
{
    return isChannel(chnId) ? m_responses[chnId] : FrequencyResponse();
}

bool MeasurementStore::hasMeasurement(int chnId) const
{
    return isChannel(chnId) && !m_responses[chnId].isEmpty();
}

QString MeasurementStore::source(int chnId) const
{
    return isChannel(chnId) ? m_sources[chnId] : QString();
}

void MeasurementStore::setMeasurement(int chnId, const FrequencyResponse& response,
                                      const QString& source)
{
    if (!isChannel(chnId) || response.isEmpty())
        return;
    m_responses[chnId] = response;
    m_sources[chnId] = source;
    // Raised before the signal, so directly connected slots already see the new revision.
    ++m_revision;
    emit measurementChanged(chnId);
}

void MeasurementStore::clear(int chnId)
{
    // Clearing an empty channel neither raises the revision nor signals, so clearAll announces
    // only channels that held data.
    if (!hasMeasurement(chnId))
        return;
    m_responses[chnId] = FrequencyResponse();
    m_sources[chnId].clear();
    ++m_revision;
    emit measurementChanged(chnId);
}

void MeasurementStore::clearAll()
{
    for (int id = 0; id < ChannelCount; ++id)
        clear(id);
}
