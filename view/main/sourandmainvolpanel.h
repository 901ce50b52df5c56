#pragma once

#include <QFrame>

class MainVolPanel;
class QHBoxLayout;
class QVBoxLayout;
class SourceSelPanel;
class SubMixPanel;

// The source and level area of the main page: the main source and the sub source side by
// side, the master levels below them.
class SourAndMainVolPanel : public QFrame
{
    Q_OBJECT
public:
    explicit SourAndMainVolPanel(QWidget* parent = nullptr);

    SourceSelPanel* sourceSelPanel() const { return m_sourceSel; }
    SubMixPanel* subMixPanel() const { return m_subMix; }
    MainVolPanel* mainVolPanel() const { return m_mainVol; }

public slots:
    // Sizes for the current window ratios, of this frame and of the three panels.
    void resizeContents();

protected:
    // The source may have been changed on another page meanwhile.
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QHBoxLayout* m_sourceRow;
    SourceSelPanel* m_sourceSel;
    SubMixPanel* m_subMix;
    MainVolPanel* m_mainVol;
};
