#pragma once

#include "autoeq.h"
#include "dialogcontent.h"

#include <QWidget>

class DSpinBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class SpinBox;

// The little plot of the automatic EQ: the measurement (with the crossover filters), the
// target and the prediction over 20 Hz .. 20 kHz.
class AutoEqPreview : public QWidget
{
    Q_OBJECT
public:
    explicit AutoEqPreview(QWidget* parent = nullptr);
    void setResult(const AutoEqResult& result);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AutoEqResult m_result;
};

// Fits the peaking bands of one channel to a target from its measurement and shows the
// prediction and the bands before anything is written: the range, the largest boost (0 dB:
// cut only) and the target (flat, or a house curve from a file) are chosen here; every change
// fits again. "Apply" writes all 31 bands to the channel's EQ group in one batch and closes.
class AutoEqDialog : public DialogContent
{
    Q_OBJECT
public:
    explicit AutoEqDialog(int chnId, QWidget* parent = nullptr);

    QSize contentSize() const override;

    int channelId() const { return m_chnId; }
    const AutoEqResult& result() const { return m_result; }
    SpinBox* lowSpin() const { return m_lowSpin; }
    SpinBox* highSpin() const { return m_highSpin; }
    DSpinBox* boostSpin() const { return m_boostSpin; }
    QComboBox* targetCombo() const { return m_targetCombo; }
    QTableWidget* bandTable() const { return m_bandTable; }
    QPushButton* applyButton() const { return m_applyBtn; }

public slots:
    // Fits with the current settings and shows the result.
    void refit();
    void doApplyClicked();
    void doTargetChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void showResult();

    int m_chnId;
    FrequencyResponse m_target; // the house curve, empty for flat
    AutoEqResult m_result;
    SpinBox* m_lowSpin;
    SpinBox* m_highSpin;
    DSpinBox* m_boostSpin;
    QComboBox* m_targetCombo;
    AutoEqPreview* m_preview;
    QTableWidget* m_bandTable;
    QLabel* m_lowLabel;
    QLabel* m_highLabel;
    QLabel* m_boostLabel;
    QLabel* m_targetLabel;
    QLabel* m_summary;
    QPushButton* m_applyBtn;
    QPushButton* m_cancelBtn;
};
