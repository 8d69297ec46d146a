#pragma once
// The per-channel keys of prefs.ini that the record and playback sides keep, and the number
// each key carries. The record and playback keys carry the channel index + 1 ("rec_char_out_1"
// for the first channel); the playback-gang key carries the plain index, so the first channel
// stores "in_playback_gang" without a suffix. Read and write them with readChannelPrefsInt and
// writeChannelPrefsInt (utils/Prefs.h) and the number given here.

namespace channel_prefs {
inline constexpr const char* recCharOut = "rec_char_out";
inline constexpr const char* recCaptions = "rec_captions";
inline constexpr const char* playCharOut = "play_char_out";
inline constexpr const char* playCaptions = "play_captions";
inline constexpr const char* burntCharOut = "bf_char_out";
inline constexpr const char* inCaptureGang = "in_capture_gang";
inline constexpr const char* inPlaybackGang = "in_playback_gang";
} // namespace channel_prefs

// The number that `key` (one of the keys above) carries for the channel at `channelIndex`.
int channelPrefsNumber(const char* key, int channelIndex);
