#pragma once

#include "dialogcontent.h"

#include <QByteArray>
#include <QList>
#include <QPair>

class QLabel;
class QLineEdit;
class QPushButton;

// A blocking chooser of scene files, shown in the dialog frame by the scene file imports:
// either one file for one given slot, or a file for any of the ten slots. Only files that
// pass the single-scene check of the current family get into a row; "Select sence files ..."
// places each file on the row of the slot its header names. The rows are labelled with the
// slot's number and name (PresetLabel: the unit's name, else the one kept on the PC).
class SceneFileSelctor : public DialogContent
{
    Q_OBJECT
public:
    static constexpr int Rows = 10;

    // targetSlot 0..9: only that slot's row; -1: all ten rows and "Select sence files ...".
    explicit SceneFileSelctor(int targetSlot, QWidget* parent = nullptr);

    // For every row with a path, ascending, whose file is (still) valid: (row, its image).
    // The slot is the row, not the index stored in the file.
    QList<QPair<int, QByteArray>> chosenSceneFiles() const;
    // The path in row i; empty for i outside 0..9.
    QString rowFilePath(int i) const;

    int targetSlot() const { return m_targetSlot; }
    QPushButton* selectButton() const { return m_selBtn; }
    QPushButton* lookupButton(int row) const { return m_rows.value(row).lookup; }
    QLineEdit* pathField(int row) const { return m_rows.value(row).path; }
    QLabel* rowLabel(int row) const { return m_rows.value(row).label; }

    QSize contentSize() const override;

public slots:
    void doSelBtnClicked();
    void doOkBtnClicked();
    void doCancelBtnClicked();
    void doLookupBtnClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Row
    {
        QLabel* label = nullptr;
        QLineEdit* path = nullptr;
        QPushButton* lookup = nullptr;
    };

    void retranslate();
    QString filter() const;

    int m_targetSlot;
    QList<Row> m_rows;
    QPushButton* m_selBtn;
    QPushButton* m_okBtn;
    QPushButton* m_cancelBtn;
};
