#pragma once

#include "dialog.h"

#include <QMap>
#include <QPointer>
#include <QVector>
#include <QWidget>

class ChnDelaySetPanel;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class SpeakerShowPanel;

// The delay page: the time alignment, mute and polarity of every output, in two columns
// (even channels left, odd ones right) around the car view. A delay edit moves the other
// members of the edited channel's delay group by the same amount, each clamped to 0..15 ms,
// and the speakers of every channel it moved are highlighted. "Distances ..." aligns all
// outputs at once from measured speaker distances.
class DelayPanel : public QWidget
{
    Q_OBJECT
public:
    // The page of the main window, created on first request.
    static DelayPanel* instance();

    explicit DelayPanel(QWidget* parent = nullptr);
    ~DelayPanel() override;

    ChnDelaySetPanel* channelPanel(int chnId) const;
    SpeakerShowPanel* speakerShow() const { return m_speakerShow; }
    QPushButton* distancesButton() const { return m_distancesBtn; }
    // The channels the last edit highlighted.
    QVector<int> selectedChannels() const { return m_selected; }
    // The distance dialog while it is open.
    Dialog* distanceDialog() const { return m_distanceDialog; }

    // Sets every listed output's delay to the time its sound takes over the path difference
    // to the farthest one (the largest distance) at speedOfSound m/s, in one go, and
    // highlights them. Delays beyond 15 ms are clamped to 15 ms; the channels concerned are
    // returned and named in a notice.
    QVector<int> applyDistances(const QMap<int, double>& distancesCm, double speedOfSound);

signals:
    void selChnChanged(QVector<int> chnIds);

public slots:
    void resizeContents();
    void doDelayChanged(int chnId, int group, qreal deltaDelay);
    void doMuteChanged(int chnId, bool enable);
    void doPhaseChanged(int chnId, int phase);
    // Shows the panels of the current device's outputs, hides the others.
    void doDevChanged();
    void doDistancesBtnClicked();
    void syncDisplay();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void highlight(const QVector<int>& chnIds);

    QVector<ChnDelaySetPanel*> m_panels;
    QVBoxLayout* m_left;
    QVBoxLayout* m_right;
    QHBoxLayout* m_columns;
    SpeakerShowPanel* m_speakerShow;
    QPushButton* m_distancesBtn;
    QVector<int> m_selected;
    QPointer<Dialog> m_distanceDialog;
};
