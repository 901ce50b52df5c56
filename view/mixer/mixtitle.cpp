/*
 * Builds the column headers of the mixer, each with a label and an on/off button above a speaker
 * type box. All 16 are created once, and a device change only shows or hides them and reads their
 * state again. User input goes through bindings, in the button here and in the speaker box inside
 * MixSpeakerPanel, while syncDisplay brings the model's state back into the widgets.
 */
#include "mixtitle.h"

#include "explain.h"
#include "mixrows.h"
#include "mixspeakerpanel.h"
#include "parambinding.h"
#include "uiscale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

// --- TitleItem ------------------------------------------------------------------------------

TitleItem::TitleItem(int chn, QWidget* parent)
    : QWidget(parent)
    , m_chn(chn)
    , m_label(new QLabel(this))
    , m_btn(new QToolButton(this))
    , m_speaker(new MixSpeakerPanel(chn, this))
{
    m_label->setObjectName(QStringLiteral("outputLabel"));
    m_btn->setObjectName(QStringLiteral("outputOnBtn"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_label);
    top->addWidget(m_btn);
    layout->addLayout(top);
    layout->addWidget(m_speaker);

    // Checked = the output plays; switching keeps its level.
    m_onBinding = Bind::checkButton(m_btn, ParamKey::outputOn(chn));
    retranslate();
    // Must follow the creation of m_onBinding, which it uses without a check.
    syncDisplay();
    resizeContents();
}

void TitleItem::resizeContents()
{
    setFixedSize(UiScale::w(MixRows::CellWidth), UiScale::h(84));
    m_label->setFixedSize(UiScale::w(75), UiScale::h(17));
    QFont font = UiScale::scaledFont(15);
    font.setBold(true);
    m_label->setFont(font);
    m_btn->setFixedSize(UiScale::w(14), UiScale::h(14));
    m_speaker->setFixedSize(UiScale::w(105), UiScale::h(48));
    // The fixed size above is only the frame of the speaker panel; its box and font are scaled by
    // this call.
    m_speaker->resizeContents();
}

void TitleItem::doTBtnClicked(bool on)
{
    // Setting the state the button already has changes nothing and emits no signal.
    m_btn->setChecked(on);
}

void TitleItem::syncDisplay()
{
    m_speaker->syncDisplay();
    m_onBinding->sync();
    m_label->setText(QStringLiteral("Output %1").arg(m_chn + 1)); // the same in every language
}

void TitleItem::changeEvent(QEvent* event)
{
    // The label needs no new text, and the speaker panel gets its own language event from Qt.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TitleItem::retranslate()
{
    m_btn->setAccessibleName(tr("Output %1 on").arg(m_chn + 1));
    explain(m_btn,
            tr("Switches output %1 on or off (off: muted, its level is kept)").arg(m_chn + 1));
}

// --- MixTitle -------------------------------------------------------------------------------

MixTitle::MixTitle(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QHBoxLayout(this))
    , m_background(QStringLiteral(":/Resource/Image/mixTitleBg.png"))
{
    for (int chn = 0; chn < MixRows::Columns; ++chn) {
        auto* item = new TitleItem(chn, this);
        m_layout->addWidget(item);
        m_items.append(item);
    }
    // Takes up the width left over when columns are hidden. With 8 outputs the headers end at 10 +
    // 8 * 105 + 7 * 4 = 878 of at least 1325; without the stretch they would be spread apart.
    m_layout->addStretch();
    resizeContents();
}

void MixTitle::resizeContents()
{
    m_layout->setContentsMargins(UiScale::w(MixRows::EdgeMargin), 0,
                                 UiScale::w(MixRows::EdgeMargin), 0);
    m_layout->setSpacing(UiScale::w(MixRows::ColumnGap));
    for (TitleItem* item : std::as_const(m_items))
        item->resizeContents();
}

void MixTitle::doDevChanged()
{
    const MixRows::Device device = MixRows::Device::current();
    for (TitleItem* item : std::as_const(m_items)) {
        // A hidden header takes no space in the layout, so the shown ones stay together at the
        // left.
        item->setVisible(device.showsColumn(item->channel()));
        // Hidden headers are synced too and are up to date when a larger device shows them.
        item->syncDisplay();
    }
}

void MixTitle::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // If the image could not be loaded, the frame is left without its band.
    if (m_background.isNull())
        return;
    QPainter painter(this);
    // Stretches the image over the whole header width, scrolled-out part included. Child widgets
    // are painted after their parent, so the headers appear on top.
    painter.drawPixmap(rect(), m_background);
}
