#pragma once

#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QWidget>

class CheckButtonBinding;
class MixSpeakerPanel;
class QHBoxLayout;
class QLabel;
class QToolButton;

// The header of one output column of the mixer: "Output n", the output's on/off switch and
// its speaker type.
class TitleItem : public QWidget
{
    Q_OBJECT
public:
    explicit TitleItem(int chn, QWidget* parent = nullptr);

    int channel() const { return m_chn; }
    QLabel* label() const { return m_label; }
    QToolButton* onButton() const { return m_btn; }
    MixSpeakerPanel* speakerPanel() const { return m_speaker; }
    void resizeContents();

public slots:
    // Switches the output as the user does; the binding writes it with the current level.
    void doTBtnClicked(bool on);
    // Speaker type, switch and label from the model.
    void syncDisplay();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    const int m_chn;
    QLabel* m_label;
    QToolButton* m_btn;
    MixSpeakerPanel* m_speaker;
    CheckButtonBinding* m_onBinding;
};

// The column headers of the mixer, one per output, over a painted band.
class MixTitle : public QFrame
{
    Q_OBJECT
public:
    explicit MixTitle(QWidget* parent = nullptr);

    const QList<TitleItem*>& items() const { return m_items; }
    void resizeContents();

public slots:
    // Shows the headers of the device's outputs and redraws them.
    void doDevChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_layout;
    QList<TitleItem*> m_items;
    QPixmap m_background;
};
