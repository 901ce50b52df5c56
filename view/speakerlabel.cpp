/*
 * Shows a speaker as a picture chosen by position, size and selection: a changed selection builds
 * a new resource path and reloads the pixmap, while designSize() gives the design dimensions for
 * the same position and size.
 */
#include "speakerlabel.h"

#include <QPixmap>

SpeakerLabel::SpeakerLabel(int position, int size, int row, QWidget* parent)
    : QLabel(parent)
    , m_position(position)
    , m_size(size)
    , m_row(row)
{
    // The pixmap stretches to whatever geometry the label is given, so a resize needs no reload.
    setScaledContents(true);
    loadImage();
}

void SpeakerLabel::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    loadImage();
}

// Joins side, size and state: Front with Mid, selected, gives
// :/Resource/Image/frontMidSpeakerSel.png. LeftInner and RightInner use the Left and Right
// pictures.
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
    if (m_size == SubSize || m_position == Sub)
        return QSize(60, 36);
    // Front speakers lie on their side, so width and height swap: Mid is 36 x 22 there and 22 x 36
    // at the sides.
    const bool across = m_position == Front;
    switch (m_size) {
    case Small:
        return across ? QSize(24, 16) : QSize(16, 24);
    case Mid:
        return across ? QSize(36, 22) : QSize(22, 36);
    default: // Big and Full
        return across ? QSize(42, 24) : QSize(24, 42);
    }
}

void SpeakerLabel::loadImage()
{
    setPixmap(QPixmap(imagePath()));
}
