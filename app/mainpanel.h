#pragma once

#include <QFrame>
#include <QPixmap>

class AllOutputConfigPanel;
class eqwin;
class EqConfigPanel;
class FilterConfigPanel;
class FineEqPanel;
class OutputSelPanel;
class SourAndMainVolPanel;

// Page 0 of the window: the output strips, the two crossover editors, the logo, the source
// and master levels, the EQ curve view, the output selector and the two EQ panels, placed by
// absolute geometry scaled by the window ratios.
class MainPanel : public QFrame
{
    Q_OBJECT
public:
    // parent: where the page is built when this call builds it (a page built elsewhere and
    // moved into its place later is styled once more, widget by widget).
    static MainPanel* instance(QWidget* parent = nullptr);
    ~MainPanel() override;

    AllOutputConfigPanel* outputStrips() const { return m_outputStrips; }
    FilterConfigPanel* highPassEditor() const { return m_highPass; }
    FilterConfigPanel* lowPassEditor() const { return m_lowPass; }
    QWidget* logo() const { return m_logo; }
    SourAndMainVolPanel* sourceAndLevels() const { return m_sourceLevels; }
    eqwin* curveView() const { return m_curveView; }
    OutputSelPanel* outputSelector() const { return m_outputSel; }
    EqConfigPanel* eqPanel() const { return m_eqPanel; }
    FineEqPanel* fineEqPanel() const { return m_fineEq; }

public slots:
    void resizeContents();
    void syncDisplay();
    void doCurrentPageChanged(int pageType);
    void updateDev();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit MainPanel(QWidget* parent = nullptr);

    AllOutputConfigPanel* m_outputStrips;
    FilterConfigPanel* m_highPass;
    FilterConfigPanel* m_lowPass;
    QWidget* m_logo;
    SourAndMainVolPanel* m_sourceLevels;
    eqwin* m_curveView;
    OutputSelPanel* m_outputSel;
    EqConfigPanel* m_eqPanel;
    FineEqPanel* m_fineEq;
    QPixmap m_band;
};
