#pragma once

#include "dialogcontent.h"

#include <QPointer>

class DataManager;
class DoubleSpinBox;
class FilterEnableBtn;
class QFrame;
class QGridLayout;
class QLabel;

// "Noise Gate": the gate's switch, its threshold (-100..0 dB in 0.5 dB steps) and its
// trigger (attack) time (50..3000 ms). The three controls are bound to the model's keys; the
// gate's delay time is edited in the sub mix dialog only.
class NoiseSetView : public DialogContent
{
    Q_OBJECT
public:
    explicit NoiseSetView(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize contentSize() const override;

    FilterEnableBtn* switchButton() const { return m_switchBtn; }
    DoubleSpinBox* levelSpin() const { return m_levelSpin; }
    DoubleSpinBox* attackSpin() const { return m_attackSpin; }

public slots:
    // The three controls from the model, with their signals blocked.
    void syncDisplay();
    void resizeContents();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QPointer<DataManager> m_data;
    QGridLayout* m_layout;
    QLabel* m_title;
    QFrame* m_line;
    QLabel* m_switchLabel;
    FilterEnableBtn* m_switchBtn;
    QLabel* m_levelLabel;
    DoubleSpinBox* m_levelSpin;
    QLabel* m_attackLabel;
    DoubleSpinBox* m_attackSpin;
};
