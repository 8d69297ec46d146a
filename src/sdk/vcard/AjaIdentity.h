#pragma once
// What a board of maker "aja" tells of itself through the NTV2-shaped library: a card that
// takes every video format the library names, YUV frame buffers, embedded and AES audio, one
// audio system and one colour converter per channel, unless the rig says otherwise.

#include <cstdint>
#include <string>
#include <vector>

namespace vcard {

struct AjaIdentity {
    uint32_t deviceId = 0x10565401;
    std::vector<uint32_t> videoFormats; // the library's video format values; empty: all of them
    std::vector<std::string> audioSources{"isdi", "iaes"}; // also "ialg"
    uint32_t aesChannels = 8;
    uint32_t upConverters = 0;
    uint32_t downConverters = 0;
    bool multiFormat = true;
    bool bidirectionalSdi = false;
    bool audioDelay = true;
    bool can4K = true;
    int audioStreams = -1; // -1: one per channel
    int cscs = -1;         // colour converters; -1: one per channel
};

} // namespace vcard
