/*
 * Runs the measurement commands, each as one straight sequence of prompts and checks that returns
 * at the first refusal or error. Every command starts with selected(), which also guarantees that
 * the DataManager exists for the rest of the function. Files are read and parsed completely before
 * anything is written, so a cancelled prompt or a failed read leaves the model and the measurement
 * store untouched. No state is kept between calls; results go to the DataManager, the
 * MeasurementStore or the exported file.
 */
#include "eqmeasureflows.h"

#include "autoeqdialog.h"
#include "datamanager.h"
#include "devicefeedback.h"
#include "dialog.h"
#include "filechoice.h"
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
    DataManager* data = DataManager::instance();
    OutputChannel* chn = data ? data->selectedChannel() : nullptr;
    // A free function has no tr() of its own; borrowing the class's keeps the text in the same
    // translation context as the rest.
    if (!chn)
        notice(EqMeasureFlows::tr("Select an output channel first."));
    return chn;
}

// One list of the question, whole, under a heading that counts it ("2 filters skipped:").
QString listed(const QString& heading, const QStringList& lines)
{
    // An empty list gives an empty string, so the caller can append every section without testing
    // it first.
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("\n\n") + heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

} // namespace

void EqMeasureFlows::importFilters()
{
    OutputChannel* chn = selected();
    if (!chn)
        return;
    const QString path =
        FileChoice::openFileName(tr("Import Filters"), tr("Filter text (*.txt);;All files (*)"));
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path))
        return;
    FilterText text;
    ParseError error;
    if (!FilterText::read(path, &text, &error)) {
        notice(tr("The filters were not imported.\n%1").arg(error.message));
        return;
    }
    // Not null here: selected() returns a channel only when there is a DataManager.
    DataManager* data = DataManager::instance();
    // With shelves in the text, the question offers both plans: the shelves converted into
    // peaking bands (shown with their residuals) or skipped.
    const FilterImportPlan converted =
        FilterImportPlan::make(text, data->eqLimits(), FilterImportPlan::ConvertShelves);
    // Asking makes sense only if at least one shelf was really converted. With shelves that could
    // not be converted there is nothing to choose, and the plain yes or no question is used.
    const bool offerChoice = converted.shelfCount > 0 && !converted.converted.isEmpty();
    // Without a choice both names stand for the same plan, so the text is planned a second time
    // only when the two can differ.
    const FilterImportPlan skipped =
        offerChoice ? FilterImportPlan::make(text, data->eqLimits()) : converted;
    const FilterImportPlan& plan = offerChoice ? converted : skipped;
    // Size of the EQ group, which decides whether the question mentions the group. Ids count from
    // 0 and the user's outputs from 1, hence the id() + 1 in the texts.
    const int members = int(data->eqChannels().size());
    QString question =
        members > 1 ? tr("Write %1 peaking filters to output %2 and its EQ group (%3 channels)? "
                         "All other bands become flat.")
                          .arg(plan.usedBands.size())
                          .arg(chn->id() + 1)
                          .arg(members)
                    : tr("Write %1 peaking filters to output %2? All other bands become flat.")
                          .arg(plan.usedBands.size())
                          .arg(chn->id() + 1);
    // The third argument of tr() supplies %n and selects the plural form. The lists are taken from
    // the plan being shown; if the user skips the shelves, the other plan is written instead.
    question +=
        listed(tr("%n value(s) clamped to the device's limits:", nullptr, int(plan.clamped.size())),
               plan.clamped);
    question += listed(
        tr("%n shelf filter(s) converted into peaking bands:", nullptr, int(plan.converted.size())),
        plan.converted);
    question +=
        listed(tr("%n filter(s) skipped:", nullptr, int(plan.skipped.size())), plan.skipped);
    question += listed(tr("%n note(s):", nullptr, int(plan.notes.size())), plan.notes);
    const FilterImportPlan* chosen = &plan;
    if (offerChoice) {
        question +=
            QStringLiteral("\n\n") + tr("Without the shelves, %1 peaking filters are written.")
                                         .arg(skipped.usedBands.size());
        // choose() answers 2 for the first button and 3 for the second. Any other answer counts as
        // a cancel and writes nothing.
        const int answer =
            UserPrompts::current()->choose(question, tr("Convert shelves"), tr("Skip shelves"));
        if (answer != 2 && answer != 3)
            return;
        chosen = answer == 2 ? &converted : &skipped;
    } else if (!UserPrompts::current()->ask(question)) {
        return;
    }
    // Has to be a named object declared before the write: it lives to the end of the function and
    // so encloses setEqBands(), whereas a temporary would be gone before it.
    const UndoHistory::Step step;
    data->setEqBands(chosen->bands);
}

void EqMeasureFlows::exportFilters()
{
    OutputChannel* chn = selected();
    if (!chn)
        return;
    // Collected before the file dialog, so the user is not asked for a name when there is nothing
    // to export.
    const QVector<EqBandSetting> bands =
        FilterText::exportedBands(*DataManager::instance(), chn->id());
    if (bands.isEmpty()) {
        notice(tr("Output %1 has no active peaking band to export.").arg(chn->id() + 1));
        return;
    }
    const QString path =
        FileChoice::saveFileName(tr("Export Filters"), tr("Filter text (*.txt);;All files (*)"));
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path, true))
        return;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // on the way leaves an existing file as it was.
    QSaveFile file(path);
    // The order matters: each step runs only if the one before it succeeded, and write() reports
    // an error as -1. Success shows no notice.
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
    const QString path = FileChoice::openFileName(
        tr("Load Measurement"), tr("Frequency response (*.txt *.frd *.csv);;All files (*)"));
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path))
        return;
    ResponseTable table;
    ParseError error;
    // A file that cannot be read ends here with the parser's message, before the store is touched.
    if (!ResponseFile::readTable(path, &table, &error)) {
        notice(tr("The measurement was not loaded.\n%1").arg(error.message));
        return;
    }
    // Several curves side by side (a left and a right channel): the user says which one, two
    // at a time.
    int pick = 0;
    // The winner of each question meets the next curve, so n curves take n - 1 questions and a
    // single curve none. With curves A, B and C, choosing B over A sets pick to 1, and the second
    // question is B against C. Cancelling any of them loads nothing.
    for (int next = 1; next < table.columns.size(); ++next) {
        const int answer = UserPrompts::current()->choose(
            tr("%1 holds several measurements. Which one is output %2's?")
                .arg(QFileInfo(path).fileName())
                .arg(chn->id() + 1),
            table.columns.at(pick).name, table.columns.at(next).name);
        if (answer != 2 && answer != 3)
            return;
        if (answer == 3)
            pick = next;
    }
    // pick indexes columns and responses alike: entry i of one describes entry i of the other.
    const ResponseColumns& columns = table.columns.at(pick);
    QString name = QFileInfo(path).fileName();
    // The curve's name is added only if the file holds several, so the stored name tells which was
    // taken, as in "room.txt (Left)".
    if (table.columns.size() > 1)
        name += QStringLiteral(" (%1)").arg(columns.name);
    MeasurementStore::instance()->setMeasurement(chn->id(), table.responses.at(pick), name);
    // The measurement is already stored at this point; the notice only passes on the reader's
    // notes, and without notes loading is silent.
    if (!table.notes.isEmpty())
        notice(tr("The measurement was loaded from %1.").arg(name) + QStringLiteral("\n") +
               table.notes.join(QStringLiteral("\n")));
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
    // Checked here because the menu disables only the clear command when there is no measurement;
    // this one can be triggered at any time.
    if (!MeasurementStore::instance()->hasMeasurement(chn->id())) {
        notice(tr("Load a measurement for output %1 first.").arg(chn->id() + 1));
        return;
    }
    // The dialog is given the channel's id at the moment of opening.
    auto* content = new AutoEqDialog(chn->id());
    auto* frame = new Dialog(content, AutoEqDialog::tr("Automatic EQ"));
    frame->setVisible(true);
}
