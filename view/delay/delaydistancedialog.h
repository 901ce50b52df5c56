#pragma once

#include "dialogcontent.h"

#include <QMap>
#include <QVector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Time alignment from distances, as installers measure a car: one distance from each active
// output's speaker to the listening position, in cm or inches, and the cabin temperature,
// which sets the speed of sound (343.2 m/s at 20 C). "Apply" checks every entry (present, a
// number, 0 .. 10 m), keeps them for the device (by its serial number) and hands them on in cm
// with the speed of sound with distancesApplied(); the page turns them into delays. A refused entry
// is named in the dialog, and nothing is kept or sent.
class DelayDistanceDialog : public DialogContent
{
    Q_OBJECT
public:
    // Units as DelayUnitConver counts them.
    enum Unit
    {
        Centimetre = 1,
        Inch = 2
    };
    static constexpr double MaxDistanceCm = 1000.0; // 10 m
    static constexpr double CmPerInch = 2.54;

    // serial: the device's serial number, under which the distances are kept.
    explicit DelayDistanceDialog(const QString& serial, QWidget* parent = nullptr);

    // The outputs listed: those of the current device that drive a speaker (type other than
    // NOTUSED); every output of the device when none does yet.
    static QVector<int> activeOutputs();

    QVector<int> outputs() const { return m_outputs; }
    QLineEdit* distanceEdit(int chnId) const;
    QComboBox* unitBox() const { return m_unitBox; }
    QDoubleSpinBox* temperatureBox() const { return m_temperatureBox; }
    QLabel* speedLabel() const { return m_speedLabel; }
    // Speed of sound at the temperature shown, m/s.
    double speedOfSound() const;
    int unit() const;
    // The message of the last refused "Apply", empty when there is none.
    QString errorText() const;

    QSize contentSize() const override;

signals:
    // Every listed output's distance in cm and the speed of sound in m/s at the cabin
    // temperature, after a successful "Apply".
    void distancesApplied(const QMap<int, double>& distancesCm, double speedOfSound);

public slots:
    void doApplyBtnClicked();
    void doCancelBtnClicked();
    void doUnitChanged(int index);
    void doTemperatureChanged(double celsius);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Row
    {
        int chnId;
        QLabel* name;
        QLineEdit* edit;
        QLabel* unit;
    };
    void retranslate();
    void refuse(const Row& row, const QString& message);
    static bool parse(const QString& text, double* value);
    static QString format(double value);

    const QString m_serial;
    QVector<int> m_outputs;
    QVector<Row> m_rows;
    QLabel* m_note;
    QLabel* m_unitLabel;
    QComboBox* m_unitBox;
    QLabel* m_temperatureLabel;
    QDoubleSpinBox* m_temperatureBox;
    QLabel* m_speedLabel;
    QLabel* m_error;
    QPushButton* m_applyBtn;
    QPushButton* m_cancelBtn;
    int m_shownUnit = Centimetre;
};
