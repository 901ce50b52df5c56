/*
 * Edits one EQ band of the selected channel on two pages: a peaking page with gain, frequency and
 * Q on sliders and boxes, and an all-pass page with band number, frequency and Q. The constructor
 * ties the controls to model keys built from the selected channel and m_band, so a change of
 * either redirects the same controls to other values. An edit goes through its binding to the
 * model, then a slot calls syncDisplay, which redraws both pages from the model. The band in focus
 * is shared with CurveManager: its focus signal sets m_band here, and the band box and a channel
 * change set the focus there.
 */
#include "fineeqpanel.h"

#include "combobox.h"
#include "curvemanager.h"
#include "datamanager.h"
#include "doublespinbox.h"
#include "dspinbox.h"
#include "eqfreqwindow.h"
#include "filtercurve.h"
#include "outputchannel.h"
#include "parambinding.h"
#include "spinbox.h"
#include "uiscale.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kPeakingType = 0; // AllPassType (8) is the model's
// Bands count from 0, so the panel covers 0..30, shown to the user as 1..31. The crossover filters
// hold bands 31 and 32 and are not edited here.
constexpr int LastEqBand = 30;

// Looked up afresh on each call rather than stored, so no pointer to an earlier channel is kept.
// Callers must handle null.
OutputChannel* selected()
{
    DataManager* data = DataManager::instance();
    return data ? data->selectedChannel() : nullptr;
}

// With no data manager the id is -1, and the key functions in the constructor still build a key
// from it.
int selectedId()
{
    DataManager* data = DataManager::instance();
    return data ? data->selectedChannelId() : -1;
}

// Takes the common base class so that the three kinds of box share one helper. The lists that feed
// it cast each pointer because a braced list in a range-for needs a single element type.
void noButtons(QAbstractSpinBox* box)
{
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignCenter);
}

} // namespace

FineEqPanel::FineEqPanel(QWidget* parent)
    : QFrame(parent)
    , m_pageComboBox(new ComboBox(this))
    , m_stackedPage(new QStackedWidget(this))
    // Built in the stack: a subtree moved into its parent later is styled once more.
    , m_page1(new QWidget(m_stackedPage))
    , m_page2(new QWidget(m_stackedPage))
    , m_page1Layout(new QGridLayout(m_page1))
    , m_page2Layout(new QGridLayout(m_page2))
    , m_dbSpinBox(new DSpinBox(m_page1))
    , m_freqSpinBox(new DoubleSpinBox(m_page1))
    , m_qSpinBox(new DSpinBox(m_page1))
    , m_dbSlider(new QSlider(Qt::Vertical, m_page1))
    , m_freqSlider(new QSlider(Qt::Vertical, m_page1))
    , m_qSlider(new QSlider(Qt::Vertical, m_page1))
    , m_dbLabel(new QLabel(QStringLiteral("dB"), m_page1))
    , m_freqLabel(new QLabel(QStringLiteral("Hz"), m_page1))
    , m_qLabel(new QLabel(QStringLiteral("Q"), m_page1))
    , m_bandLabel(new QLabel(m_page2))
    , m_freq2Label(new QLabel(m_page2))
    , m_q2Label(new QLabel(QStringLiteral("Q"), m_page2))
    , m_bandSpinBox(new SpinBox(m_page2))
    , m_freq2SpinBox(new DoubleSpinBox(m_page2))
    , m_q2SpinBox(new DSpinBox(m_page2))
{
    // A starting size only; resizeContents at the end of the constructor replaces it with the
    // scaled one.
    resize(282, 261);
    m_pageComboBox->setObjectName(QStringLiteral("pageComboBox"));
    m_stackedPage->setObjectName(QStringLiteral("stackedPage"));
    m_page1->setObjectName(QStringLiteral("page"));
    m_page2->setObjectName(QStringLiteral("page_2"));
    m_page1Layout->setObjectName(QStringLiteral("page1_layout"));
    m_page2Layout->setObjectName(QStringLiteral("page2_layout"));

    // Peaking page. Gain in dB (the slider in tenths), frequency in whole Hz, Q (the slider in
    // tenths).
    m_dbSpinBox->setObjectName(QStringLiteral("dbSpinBox"));
    m_freqSpinBox->setObjectName(QStringLiteral("freqSpinBox"));
    // The exact frequency, not the kilo notation of the band columns: "1K2" would hide 1247.
    m_freqSpinBox->setKiloNotation(false);
    m_freqSpinBox->setDecimals(0);
    m_freqSpinBox->setRange(20, 20000);
    m_qSpinBox->setObjectName(QStringLiteral("qSpinBox"));
    m_dbSlider->setObjectName(QStringLiteral("dbSlider"));
    m_dbSlider->setRange(-120, 120);
    // Five tenths make 0.5 dB, the same step applyOwnLimits gives the gain box.
    m_dbSlider->setSingleStep(5);
    m_dbSlider->setPageStep(5);
    m_freqSlider->setObjectName(QStringLiteral("freqSlider"));
    m_qSlider->setObjectName(QStringLiteral("qSlider"));
    // The limits applyOwnLimits gives the Q boxes, in tenths: 0.7 becomes 7 and 9.0 becomes 90.
    m_qSlider->setRange(7, 90);
    m_dbLabel->setObjectName(QStringLiteral("dbLabel"));
    m_freqLabel->setObjectName(QStringLiteral("freqLabel"));
    m_qLabel->setObjectName(QStringLiteral("qLabel"));
    for (QAbstractSpinBox* box : {static_cast<QAbstractSpinBox*>(m_dbSpinBox),
                                  static_cast<QAbstractSpinBox*>(m_freqSpinBox),
                                  static_cast<QAbstractSpinBox*>(m_qSpinBox)})
        noButtons(box);
    m_page1Layout->setContentsMargins(0, 0, 0, 0);
    m_page1Layout->setSpacing(2);
    m_page1Layout->addWidget(m_dbSpinBox, 0, 0, Qt::AlignHCenter);
    m_page1Layout->addWidget(m_freqSpinBox, 0, 1, Qt::AlignHCenter);
    m_page1Layout->addWidget(m_qSpinBox, 0, 2, Qt::AlignHCenter);
    m_page1Layout->addWidget(m_dbSlider, 1, 0, Qt::AlignHCenter);
    m_page1Layout->addWidget(m_freqSlider, 1, 1, Qt::AlignHCenter);
    m_page1Layout->addWidget(m_qSlider, 1, 2, Qt::AlignHCenter);
    m_page1Layout->addWidget(m_dbLabel, 2, 0, Qt::AlignCenter);
    m_page1Layout->addWidget(m_freqLabel, 2, 1, Qt::AlignCenter);
    m_page1Layout->addWidget(m_qLabel, 2, 2, Qt::AlignCenter);

    // All-pass page: band number 1..31, frequency in whole Hz, Q with two decimals.
    m_bandLabel->setObjectName(QStringLiteral("lb_band"));
    m_freq2Label->setObjectName(QStringLiteral("lb_freq"));
    m_q2Label->setObjectName(QStringLiteral("lb_q"));
    m_bandSpinBox->setObjectName(QStringLiteral("spinBox_band"));
    // Setting the range can move the box's value and emit valueChanged. The slot is connected
    // further down, so building the panel does not move the focus.
    m_bandSpinBox->setRange(1, 31);
    m_freq2SpinBox->setObjectName(QStringLiteral("spinBox_freq"));
    m_freq2SpinBox->setKiloNotation(false);
    m_freq2SpinBox->setDecimals(0);
    m_freq2SpinBox->setRange(20, 20000);
    m_q2SpinBox->setObjectName(QStringLiteral("spinBox_q"));
    for (QAbstractSpinBox* box : {static_cast<QAbstractSpinBox*>(m_bandSpinBox),
                                  static_cast<QAbstractSpinBox*>(m_freq2SpinBox),
                                  static_cast<QAbstractSpinBox*>(m_q2SpinBox)})
        noButtons(box);
    m_page2Layout->setContentsMargins(0, 0, 0, 0);
    m_page2Layout->addWidget(m_bandLabel, 0, 0);
    m_page2Layout->addWidget(m_bandSpinBox, 0, 1);
    m_page2Layout->addWidget(m_freq2Label, 1, 0);
    m_page2Layout->addWidget(m_freq2SpinBox, 1, 1);
    m_page2Layout->addWidget(m_q2Label, 2, 0);
    m_page2Layout->addWidget(m_q2SpinBox, 2, 1);

    // The order matters: doComboBoxChanged uses the combo box index directly as the page index, so
    // peaking must be 0 and all-pass 1 in both.
    m_stackedPage->addWidget(m_page1);
    m_stackedPage->addWidget(m_page2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pageComboBox);
    layout->addWidget(m_stackedPage, 1);

    // The band items carry the band type they stand for; any type but peaking shows the
    // all-pass page.
    m_pageComboBox->addItem(QString(), kPeakingType);
    // Both items must exist before retranslate sets their text by index and before the type
    // binding looks for the band's type in their data.
    m_pageComboBox->addItem(QString(), AllPassType);
    retranslate();

    // These functions read the channel and m_band when they are called, not when they are created.
    // One set of bindings therefore serves all the bands: once m_band is 4, the next sync reads
    // band 4 without any rebinding.
    const auto gain = [this] {
        return ParamKey::bandGain(selectedId(), m_band);
    };
    const auto freq = [this] {
        return ParamKey::bandFreq(selectedId(), m_band);
    };
    const auto q = [this] {
        return ParamKey::bandQ(selectedId(), m_band);
    };
    m_typeBinding = Bind::comboBox(
        m_pageComboBox, [this] { return ParamKey::bandType(selectedId(), m_band); },
        ComboBoxBinding::ItemData);
    // A type of 5, say, matches neither item's data, so the combo box goes to index 1 and
    // syncDisplay picks the page from that index.
    m_typeBinding->setUnmatchedIndex(1);
    // The factor 10 links dB to the slider's whole numbers: -3.5 dB sits at -35.
    ParamBinding* dbSlider = Bind::slider(m_dbSlider, gain, 10);
    ParamBinding* dbBox = Bind::spinBox(m_dbSpinBox, gain);
    ParamBinding* freqSlider = Bind::slider(m_freqSlider, freq);
    ParamBinding* freqBox = Bind::spinBox(m_freqSpinBox, freq);
    ParamBinding* qSlider = Bind::slider(m_qSlider, q, 10);
    ParamBinding* qBox = Bind::spinBox(m_qSpinBox, q);
    ParamBinding* freq2Box = Bind::spinBox(m_freq2SpinBox, freq);
    ParamBinding* q2Box = Bind::spinBox(m_q2SpinBox, q);
    // The panel's own limits and steps where they differ from the model's; the first redraw
    // of the bindings has applied the model's.
    for (ParamBinding* b : {dbBox, freqSlider, qBox, q2Box})
        b->setTakesRange(false);
    // The frequency slider also stopped taking the model's range, but its limits depend on the
    // band's frequency, so applyFreqWindow sets them on each redraw instead.
    applyOwnLimits();
    // syncDisplay redraws everything in this list. A new bound control must be added here too, or
    // it would keep showing the previous band's value.
    m_bindings = {m_typeBinding, dbSlider, dbBox,    freqSlider, freqBox,
                  qSlider,       qBox,     freq2Box, q2Box};

    // Rounds instead of truncating: 3.26 gives 33, where a plain cast of 32.6 would give 32.
    const auto tenths = [](double v) {
        return int(std::lround(v * 10));
    };
    const auto hz = [](double v) {
        return int(std::lround(v));
    };
    const auto same = [](double v) {
        return v;
    };
    afterEdit(dbSlider, &FineEqPanel::doDbSliderChanged, tenths);
    afterEdit(dbBox, &FineEqPanel::doDbSpinBoxChanged, same);
    afterEdit(freqSlider, &FineEqPanel::doFreqSliderChanged, hz);
    afterEdit(freqBox, &FineEqPanel::doFreqSpinBoxChanged, same);
    afterEdit(qSlider, &FineEqPanel::doQSliderChanged, tenths);
    afterEdit(qBox, &FineEqPanel::doQSpinBoxChanged, same);
    afterEdit(freq2Box, &FineEqPanel::doFreq2SpinBoxChanged, same);
    afterEdit(q2Box, &FineEqPanel::doQ2SpinBoxChanged, same);
    // Connected after the binding: the band's type is written when the page is shown.
    connect(m_pageComboBox, &QComboBox::currentIndexChanged, this, &FineEqPanel::doComboBoxChanged);
    connect(m_bandSpinBox, &QSpinBox::valueChanged, this, &FineEqPanel::doBandSpinBoxChanged);

    connect(CurveManager::instance(), &CurveManager::focusIdChanged, this,
            &FineEqPanel::doEqFilterIdChanged);
    if (DataManager* data = DataManager::instance()) {
        connect(data, &DataManager::dspParamLoaded, this, &FineEqPanel::doDspParamLoaded);
        connect(data, &DataManager::eqParamChanged, this, &FineEqPanel::doEqParamChanged);
        connect(data, &DataManager::eqChannelChanged, this, &FineEqPanel::doEqParamChanged);
        connect(data, &DataManager::selectedChannelChanged, this,
                &FineEqPanel::doSelectedChannelChanged);
    }

    // The focus may be on a crossover band or on none when the panel is built; m_band then keeps
    // its initial value.
    const int focus = CurveManager::instance()->focusId();
    if (focus >= 0 && focus <= LastEqBand)
        m_band = focus;
    syncDisplay();
    resizeContents();
}

// Runs a slot after a bound edit. The slot gets the requested value, the second argument of
// edited, converted to the slot's own type: tenths for the gain and Q sliders, whole Hz for the
// frequency slider, unchanged for the boxes.
template <typename Slot, typename Convert>
void FineEqPanel::afterEdit(ParamBinding* binding, Slot slot, Convert convert)
{
    connect(binding, &ParamBinding::edited, this,
            [this, slot, convert](double, double requested) { (this->*slot)(convert(requested)); });
}

void FineEqPanel::resizeContents()
{
    // Before scaling, the peaking page needs 24 + 20 + 112 + 16 for its rows and three gaps of 2,
    // which is 178 of the 189 available. Check that sum before making a row taller.
    resize(UiScale::w(153), UiScale::h(189));
    const QFont font = UiScale::scaledFont(11);
    m_pageComboBox->setFixedSize(UiScale::w(140), UiScale::h(24));
    m_pageComboBox->setFont(UiScale::scaledFont(12));
    for (QAbstractSpinBox* box : {static_cast<QAbstractSpinBox*>(m_dbSpinBox),
                                  static_cast<QAbstractSpinBox*>(m_freqSpinBox),
                                  static_cast<QAbstractSpinBox*>(m_qSpinBox)}) {
        box->setFixedSize(UiScale::w(46), UiScale::h(20));
        box->setFont(font);
    }
    for (QSlider* s : {m_dbSlider, m_freqSlider, m_qSlider})
        s->setFixedSize(UiScale::w(22), UiScale::h(112));
    for (QLabel* l : {m_dbLabel, m_freqLabel, m_qLabel}) {
        l->setFixedHeight(UiScale::h(16));
        l->setFont(font);
    }
    for (QLabel* l : {m_bandLabel, m_freq2Label, m_q2Label}) {
        l->setFixedSize(UiScale::w(62), UiScale::h(24));
        l->setFont(font);
    }
    for (QAbstractSpinBox* box : {static_cast<QAbstractSpinBox*>(m_bandSpinBox),
                                  static_cast<QAbstractSpinBox*>(m_freq2SpinBox),
                                  static_cast<QAbstractSpinBox*>(m_q2SpinBox)}) {
        box->setFixedSize(UiScale::w(70), UiScale::h(24));
        box->setFont(font);
    }
}

void FineEqPanel::applyOwnLimits()
{
    // Gain in dB with two decimals, 0.5 dB a step; Q 0.7 .. 9.0, 0.3 a step. Setting them
    // writes nothing: the boxes' signals are blocked.
    {
        const QSignalBlocker blocker(m_dbSpinBox);
        m_dbSpinBox->setDecimals(2);
        m_dbSpinBox->setRange(-12.0, 12.0);
        m_dbSpinBox->setSingleStep(0.5);
    }
    for (DSpinBox* box : {m_qSpinBox, m_q2SpinBox}) {
        const QSignalBlocker blocker(box);
        box->setDecimals(box == m_q2SpinBox ? 2 : 1);
        box->setRange(0.7, 9.0);
        box->setSingleStep(0.3);
    }
}

void FineEqPanel::applyFreqWindow()
{
    OutputChannel* chn = selected();
    if (!chn)
        return;
    // The slider covers only a window that depends on the band's present frequency, so each
    // frequency edit can shift its limits. The signals are blocked because a new range can move
    // the slider's value, which would look like a user's edit.
    const FreqWindow w = thirdOctaveWindow(chn->freq(m_band));
    const QSignalBlocker blocker(m_freqSlider);
    m_freqSlider->setRange(w.min, w.max);
}

void FineEqPanel::syncDisplay()
{
    // Without a selected channel the controls keep what they last showed.
    if (!selected())
        return;
    // The slot first: the slider's value is clamped to its range.
    applyFreqWindow();
    for (ParamBinding* b : std::as_const(m_bindings))
        b->sync();
    {
        const QSignalBlocker blocker(m_stackedPage);
        // Read only after the bindings have synced, since the type binding is what sets this
        // index. Any index other than 1, including -1, gives the peaking page.
        m_stackedPage->setCurrentIndex(m_pageComboBox->currentIndex() == 1 ? 1 : 0);
    }
    // Unblocked, setting the number would call doBandSpinBoxChanged, which sets the focus and
    // calls syncDisplay again from inside this redraw.
    const QSignalBlocker blocker(m_bandSpinBox);
    m_bandSpinBox->setValue(m_band + 1);
}

void FineEqPanel::doEqFilterIdChanged(int id)
{
    // When a crossover band or nothing takes the focus, the panel stays on the EQ band it had.
    if (id < 0 || id > LastEqBand)
        return;
    m_band = id;
    syncDisplay();
}

// This slot and those down to doFreq2SpinBoxChanged redraw everything from the model, not just the
// control that was edited. A slider and its box share a key, and so do the frequency and Q
// controls of the two pages, so the others have to follow.
void FineEqPanel::doFreqSpinBoxChanged(double)
{
    syncDisplay();
}

void FineEqPanel::doFreqSliderChanged(int)
{
    syncDisplay();
}

void FineEqPanel::doDbSliderChanged(int)
{
    syncDisplay();
}

void FineEqPanel::doDbSpinBoxChanged(double)
{
    syncDisplay();
}

void FineEqPanel::doQSliderChanged(int)
{
    syncDisplay();
}

void FineEqPanel::doQSpinBoxChanged(double)
{
    syncDisplay();
}

void FineEqPanel::doQ2SpinBoxChanged(double)
{
    syncDisplay();
}

void FineEqPanel::doFreq2SpinBoxChanged(double)
{
    syncDisplay();
}

void FineEqPanel::doDspParamLoaded()
{
    syncDisplay();
}

void FineEqPanel::doSelectedChannelChanged(OutputChannel*)
{
    // Set directly as well as through the focus, so the return to the first band does not depend
    // on a focus signal coming back.
    m_band = 0;
    CurveManager::instance()->setFocusId(0);
    syncDisplay();
}

void FineEqPanel::doEqParamChanged()
{
    syncDisplay();
}

void FineEqPanel::doComboBoxChanged(int index)
{
    {
        const QSignalBlocker blocker(m_stackedPage);
        m_stackedPage->setCurrentIndex(index);
    }
    // The page the band's type calls for, should the model have kept the old type.
    syncDisplay();
}

void FineEqPanel::doBandSpinBoxChanged(int n)
{
    if (!selected())
        return;
    // The box counts from 1, so 5 puts the focus on band 4. m_band is not set here: it changes in
    // doEqFilterIdChanged when the focus signal arrives, and the redraw after it puts the box back
    // to the band actually held.
    CurveManager::instance()->setFocusId(n - 1);
    syncDisplay();
}

void FineEqPanel::retranslate()
{
    // Only the text changes with the language. The band type stays in the item's data, so the type
    // binding finds its item in any language.
    m_pageComboBox->setItemText(0, tr(" Fine EQ"));
    m_pageComboBox->setItemText(1, tr(" Allpass EQ"));
    m_bandLabel->setText(tr("Band"));
    m_freq2Label->setText(tr("Freq"));
    // Names unique on the main page, for screen readers.
    m_dbSlider->setAccessibleName(tr("Fine EQ gain"));
    m_dbSpinBox->setAccessibleName(tr("Fine EQ gain in dB"));
    m_freqSlider->setAccessibleName(tr("Fine EQ frequency"));
    m_freqSpinBox->setAccessibleName(tr("Fine EQ frequency in Hz"));
    m_qSlider->setAccessibleName(tr("Fine EQ Q"));
    m_qSpinBox->setAccessibleName(tr("Fine EQ Q value"));
    m_pageComboBox->setAccessibleName(tr("EQ page"));
    m_bandSpinBox->setAccessibleName(tr("Band number"));
    m_freq2SpinBox->setAccessibleName(tr("All-pass frequency"));
    m_q2SpinBox->setAccessibleName(tr("All-pass Q"));
}

void FineEqPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}
