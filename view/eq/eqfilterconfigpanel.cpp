/*
 * Shows and edits gain, frequency and Q of one band through three bindings whose keys are looked
 * up for the currently selected channel. An edit is written by its binding, which then reports it,
 * and the column answers by making its band the focused one in CurveManager. The mark comes back
 * from there: EqConfigPanel hears the focus change and calls setFocused(). Changes in the model
 * arrive as signals that redraw the controls or only the slider's tool tip.
 */
#include "eqfilterconfigpanel.h"

#include "curvemanager.h"
#include "datamanager.h"
#include "doublespinbox.h"
#include "dspinbox.h"
#include "outputchannel.h"
#include "parambinding.h"
#include "uiscale.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Keys of the column's band on whichever channel is selected (-1: none, the keys name nothing).
int selectedId()
{
    DataManager* data = DataManager::instance();
    return data ? data->selectedChannelId() : -1;
}

} // namespace

EqFilterConfigPanel::EqFilterConfigPanel(int band, QWidget* parent)
    : QFrame(parent)
    , m_band(band)
    , m_vSlider(new QSlider(Qt::Vertical, this))
    , m_freqSpin(new DoubleSpinBox(this))
    , m_qSpin(new DSpinBox(this))
{
    resize(87, 289);

    // Gain in tenths of a dB, -12.0 .. +12.0 dB in 0.5 dB steps (the binding sets the same
    // limits from the model).
    m_vSlider->setObjectName(QStringLiteral("vSlider"));
    m_vSlider->setRange(-120, 120);
    m_vSlider->setSingleStep(5);
    // Equal to the single step, so paging moves the gain by 0.5 dB too.
    m_vSlider->setPageStep(5);
    m_freqSpin->setObjectName(QStringLiteral("freqSpin"));
    m_freqSpin->setRange(20, 20000);
    m_freqSpin->setDecimals(0);
    m_freqSpin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_freqSpin->setAlignment(Qt::AlignCenter);
    m_qSpin->setObjectName(QStringLiteral("qSpin"));
    m_qSpin->setDecimals(1);
    m_qSpin->setSingleStep(0.1);
    m_qSpin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_qSpin->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_vSlider, 1, Qt::AlignHCenter);
    layout->addWidget(m_freqSpin, 0, Qt::AlignHCenter);
    layout->addWidget(m_qSpin, 0, Qt::AlignHCenter);

    // A plain copy for the key functions, which therefore need no pointer to the panel. The
    // channel is not captured: selectedId() reads it at every call.
    const int b = band;
    // The factor 10 turns dB into slider units: a gain of 4.5 dB is position 45.
    m_gainBinding = Bind::slider(
        m_vSlider, [b] { return ParamKey::bandGain(selectedId(), b); }, 10);
    // The slider shows whole tenths of a dB, the fraction dropped (a stored -0.37 dB is -3).
    m_gainBinding->setShownAs([](double dB) { return ParamBinding::towardZero(dB, 1); });
    m_freqBinding = Bind::spinBox(m_freqSpin, [b] { return ParamKey::bandFreq(selectedId(), b); });
    m_qBinding = Bind::spinBox(m_qSpin, [b] { return ParamKey::bandQ(selectedId(), b); });

    // Rounded rather than cut, since a product such as requested * 10 can land just below the
    // whole number.
    connect(m_gainBinding, &ParamBinding::edited, this, [this](double, double requested) {
        doSliderChanged(int(std::lround(requested * 10)));
    });
    connect(m_freqBinding, &ParamBinding::edited, this,
            [this](double, double requested) { doFreqSpinChanged(requested); });
    connect(m_qBinding, &ParamBinding::edited, this,
            [this](double, double requested) { doQSpinChanged(requested); });
    // The signal is application-wide, so every column hears each focus change and sorts out its
    // own in doFocusWidgetChanged().
    connect(qApp, &QApplication::focusChanged, this, &EqFilterConfigPanel::doFocusWidgetChanged);

    if (DataManager* data = DataManager::instance()) {
        // The key is rebuilt for each signal, so a gain change of another band or of a channel
        // that is not selected is ignored.
        connect(data, &DataManager::paramChanged, this, [this](const ParamKey& changed) {
            if (ParamKey::bandGain(selectedId(), m_band).matches(changed))
                updateGainTip();
        });
        connect(data, &DataManager::dspParamLoaded, this, &EqFilterConfigPanel::updateGainTip);
        connect(data, &DataManager::selectedChannelChanged, this,
                &EqFilterConfigPanel::updateGainTip);
        connect(data, &DataManager::eqParamChanged, this, &EqFilterConfigPanel::syncDisplay);
        connect(data, &DataManager::eqChannelChanged, this, &EqFilterConfigPanel::syncDisplay);
    }

    retranslate();
    syncDisplay();
}

void EqFilterConfigPanel::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    update();
}

// The fixed height leaves the slider what the two boxes and gaps do not use: 181 - 2 * 20 - 2 * 2
// = 137 pixels at the design size.
void EqFilterConfigPanel::resizeContents()
{
    // 31 columns and the button column share 1280 design pixels.
    setFixedSize(UiScale::w(38), UiScale::h(181));
    m_vSlider->setFixedWidth(UiScale::w(22));
    const QFont font = UiScale::scaledFont(11);
    m_freqSpin->setFixedSize(UiScale::w(37), UiScale::h(20));
    m_freqSpin->setFont(font);
    m_qSpin->setFixedSize(UiScale::w(37), UiScale::h(20));
    m_qSpin->setFont(font);
}

// The value is not needed here, because the binding has written it before it reports the edit; the
// same holds for the frequency and Q slots.
void EqFilterConfigPanel::doSliderChanged(int)
{
    focusBand();
}

void EqFilterConfigPanel::doGainSpinChanged(double)
{
    focusBand();
}

void EqFilterConfigPanel::doFreqSpinChanged(double)
{
    focusBand();
}

void EqFilterConfigPanel::doQSpinChanged(double)
{
    focusBand();
}

// With no channel selected the controls keep what they last showed. The tip is refreshed
// separately because the bindings handle only the controls' values.
void EqFilterConfigPanel::syncDisplay()
{
    if (selectedId() < 0)
        return;
    m_gainBinding->sync();
    m_freqBinding->sync();
    m_qBinding->sync();
    updateGainTip();
}

// An unknown gain leaves the previous tip in place. A stored -8.25 dB on band index 11 reads "Band
// 12: -8.25 dB", while the slider stands at -82.
void EqFilterConfigPanel::updateGainTip()
{
    DataManager* data = DataManager::instance();
    const ParamKey key = ParamKey::bandGain(selectedId(), m_band);
    if (!data || !DataManager::isKnown(key))
        return;
    // Two decimals, as the fine EQ's gain box: the slider itself shows tenths only.
    m_vSlider->setToolTip(tr("Band %1: %2 dB").arg(m_band + 1).arg(data->value(key), 0, 'f', 2));
}

void EqFilterConfigPanel::doFocusWidgetChanged(QWidget*, QWidget* now)
{
    // now is null when no widget of the application has the focus any more; the focused band then
    // stays as it is.
    if (now && owns(now))
        focusBand();
}

// Descendants count as well, because a spin box contains a line edit of its own.
bool EqFilterConfigPanel::owns(QWidget* w) const
{
    for (const QWidget* c : {static_cast<QWidget*>(m_vSlider), static_cast<QWidget*>(m_freqSpin),
                             static_cast<QWidget*>(m_qSpin)})
        if (w == c || c->isAncestorOf(w))
            return true;
    return false;
}

// Does not set m_focused itself. The mark follows from the manager's focusIdChanged signal, which
// keeps a single focused band across the row.
void EqFilterConfigPanel::focusBand()
{
    CurveManager::instance()->setFocusId(m_band);
}

void EqFilterConfigPanel::retranslate()
{
    const int n = m_band + 1;
    m_vSlider->setAccessibleName(tr("Band %1 gain").arg(n));
    m_freqSpin->setAccessibleName(tr("Band %1 frequency").arg(n));
    m_qSpin->setAccessibleName(tr("Band %1 Q").arg(n));
    updateGainTip();
}

void EqFilterConfigPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

// Runs before the child widgets paint, so these fills lie behind the controls. The children's
// geometry is already in this widget's coordinates. A focused column gets one black block spanning
// both boxes and the gap between them, plus a translucent white behind the slider; otherwise just
// the slider's area is black.
void EqFilterConfigPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (m_focused) {
        painter.fillRect(m_freqSpin->geometry().united(m_qSpin->geometry()), Qt::black);
        painter.fillRect(m_vSlider->geometry(), QColor(255, 255, 255, 70));
    } else {
        painter.fillRect(m_vSlider->geometry(), Qt::black);
    }
}
