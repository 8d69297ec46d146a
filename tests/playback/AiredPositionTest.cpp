// After each transport command the frame the window reports (the playback manager's clip
// timecode and playlist position) and the one the deck protocols report (the output manager's
// current timecode, which the emulated deck's time sense reads over 9-pin and AMP) is the frame
// on the simulated card's output: within one frame at every tick, and the same once it holds.
// On DeckLink-, Bluefish444- and AJA-shaped outputs, behind either output manager, a PAL clip of
// a few dozen tiny pictures is played, paused, stepped both ways and cued to a timecode.

#include "AiredPlaybackRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Named apart: the suite's files are built as one.
namespace {
namespace airedpos {

using namespace airedplay;

struct Case {
    const char* name;
    Card card;
    Manager manager;
};

class AiredPosition : public ::testing::TestWithParam<Case> {};

TEST_P(AiredPosition, TheWindowAndTheProtocolsReportTheFrameOnTheCardsOutputAfterEachCommand)
{
    AiredPlayback rig(GetParam().card, GetParam().manager);
    ASSERT_NO_FATAL_FAILURE(rig.load());
    // What the window and the protocols report.
    checkEachTransportCommand(rig, [&] {
        TessarayTimecode protocols;
        rig.outputs->getCurrentTimecode(protocols);
        return std::vector<int64_t>{int64_t(rig.engine.getCurrentTimecode().toFrames(25)),
                                    int64_t(kClipStart + rig.engine.getPlaylistPosition()),
                                    int64_t(protocols.toFrames(25))};
    });
}

INSTANTIATE_TEST_SUITE_P(PlaybackMgr, AiredPosition,
                         ::testing::Values(Case{"DeckLinkThreadBased", Card::DeckLink, Manager::ThreadBased},
                                           Case{"DeckLinkFilterGraph", Card::DeckLink, Manager::FilterGraph},
                                           Case{"BluefishThreadBased", Card::Bluefish, Manager::ThreadBased},
                                           Case{"BluefishFilterGraph", Card::Bluefish, Manager::FilterGraph},
                                           Case{"AjaThreadBased", Card::Aja, Manager::ThreadBased},
                                           Case{"AjaFilterGraph", Card::Aja, Manager::FilterGraph}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace airedpos
} // namespace
