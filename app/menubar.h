#pragma once

#include <QFrame>
#include <QPointer>

class AbCompareBar;
class Dialog;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;

// The row of push buttons under the title bar: File, Scene, Language, Sub, Noise Gate,
// Sub Set on the left; the connection state, the (hidden) Configuration button and the page
// buttons Main, Mix, Delay on the right.
class MenuBar : public QFrame
{
    Q_OBJECT
public:
    explicit MenuBar(QWidget* parent = nullptr);

    // Lays the buttons out for the window ratios (called by the window on every resize).
    void layoutForRatios();

    QPushButton* fileButton() const { return m_fileBtn; }
    QPushButton* sceneButton() const { return m_sceneBtn; }
    QPushButton* languageButton() const { return m_languageBtn; }
    QPushButton* subButton() const { return m_subBtn; }
    QPushButton* noiseButton() const { return m_noiseBtn; }
    QPushButton* subSetButton() const { return m_subSetBtn; }
    // The A/B comparison: switch, live version, copy and "What changed".
    AbCompareBar* abCompareBar() const { return m_abBar; }
    QPushButton* stateButton() const { return m_stateBtn; }
    // Which unit is plugged in (product name and firmware version), beside the state.
    QLabel* deviceLabel() const { return m_deviceLabel; }
    // The open "Sub Mix" dialog, or nullptr.
    Dialog* subMixDialog() const;
    QPushButton* configurationButton() const { return m_configBtn; }
    QPushButton* pageButton(int id) const;
    QLabel* mixLabel() const { return m_mixLabel; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* languageMenu() const { return m_languageMenu; }
    bool isMenuEnabled() const { return m_menuEnabled; }
    void setMenuEnabled(bool enabled);
    // Puts tools (the undo and redo buttons) into the row after the Sub Set button.
    void addTools(QWidget* tools);

signals:
    void currPageChanged(int);

public slots:
    void doBtnGroupClicked(int id);
    void switchToEnglish();
    void switchToDeutsch();
    void switchToChinese();
    void firmwareUpgrade();
    void remoteFirmwareUpgrade();
    void factoryReset();
    void importScene();
    void exportScene();
    void importAllScene();
    void exportAllScene();
    void doSceneBtnClicked();
    void setConnectState(bool state);
    void updateConnectState();
    void showAbout();
    void doSubBtnClicked();
    void doDspParamLoaded();
    void doDebugModeChanged();
    void doNoiseBtnClicked();
    void doSubSetBtnClicked();
    // Product name and firmware version of the current device, empty while none is open.
    void updateDeviceLine();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void rebuildFileMenu();
    void rebuildConfigurationMenu();
    QPushButton* makeButton(const char* objectName);

    QHBoxLayout* m_layout;
    // Undo, redo and the A/B comparison: one group, closer together than the buttons.
    QHBoxLayout* m_toolsRow;
    QPushButton* m_fileBtn;
    QLabel* m_mixLabel;
    QPushButton* m_sceneBtn;
    QPushButton* m_languageBtn;
    QPushButton* m_subBtn;
    QPushButton* m_noiseBtn;
    QPushButton* m_subSetBtn;
    AbCompareBar* m_abBar;
    QLabel* m_deviceLabel;
    QPushButton* m_stateBtn;
    QPushButton* m_configBtn;
    QPushButton* m_mainBtn;
    QPushButton* m_mixBtn;
    QPushButton* m_delayBtn;
    QButtonGroup* m_pageGroup;
    QMenu* m_fileMenu;
    QMenu* m_languageMenu;
    QMenu* m_configMenu;
    bool m_menuEnabled = false;
    QPointer<Dialog> m_subMixDialog;
};
