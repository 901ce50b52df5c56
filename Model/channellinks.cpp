/*
 * Keeps a group number and a switch per channel and answers partner questions from the two
 * together: shownGroup() gives the group while the switch is on, otherwise 0. Edits change the
 * arrays, store shownGroup() and only then emit linksChanged(). load() goes the other way and
 * rebuilds both arrays from the stored numbers.
 */
#include "channellinks.h"

#include "configmanger.h"

ChannelLinks::ChannelLinks(QObject* parent)
    : QObject(parent)
{
    load();
}

int ChannelLinks::group(int chn) const
{
    return isChannel(chn) ? m_group.at(size_t(chn)) : 0;
}

bool ChannelLinks::isLinkOn(int chn) const
{
    return isChannel(chn) && m_on.at(size_t(chn));
}

int ChannelLinks::shownGroup(int chn) const
{
    return isLinkOn(chn) ? group(chn) : 0;
}

void ChannelLinks::setLinkOn(int chn, bool on)
{
    if (!isChannel(chn) || m_on.at(size_t(chn)) == on)
        return;
    m_on.at(size_t(chn)) = on;
    // store() reads the switch through shownGroup(), so it must run after the assignment: channel
    // 3 in group 2 stores 2 when switched on and 0 when switched off.
    store(chn);
    emit linksChanged();
}

QList<int> ChannelLinks::linkSubwoofers(const QList<int>& chnIds)
{
    QList<int> taken;
    for (int chn : chnIds) {
        if (!isChannel(chn) || taken.contains(chn))
            continue;
        m_group.at(size_t(chn)) = SubwooferGroup;
        m_on.at(size_t(chn)) = true;
        store(chn);
        taken.append(chn);
    }
    if (!taken.isEmpty())
        emit linksChanged();
    return taken;
}

void ChannelLinks::reload()
{
    load();
    emit linksChanged();
}

void ChannelLinks::load()
{
    const ConfigManger* settings = ConfigManger::instance();
    for (int chn = 0; chn < ChannelCount; ++chn) {
        // A stored 0 for channel 5 loads as group 3, switched off. A channel switched off while in
        // group 9 therefore returns to its pair group on the next load.
        const int stored = settings && settings->hasLinkGroup(chn) ? settings->linkGroup(chn) : 0;
        const bool linked = stored > 0 && stored <= MaxGroup;
        // An unlinked channel gets its pair group back, to be linked again with its partner.
        m_group.at(size_t(chn)) = linked ? stored : pairGroup(chn);
        m_on.at(size_t(chn)) = linked;
    }
}

void ChannelLinks::store(int chn) const
{
    if (ConfigManger* settings = ConfigManger::instance())
        settings->setLinkGroup(chn, shownGroup(chn));
}

QList<int> ChannelLinks::linkedChannels(int group) const
{
    QList<int> ids;
    // Channels with their link off also show 0, so without this exit they would count as partners
    // of each other.
    if (group == 0)
        return ids;
    for (int chn = 0; chn < ChannelCount; ++chn)
        if (shownGroup(chn) == group)
            ids.append(chn);
    return ids;
}

QList<int> ChannelLinks::levelPartners(int chn) const
{
    QList<int> ids = linkedChannels(shownGroup(chn));
    ids.removeAll(chn);
    return ids;
}

QList<int> ChannelLinks::eqGroupFor(int chn) const
{
    if (!isChannel(chn))
        return {};
    return isLinkOn(chn) ? linkedChannels(group(chn)) : QList<int>{chn};
}
