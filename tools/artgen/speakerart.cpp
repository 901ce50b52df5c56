// Loudspeaker icons of the car view: "<side><size>Speaker[Sel]" with side left, right (both
// portrait) or front (landscape) and size Small (tweeter), Mid, Big (woofer) or Full
// (two-way), and the subwoofer box "subSpeaker[Sel]". The selected variants glow in the accent
// colour.

#include "artkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

// Selects the arrangement of parts in portrait(). A new value needs a case there and a row in the
// table of addSpeakerArt().
enum class Driver
{
    Small,
    Mid,
    Big,
    Full
};

// The colours of one selection state. The shape functions take them from here and never ask
// whether the icon is selected. look() fills the fields by position, so their order must match its
// lists.
struct Look
{
    QColor boxTop;
    QColor boxBottom;
    QColor boxEdge;
    QColor ring;
    QColor capLight;
    QColor capDark;
};

Look look(bool selected)
{
    if (selected)
        return {QColor(255, 180, 56),  QColor(222, 106, 0),   QColor(255, 222, 160),
                QColor(255, 226, 170), QColor(255, 214, 140), QColor(196, 92, 0)};
    return {QColor(78, 80, 86),    QColor(42, 43, 47),    QColor(140, 142, 150),
            QColor(176, 178, 186), QColor(168, 170, 178), QColor(58, 59, 64)};
}

void enclosure(QPainter& p, const QRectF& r, qreal radius, const Look& l)
{
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(body.topLeft(), body.bottomRight());
    g.setColorAt(0, l.boxTop);
    g.setColorAt(1, l.boxBottom);
    p.setPen(QPen(l.boxEdge, 1));
    p.setBrush(g);
    p.drawRoundedRect(body, radius, radius);
}

// One driver seen from the front: a light surround ring, a dark cone and a dust cap.
void cone(QPainter& p, const QPointF& c, qreal R, const Look& l)
{
    // The ring is centred on radius R, so half its width lies outside: the drawing reaches about
    // 1.07 R. The lower limit of 0.9 keeps the ring visible on drivers with R below about 6.4.
    p.setPen(QPen(l.ring, std::max<qreal>(0.9, R * 0.14)));
    p.setBrush(QColor(14, 14, 16));
    p.drawEllipse(c, R, R);
    // Smaller than the inner edge of the ring at about 0.93 R, so a dark band stays between ring
    // and cone.
    const qreal rc = R * 0.74;
    QRadialGradient g(c - QPointF(rc * 0.25, rc * 0.3), rc * 1.2);
    g.setColorAt(0, QColor(96, 98, 104));
    g.setColorAt(0.6, QColor(44, 45, 49));
    g.setColorAt(1, QColor(22, 22, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, rc, rc);
    const qreal rd = R * 0.3;
    // Cone and cap both have their light centre up and to the left, so that the parts seem lit
    // from one side.
    QRadialGradient cap(c - QPointF(rd * 0.35, rd * 0.4), rd * 1.3);
    cap.setColorAt(0, l.capLight);
    cap.setColorAt(1, l.capDark);
    p.setBrush(cap);
    p.drawEllipse(c, rd, rd);
}

// A tweeter: a flat faceplate ring and a bright dome.
void dome(QPainter& p, const QPointF& c, qreal R, const Look& l)
{
    p.setPen(QPen(l.ring, std::max<qreal>(0.9, R * 0.16)));
    p.setBrush(QColor(20, 20, 22));
    p.drawEllipse(c, R, R);
    // Nearly twice the share a cone gives its dust cap, which is what tells the two apart at icon
    // size.
    const qreal rd = R * 0.56;
    QRadialGradient g(c - QPointF(rd * 0.35, rd * 0.4), rd * 1.3);
    g.setColorAt(0, l.capLight);
    g.setColorAt(1, l.capDark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, rd, rd);
}

void port(QPainter& p, const QPointF& c, qreal r, const Look& l)
{
    p.setPen(QPen(l.ring, std::max<qreal>(0.8, r * 0.2)));
    p.setBrush(QColor(8, 8, 9));
    p.drawEllipse(c, r, r);
}

// Draws the portrait form (w < h) into (0, 0, w, h).
void portrait(QPainter& p, const QSizeF& s, Driver d, const Look& l)
{
    const qreal w = s.width();
    const qreal h = s.height();
    // The corner radius follows the shorter side: 4.8 for a width of 24.
    enclosure(p, QRectF(0, 0, w, h), std::min(w, h) * 0.2, l);
    const qreal cx = w / 2;
    switch (d) {
    case Driver::Small:
        dome(p, QPointF(cx, h / 2), w * 0.34, l);
        break;
    case Driver::Mid:
        cone(p, QPointF(cx, h / 2), w * 0.38, l);
        break;
    // The parts are placed so as not to touch. At 24x42 the cone is centred at y = 17.64 with
    // radius 9.84 and ends at 27.48, or about 28.2 with its ring; the port begins near 32.4.
    case Driver::Big:
        cone(p, QPointF(cx, h * 0.42), w * 0.41, l);
        port(p, QPointF(cx, h * 0.84), w * 0.12, l);
        break;
    // At 24x42 the dome ends at y = 13.2 and the cone begins at 16.92, leaving a gap for both
    // rings.
    case Driver::Full:
        dome(p, QPointF(cx, h * 0.2), w * 0.2, l);
        cone(p, QPointF(cx, h * 0.62), w * 0.38, l);
        break;
    }
}

void speaker(QPainter& p, const QSizeF& s, Driver d, bool landscape, bool selected)
{
    const Look l = look(selected);
    if (!landscape) {
        portrait(p, s, d, l);
        return;
    }
    // Landscape icons are the portrait design turned a quarter turn.
    p.save();
    // With this shift and turn, a portrait point (x, y) lands at (width - y, x), so the top of the
    // design ends up on the right. In a 42x24 icon the port of a Big driver moves from (12, 35.28)
    // to (6.72, 12).
    p.translate(s.width(), 0);
    p.rotate(90);
    // Width and height are swapped back, because portrait() works in the turned coordinates.
    portrait(p, QSizeF(s.height(), s.width()), d, l);
    p.restore();
}

void subwoofer(QPainter& p, const QSizeF& s, bool selected)
{
    const Look l = look(selected);
    const qreal w = s.width();
    const qreal h = s.height();
    enclosure(p, QRectF(0, 0, w, h), 4, l);
    // The radius depends on the height and the centre on the width, so the proportions matter: at
    // 60x36 the cone covers x = 7.8 to 36.6 and the slot starts at 43.2.
    cone(p, QPointF(w * 0.37, h / 2), h * 0.4, l);
    // A slot port on the right and four screws in the corners.
    const QRectF slot(w * 0.72, h * 0.2, w * 0.13, h * 0.6);
    p.setPen(QPen(l.ring, 1));
    p.setBrush(QColor(8, 8, 9));
    p.drawRoundedRect(slot, slot.width() / 2, slot.width() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Art::alpha(l.ring, 200));
    for (const QPointF& c : {QPointF(4.5, 4.5), QPointF(w - 4.5, 4.5), QPointF(4.5, h - 4.5),
                             QPointF(w - 4.5, h - 4.5)})
        p.drawEllipse(c, 1.1, 1.1);
}

} // namespace

// Adds 26 images: three sides, four kinds and two states, plus two subwoofers. The contact sheet's
// delay view assembles the same names from its own tables, so a renamed image has to be renamed
// there too.
void addSpeakerArt(ArtCatalog& catalog)
{
    struct Kind
    {
        const char* name;
        Driver driver;
        QSize side; // portrait size on the sides; the front uses it transposed
    };
    const Kind kinds[] = {{"Small", Driver::Small, QSize(16, 24)},
                          {"Mid", Driver::Mid, QSize(22, 36)},
                          {"Big", Driver::Big, QSize(24, 42)},
                          {"Full", Driver::Full, QSize(24, 42)}};
    for (const char* side : {"left", "front", "right"}) {
        // Compares the text, not the pointers. Left and right icons come out identical, since only
        // this flag reaches the drawing.
        const bool landscape = QLatin1String(side) == QLatin1String("front");
        for (const Kind& k : kinds) {
            const QSize size = landscape ? k.side.transposed() : k.side;
            for (bool sel : {false, true}) {
                const QString name = QLatin1String(side) + QLatin1String(k.name) +
                                     QLatin1String("Speaker") +
                                     (sel ? QLatin1String("Sel") : QLatin1String(""));
                const Driver d = k.driver;
                // Everything is captured by value, as the function is called after this loop and
                // its table are gone.
                catalog.push_back({name, size, true, [=](QPainter& p, const QSizeF& s) {
                                       speaker(p, s, d, landscape, sel);
                                   }});
            }
        }
    }
    for (bool sel : {false, true})
        catalog.push_back({sel ? QStringLiteral("subSpeakerSel") : QStringLiteral("subSpeaker"),
                           QSize(60, 36), true, [sel](QPainter& p, const QSizeF& s) {
                               subwoofer(p, s, sel);
                           }});
}
