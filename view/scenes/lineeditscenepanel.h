#pragma once

#include "dialogcontent.h"

#include <QList>
#include <QPointer>

class DataManager;
class QLabel;
class QLineEdit;
class QPushButton;

// The scene dialog: one row per device scene slot ("Preset 1" .. "Preset 10") with the
// slot's name on the device, a Preset Switch button that picks the cabriolet scene and a
// Current Preset indicator for the slot being played; above them WRITE (store the running
// configuration into the selected slot), READ (recall it) and DELETE. The selected row follows
// the keyboard focus of the name fields.
class LineEditScenePanel : public DialogContent
{
    Q_OBJECT
public:
    static constexpr int Rows = 10;
    static constexpr int NameLength = 8; // characters a slot name may have

    explicit LineEditScenePanel(QWidget* parent = nullptr);
    ~LineEditScenePanel() override;

    QSize contentSize() const override;

    int selectedRow() const { return m_selectedRow; }
    QLineEdit* nameField(int row) const { return m_rows.value(row).name; }
    QPushButton* switchButton(int row) const { return m_rows.value(row).switchBtn; }
    QPushButton* currentIndicator(int row) const { return m_rows.value(row).current; }
    QLabel* rowLabel(int row) const { return m_rows.value(row).label; }
    QPushButton* writeButton() const { return m_writeBtn; }
    QPushButton* readButton() const { return m_readBtn; }
    QPushButton* deleteButton() const { return m_deleteBtn; }

public slots:
    void doBtnClicked();
    void doLineEditEnterPressed();
    void syncDisplay();
    void doFocusChanged(QWidget* old, QWidget* now);
    void doRadioBtnClicked();
    void doDevChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Row
    {
        QLabel* label = nullptr;
        QLineEdit* name = nullptr;
        QPushButton* switchBtn = nullptr;
        QPushButton* current = nullptr;
    };

    void retranslate();
    void resizeContents();
    int rowOfField(const QObject* field) const;
    void writeScene(int row);
    void readScene(int row);
    void deleteScene(int row);
    // The cabriolet scene is cleared when the active slot's Preset Switch is checked.
    void clearCabrioletOnActive();

    QPointer<DataManager> m_data;
    QList<Row> m_rows;
    QLabel* m_idHeader;
    QLabel* m_nameHeader;
    QLabel* m_switchHeader;
    QLabel* m_currentHeader;
    QPushButton* m_writeBtn;
    QPushButton* m_readBtn;
    QPushButton* m_deleteBtn;
    int m_selectedRow = 0;
    bool m_firstFocus = true;
    bool m_switchHeaderHidden = false;
};
