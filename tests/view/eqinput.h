#pragma once

// What the EQ panel tests read from the simulated device and how they drive the controls.

#include "panelrig.h"

#include <QAbstractSpinBox>
#include <QWheelEvent>
#include <QtTest>

// A field of EQ band `band` (a BandField offset) of output channel chn in the device's image.
inline float simBand(PanelRig& rig, int chn, int band, int field)
{
    return PanelRig::floatAt(rig.sim().image(), size_t(chn * I16O16Layout.chnSize +
                                                       I16O16Layout.bandOffset(band) + field));
}

inline float simChn(PanelRig& rig, int chn, int offset)
{
    return PanelRig::floatAt(rig.sim().image(), size_t(chn * I16O16Layout.chnSize + offset));
}

// One notch of the mouse wheel over the widget, as the window system delivers it.
inline void turnWheel(QWidget* target, int notches)
{
    const QPointF pos = QRectF(target->rect()).center();
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}

// Replaces the box's text by typing and commits it with Return.
inline void typeInto(QAbstractSpinBox* box, const QString& text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}
