#pragma once

#include "dialogcontent.h"
#include "paramsnapshot.h"

#include <QPointer>
#include <QTimer>

class AbCompare;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// Lists every value in which the working configuration differs from a reference, one row per
// parameter: its name, the reference's value ("old"), the working value ("new") and the unit,
// in the user's language, sorted by channel and kind. The reference is chosen in the dialog:
//   - the configuration last loaded from the device,
//   - a preset file (a single-scene file of the current device family, chosen through the
//     prompts; its channels, bands and mixer only, which is what a scene holds),
//   - the other version of the A/B comparison,
//   - the current preset as the unit holds it (last stored or recalled; its channels, bands
//     and mixer).
// A file that is not a preset file of the current family is refused with a message and the
// reference stays as it was. The list follows every edit, switch and load while it is open.
class WhatChangedDialog : public DialogContent
{
    Q_OBJECT
public:
    enum Reference
    {
        LastLoaded = 0,
        PresetFile = 1,
        OtherVersion = 2,
        StoredPreset = 3
    };
    enum Column
    {
        NameColumn = 0,
        OldColumn = 1,
        NewColumn = 2,
        UnitColumn = 3
    };

    explicit WhatChangedDialog(AbCompare* compare, QWidget* parent = nullptr);

    // Builds and shows the dialog in its frame (non-blocking), comparing with reference (not
    // PresetFile); it deletes itself when closed.
    static WhatChangedDialog* open(AbCompare* compare, Reference reference = LastLoaded);

    QSize contentSize() const override;

    int reference() const { return m_reference; }
    // The preset file compared with, empty while none is.
    QString presetPath() const { return m_presetPath; }
    // The differences listed now.
    QVector<ParamChange> changes() const { return m_changes; }
    QComboBox* referenceBox() const { return m_referenceBox; }
    QTableWidget* table() const { return m_table; }
    QLabel* emptyLabel() const { return m_empty; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* closeButton() const { return m_closeBtn; }

public slots:
    // The user picked a reference in the box; a preset file is asked for each time.
    void doReferenceActivated(int index);
    // Lists the differences again.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    // Asks for a preset file and takes it as the reference; false (reference unchanged) when
    // the user cancelled or the file was refused.
    bool choosePresetFile();
    ParamSnapshot referenceSnapshot() const;
    void scheduleRefresh();

    QPointer<AbCompare> m_compare;
    int m_reference = LastLoaded;
    ParamSnapshot m_preset;
    QString m_presetPath;
    QVector<ParamChange> m_changes;
    QLabel* m_referenceLabel;
    QComboBox* m_referenceBox;
    QLabel* m_message;
    QTableWidget* m_table;
    QLabel* m_empty;
    QPushButton* m_closeBtn;
    QTimer m_refreshTimer;
};
