/*
 * Turns a speaker's fixed position and size into the path of its picture, and loads that picture
 * again when the highlight changes.
 */
#include "speakerlabel.h"

#include "carlayout.h"

#include <QPixmap>

SpeakerLabel::SpeakerLabel(int position, int size, int row, QWidget* parent)
    : QLabel(parent)
    , m_position(position)
    , m_size(size)
    , m_row(row)
{
    setScaledContents(true);
    loadImage();
}

void SpeakerLabel::setSelected(bool selected)
{
    // The car view calls this for each icon on every highlight update, so an unchanged state
    // returns before the image is loaded again.
    if (selected == m_selected)
        return;
    m_selected = selected;
    loadImage();
}

// LeftInner with Full gives leftFullSpeaker.png, or leftFullSpeakerSel.png when selected. A
// subwoofer's size adds nothing, which gives subSpeaker.png. The inner positions share the
// pictures of their side.
QString SpeakerLabel::imagePath(bool selected) const
{
    QString side;
    switch (m_position) {
    case Left:
    case LeftInner:
        side = QStringLiteral("left");
        break;
    case Front:
        side = QStringLiteral("front");
        break;
    case Right:
    case RightInner:
        side = QStringLiteral("right");
        break;
    default:
        side = QStringLiteral("sub");
        break;
    }
    QString size;
    switch (m_size) {
    case Small:
        size = QStringLiteral("Small");
        break;
    case Mid:
        size = QStringLiteral("Mid");
        break;
    case Big:
        size = QStringLiteral("Big");
        break;
    case Full:
        size = QStringLiteral("Full");
        break;
    default:
        break; // the subwoofer has one size
    }
    return QStringLiteral(":/Resource/Image/") + side + size + QStringLiteral("Speaker") +
           (selected ? QStringLiteral("Sel") : QString()) + QStringLiteral(".png");
}

QSize SpeakerLabel::designSize() const
{
    return CarLayout::iconDesignSize(m_position, m_size);
}

void SpeakerLabel::loadImage()
{
    setPixmap(QPixmap(imagePath()));
}
