#pragma once

#include <QLabel>

// One loudspeaker icon of the car view. Its image follows from where the speaker sits and
// how big it is: ":/Resource/Image/" + side + size + "Speaker" (+ "Sel" while highlighted)
// + ".png", scaled to the label.
class SpeakerLabel : public QLabel
{
    Q_OBJECT
public:
    enum Position
    {
        Left = 0,
        Front = 1,
        Right = 2,
        Sub = 3,
        LeftInner = 4,
        RightInner = 5
    };
    enum Size
    {
        Small = 0,
        Mid = 1,
        Big = 2,
        SubSize = 3,
        Full = 4
    };

    SpeakerLabel(int position, int size, int row, QWidget* parent = nullptr);

    int position() const { return m_position; }
    int sizeCode() const { return m_size; }
    int row() const { return m_row; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // The resource path of the image for the given state.
    QString imagePath(bool selected) const;
    QString imagePath() const { return imagePath(m_selected); }
    // The design size (before scaling): front icons lie across, side icons upright.
    QSize designSize() const;

private:
    void loadImage();

    const int m_position;
    const int m_size;
    const int m_row;
    bool m_selected = false;
};
