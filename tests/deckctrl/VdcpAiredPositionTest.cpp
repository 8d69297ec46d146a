// The positions a VDCP play port answers are those of the frame on the card's output, as the
// output timecode that the 9-pin and AMP time senses read is: after play, pause (the deck's
// stop pauses the player too), a frame step each way and a cue, the port's current time is the
// frame on air in the clip's own timecode and its elapsed time that frame's distance from the
// clip's first, both read through the facts the channel gives its decks. A PAL clip plays on a
// DeckLink-shaped output behind either output manager.

#include "../playback/AiredPlaybackRig.h"
#include "VdcpSignalPortRig.h"

#include "deckctrl/DeckPlaybackFacts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace vdcpaired {

using namespace airedplay;

class VdcpAiredPosition : public ::testing::TestWithParam<Manager> {};

TEST_P(VdcpAiredPosition, ThePortsPositionsAreTheFrameOnTheCardsOutputAfterEachCommand)
{
    AiredPlayback rig(Card::DeckLink, GetParam());
    ASSERT_NO_FATAL_FAILURE(rig.load());
    VdcpPlayRig vdcp;
    vdcp.selectNow();
    // The port's current and elapsed times and the output timecode, once the port has read the
    // channel's facts.
    checkEachTransportCommand(rig, [&] {
        vdcp.scene.playback = playbackFactsOf(rig.engine, rig.outputs.get());
        vdcp.port.poll();
        return std::vector<int64_t>{int64_t(vdcp.port.getCurrentTc().toFrames(25)),
                                    int64_t(kClipStart + vdcp.port.getElapsedTc().toFrames(25)),
                                    int64_t(vdcp.scene.playback.current.toFrames(25))};
    });
}

INSTANTIATE_TEST_SUITE_P(Vdcp, VdcpAiredPosition, ::testing::Values(Manager::ThreadBased, Manager::FilterGraph),
                         [](const auto& info) {
                             return std::string(info.param == Manager::ThreadBased ? "ThreadBased" : "FilterGraph");
                         });

} // namespace vdcpaired
} // namespace
