#pragma once

#include "autoeq.h"
#include "dialogcontent.h"

#include <QTimer>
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
// cut only) and the target (flat, or a house curve from a file) are chosen here; a fit takes
// a few tenths of a second, so changes to the range and boost fit again once they pause
// (a held arrow key or a turned wheel fits once, not at every step). "Apply" writes all 31
// bands of the latest settings to the channel's EQ group in one batch and closes.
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
    // True while a change waits for its fit.
    bool refitPending() const { return m_refitTimer.isActive(); }

    // The pause after the last change of the range or boost before the fit, in ms.
    static constexpr int RefitPauseMs = 150;

signals:
    // A fit has finished and is shown; result() holds it.
    void fitted();

public slots:
    // Fits with the current settings now and shows the result.
    void refit();
    // Fits after a pause; every call within the pause restarts it.
    void scheduleRefit();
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
    QTimer m_refitTimer;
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
