#pragma once
// The channel records a Bluefish444 device hands its input sources: which card channel each
// captures, how the card's crosspoints route it and where its embedded audio goes.

#include "input/BluefishChannelConfig.h"
#include "output/BluefishOutputChannelInfo.h"

#include <cstdint>
#include <vector>

namespace bluefish444 {

// Card input n (0 to 3) of card `cardIndex` with the default routes: its SDI input to its input
// memory and its output memory to its SDI output over single links, no audio routes, single link.
BluefishChannelConfig defaultInputChannel(uint32_t cardIndex, int32_t n);

// `count` audio routes (routing type 0) from input audio channel `firstInput` and AES channel
// `firstAes` on, one a step.
std::vector<BluefishAudioRoute> bluefishAudioRoutes(uint32_t firstInput, uint32_t firstAes, uint32_t count);

// Card input 0 carrying both links of a dual-link signal: links 1 and 2 from SDI inputs
// `secondLinkSource` to input memory A, output memory A to SDI output A and `secondLinkOutput`,
// eight audio routes; `dualLink` is the set-up the source makes (1 or 2).
BluefishChannelConfig dualLinkInputChannel(uint32_t cardIndex, uint32_t secondLinkSource, uint32_t secondLinkOutput,
                                           uint32_t dualLink);

// Card input n as the two links of a 3G signal: the SDI input and its second link into the
// input memory, output channel 30, no audio routes.
BluefishChannelConfig threeGInputChannel(uint32_t cardIndex, int32_t n);

// Card input n captured only (no route to an output), for inputs that play nothing out.
BluefishChannelConfig captureOnlyInputChannel(uint32_t cardIndex, int32_t n);

// Card output n (0 to 3) of card `cardIndex`: its output channel, routed from its output memory
// to its SDI output, with `channelValue` (the stereo eye's connector id or the 4K link number).
BluefishOutputChannelInfo defaultOutputChannel(uint32_t cardIndex, int32_t n, int32_t channelValue);

} // namespace bluefish444
