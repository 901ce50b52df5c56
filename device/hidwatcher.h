#pragma once

#include <QObject>
#include <QStringList>

// Turns the buses' device arrivals and removals into one signal per device family.
// The 8-input/12-output family has product ids 0x0101 and 0x0102, the 16-input/16-output
// family 0x0103. One watcher exists in the program, created at start-up.
class HidWatcher : public QObject
{
    Q_OBJECT
public:
    // Creates the process-wide watcher for the vendor (0x2018) and starts every bus watching.
    static HidWatcher* create(quint16 vendorId, QObject* parent = nullptr);
    static HidWatcher* instance();
    ~HidWatcher() override;

    // "VID_2018&PID_0103": how a device is named in the family lists.
    static QString deviceId(quint16 vendorId, quint16 productId);

    const QStringList& i8o12Ids() const { return m_i8o12Ids; }
    const QStringList& i16o16Ids() const { return m_i16o16Ids; }

signals:
    void i8o12DevConnected();
    void i16o16DevConnected();
    void i8o12DevRemoved();
    void i16o16DevRemoved();

private:
    HidWatcher(quint16 vendorId, QObject* parent);
    void onArrived(quint16 vendorId, quint16 productId);
    void onRemoved(quint16 vendorId, quint16 productId);

    QStringList m_i8o12Ids;
    QStringList m_i16o16Ids;
};
