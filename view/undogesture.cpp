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
    // Found again by this name (the class has no meta-object of its own to find it by).
    static constexpr const char* Name = "undoSliderHold";

    explicit SliderHold(QAbstractSlider* slider)
        : QObject(slider)
    {
        setObjectName(QLatin1String(Name));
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
    if (slider &&
        !slider->findChild<QObject*>(QLatin1String(SliderHold::Name), Qt::FindDirectChildrenOnly))
        new SliderHold(slider);
}
