#pragma once
// A DeckLink input source over input 0 of a one-board virtual rig with a manual clock, and a
// sink for its frames; the board is advanced tick by tick.

#include "../videoio/DeckLinkRig.h"
#include "InputTestSupport.h"

#include "../support/TempFolder.h"

#include "sdk/decklink/ComObject.h"

#include "input/SignalLossBehavior.h"
#include "input/TessarayBMDInputSrc.h"

namespace inputtest {

// Settings of a card input: SDI, YUV8, the given audio input, no generator.
inline TessarayInputSrcSettings cardSettings(int32_t resolution, int32_t frameRate, int32_t audioInput = 1,
                                             int32_t videoInput = 0, int32_t pixelFormat = 1)
{
    return TessarayInputSrcSettings(resolution, frameRate, false, pixelFormat, videoInput, audioInput, 0x8001, 1, 0,
                                    {}, {}, 0, 0, 0, 21, false);
}

struct CardInput {
    explicit CardInput(vcard::RigDescription spec) : rig(spec), card(videoiotest::firstCard())
    {
        source = std::make_shared<TessarayBMDInputSrc>(card.get(), 0, 0);
        EXPECT_EQ(source->initConfig(), 0);
    }
    // A manual board of one SDI input fed by bars with a script and a start timecode.
    static vcard::RigDescription board(std::vector<vcard::ScriptEvent> script = {},
                                const std::string& startTimecode = "01:00:00:00")
    {
        vcard::RigDescription spec = videoiotest::boardOf("Tessaray Virtual 1x1");
        spec.boards[0].inputs[0].script = std::move(script);
        spec.boards[0].inputs[0].startTimecode = startTimecode;
        return spec;
    }
    // Opens with the settings, starts, runs `ticks` ticks and stops.
    void run(const TessarayInputSrcSettings& settings, uint64_t ticks)
    {
        ASSERT_EQ(source->open(settings, &sink), 0);
        ASSERT_EQ(source->start(), 0);
        EXPECT_EQ(rig.board().advance(ticks), ticks);
        source->stop();
    }

    videoiotest::ActiveRig rig;
    decklink::ComPtr<IDeckLink> card;
    std::shared_ptr<TessarayBMDInputSrc> source;
    RecordingSink sink;
};

} // namespace inputtest
