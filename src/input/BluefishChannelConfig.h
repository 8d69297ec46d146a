#pragma once
// One card channel a Bluefish444 input source captures, as the device describes it: which card
// and channels, how the card's crosspoints route it and where its embedded audio comes from.

#include <cstdint>
#include <vector>

struct BluefishCrosspoint {
    uint32_t source = 0;
    uint32_t destination = 0;
    uint32_t link = 0;
    bool operator==(const BluefishCrosspoint&) const = default;
};

struct BluefishAudioRoute {
    uint32_t routingType = 0;
    uint32_t inputAudioChannel = 0;
    uint32_t aesChannel = 0;
    bool operator==(const BluefishAudioRoute&) const = default;
};

struct BluefishChannelConfig {
    uint32_t cardIndex = 0;     // the card number handed to attach
    uint32_t inputChannel = 0;  // the default input channel
    uint32_t outputChannel = 0; // the default output channel
    uint32_t channelId = 0;     // what the input link-type query is asked with
    std::vector<BluefishCrosspoint> crosspoints;
    std::vector<BluefishAudioRoute> audioRoutes;
    uint32_t dualLink = 0; // 1 selects the dual-link set-up; the device also uses 0 and 2
    bool operator==(const BluefishChannelConfig&) const = default;
};
