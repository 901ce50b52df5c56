#pragma once

#include <QObject>

// A handle for one output channel (id 0..15). It stores nothing: every read goes to the
// current device with the channel's id. While the channel's EQ is bypassed the device answers
// bands 0..30 from its default image, so every view shows the default EQ.
class OutputChannel : public QObject
{
    Q_OBJECT
public:
    OutputChannel(int id, QObject* parent = nullptr);

    int id() const { return m_id; }

    bool isEqBypassed() const;
    double gain(int band) const;
    double q(int band) const;
    int freq(int band) const;
    // Bands 0..30: the band-active value; bands 31, 32: the crossover slope order 0..8.
    double filterOrder(int band) const;
    // Bands 0..30: active when the order value is above 0.001.
    bool isBandActive(int band) const;

private:
    bool readable(int band) const;

    const int m_id;
};
