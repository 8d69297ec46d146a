#pragma once
// Message ids, priorities and result codes shared by a playback clip and its reader and decoder
// threads, and the result of loading a playlist with clips that cannot be played. Work goes in
// at priority 16; cancels and flushes at 0, so they overtake queued work.

#include "base/TessarayResult.h"

#include <cstdint>

constexpr int32_t MsgReadFrame = 0x60005100;
constexpr int32_t MsgCancelRead = 0x60005101;
constexpr int32_t MsgFlushReads = 0x60005102;
constexpr int32_t MsgDecodeFrame = 0x60005103;
constexpr int32_t MsgCancelDecode = 0x60005104;
constexpr int32_t MsgFlushDecodes = 0x60005105;

constexpr uint32_t kPlaybackWorkPriority = 16;
constexpr uint32_t kPlaybackCancelPriority = 0;

constexpr TessarayResult TSY_E_PLAYBACK_OUTPUT = tsyCode(0xE0008302);    // the output did not open at load
constexpr TessarayResult TSY_E_PLAYBACK_NOT_QUEUED = tsyCode(0xE0008306); // decode of a frame no longer queued
constexpr TessarayResult TSY_E_PLAYBACK_READ = tsyCode(0xE0008307);       // the read failed
constexpr TessarayResult TSY_E_PLAYBACK = tsyCode(0xE0008308);            // the read was cancelled or flushed
constexpr TessarayResult TSY_E_PLAYBACK_DECODE_CANCELLED = tsyCode(0xE000830A);
constexpr TessarayResult TSY_E_PLAYLIST_OFFLINE = tsyCode(0xE0008310); // the playlist loaded with offline clips
