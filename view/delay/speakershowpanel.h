#pragma once

#include <QPixmap>
#include <QVector>
#include <QWidget>

class SpeakerLabel;

// The car seen from above ("car.png") with one loudspeaker icon for every speaker type the
// outputs drive; outputs with the same type share the icon. The icons of the channels the
// last edit touched are highlighted.
class SpeakerShowPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 460;
    static constexpr int DesignHeight = 750;

    explicit SpeakerShowPanel(QWidget* parent = nullptr);

    int iconCount() const { return m_icons.size(); }
    SpeakerLabel* icon(int index) const;
    // The icon speaker type code lights, -1 for types without one (NOTUSED, STW L, STW R).
    static int iconOfSpeakerType(int code);
    // The icon a channel lights, -1 for none.
    int iconOfChannel(int chnId) const;
    QVector<int> selectedChannels() const { return m_selected; }
    // Where the car is drawn.
    QRect carRect() const { return m_carRect; }

    void resizeContents();

public slots:
    void doChnSelChanged(QVector<int> chnIds);
    // Reads every output's speaker type and shows the icons they light.
    void syncDisplay();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutIcons();
    void updateHighlights();
    void retranslate();

    QPixmap m_car;
    QRect m_carRect;
    QVector<SpeakerLabel*> m_icons;
    QVector<int> m_chnIcon; // channel id -> icon index, -1 for none
    QVector<int> m_selected;
};
