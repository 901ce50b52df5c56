/*
 * Stacks three panels of fixed size without margins or gaps and scales them together. The
 * constructor builds the nested layouts and ends in resizeContents(), which fixes each panel's
 * size before that panel arranges its own contents. Showing the frame brings the source panel up
 * to date again.
 */
#include "sourandmainvolpanel.h"

#include "mainvolpanel.h"
#include "sourceselpanel.h"
#include "submixpanel.h"
#include "uiscale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SourAndMainVolPanel::SourAndMainVolPanel(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
    , m_sourceRow(new QHBoxLayout)
    , m_sourceSel(new SourceSelPanel(this))
    , m_subMix(new SubMixPanel(this))
    , m_mainVol(new MainVolPanel(this))
{
    setObjectName(QStringLiteral("SourAndMainVolPanel"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The frame takes the size resizeContents() or the page gives it, not the panels' sum.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_sourceRow->setContentsMargins(0, 0, 0, 0);
    m_sourceRow->setSpacing(0);
    m_sourceRow->addWidget(m_sourceSel);
    m_sourceRow->addWidget(m_subMix);
    // Takes up the rest of the row, so that the two panels stay together at the left.
    m_sourceRow->addStretch();
    m_layout->addLayout(m_sourceRow);
    m_layout->addWidget(m_mainVol);
    resizeContents();
}

void SourAndMainVolPanel::resizeContents()
{
    const QSize source(UiScale::w(350), UiScale::h(75));
    const QSize sub(UiScale::w(140), UiScale::h(75));
    const QSize levels(UiScale::w(504), UiScale::h(117));
    m_sourceSel->setFixedSize(source);
    m_subMix->setFixedSize(sub);
    m_mainVol->setFixedSize(levels);
    m_sourceSel->resizeContents();
    m_subMix->resizeContents();
    m_mainVol->resizeContents();
    // The wider row sets the width: before scaling, 350 + 140 = 490 against 504 gives 504, and the
    // height is 75 + 117 = 192.
    resize(qMax(source.width() + sub.width(), levels.width()), source.height() + levels.height());
}

void SourAndMainVolPanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    m_sourceSel->syncDisplay();
}
