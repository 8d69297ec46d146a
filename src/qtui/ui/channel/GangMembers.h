#pragma once
// The channels of a gang, in ascending channel number, each at most once. The gang holds them
// without owning them: the channels belong to the UI manager, which outlives its gangs' use.

#include <cstddef>
#include <vector>

class ChannelUIManager;

class GangMembers {
public:
    // False for null.
    bool contains(const ChannelUIManager* channel) const;
    // False, and nothing changes, for null or a member.
    bool insert(ChannelUIManager* channel);
    // False, and nothing changes, for null or a channel that is no member.
    bool erase(const ChannelUIManager* channel);
    // The first member whose number is not below `number`: where the channel `number` is or
    // would go.
    size_t position(int number) const;
    const std::vector<ChannelUIManager*>& list() const { return m_list; }

private:
    std::vector<ChannelUIManager*>::const_iterator find(const ChannelUIManager* channel) const;

    std::vector<ChannelUIManager*> m_list;
};
