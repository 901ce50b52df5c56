#pragma once

#include <QFrame>

class QToolButton;

// The delay group of one output channel: three mutually exclusive buttons for groups 0, 1
// and 2 ("tBtn0" .. "tBtn2"); none checked means the channel is in no group (-1). The group
// is kept in the settings under "Group<channel>", read once here and written on every change.
class DelayGroupSelPanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int GroupCount = 3;

    explicit DelayGroupSelPanel(int chnId, QWidget* parent = nullptr);

    int chnId() const { return m_chnId; }
    // -1 (no group) or 0..2.
    int group() const { return m_group; }
    QToolButton* button(int group) const;

    void resizeContents();

public slots:
    // A group button changed state by the user (click, key or the accessibility toggle):
    // checked makes its group the channel's, unchecked leaves every group.
    void doBtnClicked(bool checked);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    const int m_chnId;
    int m_group = -1;
    QToolButton* m_buttons[GroupCount] = {};
};
