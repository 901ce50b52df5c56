#pragma once

#include <QPointer>
#include <QWidget>

class DataManager;
class ParamBinding;
class QHBoxLayout;
class QLabel;
class QSlider;
class QToolButton;
class QVBoxLayout;
class SpinBox;

// The input and output master levels: per row a label, a level slider, the level in whole dB
// (-40..6) and a mute button. The sliders, boxes and buttons are bound to the master keys, so
// every edit goes straight to the device and a redraw sends nothing. A muted level is greyed.
class MainVolPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MainVolPanel(QWidget* parent = nullptr);

public slots:
    // Each slider and its box follow one another; the bindings have already sent the level.
    void doInputSliderChanged(int dB);
    void doOutputSliderChanged(int dB);
    void doInputSpinChanged(int dB);
    void doOutputSpinChanged(int dB);
    // A mute button was clicked: its level controls take input only while not muted.
    void doInputEnableBtnClicked(bool muted);
    void doOutputEnableBtnClicked(bool muted);
    void syncDisplay();
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        QHBoxLayout* layout = nullptr;
        QLabel* label = nullptr;
        QSlider* slider = nullptr;
        SpinBox* box = nullptr;
        QToolButton* mute = nullptr;
        ParamBinding* sliderBinding = nullptr;
        ParamBinding* boxBinding = nullptr;
        ParamBinding* muteBinding = nullptr;
    };
    struct Names
    {
        const char* layout;
        const char* label;
        const char* slider;
        const char* box;
        const char* mute;
    };
    void buildRow(Row& row, const Names& names, bool output);
    void retranslate();
    void setLevelEnabled(const Row& row, bool enabled);

    QPointer<DataManager> m_data;
    QVBoxLayout* m_layout;
    Row m_input;
    Row m_output;
};
