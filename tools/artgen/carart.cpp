// Top view of a car, nose at the top, for the delay page. Drawn in a 216 x 488 box (the car
// rectangle of the page at its design size); the page scales it to 0.47 W x 0.65 H.

#include "artkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <vector>

namespace {

struct Cubic
{
    QPointF c1, c2, end;
};

// A closed outline symmetric about x = 0.5 (unit coordinates), given as its right half from
// the top centre down to the bottom centre. The left half is the mirror image, walked upwards.
QPainterPath symmetric(const QPointF& start, const std::vector<Cubic>& rightHalf, const QSizeF& s)
{
    auto at = [&](const QPointF& u) {
        return QPointF(u.x() * s.width(), u.y() * s.height());
    };
    auto mirror = [&](const QPointF& u) {
        return at(QPointF(1 - u.x(), u.y()));
    };
    QPainterPath path(at(start));
    for (const Cubic& c : rightHalf)
        path.cubicTo(at(c.c1), at(c.c2), at(c.end));
    for (int i = int(rightHalf.size()) - 1; i >= 0; --i) {
        const QPointF from = i > 0 ? rightHalf[size_t(i - 1)].end : start;
        path.cubicTo(mirror(rightHalf[size_t(i)].c2), mirror(rightHalf[size_t(i)].c1),
                     mirror(from));
    }
    path.closeSubpath();
    return path;
}

// A straight segment written as a cubic, so that outlines stay one list.
Cubic line(const QPointF& from, const QPointF& to)
{
    return {from + (to - from) / 3, from + (to - from) * 2 / 3, to};
}

QLinearGradient acrossBody(const QSizeF& s, const QColor& edge, const QColor& mid,
                           const QColor& centre)
{
    QLinearGradient g(0, 0, s.width(), 0);
    g.setColorAt(0, edge);
    g.setColorAt(0.2, mid);
    g.setColorAt(0.5, centre);
    g.setColorAt(0.8, mid);
    g.setColorAt(1, edge);
    return g;
}

void wheel(QPainter& p, const QRectF& r)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(10, 10, 11));
    g.setColorAt(0.5, QColor(38, 38, 41));
    g.setColorAt(1, QColor(10, 10, 11));
    p.setPen(QPen(QColor(70, 71, 76), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, r.width() * 0.3, r.width() * 0.3);
    // Tread blocks.
    p.setPen(QPen(QColor(62, 63, 68), 1));
    for (qreal y = r.top() + 5; y < r.bottom() - 3; y += 5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void car(QPainter& p, const QSizeF& s)
{
    const qreal W = s.width();
    const qreal H = s.height();
    auto at = [&](qreal x, qreal y) {
        return QPointF(x * W, y * H);
    };

    // Wheels first; the body covers their inner part.
    const qreal tyreW = 0.15 * W;
    for (qreal top : {0.125, 0.715}) {
        wheel(p, QRectF(at(0.05, top), QSizeF(tyreW, 0.135 * H)));
        wheel(p, QRectF(at(0.95, top) - QPointF(tyreW, 0), QSizeF(tyreW, 0.135 * H)));
    }

    const QPainterPath body =
        symmetric(QPointF(0.5, 0.008),
                  {{QPointF(0.7, 0.008), QPointF(0.83, 0.022), QPointF(0.87, 0.066)},
                   {QPointF(0.9, 0.1), QPointF(0.905, 0.15), QPointF(0.905, 0.2)},
                   line(QPointF(0.905, 0.2), QPointF(0.905, 0.84)),
                   {QPointF(0.905, 0.93), QPointF(0.88, 0.978), QPointF(0.77, 0.988)},
                   {QPointF(0.67, 0.994), QPointF(0.6, 0.994), QPointF(0.5, 0.994)}},
                  s);

    // Mirrors sit just ahead of the front doors.
    for (int side : {0, 1}) {
        QPainterPath m;
        m.moveTo(at(0.11, 0.284));
        m.cubicTo(at(0.07, 0.287), at(0.035, 0.293), at(0.032, 0.303));
        m.cubicTo(at(0.03, 0.313), at(0.06, 0.316), at(0.11, 0.318));
        m.closeSubpath();
        if (side == 1)
            m = QTransform(-1, 0, 0, 1, W, 0).map(m);
        p.setPen(QPen(QColor(128, 132, 142), 1));
        p.setBrush(QColor(52, 54, 60));
        p.drawPath(m);
    }

    // A soft rim of light separates the dark body from the black page.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 156, 168, 40), 5));
    p.drawPath(body);
    p.setPen(QPen(QColor(128, 132, 142), 1.3));
    p.setBrush(acrossBody(s, QColor(24, 25, 28), QColor(50, 52, 58), QColor(74, 77, 85)));
    p.drawPath(body);

    // Hood creases running from the windscreen towards the headlights.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.2));
    for (int side : {0, 1}) {
        QPainterPath crease;
        const qreal x0 = side ? 0.69 : 0.31;
        const qreal x1 = side ? 0.77 : 0.23;
        crease.moveTo(at(x0, 0.262));
        crease.cubicTo(at(x0, 0.2), at(x1, 0.12), at(x1, 0.05));
        p.drawPath(crease);
    }

    // The glasshouse: one glass shape, with the roof laid over it so the windscreen, the side
    // windows and the rear window remain.
    const QPainterPath glass =
        symmetric(QPointF(0.5, 0.25),
                  {{QPointF(0.68, 0.25), QPointF(0.8, 0.265), QPointF(0.835, 0.29)},
                   {QPointF(0.86, 0.34), QPointF(0.855, 0.5), QPointF(0.85, 0.62)},
                   {QPointF(0.846, 0.7), QPointF(0.835, 0.745), QPointF(0.8, 0.778)},
                   {QPointF(0.7, 0.796), QPointF(0.6, 0.8), QPointF(0.5, 0.8)}},
                  s);
    QLinearGradient glassFill(0, 0.25 * H, 0, 0.8 * H);
    glassFill.setColorAt(0, QColor(64, 80, 100));
    glassFill.setColorAt(0.25, QColor(24, 31, 41));
    glassFill.setColorAt(0.75, QColor(24, 31, 41));
    glassFill.setColorAt(1, QColor(56, 70, 88));
    p.setPen(QPen(QColor(16, 17, 19), 1.2));
    p.setBrush(glassFill);
    p.drawPath(glass);

    // Reflections across the windscreen and the rear window.
    p.save();
    p.setClipPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 26));
    QPolygonF streak;
    streak << at(0.55, 0.24) << at(0.7, 0.24) << at(0.5, 0.4) << at(0.36, 0.4);
    p.drawPolygon(streak);
    QPolygonF streak2;
    streak2 << at(0.3, 0.7) << at(0.38, 0.7) << at(0.3, 0.82) << at(0.22, 0.82);
    p.drawPolygon(streak2);
    p.restore();

    // Pillars: A at the windscreen corners, B between the doors, C at the rear.
    p.setPen(QPen(QColor(50, 52, 58), 3.2, Qt::SolidLine, Qt::RoundCap));
    for (int side : {0, 1}) {
        auto x = [&](qreal u) {
            return side ? 1 - u : u;
        };
        p.drawLine(at(x(0.235), 0.39), at(x(0.168), 0.293));
        p.drawLine(at(x(0.235), 0.53), at(x(0.147), 0.53));
        p.drawLine(at(x(0.235), 0.695), at(x(0.195), 0.774));
    }

    const QRectF roof(at(0.225, 0.383), at(0.775, 0.708));
    QLinearGradient roofFill(roof.topLeft(), roof.topRight());
    roofFill.setColorAt(0, QColor(40, 42, 47));
    roofFill.setColorAt(0.5, QColor(78, 81, 90));
    roofFill.setColorAt(1, QColor(40, 42, 47));
    p.setPen(QPen(QColor(104, 108, 118), 1));
    p.setBrush(roofFill);
    p.drawRoundedRect(roof, 0.09 * W, 0.04 * H);
    // A soft highlight along the roof's centre line.
    QLinearGradient sheen(roof.topLeft(), roof.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.3, QColor(255, 255, 255, 26));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawRoundedRect(QRectF(at(0.44, 0.4), at(0.56, 0.69)), 0.05 * W, 0.05 * W);

    // Headlights at the nose, tail lights at the back.
    for (int side : {0, 1}) {
        auto x = [&](qreal u) {
            return side ? 1 - u : u;
        };
        QPainterPath head;
        head.moveTo(at(x(0.15), 0.062));
        head.cubicTo(at(x(0.2), 0.038), at(x(0.28), 0.028), at(x(0.37), 0.024));
        QLinearGradient beam(at(x(0.15), 0), at(x(0.37), 0));
        beam.setColorAt(0, QColor(200, 214, 230));
        beam.setColorAt(1, QColor(255, 255, 255));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(200, 220, 255, 50), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(head);
        p.setPen(QPen(QBrush(beam), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(head);

        QPainterPath tail;
        tail.moveTo(at(x(0.14), 0.952));
        tail.cubicTo(at(x(0.18), 0.972), at(x(0.26), 0.981), at(x(0.36), 0.984));
        p.setPen(QPen(QColor(255, 40, 30, 60), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(tail);
        p.setPen(QPen(QColor(214, 30, 26), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(tail);
    }
}

} // namespace

void addCarArt(ArtCatalog& catalog)
{
    catalog.push_back({QStringLiteral("car"), QSize(216, 488), true, car});
}
