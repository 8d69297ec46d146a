#pragma once
// A Bluefish444 input source over a one-board virtual rig of the Bluefish-shaped card with a
// manual clock: the test ticks the board each time the source waits for a frame, so every run
// sees the same ticks.

#include "../videoio/DeckLinkRig.h"
#include "InputTestSupport.h"

#include "sdk/bluefish/BlueCardState.h"
#include "sdk/vcard/TestSignalSource.h"

#include "input/BluefishChannelConfig.h"
#include "videoio/TessarayInputSrc.h"

#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace inputtest {

// A manual Bluefish-shaped board with two inputs fed by bars, tone and RP188 at `format`.
inline vcard::RigDescription bluefishBoard(const std::string& format, std::vector<vcard::ScriptEvent> script = {},
                                           const std::string& startTimecode = "01:00:00:00")
{
    vcard::BoardDescription board;
    board.maker = "bluefish";
    board.manualClock = true;
    board.inputs.resize(2);
    board.outputs.resize(2);
    for (vcard::InputDescription& input : board.inputs) {
        input.format = vcard::parseVideoFormat(format);
        input.startTimecode = startTimecode;
        input.script = script;
    }
    return vcard::RigDescription{{board}};
}

// Card input A or B of the first card, as the device describes it.
inline BluefishChannelConfig bluefishChannel(uint32_t port)
{
    BluefishChannelConfig config;
    config.cardIndex = 1;
    config.inputChannel = 2 + port;
    config.outputChannel = port;
    config.channelId = 202 + port;
    return config;
}

// SDI video and audio with `channels` embedded channels of 24 bits.
inline TessarayInputSrcSettings bluefishSettings(int32_t resolution, int32_t frameRate, int32_t pixelFormat,
                                                 int32_t audioInput = 2, int32_t captionsMode = 0)
{
    return TessarayInputSrcSettings(resolution, frameRate, false, pixelFormat, 0, audioInput, 0x8001, 4, 0, {}, {},
                                    captionsMode, 24, 0, 21, false);
}

// Runs `work` on a thread of its own and ticks the board once each time a thread waits for its
// interrupt, until the work is done: the source's open, stop or a number of frames.
template <typename Work>
auto whileTicking(vcard::Board& board, Work work)
{
    auto done = std::async(std::launch::async, std::move(work));
    while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        if (bluefish::syncWaiters(board) > 0)
            board.advance(1);
        else
            pauseBetweenPolls();
    }
    return done.get();
}

template <typename Source>
struct BluefishInput {
    BluefishInput(vcard::RigDescription spec, std::vector<BluefishChannelConfig> channels) : rig(std::move(spec))
    {
        source = std::make_shared<Source>(0, 1, std::move(channels), nullptr, nullptr);
    }
    ~BluefishInput()
    {
        if (source->isStarted())
            stop();
    }
    int32_t open(const TessarayInputSrcSettings& settings)
    {
        return whileTicking(rig.board(), [&] { return source->open(settings, &sink); });
    }
    // Starts and runs until `frames` frames reached the sink.
    void run(size_t frames)
    {
        ASSERT_EQ(source->start(), 0);
        whileTicking(rig.board(), [&] { return sink.waitForFrames(frames); });
    }
    void stop()
    {
        whileTicking(rig.board(), [&] { return source->stop(); });
    }

    videoiotest::ActiveRig rig;
    std::shared_ptr<Source> source;
    RecordingSink sink;
};

// The test signal's frame at stream tick `tick`, as the card input carries it.
inline vcard::CardFramePtr signalFrame(const std::string& format, vcard::PixelLayout layout, uint32_t channels,
                                       uint64_t tick, const std::string& startTimecode = "01:00:00:00")
{
    // One source per start timecode, so that the bars are packed once for all the frames a test
    // renders to compare with.
    static std::map<std::string, vcard::TestSignalSource> sources;
    auto& source = sources.try_emplace(startTimecode, startTimecode).first->second;
    return source.render(vcard::FrameRequest{*vcard::parseVideoFormat(format), layout, channels, tick, false, tick});
}

} // namespace inputtest
