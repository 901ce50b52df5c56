#pragma once

#include "frequencyresponse.h"

#include <QObject>
#include <QString>

// The measurements loaded for the output channels: one per channel, kept while the program
// runs (never saved) until replaced or cleared. One instance, created on first use.
class MeasurementStore : public QObject
{
    Q_OBJECT
public:
    static constexpr int ChannelCount = 16;

    static MeasurementStore* instance();

    // Empty for a channel without measurement or an id outside 0..15.
    FrequencyResponse measurement(int chnId) const;
    bool hasMeasurement(int chnId) const;
    // The file the measurement came from (its name only), empty when none.
    QString source(int chnId) const;
    // Ids outside 0..15 and empty responses change nothing.
    void setMeasurement(int chnId, const FrequencyResponse& response, const QString& source);
    void clear(int chnId);
    void clearAll();
    // Counts every change, so views can tell whether what they computed is still current.
    quint64 revision() const { return m_revision; }

signals:
    void measurementChanged(int chnId);

private:
    explicit MeasurementStore(QObject* parent = nullptr);

    FrequencyResponse m_responses[ChannelCount];
    QString m_sources[ChannelCount];
    quint64 m_revision = 0;
};
