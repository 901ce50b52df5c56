#pragma once

#include <QWidget>

class MixChnTitlePanel;
class MixMainWidget;
class MixSource;
class MixTitle;
class QScrollArea;

// Page 1 of the window, the mixer: for every input row and output column one cross-point
// with a level and an on/off switch, the playing source and the outputs' speaker types.
// Four areas placed without a layout, sizes designed for the 1450 x 890 window:
//   the source corner at (0, 0), 120 x 100;
//   the column headers at (120, 0), 1325 x 100, scrolled along with the matrix;
//   the row headers at (0, 100), 120 x 700, scrolled along with the matrix;
//   the matrix at (120, 100), 1325 x 700, the only area the user scrolls.
class MixPanel : public QWidget
{
    Q_OBJECT
public:
    // The page of the window, created on the first request.
    static MixPanel* instance();

    explicit MixPanel(QWidget* parent = nullptr);

    MixSource* source() const { return m_source; }
    MixTitle* title() const { return m_title; }
    MixChnTitlePanel* rowTitles() const { return m_chnTitle; }
    MixMainWidget* matrix() const { return m_main; }
    QScrollArea* titleArea() const { return m_titleArea; }
    QScrollArea* rowTitleArea() const { return m_chnTitleArea; }
    QScrollArea* mainArea() const { return m_mainArea; }

public slots:
    void resizeContents();
    // Source, row headers and matrix from the model, with signals blocked.
    void syncDisplay();
    void _onMainScrollAreaHChanged(int value);
    void _onMainScrollAreaVChanged(int value);
    // The device's channel counts or inputs changed: rows and columns shown, then the layout.
    void doDevChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    MixSource* m_source;
    MixTitle* m_title;
    MixChnTitlePanel* m_chnTitle;
    MixMainWidget* m_main;
    QScrollArea* m_titleArea;
    QScrollArea* m_chnTitleArea;
    QScrollArea* m_mainArea;
};
