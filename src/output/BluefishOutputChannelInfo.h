#pragma once
// One SDI output channel of a Bluefish444 card as a card-output streamer drives it: the card, the
// card's output channel, the crosspoint route from an output memory interface to the SDI output,
// and the channel value the streamer sets on the channel (the stereo output's connector id of the
// same-lettered input, the link number of a 4K output).

#include <cstdint>

struct BluefishOutputChannelInfo {
    int32_t cardId = 0;             // the card library's card number, from 1
    int32_t outputChannel = 0;      // the card's output channel id
    int32_t routingDestination = 0; // the SDI output element
    int32_t routingSource = 0;      // the output memory interface element
    int32_t channelValue = 0;

    bool operator==(const BluefishOutputChannelInfo&) const = default;
};
