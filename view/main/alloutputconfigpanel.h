#pragma once

#include <QFrame>
#include <QList>
#include <QVector>

class OutputChannel;
class OutputConfigPanel;
class QHBoxLayout;
class QScrollArea;

// The row of the sixteen output strips on the main page, scrolling sideways. The link buttons
// show and change the model's channel links (ChannelLinks), and the row hands the strips'
// edits to the model's link rules (DataManager):
// - a level edit on a linked strip moves every other strip of its link group by as much;
// - selecting a channel makes its link group (or the channel alone, when unlinked) the joint
//   EQ set; linking a strip into the selected channel's group adds it to the set;
// - the sub setup puts its subwoofer channels into link group 9 and makes them the joint set;
// - the stored links are shown again after every load.
// Strips beyond the current device's output count are hidden.
class AllOutputConfigPanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int StripCount = 16;

    explicit AllOutputConfigPanel(QWidget* parent = nullptr);

    const QVector<OutputConfigPanel*>& panels() const { return m_panels; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* content() const { return m_content; }

public slots:
    void _onDevChanged();
    void _onDspParaLoaded();
    void _onSelectedChannelChanged(OutputChannel* chn);
    void _onVolumeDeltaChanged(int channel, float change);
    void _onLinkEQChanged();
    void _onSubSpeakerTypeChanged(QList<int> chnIds);
    void resizeContents();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The strip that sent the signal being handled; null for any other sender.
    OutputConfigPanel* senderStrip() const;
    // The link buttons show the model's links.
    void syncLinks();
    void updateLinkTips();
    void updateContentSize();

    QScrollArea* m_scrollArea;
    QWidget* m_content;
    QHBoxLayout* m_layout;
    QVector<OutputConfigPanel*> m_panels;
    int m_shownCount = StripCount;
};
