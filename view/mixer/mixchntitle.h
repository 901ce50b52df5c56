#pragma once

#include <QFrame>
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The header of one mixer row: a lamp that lights while the row belongs to the playing source,
// and the row's name ("High 3", "Low 3", "Aux 1", "BT L").
class MixChnTitle : public QWidget
{
    Q_OBJECT
public:
    // row: 0..21, see MixRows.
    explicit MixChnTitle(int row, QWidget* parent = nullptr);

    // The shown name of a row of input/kind; on AUX devices the low-level inputs are "Aux".
    static QString rowName(int input, int kind, bool aux);

    int row() const { return m_row; }
    int input() const { return m_input; }
    int kind() const { return m_kind; }
    // Analogue rows take the kind of the analogue source; the caller redraws.
    void setKind(int kind) { m_kind = kind; }
    QToolButton* lamp() const { return m_tips; }
    QLabel* label() const { return m_label; }

    void resizeContents();

public slots:
    // Name and lamp from the current source.
    void doSourceChanged();

private:
    const int m_row;
    const int m_input;
    int m_kind;
    QHBoxLayout* m_layout;
    QToolButton* m_tips;
    QLabel* m_label;
};

// The row headers of the mixer, stacked as the rows of the matrix.
class MixChnTitlePanel : public QFrame
{
    Q_OBJECT
public:
    explicit MixChnTitlePanel(QWidget* parent = nullptr);

    const QList<MixChnTitle*>& titles() const { return m_titles; }
    void resizeContents();

public slots:
    // Rows 0..15 take the analogue source's kind, then every header redraws.
    void doSourChanged();
    // Shows the rows of the device's inputs.
    void doDevChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QList<MixChnTitle*> m_titles;
};
