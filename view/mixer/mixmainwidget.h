#pragma once

#include <QFrame>
#include <QList>
#include <QWidget>

class LittleChnSetPanel;
class QHBoxLayout;
class QVBoxLayout;

// One input row of the mixer matrix: the cross-points of one input (index and source kind)
// to the 16 outputs, in output order. Only the rows of the playing source can be edited.
class MixChnSetPanel : public QWidget
{
    Q_OBJECT
public:
    // row: 0..21, see MixRows.
    explicit MixChnSetPanel(int row, QWidget* parent = nullptr);

    int row() const { return m_row; }
    int input() const { return m_input; }
    int kind() const { return m_kind; }
    // Analogue rows take the kind of the analogue source; the caller redraws.
    void setKind(int kind);
    const QList<LittleChnSetPanel*>& crossPoints() const { return m_cells; }

    void resizeContents();
    // The row's name changed (kind or language): the cross-points' names follow.
    void updateNames();

public slots:
    // Enables the cross-points by the current source and redraws them.
    void doSourceChanged();
    // Shows the cross-points of the device's outputs.
    void doDevChanged();

private:
    const int m_row;
    const int m_input;
    int m_kind;
    QHBoxLayout* m_layout;
    QList<LittleChnSetPanel*> m_cells;
};

// The mixer matrix: the 22 input rows, stacked.
class MixMainWidget : public QFrame
{
    Q_OBJECT
public:
    explicit MixMainWidget(QWidget* parent = nullptr);

    const QList<MixChnSetPanel*>& rows() const { return m_rows; }

public slots:
    void resizeContents();
    // Rows 0..15 take the analogue source's kind, then every row is enabled and redrawn.
    void syncDisplay();
    // Shows the rows and columns of the device's inputs and outputs.
    void doDevChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QList<MixChnSetPanel*> m_rows;
};
