/*
 * Matches the key by its text, so any key but the playback-gang one yields index + 1.
 */
#include "qtui/ui/record/ChannelPrefsKeys.h"

#include <cstring>

int channelPrefsNumber(const char* key, int channelIndex)
{
    return std::strcmp(key, channel_prefs::inPlaybackGang) == 0 ? channelIndex : channelIndex + 1;
}
