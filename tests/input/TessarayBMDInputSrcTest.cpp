/*
 * Checks the DeckLink input source on a test rig whose board is advanced by hand. CardInput
 * bundles the rig, the card, the source and a recording sink; a test opens the source with
 * settings, starts it, advances the board and closes it, then reads the frames that the sink or
 * the preview kept. Return codes and the card's own configuration are checked as well. The
 * conversion preferences and the analog engine must be in place before the open that uses them.
 */
#include "BMDTestRig.h"

#include "base/FourCC.h"
#include "buffers/TessarayStereoVideoFrameBuffer.h"
#include "utils/AnalogAudio.h"
#include "utils/CardConversionPrefs.h"
#include "utils/Prefs.h"
#include "videoio/TessarayPreviewHandler.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

using namespace inputtest;

namespace {

// Reads one integer setting back from the card itself, so a test sees what the open wrote there.
// An id for which GetInt writes nothing reads as 0.
int64_t configured(IDeckLink* card, BMDDeckLinkConfigurationID id)
{
    void* out = nullptr;
    EXPECT_EQ(card->QueryInterface(IID_IDeckLinkConfiguration, &out), S_OK);
    auto configuration = decklink::ComPtr<IDeckLinkConfiguration>::adopt(static_cast<IDeckLinkConfiguration*>(out));
    int64_t value = 0;
    configuration->GetInt(id, &value);
    return value;
}

// An analog device that exists; the test hands the audio to the receiver itself.
class PresentAnalogDevice final : public AnalogAudioEngine {
public:
    bool isDevicePresent(int32_t id) override { return id == 0x8001; }
    void addSource(int32_t, IAnalogAudioCallback* receiver) override { this->receiver = receiver; }
    void removeSource(int32_t, IAnalogAudioCallback*) override { receiver = nullptr; }
    IAnalogAudioCallback* receiver = nullptr;
};

// Installs an engine for one test and takes it out again even when an ASSERT leaves early.
// Declared before the CardInput, it is destroyed after it, so the source is gone before the engine
// is reset.
class AnalogEngineScope {
public:
    explicit AnalogEngineScope(std::shared_ptr<AnalogAudioEngine> engine) { setAnalogAudioEngine(std::move(engine)); }
    ~AnalogEngineScope() { setAnalogAudioEngine(nullptr); }
};

// Holds a shared reference to each previewed buffer, so the buffers outlive the preview call that
// brought them. The mutex covers the pushes; the test reads the list after close, without it.
class KeepingPreview final : public TessarayPreviewHandler {
public:
    explicit KeepingPreview(bool wantsStereo) { stereo = wantsStereo; }
    int32_t open() override { return 0; }
    int32_t close() override { return 0; }
    int32_t preview(std::shared_ptr<TessarayVideoFrameBuffer> frame) override
    {
        std::lock_guard lock(m_mutex);
        buffers.push_back(std::move(frame));
        return 0;
    }
    std::vector<std::shared_ptr<TessarayVideoFrameBuffer>> buffers;

private:
    std::mutex m_mutex;
};

} // namespace

TEST(TessarayBMDInputSrc, OpenRefusesWhatTheCardCannotDo)
{
    CardInput input(CardInput::board());
    TessarayBMDInputSrc& source = *input.source;
    EXPECT_EQ(source.start(), TSY_E_INPUT_NOT_OPEN);
    // Each refused open has to leave the source closed, or the next one would get
    // TSY_E_INPUT_ALREADY_OPEN instead of its own reason.
    EXPECT_EQ(source.open(cardSettings(5, 2, 1, 8), &input.sink), TSY_E_INPUT_SETTINGS);       // no video input 8
    EXPECT_EQ(source.open(cardSettings(5, 2, 1, 1), &input.sink), TSY_E_INPUT_DEVICE);         // no HDMI on this card
    EXPECT_EQ(source.open(cardSettings(TsyResolution::DCI4K, 2), &input.sink), TSY_E_INPUT_SETTINGS);
    EXPECT_EQ(source.open(cardSettings(5, 2, 8), &input.sink), TSY_E_INPUT_SETTINGS);          // no analog device
    EXPECT_FALSE(source.hasAudio());
    EXPECT_FALSE(source.isOpen());

    EXPECT_EQ(source.open(cardSettings(5, 2, 7), &input.sink), 0); // AES 8: embedded, no audio flag
    EXPECT_FALSE(source.hasAudio());
    EXPECT_EQ(configured(input.card.get(), bmdDeckLinkConfigAudioInputConnection), bmdAudioConnectionEmbedded);
    EXPECT_EQ(source.open(cardSettings(4, 5), &input.sink), TSY_E_INPUT_ALREADY_OPEN);
    EXPECT_EQ(source.settings()->audioInput, 7); // unchanged by the refused open
    // The source is open but was not started, so the stop succeeds without announcing a change.
    QSignalSpy streaming(&source, &TessarayInputSrc::streamingChanged);
    EXPECT_EQ(source.stop(), 0);
    EXPECT_EQ(streaming.count(), 0);
    EXPECT_TRUE(source.isGenlocked());
    EXPECT_EQ(source.sourceCode(), 1);
    EXPECT_EQ(source.close(), 0);
    // Closing a closed source succeeds here, unlike the signal generator, which answers
    // TSY_E_INPUT_NOT_OPEN.
    EXPECT_EQ(source.close(), 0);
}

// An open sets the card's conversions the machine holds: the output conversion, or the
// simultaneous one when the output conversion is 'none', the input conversion and 24p to 59i.
TEST(TessarayBMDInputSrc, OpenSetsTheMachinesCardConversions)
{
    const struct {
        const char* name;
        int32_t output;
        int32_t simultaneous;
        int32_t input;
        bool toInterlaced;
        int64_t cardOutput;
    } cases[] = {
        {"output", int32_t(fourCC("amph")), int32_t(fourCC("none")), int32_t(fourCC("lbup")), true,
         int64_t(fourCC("amph"))},
        {"simultaneous after none", int32_t(fourCC("none")), int32_t(fourCC("xcap")), int32_t(fourCC("none")), false,
         int64_t(fourCC("xcap"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh working folder per case keeps the preferences of one case out of the next. They
        // are written, then loaded, then applied by the open, and that order has to stay.
        TempFolder folder;
        WorkingFolderScope inFolder(folder.path());
        writePrefsInt("conv_mode", c.output);
        writePrefsInt("conv_mode_2", c.simultaneous);
        writePrefsInt("input_conv_mode", c.input);
        writePrefsInt("iptoi", c.toInterlaced ? 1 : 0);
        loadConversionPrefs();
        CardInput input(CardInput::board());
        ASSERT_EQ(input.source->open(cardSettings(5, 2), &input.sink), 0);
        EXPECT_EQ(configured(input.card.get(), bmdDeckLinkConfigVideoOutputConversionMode), c.cardOutput);
        EXPECT_EQ(configured(input.card.get(), bmdDeckLinkConfigVideoInputConversionMode), c.input);
        void* out = nullptr;
        ASSERT_EQ(input.card->QueryInterface(IID_IDeckLinkConfiguration, &out), S_OK);
        auto configuration =
            decklink::ComPtr<IDeckLinkConfiguration>::adopt(static_cast<IDeckLinkConfiguration*>(out));
        // Starts as the opposite of the expected value, so a GetFlag that succeeds without writing
        // fails the check below.
        bool flag = !c.toInterlaced;
        ASSERT_EQ(configuration->GetFlag(bmdDeckLinkConfigHD1080p24ToHD1080i5994Conversion, &flag), S_OK);
        EXPECT_EQ(flag, c.toInterlaced);
        EXPECT_EQ(input.source->close(), 0);
    }
}

TEST(TessarayBMDInputSrc, AnalogAudioFollowsTheFrameCadenceAndSilenceFillsGaps)
{
    for (int32_t behavior : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "signal_loss_behavior " << behavior);
        LossBehavior loss(behavior);
        auto engine = std::make_shared<PresentAnalogDevice>();
        AnalogEngineScope scope(engine);
        CardInput input(CardInput::board());
        ASSERT_EQ(input.source->open(cardSettings(5, 3, 8), &input.sink), 0);
        EXPECT_TRUE(input.source->hasAudio());
        ASSERT_EQ(input.source->start(), 0);
        ASSERT_EQ(engine->receiver, input.source.get());
        // Enough analog audio for five frames, counting up, then none.
        std::vector<uint8_t> block(8008 * 4);
        // Each 16-bit sample gets its own byte offset as its value: 0, 2, 4 up to 32030, which
        // still fits in 16 bits. No value repeats, so audio shifted by even one sample fails the
        // comparison.
        for (size_t i = 0; i < block.size(); i += 2)
            std::memcpy(&block[i], &i, 2);
        engine->receiver->deliverAnalogAudio(block.data(), uint32_t(block.size()));
        input.rig.board().advance(10);
        input.source->close();
        EXPECT_EQ(engine->receiver, nullptr);

        const auto frames = input.sink.frames();
        ASSERT_EQ(frames.size(), 10u);
        // At 48000 samples a second and 30000/1001 frames a second a frame lasts 1601.6 samples,
        // so whole counts alternate and five frames add up to 8008. The block above holds exactly
        // that, at 4 bytes for each pair of channel samples.
        const uint32_t cadence[] = {1602, 1601, 1602, 1601, 1602};
        size_t offset = 0;
        for (size_t k = 0; k < 10; ++k) {
            const auto& audio = *frames[k]->audioBuffer();
            ASSERT_EQ(audio.sampleCount(), cadence[k % 5]) << k;
            ASSERT_EQ(audio.channelCount(), 2u);
            if (k < 5) {
                EXPECT_EQ(std::memcmp(audio.data(), block.data() + offset, audio.size()), 0) << k;
                offset += audio.size();
                continue;
            }
            // Silence of the frame's length; holding the last good frame repeats its audio.
            const uint8_t* lastGood = frames[4]->audioBuffer()->data();
            // Frame 4 has 1602 samples, the longest in the cadence, so taking audio.size() bytes
            // from it stays inside its buffer: frame 6 takes 6404 of its 6408 bytes.
            const std::vector<uint8_t> expected = behavior == 2 ? std::vector<uint8_t>(lastGood, lastGood + audio.size())
                                                                : std::vector<uint8_t>(audio.size(), 0);
            EXPECT_EQ(std::vector<uint8_t>(audio.data(), audio.data() + audio.size()), expected) << k;
        }
    }
}

TEST(TessarayBMDInputSrc, PreviewBuffersKeepTheCardFrame)
{
    for (bool stereo : {false, true}) {
        auto spec = CardInput::board();
        spec.boards[0].stereo3D = stereo;
        CardInput input(spec);
        KeepingPreview preview(stereo);
        // Returns 0 although nothing is open, but the handler is not kept; it has to be set again
        // after the open to get frames.
        EXPECT_EQ(input.source->setPreviewHandler(&preview), 0);
        EXPECT_EQ(input.source->previewHandler(), nullptr); // not open: not taken
        ASSERT_EQ(input.source->open(cardSettings(5, 2, 1, stereo ? 5 : 0), &input.sink), 0);
        input.source->setPreviewHandler(&preview);
        ASSERT_EQ(input.source->start(), 0);
        input.rig.board().advance(3);
        input.source->close();
        ASSERT_EQ(preview.buffers.size(), 3u);
        const auto frames = input.sink.frames();
        ASSERT_EQ(frames.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const auto& kept = *preview.buffers[i];
            EXPECT_EQ(kept.isStereo(), stereo);
            EXPECT_EQ(frames[i]->videoBuffer()->isStereo(), stereo);
            // The preview and the frame show the same card memory, still there after the call.
            EXPECT_EQ(kept.data(), frames[i]->videoBuffer()->data());
            // Equal pointers already make the values equal; the read itself touches the memory
            // after close, where a sanitizer would report it if it had been freed.
            EXPECT_EQ(kept.data()[1], frames[i]->videoBuffer()->data()[1]);
            if (stereo) {
                EXPECT_NE(kept.rightEyeData(), nullptr);
            }
        }
    }
}

TEST(TessarayBMDInputSrc, CardQueriesFromAnotherThreadWhileItOpensAndCloses)
{
    // Checked by the sanitizers: the queries must never see a card interface being given back.
    CardInput input(CardInput::board());
    std::atomic<bool> done{false};
    std::atomic<int> queries{0};
    std::thread asking([&] {
        while (!done) {
            input.source->hardwareClock();
            input.source->isGenlocked();
            ++queries;
        }
    });
    for (int i = 0; i < 10; ++i) {
        const int before = queries;
        // EXPECT and not ASSERT: leaving the test with the asking thread still joinable would end
        // the process through std::terminate.
        EXPECT_EQ(input.source->open(cardSettings(1, 5), &input.sink), 0);
        // Waits for two more rounds of queries, so the ten opens and closes cannot all pass before
        // the other thread gets to run.
        EXPECT_TRUE(spinUntil([&] { return queries > before + 1; })); // asked while open
        EXPECT_EQ(input.source->close(), 0);
    }
    done = true;
    asking.join();
}
