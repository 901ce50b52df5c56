#include "subsetview.h"

#include "datamanager.h"
#include "dspdevice.h"
#include "speakertype.h"
#include "uiscale.h"
#include "undohistory.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The subwoofer codes in the order "OK" hands them out: Subwoofer_1, _2, _3, _4.
constexpr int SubwooferCodes[] = {17, 18, 27, 28};
constexpr int NotUsed = 0;
constexpr double Inverted = 180.0;

// Design sizes (1450 x 890 main window).
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 35;
constexpr int ButtonFontPx = 17;
constexpr int TipsFontPx = 22;
constexpr int TipsHeight = 40;

} // namespace

SubSetView::SubSetView(QWidget* parent)
    : DialogContent(parent)
    , m_data(DataManager::instance())
    , m_layout(new QGridLayout(this))
    , m_tips(new QLabel(this))
    , m_okBtn(new QPushButton(this))
    , m_phaseBtn(new QPushButton(this))
    , m_muteBtn(new QPushButton(this))
{
    setObjectName(QStringLiteral("SubSetView"));
    m_layout->setObjectName(QStringLiteral("gridLayout"));
    m_tips->setObjectName(QStringLiteral("tips"));
    m_okBtn->setObjectName(QStringLiteral("okBtn"));
    m_phaseBtn->setObjectName(QStringLiteral("phaseBtn"));
    m_phaseBtn->setCheckable(true);
    m_muteBtn->setObjectName(QStringLiteral("muteBtn"));
    m_muteBtn->setCheckable(true);
    // Return must not press a button of its own accord (in a dialog frame the first one
    // would be pressed): choosing and "OK" are deliberate clicks.
    for (QPushButton* b : {m_okBtn, m_phaseBtn, m_muteBtn})
        b->setAutoDefault(false);

    m_layout->addWidget(m_tips, 0, 0, 1, 4);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* b = new QPushButton(this);
        b->setAutoDefault(false);
        b->setObjectName(QStringLiteral("CHBtn"));
        b->setCheckable(true);
        m_layout->addWidget(b, 1 + i / 4, i % 4);
        // toggled, not clicked: the accessibility toggle calls toggle() and emits no click.
        connect(b, &QPushButton::toggled, this, &SubSetView::doBtnClicked);
        m_chnBtns.append(b);
    }
    m_layout->addWidget(m_okBtn, 4, 3);
    m_layout->addWidget(m_phaseBtn, 5, 1);
    m_layout->addWidget(m_muteBtn, 5, 2);

    connect(m_okBtn, &QPushButton::clicked, this, &SubSetView::doOKBtnClicked);
    connect(m_phaseBtn, &QPushButton::toggled, this, &SubSetView::doPhaseBtnClicked);
    connect(m_muteBtn, &QPushButton::toggled, this, &SubSetView::doMuteBtnClicked);
    connect(UiScale::instance(), &UiScale::windowRatioChanged, this, &SubSetView::resizeContents);

    retranslate();
    syncDisplay();
    resizeContents();
}

QSize SubSetView::sizeHint() const
{
    return QSize(600, 300);
}

QSize SubSetView::contentSize() const
{
    return sizeHint();
}

QList<int> SubSetView::checkedChannels() const
{
    QList<int> channels;
    for (const QPushButton* b : m_checked)
        channels.append(channelOf(b));
    return channels;
}

int SubSetView::channelOf(const QPushButton* button) const
{
    return int(m_chnBtns.indexOf(const_cast<QPushButton*>(button)));
}

void SubSetView::setChecked(QPushButton* button, bool checked)
{
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

void SubSetView::syncDisplay()
{
    m_checked.clear();
    const int outputs = m_data ? m_data->outputCount() : ButtonCount;
    for (int i = 0; i < ButtonCount; ++i) {
        QPushButton* b = m_chnBtns.at(i);
        const bool shown = i < outputs;
        const bool sub = shown && m_data && isSubwooferType(m_data->speakerType(i));
        b->setVisible(shown);
        setChecked(b, sub);
        b->setFlat(sub);
        if (sub)
            m_checked.append(b);
    }
    // Polarity and mute show the chosen channels' state: set when it holds for all of them.
    bool inverted = !m_checked.isEmpty();
    bool muted = !m_checked.isEmpty();
    for (const QPushButton* b : std::as_const(m_checked)) {
        const int chn = channelOf(b);
        inverted = inverted && m_data->phase(chn) > Inverted / 2;
        muted = muted && !m_data->isChnEnabled(chn);
    }
    setChecked(m_phaseBtn, inverted);
    setChecked(m_muteBtn, muted);
    retranslate();
}

void SubSetView::doBtnClicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button || !m_chnBtns.contains(button))
        return;
    if (button->isChecked()) {
        if (m_checked.contains(button))
            return;
        // A fifth choice drops the oldest one instead of being refused.
        if (m_checked.size() >= MaxSubwoofers)
            setChecked(m_checked.takeFirst(), false);
        m_checked.append(button);
    } else {
        m_checked.removeAll(button);
    }
}

void SubSetView::doOKBtnClicked()
{
    if (!m_data)
        return;
    const UndoHistory::Step step; // the whole assignment is undone at once
    int nextCode = 0;
    QList<int> subwoofers;
    for (int i = 0; i < ButtonCount; ++i) {
        QPushButton* b = m_chnBtns.at(i);
        const int current = m_data->speakerType(i);
        if (!b->isHidden() && b->isChecked() && nextCode < MaxSubwoofers) {
            const int code = SubwooferCodes[nextCode++];
            // A subwoofer keeps the crossover it has; a new one gets the subwoofer defaults.
            if (isSubwooferType(current))
                m_data->setSpeakerType(i, code);
            else
                m_data->applySpeakerType(i, code);
            subwoofers.append(i);
            b->setFlat(true);
        } else {
            if (isSubwooferType(current))
                m_data->setSpeakerType(i, NotUsed);
            b->setFlat(false);
        }
    }
    retranslate(); // the descriptions follow the flat state
    m_data->notifySubSpeakerTypes(subwoofers);
}

void SubSetView::doPhaseBtnClicked()
{
    retranslate();
    if (!m_data)
        return;
    const double degrees = m_phaseBtn->isChecked() ? Inverted : 0.0;
    for (int chn : checkedChannels())
        m_data->setPhase(chn, degrees);
}

void SubSetView::doMuteBtnClicked()
{
    if (!m_data)
        return;
    const bool playing = !m_muteBtn->isChecked();
    for (int chn : checkedChannels())
        m_data->setChnVolume(chn, m_data->chnVolume(chn), playing);
}

void SubSetView::resizeContents()
{
    QFont buttonFont = UiScale::scaledFont(ButtonFontPx);
    const QSize button(UiScale::w(ButtonWidth), UiScale::h(ButtonHeight));
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setFixedSize(button);
        b->setFont(buttonFont);
    }
    m_tips->setFont(UiScale::scaledFont(TipsFontPx));
    m_tips->setFixedHeight(UiScale::h(TipsHeight));
}

void SubSetView::retranslate()
{
    setWindowTitle(tr("Sub Setup"));
    m_tips->setText(tr("Please select channel(Up to 4 channels)"));
    m_okBtn->setText(tr("OK"));
    m_okBtn->setAccessibleName(tr("Make the chosen channels subwoofers"));
    m_phaseBtn->setText(m_phaseBtn->isChecked() ? tr("180°") : tr("0°"));
    m_phaseBtn->setAccessibleName(tr("Subwoofer polarity inverted"));
    m_muteBtn->setAccessibleName(tr("Subwoofer mute"));
    for (int i = 0; i < ButtonCount; ++i) {
        QPushButton* b = m_chnBtns.at(i);
        b->setText(tr("CH %1").arg(i + 1));
        b->setAccessibleName(tr("Channel %1 as subwoofer").arg(i + 1));
        b->setAccessibleDescription(b->isFlat() ? tr("Subwoofer now") : QString());
    }
}

void SubSetView::showEvent(QShowEvent* event)
{
    syncDisplay();
    DialogContent::showEvent(event);
}

void SubSetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}
