/*
 * Keeps the channel list sorted by number, so that lookup and insertion both start from a binary
 * search on the number. Membership itself is decided by pointer, not by number.
 */
#include "qtui/ui/channel/GangMembers.h"

#include "qtui/ui/channel/ChannelUIManager.h"

#include <algorithm>

namespace {

bool numberBelow(const ChannelUIManager* member, int number) { return member->number() < number; }

} // namespace

std::vector<ChannelUIManager*>::const_iterator GangMembers::find(const ChannelUIManager* channel) const
{
    if (!channel)
        return m_list.end();
    auto at = std::lower_bound(m_list.begin(), m_list.end(), channel->number(), numberBelow);
    // Channels may share a number, so the whole run of equal numbers is compared by pointer.
    for (; at != m_list.end() && (*at)->number() == channel->number(); ++at)
        if (*at == channel)
            return at;
    return m_list.end();
}

bool GangMembers::contains(const ChannelUIManager* channel) const { return find(channel) != m_list.end(); }

bool GangMembers::insert(ChannelUIManager* channel)
{
    if (!channel || contains(channel))
        return false;
    // Inserting at the lower bound keeps the order the searches rely on: 2 goes into 1, 3 at index
    // 1.
    m_list.insert(m_list.begin() + std::ptrdiff_t(position(channel->number())), channel);
    return true;
}

bool GangMembers::erase(const ChannelUIManager* channel)
{
    const auto at = find(channel);
    if (at == m_list.end())
        return false;
    m_list.erase(at);
    return true;
}

size_t GangMembers::position(int number) const
{
    return size_t(std::lower_bound(m_list.begin(), m_list.end(), number, numberBelow) - m_list.begin());
}
