#pragma once

#include <QPointer>
#include <QWidget>

class AbCompare;
class QAction;
class QLabel;
class QMenu;
class QToolButton;
class WhatChangedDialog;

// The A/B comparison in the menu bar row: the check button "A/B" switches between the two
// versions of the configuration (checked while B is live), the live version stands beside it
// as a bold letter, and the button's menu holds "Copy A to B" and "What changed ...". The
// button is disabled while a switch is on its way.
class AbCompareBar : public QWidget
{
    Q_OBJECT
public:
    explicit AbCompareBar(AbCompare* compare, QWidget* parent = nullptr);

    // Sizes for the window ratios (the menu bar calls it on every resize).
    void layoutForRatios();

    QToolButton* switchButton() const { return m_switchBtn; }
    QLabel* liveLabel() const { return m_liveLabel; }
    QAction* copyAction() const { return m_copyAction; }
    QAction* whatChangedAction() const { return m_whatChangedAction; }
    // The open "What changed" dialog, or nullptr.
    WhatChangedDialog* whatChangedDialog() const;

public slots:
    void doSwitchToggled(bool checked);
    void doCopyAToB();
    void doWhatChanged();
    void syncDisplay();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QPointer<AbCompare> m_compare;
    QToolButton* m_switchBtn;
    QLabel* m_liveLabel;
    QMenu* m_menu;
    QAction* m_copyAction;
    QAction* m_whatChangedAction;
    QPointer<WhatChangedDialog> m_whatChanged;
};
