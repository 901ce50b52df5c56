#pragma once

#include "dialogcontent.h"

#include <QList>
#include <QPointer>

class ComboBox;
class DataManager;
class DoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;

// "Sub Mix": the sub source and its level, and in debug mode the further sub mix timings and
// the noise gate values. Level and threshold are edited in percent (the device keeps
// 0.0..1.0), the times as plain numbers in the device's units, the noise threshold in dB.
// The boxes and the noise gate button are bound to the model's keys; the sub source list
// holds the inputs of the class the main source is not in, as on the main page.
class SubChnMixPanel : public DialogContent
{
    Q_OBJECT
public:
    explicit SubChnMixPanel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize contentSize() const override;

    ComboBox* sourceBox() const { return m_chnSelBox; }
    QPushButton* noiseEnableButton() const { return m_noiseEnableBtn; }

public slots:
    // Values, the debug-only rows, the sub source list and the texts, from the model.
    void syncDisplay();
    // The user chose a sub source, named by its shown text.
    void doChnSelChanged(const QString& text);
    // The binding has sent the noise gate switch; the button names its state.
    void doNoiseBtnClicked(bool on);
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;
    // The application's style sheet sets the fonts of widgets it polishes late back to their
    // parent's: the labels get theirs again once shown.
    void showEvent(QShowEvent* event) override;

private:
    struct Row
    {
        QLabel* label;
        QWidget* input;
    };
    DoubleSpinBox* addBox(int row, const char* objectName, double min, double max);
    void syncSources();
    void retranslate();
    // Each label in the panel's font, smaller where its text is longer than the label column.
    void fitLabels();

    QPointer<DataManager> m_data;
    QGridLayout* m_layout;
    QList<Row> m_rows;
    ComboBox* m_chnSelBox;
    QPushButton* m_noiseEnableBtn;
};
