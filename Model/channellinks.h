#pragma once

#include <QList>
#include <QObject>
#include <array>

// Which output channels are linked, and the rules that map an edit of one output to its
// partners. Output strips show and change this state; DataManager applies the rules, so the
// strips, `ruvoctl set`, undo/redo and the A/B switch all see the same links.
//
// Every channel has a configured link group 1..9 (its pair's group, channel / 2 + 1, unless
// the sub setup moved it to group 9) and a link switch. Two channels are partners when both
// links are on and their groups are equal. Partners share:
// - level edits: the others move by the same change in dB, each clamped to its own limits
//   (levelPartners);
// - EQ and crossover edits: selecting a linked channel makes its partners the EQ group, the
//   channels an EQ edit applies to together (eqGroupFor).
// Mute, polarity, delay, speaker role and mixer stay per channel.
//
// Stored per channel in the settings under "Link/EQGroup/CH<chn>" as the group shown on the
// strip: the group while the link is on, 0 while it is off. A channel nothing was stored for,
// or a value without a group image (outside 1..9), reads as unlinked in its pair group: the
// store's default group is the pair's, and a fresh store would link every pair unasked.
class ChannelLinks : public QObject
{
    Q_OBJECT
public:
    static constexpr int ChannelCount = 16;
    static constexpr int MaxGroup = 9; // groups with an image: 1..9, 0 = unlinked
    static constexpr int SubwooferGroup = 9;

    // Reads the stored links.
    explicit ChannelLinks(QObject* parent = nullptr);

    static int pairGroup(int chn) { return chn / 2 + 1; }

    // Channels outside 0..15 have group 0 and are never linked.
    int group(int chn) const;
    bool isLinkOn(int chn) const;
    // group() while the link is on, else 0.
    int shownGroup(int chn) const;

    // Switches a channel's link and stores it; linksChanged() when the state changed.
    void setLinkOn(int chn, bool on);
    // Puts every channel of the list (0..15; others are skipped) into the subwoofer group
    // with its link on and stores them. Returns the channels taken, in list order, each once.
    QList<int> linkSubwoofers(const QList<int>& chnIds);
    // Reads the stored links again (another program may have changed them); linksChanged().
    void reload();

    // Channels, ascending, whose link is on in group (none for group 0).
    QList<int> linkedChannels(int group) const;
    // The channels a level change of chn moves as well: its partners, ascending, without chn.
    QList<int> levelPartners(int chn) const;
    // The EQ group selecting chn makes: its partners and chn, ascending, or chn alone when
    // it is unlinked. Empty for a channel outside 0..15.
    QList<int> eqGroupFor(int chn) const;

signals:
    void linksChanged();

private:
    static bool isChannel(int chn) { return chn >= 0 && chn < ChannelCount; }
    void load();
    void store(int chn) const;

    std::array<int, ChannelCount> m_group{};
    std::array<bool, ChannelCount> m_on{};
};
