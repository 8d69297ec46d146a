#include "AjaRig.h"

#include "sdk/ntv2/NTV2.h"
#include "sdk/ntv2/NTV2CardState.h"

using ntv2test::ActiveRig;
using ntv2test::ajaBoard;

TEST(Device, ScannerListsTheAjaBoardsInRigOrderWithWhatTheirRigSays)
{
    auto first = ajaBoard(2, 4);
    first.model = "Virtual Two";
    first.aja.audioSources = {"isdi", "ialg"};
    first.aja.aesChannels = 4;
    first.aja.multiFormat = false;
    auto other = ajaBoard(1, 1);
    other.maker = "decklink";
    auto second = ajaBoard(4, 8);
    second.aja.deviceId = 0x20;
    second.inputConnections = vcard::kConnectorSdi;
    ActiveRig rig({first, other, second});

    CNTV2DeviceScanner scanner(true, 256);
    ASSERT_EQ(scanner.GetNumDevices(), 2u);
    const auto& a = scanner.GetDeviceInfoList()[0];
    EXPECT_EQ(a.deviceIndex, 0u);
    EXPECT_EQ(a.deviceIdentifier, "Virtual Two");
    EXPECT_EQ(a.numVidInputs, 2u);
    EXPECT_EQ(a.numVidOutputs, 4u);
    EXPECT_EQ(a.numHDMIVidInputs, 1u);
    EXPECT_EQ(a.numEmbeddedAudioInputChannels, 16u);
    EXPECT_FALSE(a.multiFormat);
    EXPECT_EQ(a.audioInSourceList, (std::vector<uint32_t>{kNTV2AudioInputSdi, kNTV2AudioInputAnalog}));
    EXPECT_EQ(a.numAESAudioInputChannels, 4u);
    const auto& b = scanner.GetDeviceInfoList()[1];
    EXPECT_EQ(b.deviceIndex, 1u);
    EXPECT_EQ(b.deviceID, 0x20u);
    EXPECT_EQ(b.numHDMIVidInputs, 0u);

    CNTV2Card card;
    EXPECT_TRUE(card.Open(1));
    EXPECT_EQ(card.GetDeviceID(), 0x20u);
    EXPECT_FALSE(CNTV2Card().Open(2)); // the DeckLink-shaped board is not an AJA card
    EXPECT_EQ(NTV2DeviceGetNumVideoOutputs(0x20), 8u);
    EXPECT_EQ(NTV2DeviceIDToString(0x20), "Tessaray Virtual 4x4");
    EXPECT_EQ(NTV2DeviceGetNumVideoInputs(0x99), 0u); // no board carries the id
}

TEST(Device, OneApplicationHoldsTheCardAtATime)
{
    ActiveRig rig(ajaBoard());
    CNTV2Card a;
    CNTV2Card b;
    ASSERT_TRUE(a.Open(0));
    ASSERT_TRUE(b.Open(0));
    EXPECT_TRUE(a.AcquireStreamForApplication(0x74737931, 100));
    EXPECT_TRUE(a.AcquireStreamForApplication(0x74737931, 100)); // the holder again
    EXPECT_FALSE(b.AcquireStreamForApplication(0x74737931, 200));
    EXPECT_FALSE(b.ReleaseStreamForApplication(0x74737931, 200));
    EXPECT_TRUE(b.ReleaseStreamForApplication(0x74737931, 100)); // the pair, from any card object
    EXPECT_TRUE(b.AcquireStreamForApplication(0x74737931, 200));

    NTV2TaskMode mode = 99;
    EXPECT_TRUE(a.GetTaskMode(mode));
    EXPECT_EQ(mode, kNTV2TaskModeStandard);
    EXPECT_TRUE(a.SetTaskMode(kNTV2TaskModeOem));
    EXPECT_TRUE(b.GetTaskMode(mode));
    EXPECT_EQ(mode, kNTV2TaskModeOem);
    EXPECT_EQ(ntv2::taskMode(rig.board()), kNTV2TaskModeOem);
}

TEST(Device, CapabilitiesFollowTheRig)
{
    auto b = ajaBoard(2, 4);
    b.aja.videoFormats = {1, 10, 18, 23, 85, 999};
    b.aja.can4K = false;
    b.aja.cscs = 1;
    b.aja.bidirectionalSdi = true;
    b.outputConnections = vcard::kConnectorSdi;
    ActiveRig rig(b);
    const NTV2DeviceID id = b.aja.deviceId;
    CNTV2Card card;
    ASSERT_TRUE(card.Open(0));
    NTV2VideoFormatSet formats;
    ASSERT_TRUE(card.GetSupportedVideoFormats(formats));
    EXPECT_EQ(formats, (NTV2VideoFormatSet{1, 10, 18, 23})); // no UHD without 4K, no unknown value

    struct Case {
        const char* what;
        bool answer;
        bool expected;
    };
    const Case cases[] = {
        {"4K", NTV2DeviceCanDo4KVideo(id), false},
        {"YUV8 frame buffer", NTV2DeviceCanDoFrameBufferFormat(id, kNTV2FbfYuv8), true},
        {"YUV10 frame buffer", NTV2DeviceCanDoFrameBufferFormat(id, kNTV2FbfYuv10), true},
        {"RGB10 frame buffer", NTV2DeviceCanDoFrameBufferFormat(id, kNTV2FbfRgb10), false},
        {"format 18", NTV2DeviceCanDoVideoFormat(id, 18), true},
        {"format 2", NTV2DeviceCanDoVideoFormat(id, 2), false},
        {"SDI 2", NTV2DeviceCanDoInputSource(id, NTV2ChannelToInputSource(1)), true},
        {"SDI 3", NTV2DeviceCanDoInputSource(id, NTV2ChannelToInputSource(2)), false},
        {"SDI out 4 widget", NTV2DeviceCanDoWidget(id, 19), true},
        {"3G SDI out 4 widget", NTV2DeviceCanDoWidget(id, 23), true},
        {"SDI out 5 widget", NTV2DeviceCanDoWidget(id, 69), false},
        {"HDMI out widget", NTV2DeviceCanDoWidget(id, 35), false},
        {"bidirectional SDI", NTV2DeviceHasBiDirectionalSDI(id), true},
        {"frame store 1 display", NTV2DeviceCanDoFrameStore1Display(id), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.what;
    EXPECT_EQ(NTV2DeviceGetNumCSCs(id), 1u);
    EXPECT_EQ(NTV2DeviceGetNumAudioStreams(id), 4u);
    EXPECT_EQ(NTV2DeviceGetMaxAudioChannels(id), 16u);
}

TEST(Device, FormatsSizesAndStandards)
{
    struct Case {
        NTV2VideoFormat format;
        NTV2FrameBufferFormat fbf;
        uint32_t writeSize;
        NTV2Standard standard;
        const char* name;
    };
    const Case cases[] = {
        {1, kNTV2FbfYuv8, 1920 * 2 * 1080, kNTV2Standard1080, "1080i50"},
        {10, kNTV2FbfYuv10, 5120 * 1080, kNTV2Standard1080p, "1080p25"},
        {4, kNTV2FbfYuv8, 1280 * 2 * 720, kNTV2Standard720, "720p59.94"},
        {33, kNTV2FbfYuv8, 720 * 2 * 576, kNTV2Standard625, "576i50"},
        {85, kNTV2FbfYuv8, 3840 * 2 * 2160, kNTV2Standard3840, "2160p25"},
        {91, kNTV2FbfRgb10, 4096 * 4 * 2160, kNTV2Standard4096, "4096x2160p25"},
        {0, kNTV2FbfYuv8, 0, kNTV2StandardInvalid, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetVideoWriteSize(c.format, c.fbf, false, false), c.writeSize) << c.format;
        EXPECT_EQ(GetNTV2StandardFromVideoFormat(c.format), c.standard) << c.format;
        if (c.name) {
            EXPECT_EQ(NTV2VideoFormatToString(c.format), c.name);
        }
    }
    EXPECT_GT(GetVideoWriteSize(1, kNTV2FbfYuv8, true, false), GetVideoWriteSize(1, kNTV2FbfYuv8, false, false));
    EXPECT_TRUE(IsRGBFormat(kNTV2FbfRgb10));
    EXPECT_FALSE(IsRGBFormat(kNTV2FbfYuv8));
}

TEST(Device, TheBoardTicksAtTheRateOfTheFormatSetLast)
{
    ActiveRig rig(ajaBoard());
    CNTV2Card card;
    ASSERT_TRUE(card.Open(0));
    EXPECT_TRUE(card.SetVideoFormat(1, false, false, 0)); // 1080i50: 25 frames
    EXPECT_EQ(rig.board().hardwareTime(25), 0);
    rig.board().advance(2);
    EXPECT_EQ(rig.board().hardwareTime(25), 1); // the start of the second tick, in 1/25 s
    EXPECT_TRUE(card.SetVideoFormat(12, false, false, 1)); // 1080p24 on another channel
    rig.board().advance(2);
    EXPECT_EQ(rig.board().hardwareTime(24), 1);
    EXPECT_FALSE(card.SetVideoFormat(0, false, false, 3));
    NTV2VideoFormat f = 0;
    EXPECT_TRUE(card.GetVideoFormat(f, 0));
    EXPECT_EQ(f, 1u); // the first channel keeps its format
    const auto calls = ntv2::recordedCalls(rig.board());
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "SetVideoFormat(1,0,0,0)");
}
