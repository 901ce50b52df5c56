#pragma once

#include <QPointer>
#include <QWidget>

class ComboBox;
class DataManager;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The sub source and how much of it is mixed in. The sub source list holds the inputs of the
// class the main source is not in: HIGH-IN and LOW-IN (or AUX) while the main source is
// digital, else BT, SPDIF and DSD, where SPDIF and DSD are greyed and cannot be chosen on
// devices without them. The level list offers OFF, 30 %, 50 %, 80 % and 100 %.
class SubMixPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SubMixPanel(QWidget* parent = nullptr);

public slots:
    // Title, both lists and their current items, from the model; sends nothing.
    void syncDisplay();
    // The user chose a sub source, named by its shown text.
    void doSrcIndexChanged(const QString& text);
    // The user chose a level: 0 OFF, 1..4 30 %, 50 %, 80 %, 100 %.
    void doGainIndexChanged(int index);
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    void syncSources();
    void syncLevel();

    QPointer<DataManager> m_data;
    QVBoxLayout* m_layout;
    QHBoxLayout* m_boxRow;
    QLabel* m_title;
    ComboBox* m_subSrc;
    ComboBox* m_subGain;
};
