#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QVector>

class DataManager;
class OutputChannel;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ToolButton;
struct ParamKey;

// The output selector beside the EQ curve view: one row per output channel with the
// channel's name in its curve colour, a box that shows or hides the channel's curve, and the
// channel's polarity (0° / 180°). Rows beyond the current device's output count are hidden;
// the selected channel's box is disabled, since its curve is always the one being edited.
//
// Curve visibility lives in CurveManager (and from there in the settings); the polarity is a
// parameter of the device, edited through a binding on ParamKey::polarity(row).
class OutputSelPanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int RowCount = 16;

    explicit OutputSelPanel(QWidget* parent = nullptr);

    ToolButton* visibilityBox(int row) const { return m_visibleBoxes.value(row); }
    QLabel* label(int row) const { return m_labels.value(row); }
    QPushButton* polarityButton(int row) const { return m_phaseBtns.value(row); }
    QButtonGroup* visibilityGroup() const { return m_visibleGroup; }

public slots:
    // Polarity of every row and the visibility boxes from the current values.
    void syncDisplay();
    // The box of curve id was checked or unchecked by the user.
    void doChnVisableChanged(int id);
    // The visibility of the curves changed (from here or from the curve view).
    void doChnVisableChanged(QList<bool> list);
    void doSelectChnChanged(OutputChannel* c);
    void doPhaseBtnClicked(bool checked);
    void onPhaseChanged(int c);
    // The current device's output count changed: rows beyond it are hidden.
    void doDevChanged();
    // Sizes and fonts for the current window ratios.
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    static QString polarityText(bool inverted);
    void retranslate();
    void showPolarity(int row);
    void onParamChanged(const ParamKey& key);

    QPointer<DataManager> m_model;
    QVector<ToolButton*> m_visibleBoxes;
    QVector<QLabel*> m_labels;
    QVector<QPushButton*> m_phaseBtns;
    QVector<QHBoxLayout*> m_rows;
    QButtonGroup* m_visibleGroup;
    QVBoxLayout* m_layout;
};
