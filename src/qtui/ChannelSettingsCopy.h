#pragma once
// Copies groups of one channel's settings onto another channel: the groups of the "copy to
// other channels" mask (ProxyLoadSettingsMode's bits). The per-encoder groups are copied for
// the encoders both channels' projects have. Each receiving object announces its own changes.

#include "qtui/ProxyLoadSettingsMode.h"

class ChannelUIManager;

// The copy "from another channel" takes every group but the LUT burn settings.
constexpr uint kAllGroupsButLutBurn = ProxyLoadSettingsMode::kAllGroups & ~uint(ProxyLoadSettingsMode::LutBurn);

// Copies the groups whose bits are set in `groups`; nothing when both are one channel's settings.
void copyChannelSettingGroups(const ChannelUIManager& from, ChannelUIManager& to, uint groups);
