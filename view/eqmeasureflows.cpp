/*
 * Runs the user's commands for a selected output's EQ: importing and exporting peaking filters as
 * text, loading and clearing a measured response, and opening the automatic EQ. Each flow first
 * takes the channel from selected(), and the file flows then ask for a path; a missing channel or
 * a cancelled prompt ends the flow before anything changes. Failures are reported as notices, not
 * returned to the caller. Band settings live in DataManager and measurements in MeasurementStore
 * under the channel id, which is how autoEq() finds what loadMeasurement() stored.
 */
#include "eqmeasureflows.h"

#include "autoeqdialog.h"
#include "datamanager.h"
#include "devicefeedback.h"
#include "dialog.h"
#include "filtertext.h"
#include "measurementstore.h"
#include "outputchannel.h"
#include "undohistory.h"
#include "userprompts.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

void notice(const QString& text)
{
    DeviceFeedback::current()->showNotice(text);
}

// The selected channel, or null after telling the user to pick one.
OutputChannel* selected()
{
    // A missing DataManager counts as no selection, so a caller that gets a channel back may use
    // DataManager::instance() without a check of its own.
    DataManager* data = DataManager::instance();
    OutputChannel* chn = data ? data->selectedChannel() : nullptr;
    if (!chn)
        notice(EqMeasureFlows::tr("Select an output channel first."));
    return chn;
}

// At most this many lines of one list go into the question; the rest are counted.
constexpr int MaxListedLines = 8;

// Builds one section of the import question. An empty list gives an empty string, so its title
// vanishes too; with 11 lines, 8 are shown, followed by "... and 3 more".
QString listed(const QString& title, const QStringList& lines)
{
    if (lines.isEmpty())
        return QString();
    QString text = QStringLiteral("\n\n") + title;
    for (int i = 0; i < std::min(int(lines.size()), MaxListedLines); ++i)
        text += QStringLiteral("\n") + lines.at(i);
    if (lines.size() > MaxListedLines)
        text += QStringLiteral("\n") +
                EqMeasureFlows::tr("... and %1 more").arg(lines.size() - MaxListedLines);
    return text;
}

} // namespace

void EqMeasureFlows::importFilters()
{
    OutputChannel* chn = selected();
    if (!chn)
        return;
    const QString path = UserPrompts::current()->openFileName(
        tr("Import Filters"), QString(), tr("Filter text (*.txt);;All files (*)"));
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path))
        return;
    FilterText text;
    ParseError error;
    if (!FilterText::read(path, &text, &error)) {
        notice(tr("The filters were not imported.\n%1").arg(error.message));
        return;
    }
    DataManager* data = DataManager::instance();
    // The plan is made before the question, so the user sees what was clamped or skipped while the
    // model is still unchanged.
    const FilterImportPlan plan = FilterImportPlan::make(text, data->eqLimits());
    const int members = int(data->eqChannels().size());
    // Channel ids count from 0, the outputs shown to the user from 1.
    QString question =
        members > 1 ? tr("Write %1 peaking filters to output %2 and its EQ group (%3 channels)? "
                         "All other bands become flat.")
                          .arg(plan.usedBands.size())
                          .arg(chn->id() + 1)
                          .arg(members)
                    : tr("Write %1 peaking filters to output %2? All other bands become flat.")
                          .arg(plan.usedBands.size())
                          .arg(chn->id() + 1);
    question += listed(tr("Clamped to the device's limits:"), plan.clamped);
    question += listed(tr("Skipped:"), plan.skipped);
    question += listed(tr("Note:"), plan.notes);
    if (!UserPrompts::current()->ask(question))
        return;
    // A named local lives until the function returns, so the step spans the write below; an
    // unnamed temporary would already be gone by then.
    const UndoHistory::Step step;
    data->setEqBands(plan.bands);
}

void EqMeasureFlows::exportFilters()
{
    OutputChannel* chn = selected();
    if (!chn)
        return;
    QVector<EqBandSetting> bands;
    DataManager* data = DataManager::instance();
    for (int b = 0; b < DataManager::EqBands; ++b) {
        const CurveBand v = data->curveBand(chn->id(), b);
        // The gain is compared exactly: a band at 0.0 dB is left out, one at 0.1 dB is exported.
        if (v.contributes(b) && v.gain != 0.0) // an active peaking band that does something
            bands << EqBandSetting{v.freq, v.gain, v.q};
    }
    if (bands.isEmpty()) {
        notice(tr("Output %1 has no active peaking band to export.").arg(chn->id() + 1));
        return;
    }
    // Rows go out by rising frequency, not by band number. The stable sort keeps bands of equal
    // frequency in band order, so the same settings give the same row order.
    std::stable_sort(
        bands.begin(), bands.end(),
        [](const EqBandSetting& a, const EqBandSetting& b) { return a.freq < b.freq; });
    const QString path = UserPrompts::current()->saveFileName(
        tr("Export Filters"), QString(), tr("Filter text (*.txt);;All files (*)"));
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path, true))
        return;
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If opening,
    // writing or committing fails, a file already at that path keeps its old content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(FilterText::write(bands)) < 0 ||
        !file.commit()) {
        notice(tr("The filters could not be written to %1.").arg(QFileInfo(path).fileName()));
        return;
    }
}

void EqMeasureFlows::loadMeasurement()
{
    OutputChannel* chn = selected();
    if (!chn)
        return;
    const QString path = UserPrompts::current()->openFileName(
        tr("Load Measurement"), QString(),
        tr("Frequency response (*.txt *.frd *.csv);;All files (*)"));
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path))
        return;
    FrequencyResponse response;
    ParseError error;
    if (!ResponseFile::read(path, &response, &error)) {
        notice(tr("The measurement was not loaded.\n%1").arg(error.message));
        return;
    }
    // Only the file name without its directory is kept as the measurement's label.
    MeasurementStore::instance()->setMeasurement(chn->id(), response, QFileInfo(path).fileName());
}

void EqMeasureFlows::clearMeasurement()
{
    if (OutputChannel* chn = selected())
        MeasurementStore::instance()->clear(chn->id());
}

void EqMeasureFlows::autoEq()
{
    OutputChannel* chn = selected();
    if (!chn)
        return;
    // Checked before the dialog is built, so AutoEqDialog is opened only for a channel that has a
    // measurement.
    if (!MeasurementStore::instance()->hasMeasurement(chn->id())) {
        notice(tr("Load a measurement for output %1 first.").arg(chn->id() + 1));
        return;
    }
    auto* content = new AutoEqDialog(chn->id());
    auto* frame = new Dialog(content, AutoEqDialog::tr("Automatic EQ"));
    frame->setVisible(true);
}
