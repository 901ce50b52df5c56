#pragma once

#include <QFrame>
#include <QList>

class CheckButtonBinding;
class EqFilterConfigPanel;
class EqFunBtn;
class OutputChannel;
class QAction;
class QLabel;
class QMenu;
class QWidget;

// The EQ row of the main page: on the left the bypass ("BYP") and reset ("RES") buttons, the
// measurement menu ("MEAS": filter text import and export, measurements, automatic EQ) and
// the row labels "F" and "Q", then one column per EQ band 0..30, left to right, the whole row
// centred. It edits the selected channel; every band edit reaches the channel's EQ group
// through the model. The column of the focused band (CurveManager::focusId) is marked.
class EqConfigPanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int BandCount = 31;

    explicit EqConfigPanel(QWidget* parent = nullptr);

    EqFilterConfigPanel* column(int band) const { return m_columns.value(band); }
    // The measurement menu and its commands, in menu order.
    QMenu* measureMenu() const { return m_measureMenu; }
    enum MeasureAction
    {
        ImportFilters,
        ExportFilters,
        LoadMeasurement,
        ClearMeasurement,
        AutoEq,
        Measure,
        MeasureActionCount
    };
    QAction* measureAction(MeasureAction action) const { return m_measureActions.value(action); }

    // Sizes and fonts for the current window scale; the row is 1280 x 189 at the design size.
    void resizeContents();

public slots:
    // Asks before resetting the EQ group's bands to their defaults.
    void doRestEqBtnClicked(bool checked);
    // Writes the selected channel's bypass unless it already holds checked (the button's
    // binding writes it on the toggle, click or accessibility action alike).
    void doByPassEqBtnClicked(bool checked);
    // Marks the column of band id (none for -1 or a crossover band).
    void doFocusIdChanged(int id);
    void doSelectedChnChanged(OutputChannel* chn);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    EqFunBtn* m_bypassBtn;
    EqFunBtn* m_resetBtn;
    EqFunBtn* m_measureBtn;
    QMenu* m_measureMenu;
    QList<QAction*> m_measureActions;
    QLabel* m_freqLabel;
    QLabel* m_qLabel;
    QWidget* m_labels;
    QList<EqFilterConfigPanel*> m_columns;
    CheckButtonBinding* m_bypassBinding = nullptr;
};
