/*
 * Paints the whole switch itself from isChecked(), without the base class's painting, so the
 * button's own text and icon do not appear. The pixmap cache shares the background image between
 * instances and repaints.
 */
#include "filterenablebtn.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

const QColor FilterEnableBtn::OnTextColor(255, 255, 255);
const QColor FilterEnableBtn::OffTextColor(178, 178, 178);
const QColor FilterEnableBtn::OnIndicatorColor(255, 102, 0);
const QColor FilterEnableBtn::OffIndicatorColor(128, 128, 128);

namespace {
const char* const BackgroundPath = ":/Resource/Image/filterSliderBg2.png";
// Stands in for the background image while the art is missing; dark enough for both texts.
const QColor FallbackBackground(45, 45, 45);
} // namespace

FilterEnableBtn::FilterEnableBtn(QWidget* parent)
    : QPushButton(parent)
{
}

QString FilterEnableBtn::stateText() const
{
    return isChecked() ? tr("ON") : tr("OFF");
}

void FilterEnableBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);

    QPixmap background;
    const QString path = QString::fromLatin1(BackgroundPath);
    // On a cache miss the image is loaded and stored. A failed load stores nothing and leaves the
    // pixmap null, so the colour below is used and the next paint tries again.
    if (!QPixmapCache::find(path, &background) && background.load(path))
        QPixmapCache::insert(path, background);
    if (background.isNull())
        painter.fillRect(rect(), FallbackBackground);
    else
        painter.drawPixmap(rect(), background);

    const bool on = isChecked();
    painter.setPen(on ? OnTextColor : OffTextColor);
    painter.setFont(font());
    painter.drawText(QRect(0, 0, int(0.7 * width()), height()), Qt::AlignCenter, stateText());

    // On a 100 x 30 button the text is centred in the left 70 pixels and the indicator is 10 x 18
    // at (80, 6).
    const QRect indicator(int(0.8 * width()), int(0.2 * height()), int(0.1 * width()),
                          int(0.6 * height()));
    if (on) {
        painter.setPen(OnIndicatorColor);
        painter.setBrush(OnIndicatorColor);
    } else {
        painter.setPen(OffIndicatorColor);
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRect(indicator);
}

void FilterEnableBtn::changeEvent(QEvent* event)
{
    // The text is translated while painting, so a repaint is enough to change its language.
    if (event->type() == QEvent::LanguageChange)
        update();
    QPushButton::changeEvent(event);
}
