#pragma once

class QAbstractSlider;

namespace UndoGesture {

// Makes every change made while the slider is held with the mouse one undo step (a sweep
// from press to release). Wheel and key runs on it join by the history's idle window.
void followSlider(QAbstractSlider* slider);

} // namespace UndoGesture
