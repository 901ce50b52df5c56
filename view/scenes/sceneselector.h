#pragma once

#include "dialogcontent.h"

class ComboBox;
class QPushButton;

// A blocking chooser of one scene slot from a list, shown in the dialog frame by the scene
// file commands. The slots are labelled with number and name, the unit's name or else the
// one kept on the PC ("2 Golf", "3 POS3": PresetLabel). With listAllSlots all ten slots are
// offered, otherwise only the stored ones; an empty list offers "None", which stands for no slot.
class SceneSelector : public DialogContent
{
    Q_OBJECT
public:
    explicit SceneSelector(bool listAllSlots, QWidget* parent = nullptr);

    // The slot of the current entry; -1 for "None" or when the list has no current entry.
    int selectedScene() const;
    ComboBox* sceneList() const { return m_list; }

    QSize contentSize() const override;

    // Shows a selector blocking under title; the chosen slot after "OK", -1 after "Cancel",
    // the close button, Escape or "None".
    static int choose(const QString& title, bool listAllSlots);

public slots:
    void doOkBtnClicked();
    void doCancelBtnClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ComboBox* m_list;
    QPushButton* m_okBtn;
    QPushButton* m_cancelBtn;
};
