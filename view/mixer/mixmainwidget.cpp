/*
 * Lays out the matrix of cross-points, a MixChnSetPanel per row with a LittleChnSetPanel per
 * output column, and passes changes of source, device, language and size down to them. On a source
 * change syncDisplay settles a row's kind first, because the names, the enabled state and the
 * values read from the model all depend on it. doDevChanged updates visibility and names; enabling
 * the cells and redrawing their levels is left to syncDisplay.
 */
#include "mixmainwidget.h"

#include "datamanager.h"
#include "littlechnsetpanel.h"
#include "mixchntitle.h"
#include "mixrows.h"
#include "uiscale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

// --- MixChnSetPanel -------------------------------------------------------------------------

MixChnSetPanel::MixChnSetPanel(int row, QWidget* parent)
    : QWidget(parent)
    , m_row(row)
    , m_input(MixRows::initial(row).input)
    , m_kind(MixRows::initial(row).kind)
    , m_layout(new QHBoxLayout(this))
{
    const QColor color = MixRows::color(row);
    for (int chn = 0; chn < MixRows::Columns; ++chn) {
        auto* cell = new LittleChnSetPanel(m_input, chn, m_kind, color, this);
        m_layout->addWidget(cell);
        m_cells.append(cell);
    }
    m_layout->addStretch();
    updateNames();
    resizeContents();
}

void MixChnSetPanel::setKind(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    // Each cell computes its parameter keys from its kind when asked, so this points it at other
    // parameters. It goes on showing the old level until syncDisplay runs, and its remembered
    // level is not reset here.
    for (LittleChnSetPanel* cell : std::as_const(m_cells))
        cell->setKind(kind);
    updateNames();
}

void MixChnSetPanel::updateNames()
{
    // The cell adds its output to this name: "High 3" on channel 6 becomes "High 3 to Output 7".
    const QString name = MixChnTitle::rowName(m_input, m_kind, MixRows::Device::current().aux);
    for (LittleChnSetPanel* cell : std::as_const(m_cells))
        cell->setRowName(name);
}

void MixChnSetPanel::resizeContents()
{
    setFixedHeight(UiScale::h(MixRows::RowHeight));
    m_layout->setContentsMargins(UiScale::w(MixRows::EdgeMargin), 0,
                                 UiScale::w(MixRows::EdgeMargin), 0);
    m_layout->setSpacing(UiScale::w(MixRows::ColumnGap));
    for (LittleChnSetPanel* cell : std::as_const(m_cells))
        cell->resizeContents();
}

void MixChnSetPanel::doSourceChanged()
{
    DataManager* data = DataManager::instance();
    const int source = data ? data->source() : 0;
    // The same test lights the lamp in MixChnTitle, so with equal kinds a row can be edited just
    // when its lamp is lit.
    const bool lit = MixRows::isLit(m_input, m_kind, source, MixRows::Device::current().aux);
    for (LittleChnSetPanel* cell : std::as_const(m_cells)) {
        // Disabling a cell that is being edited also closes the shared editor over it.
        cell->setEnabled(lit);
        cell->syncDisplay();
    }
}

void MixChnSetPanel::doDevChanged()
{
    const MixRows::Device device = MixRows::Device::current();
    for (LittleChnSetPanel* cell : std::as_const(m_cells))
        cell->setVisible(device.showsColumn(cell->channel()));
    // The AUX flag may differ on the new device, which turns "Low 3" into "Aux 3" although the
    // kind is unchanged.
    updateNames();
}

// --- MixMainWidget --------------------------------------------------------------------------

MixMainWidget::MixMainWidget(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    for (int row = 0; row < MixRows::Count; ++row) {
        auto* r = new MixChnSetPanel(row, this);
        m_layout->addWidget(r);
        m_rows.append(r);
    }
    m_layout->addStretch();
}

void MixMainWidget::resizeContents()
{
    for (MixChnSetPanel* row : std::as_const(m_rows))
        row->resizeContents();
}

void MixMainWidget::syncDisplay()
{
    DataManager* data = DataManager::instance();
    const int source = data ? data->source() : 0;
    // Hidden rows are synced as well, so they need no catching up when a device change shows them.
    for (MixChnSetPanel* row : std::as_const(m_rows)) {
        row->setKind(MixRows::kindFor(row->row(), row->kind(), source));
        row->doSourceChanged();
    }
}

void MixMainWidget::doDevChanged()
{
    const MixRows::Device device = MixRows::Device::current();
    for (MixChnSetPanel* row : std::as_const(m_rows)) {
        row->setVisible(device.showsRow(row->row()));
        row->doDevChanged();
    }
}

void MixMainWidget::changeEvent(QEvent* event)
{
    // The cells store their names already translated; the levels are numbers and need no redraw.
    if (event->type() == QEvent::LanguageChange)
        for (MixChnSetPanel* row : std::as_const(m_rows))
            row->updateNames();
    QFrame::changeEvent(event);
}
