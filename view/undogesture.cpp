#include "undogesture.h"

#include "undohistory.h"

#include <QAbstractSlider>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace {

// Holds the step while the slider is down; the step ends with the slider at the latest.
class SliderHold : public QObject
{
public:
    explicit SliderHold(QAbstractSlider* slider)
        : QObject(slider)
    {
        connect(slider, &QAbstractSlider::sliderPressed, this,
                [this] { m_step = std::make_unique<UndoHistory::Step>(); });
        connect(slider, &QAbstractSlider::sliderReleased, this, [this, slider] {
            if (slider->hasTracking()) {
                m_step.reset();
                return;
            }
            // Without tracking the value is set just after the release.
            QTimer::singleShot(0, this, [this] { m_step.reset(); });
        });
    }

private:
    std::unique_ptr<UndoHistory::Step> m_step;
};

} // namespace

void UndoGesture::followSlider(QAbstractSlider* slider)
{
    if (slider && !slider->findChild<SliderHold*>(QString(), Qt::FindDirectChildrenOnly))
        new SliderHold(slider);
}
