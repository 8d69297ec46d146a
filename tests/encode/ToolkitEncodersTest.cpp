// The toolkit encoders: DVCPRO frames that FFmpeg reads as DV, IMX frames that FFmpeg wraps as
// D-10, Avid JFIF frames and their high-rate frame dropping, the HD to SD conversion, and the
// callback table that never gives a busy slot to a second encoder.

#include "encode/AmtSlotTable.h"
#include "encode/SdDownConversion.h"
#include "encode/TessarayDVCEncoder.h"
#include "encode/TessarayIMXEncoder.h"
#include "encode/TessarayJFIFEncoder.h"
#include "video/BilinearScalers.h"

#include "../buffers/BufferTestSupport.h"
#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../support/UyvyTestPicture.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Codec and quality belong together: 1300 to 1302 go with DV, 1500 to 1502 with IMX and 202 to 205
// with JFIF. One test below pairs them wrongly on purpose.
TessarayEncoderParams toolkitParams(TessarayCodec codec, TessarayResolution_t resolution, TessarayFramerate_t rate,
                                    TessarayQuality quality)
{
    return TessarayEncoderParams{.resolution = resolution,
                                 .frameRate = rate,
                                 .codec = codec,
                                 .quality = quality,
                                 .pixelFormat = TsyPixelFormat::YUV8,
                                 .wrapper = TsyWrapper::AvidMXF};
}

// The defaults describe a picture that was not coded. `size` is what the encoder reported, while
// `bytes` follows the length used in the buffer.
struct Encoded {
    int result = 0;
    uint32_t size = 0;
    std::vector<uint8_t> bytes;
    EncodedPictureInfo info;
};

// Taking the common base class lets one helper serve the DV, IMX and JFIF encoders. The frame
// number matters to tests where pictures are dropped by rate.
Encoded encodeOne(AmtToolkitEncoder& encoder, const std::vector<uint8_t>& picture, int32_t frameNumber = 0)
{
    auto allocator = std::make_shared<TrackingAllocator>();
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
    Encoded encoded;
    encoded.result = encoder.encodeRaw(picture.data(), output, encoded.size, frameNumber, "", 0);
    // A refused picture can leave the buffer without memory, so `bytes` then stays empty.
    if (output.data())
        encoded.bytes.assign(output.data(), output.data() + output.usedLength());
    encoded.info = output.encodedInfo();
    return encoded;
}

// One picture coded by libavcodec's coder `id` from a UYVY raster (`pitch` bytes a line) on
// 4:2:2 planes, the context and frame set by `configure` before the coder opens.
std::vector<uint8_t> codedByLibavcodec(AVCodecID id, const std::vector<uint8_t>& uyvy, int width, int lines, int pitch,
                                       const std::function<void(AVCodecContext&, AVFrame&)>& configure)
{
    const AVCodec* codec = avcodec_find_encoder(id);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    std::vector<uint8_t> coded;
    // Any of the objects may be null, for instance when libavcodec was built without the coder.
    // The work is then skipped and the result is empty.
    if (context && frame && packet) {
        context->width = frame->width = width;
        context->height = frame->height = lines;
        context->pix_fmt = AV_PIX_FMT_YUV422P;
        frame->format = AV_PIX_FMT_YUV422P;
        context->time_base = {1, 25};
        // The caller's settings must be in place before avcodec_open2, which reads the context
        // once. Size and format of the frame are set by now too, as av_frame_get_buffer needs
        // them.
        configure(*context, *frame);
        if (avcodec_open2(context, codec, nullptr) == 0 && av_frame_get_buffer(frame, 0) == 0) {
            for (int y = 0; y < lines; ++y)
                for (int x = 0; x < width; x += 2) {
                    // Four bytes hold two pixels as U, Y, V, Y. For x = 2 the group starts at byte
                    // 4 and gives chroma sample 1 and luma samples 2 and 3. The planes are
                    // addressed through linesize, since libavcodec may pad their lines.
                    const uint8_t* pair = uyvy.data() + size_t(y) * size_t(pitch) + size_t(x) * 2;
                    frame->data[1][y * frame->linesize[1] + x / 2] = pair[0];
                    frame->data[0][y * frame->linesize[0] + x] = pair[1];
                    frame->data[2][y * frame->linesize[2] + x / 2] = pair[2];
                    frame->data[0][y * frame->linesize[0] + x + 1] = pair[3];
                }
            // One picture goes in and its packet is expected at once, which holds for these intra
            // coders. A coder with delay would give an empty result.
            if (avcodec_send_frame(context, frame) == 0 && avcodec_receive_packet(context, packet) == 0)
                coded.assign(packet->data, packet->data + packet->size);
        }
    }
    // These calls accept pointers to null, so this one exit serves the failed paths too. The
    // packet is freed only after its bytes were copied.
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return coded;
}

// A 1080i50 picture's 625-line SD raster (interval lines, then the converted picture) as
// libavcodec's mjpeg codes it at the scale of 20:1; empty when the conversion fails.
std::vector<uint8_t> sdRasterCodedAt20To1(const std::vector<uint8_t>& picture)
{
    std::vector<uint8_t> raster(kSdScratchBytes);
    // The interval lines come first and the converted picture directly below them, so the
    // conversion gets an address sdVbiLines(true) lines into the raster.
    fillVbiLines(raster.data(), sdVbiLines(true));
    if (!convertHdToSd(picture.data(), TsyResolution::HD1080i, true,
                       raster.data() + size_t(sdVbiLines(true)) * kSdPitch))
        return {};
    // The coder sees interval and picture as one raster: 16 + 576 = 592 lines of 720 pixels.
    return codedByLibavcodec(AV_CODEC_ID_MJPEG, raster, 720, sdVbiLines(true) + sdPictureLines(true), kSdPitch,
                             [](AVCodecContext& context, AVFrame& frame) {
                                 // With this flag the coder takes a fixed quantiser from the frame
                                 // instead of steering towards a bit rate, so the bytes can be
                                 // reproduced.
                                 context.flags |= AV_CODEC_FLAG_QSCALE;
                                 // FFmpeg's mjpeg coder takes video-range YUV only when unofficial
                                 // formats are allowed.
                                 context.strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
                                 // The quality field is in lambda units, so quantiser 14 has to be
                                 // multiplied by FF_QP2LAMBDA.
                                 frame.quality = FF_QP2LAMBDA * 14; // the scale of 20:1
                             });
}

// One picture from an encoder opened for it; result 0 when it does not open.
Encoded encodeOpened(AmtToolkitEncoder& encoder, const std::vector<uint8_t>& picture)
{
    // The frame number stays at 0, so this helper suits tests of a single picture.
    return encoder.open(false) ? encodeOne(encoder, picture) : Encoded{};
}

void writeFrames(const std::string& path, const std::vector<std::vector<uint8_t>>& frames)
{
    // Frames are joined without a container; the DV and MPEG-2 readers find each next frame in the
    // stream itself.
    std::vector<uint8_t> all;
    for (const auto& frame : frames)
        all.insert(all.end(), frame.begin(), frame.end());
    writeFileBytes(path, all);
}

} // namespace

TEST(ToolkitSlots, ABusySlotIsNeverHandedOutAgain)
{
    // A type local to the test names a table of its own, so slots taken elsewhere cannot disturb
    // the numbers expected here.
    struct Tag;
    AmtSlots& table = AmtSlotTable<Tag, 3>::instance();
    EXPECT_EQ(table.acquire(), 0);
    EXPECT_EQ(table.acquire(), 1);
    EXPECT_EQ(table.acquire(), 2);
    // With all three slots taken the answer is -1 and not a reused number.
    EXPECT_EQ(table.acquire(), -1);
    table.release(1);
    // Slot 1 is the only free one at this point, so it must be the one handed out.
    EXPECT_EQ(table.acquire(), 1);
    // The table outlives the test, so the slots go back; a repeated run in the same process would
    // otherwise not start at 0.
    for (int slot = 0; slot < 3; ++slot)
        table.release(slot);
}

TEST(ToolkitSlots, AWriteFunctionFillsItsOwnSlotsBufferAndDropsASampleWithoutOne)
{
    struct Tag;
    AmtSlots& table = AmtSlotTable<Tag, 2>::instance();
    const int32_t first = table.acquire(), second = table.acquire();
    auto allocator = std::make_shared<TrackingAllocator>();
    TessarayFrameBuffer output(nullptr, 0, nullptr, false, allocator);
    const uint8_t sample[5] = {1, 2, 3, 4, 5};

    // A dropped sample still answers 0, so the return value does not tell whether the bytes were
    // stored.
    EXPECT_EQ(table.writeFunction(second)(sample, 5), 0); // nothing registered: dropped
    table.setOutput(first, &output);
    // Only the first slot has a buffer now. A write through the second must neither land in it nor
    // end its pending state.
    EXPECT_EQ(table.writeFunction(second)(sample, 5), 0);
    EXPECT_EQ(output.usedLength(), 0u);
    EXPECT_TRUE(table.isOutputPending(first));
    EXPECT_EQ(table.writeFunction(first)(sample, 5), 0);
    ASSERT_EQ(output.usedLength(), 5u);
    EXPECT_EQ(output.data()[4], 5);
    // One write uses the registration up: the slot is no longer pending once its sample has
    // arrived.
    EXPECT_FALSE(table.isOutputPending(first));
    table.release(first);
    table.release(second);
}

TEST(ToolkitSlots, EncodersCreatedWhileAnOldOneLivesNeverShareItsSlot)
{
    const auto params = toolkitParams(TsyCodec::DV, TsyResolution::PAL, TsyRate::Fps25, 1301);
    TessarayDVCEncoder kept(params);
    ASSERT_GE(kept.slot(), 0);
    // Each passing encoder gives its slot back at the end of its round. With 32 slots this makes
    // 66 rounds, enough to go round the table twice even if slots were handed out in turn.
    for (int round = 0; round < 2 * TessarayDVCEncoder::kSlots + 2; ++round) {
        TessarayDVCEncoder passing(params);
        EXPECT_NE(passing.slot(), kept.slot());
    }

    // With every slot taken a further encoder gets none: it fails to open and codes nothing.
    std::vector<std::unique_ptr<TessarayDVCEncoder>> alive;
    // Counting starts at 1 because `kept` already holds a slot: 31 more encoders fill the 32.
    for (int i = 1; i < TessarayDVCEncoder::kSlots; ++i)
        alive.push_back(std::make_unique<TessarayDVCEncoder>(params));
    // The capture starts after the table is filled, so the message it finds belongs to the extra
    // encoder.
    LogCapture log;
    TessarayDVCEncoder extra(params);
    EXPECT_NE(log.text().find("all 32 toolkit slots are in use"), std::string::npos);
    EXPECT_EQ(extra.slot(), -1);
    EXPECT_FALSE(extra.hasStream());
    EXPECT_FALSE(extra.open(false));
    // Encoding is tried although open() failed: it must answer 0 and not write through slot -1.
    EXPECT_EQ(encodeOne(extra, uyvyPicture(720, 576)).result, 0);
}

TEST(DVCEncoder, FramesAreReadAsDvWithTheStoredRasterOfTheirFormat)
{
    using namespace TsyResolution;
    // For the HD rows the stored width times the ratio gives the display width: 1440 x 4/3 = 1920,
    // 1280 x 3/2 = 1920, 960 x 4/3 = 1280. NTSC reports 486 stored lines although the DV stream
    // itself has 480. DV frames have a fixed size: 576000 is four times the 144000 bytes of a
    // basic 625-line frame, and 480000 four times the 120000 of a 525-line one.
    const struct {
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        TessarayQuality quality;
        int storedWidth, storedHeight, ratioNumerator, ratioDenominator;
        const char* probed; // width,height as FFmpeg reads the DV stream
        size_t frameBytes;
    } cases[] = {
        {HD1080i, TsyRate::Fps50, 1302, 1440, 1080, 4, 3, "1440,1080", 576000},
        {HD1080i, TsyRate::Fps59_94, 1302, 1280, 1080, 3, 2, "1280,1080", 480000},
        {HD720p, TsyRate::Fps50, 1302, 960, 720, 4, 3, "960,720", 288000},
        {NTSC, TsyRate::Fps59_94, 1300, 720, 486, 4, 3, "720,480", 120000},
        {PAL, TsyRate::Fps50, 1301, 720, 576, 4, 3, "720,576", 288000},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probed);
        TessarayDVCEncoder encoder(toolkitParams(TsyCodec::DV, c.resolution, c.rate, c.quality));
        ASSERT_TRUE(encoder.hasStream());
        ASSERT_TRUE(encoder.open(false));
        // The picture has the encoder's source raster, which for HD is wider than the stored one.
        const auto picture = uyvyPicture(encoder.rasterWidth(), encoder.rasterHeight());
        std::vector<std::vector<uint8_t>> frames;
        for (int frame = 0; frame < 2; ++frame) {
            Encoded encoded = encodeOne(encoder, picture, frame);
            ASSERT_EQ(encoded.result, 1);
            EXPECT_EQ(encoded.size, c.frameBytes);
            // The stored raster and its horizontal ratio to the display width go with the frame.
            EXPECT_EQ(encoded.info.codedWidth, c.storedWidth);
            EXPECT_EQ(encoded.info.codedHeight, c.storedHeight);
            EXPECT_EQ(encoded.info.sarWidth, c.ratioNumerator);
            EXPECT_EQ(encoded.info.sarHeight, c.ratioDenominator);
            // The bytes are moved out last, after the checks that use the rest of the result.
            frames.push_back(std::move(encoded.bytes));
        }

        const std::string path = folder / "frames.dv";
        writeFrames(path, frames);
        int status = -1;
        const std::string probe = runTool("ffprobe -v error -f dv -count_frames -show_entries "
                                          "stream=codec_name,width,height,nb_read_frames -of csv=p=0 " +
                                              shellQuote(path),
                                          &status);
        ASSERT_EQ(status, 0);
        // Two frames must be counted, which shows that the second is found where the first ends.
        EXPECT_EQ(probe, std::string("dvvideo,") + c.probed + ",2\n");
    }
}

TEST(DVCEncoder, AFormatDvCannotCarryIsRefusedAtConstruction)
{
    // The capture has to exist before the encoder, because the refusal is logged by its
    // constructor.
    LogCapture log;
    // DVCPRO HD has no 1080-line format at 24 frames a second.
    TessarayDVCEncoder encoder(toolkitParams(TsyCodec::DV, TsyResolution::HD1080p, TsyRate::Fps24, 1302));
    EXPECT_NE(log.text().find("Error creating AMT Data Stream"), std::string::npos);
    EXPECT_FALSE(encoder.hasStream());
    EXPECT_FALSE(encoder.open(false));
    EXPECT_EQ(encodeOne(encoder, uyvyPicture(1920, 1080)).result, 0);
}

// DVCPRO HD at 1080i50: the picture squeezed to 1440 pixels is coded as libavcodec's DV coder
// codes it, nothing of the hand-over changing the bytes.
TEST(DVCEncoder, ASqueezedPictureIsCodedAsTheCoderCodesIt)
{
    const auto picture = uyvyPicture(1920, 1080);
    TessarayDVCEncoder encoder(toolkitParams(TsyCodec::DV, TsyResolution::HD1080i, TsyRate::Fps50, 1302));
    const Encoded encoded = encodeOpened(encoder, picture);
    ASSERT_EQ(encoded.result, 1);

    std::vector<uint8_t> squeezed(size_t(1440) * 2 * 1080);
    // The last two arguments are the range of rows, here the whole picture. Only the width
    // changes; source and target have 1080 lines, with pitches of 3840 and 2880 bytes.
    scaleUyvyRows(picture.data(), squeezed.data(), 1920, 1080, 1440, 1080, 1920 * 2, 1440 * 2, 0, 1080);
    const std::vector<uint8_t> expected = codedByLibavcodec(AV_CODEC_ID_DVVIDEO, squeezed, 1440, 1080, 1440 * 2,
                                                            [](AVCodecContext& context, AVFrame& frame) {
                                                                // Context and frame both describe 1080i: interlaced
                                                                // with the top field first.
                                                                context.field_order = AV_FIELD_TT;
                                                                frame.interlaced_frame = 1;
                                                                frame.top_field_first = 1;
                                                            });
    // Checked apart from the comparison, so that a failed reference coder is not taken for a wrong
    // picture.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(encoded.bytes, expected);
}

TEST(IMXEncoder, FramesAreAcceptedByTheD10Wrapper)
{
    using namespace TsyResolution;
    // The coded heights include 32 interval lines: 576 + 32 = 608 and 480 + 32 = 512. Qualities
    // 1500, 1501 and 1502 stand for 30, 40 and 50 Mb/s, and the HD sources are converted to the SD
    // system of their rate.
    const struct {
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        TessarayQuality quality;
        const char* probed;
    } cases[] = {
        {HD1080i, TsyRate::Fps50, 1502, "mpeg2video,720,608,50000000"},
        {PAL, TsyRate::Fps50, 1500, "mpeg2video,720,608,30000000"},
        {HD1080i, TsyRate::Fps59_94, 1501, "mpeg2video,720,512,40000000"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probed);
        TessarayIMXEncoder encoder(toolkitParams(TsyCodec::MpegIMX, c.resolution, c.rate, c.quality));
        ASSERT_TRUE(encoder.hasStream());
        ASSERT_TRUE(encoder.open(false));
        const auto picture = uyvyPicture(encoder.rasterWidth(), encoder.rasterHeight());
        std::vector<std::vector<uint8_t>> frames;
        for (int frame = 0; frame < 3; ++frame) {
            Encoded encoded = encodeOne(encoder, picture, frame);
            ASSERT_EQ(encoded.result, 1);
            frames.push_back(std::move(encoded.bytes));
        }
        const std::string elementary = folder / "frames.m2v";
        const std::string wrapped = folder / "frames.mxf";
        writeFrames(elementary, frames);
        int wrapStatus = -1;
        // The frames are copied, not coded again, so FFmpeg's D-10 muxer judges the encoder's own
        // stream. Its error output is redirected into the text shown on failure.
        const std::string wrapLog = runTool("ffmpeg -v error -y -f mpegvideo -i " + shellQuote(elementary) +
                                                " -c copy -f mxf_d10 " + shellQuote(wrapped) + " 2>&1",
                                            &wrapStatus);
        ASSERT_EQ(wrapStatus, 0) << wrapLog;
        int status = -1;
        const std::string probe = runTool("ffprobe -v error -select_streams v -show_entries "
                                          "stream=codec_name,width,height,bit_rate -of csv=p=0 " +
                                              shellQuote(wrapped),
                                          &status);
        ASSERT_EQ(status, 0);
        // ffprobe may print more after the bit rate. The text is cut at the first comma or line
        // end from the expected length on, so a rate with an extra digit would still differ.
        EXPECT_EQ(probe.substr(0, probe.find_first_of(",\n", std::string(c.probed).size())), c.probed);
    }
}

TEST(IMXEncoder, AnAnamorphicRecordingIsMarkedSixteenByNine)
{
    auto params = toolkitParams(TsyCodec::MpegIMX, TsyResolution::PAL, TsyRate::Fps50, 1502);
    params.anamorphic = true;
    TessarayIMXEncoder encoder(params);
    ASSERT_TRUE(encoder.open(false));
    const Encoded encoded = encodeOne(encoder, uyvyPicture(720, 576));
    ASSERT_EQ(encoded.result, 1);
    ASSERT_GT(encoded.bytes.size(), 8u);
    // Bytes 0 to 3 are the start code 00 00 01 B3, and bytes 4 to 6 hold width and height in 12
    // bits each. The upper half of byte 7 is therefore the aspect ratio code, where 3 means 16:9.
    ASSERT_EQ(encoded.bytes[3], 0xB3); // the frame starts with its sequence header
    EXPECT_EQ(encoded.bytes[7] >> 4, 3);
}

TEST(IMXEncoder, ParamsOfAnotherCodecFailAtOpenAndEveryFrame)
{
    LogCapture log;
    TessarayIMXEncoder encoder(toolkitParams(TsyCodec::DV, TsyResolution::PAL, TsyRate::Fps50, 1502));
    // The text is taken before open() is called, so both messages must come from the constructor.
    const std::string text = log.text();
    EXPECT_NE(text.find("Error: Input encoder is not IMX"), std::string::npos);
    EXPECT_NE(text.find("IMX Encoder failure. Could not read XML file"), std::string::npos);
    EXPECT_FALSE(encoder.open(false)) << "an encoder without its stream codes nothing";
    EXPECT_EQ(encodeOne(encoder, uyvyPicture(720, 576)).result, 0);
}

TEST(IMXEncoder, MissingDescriptionFilesAreReported)
{
    TempFolder empty;
    LogCapture log;
    // The second argument is the folder the stream descriptions are read from; an empty one leaves
    // nothing to load.
    TessarayIMXEncoder encoder(toolkitParams(TsyCodec::MpegIMX, TsyResolution::PAL, TsyRate::Fps50, 1502),
                               empty.path());
    EXPECT_NE(log.text().find("Error reading XML uncompressed file"), std::string::npos);
    EXPECT_FALSE(encoder.hasStream());
}

TEST(SdDownConversion, TheFirstFieldOfA525LineOutputLandsOnTheOddLines)
{
    // Source fields of flat luma 50 (first) and 200 (second).
    std::vector<uint8_t> source(size_t(1920) * 1080 * 2);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x) {
            // Even bytes are chroma and stay at the neutral 128; odd bytes are luma and carry the
            // field's level.
            source[(size_t(y) * 1920 + size_t(x)) * 2] = 128;
            source[(size_t(y) * 1920 + size_t(x)) * 2 + 1] = y % 2 == 0 ? 50 : 200;
        }
    for (const bool sd625 : {false, true}) {
        SCOPED_TRACE(sd625);
        std::vector<uint8_t> scratch(kSdScratchBytes);
        fillVbiLines(scratch.data(), sdVbiLines(sd625));
        uint8_t* picture = scratch.data() + size_t(sdVbiLines(sd625)) * kSdPitch;
        ASSERT_TRUE(convertHdToSd(source.data(), TsyResolution::HD1080i, sd625, picture));
        const int lines = sdPictureLines(sd625);
        for (int y = 0; y < lines; ++y) {
            // In a 625-line picture the first field lies on the even lines, in a 525-line one on
            // the odd lines.
            const bool firstField = sd625 ? y % 2 == 0 : y % 2 == 1;
            // Byte 101 is odd and thus the luma of pixel 50. The match is exact, as scaling a flat
            // field by itself keeps its level, while any blend of the two fields would give a
            // value between 50 and 200.
            ASSERT_EQ(picture[size_t(y) * kSdPitch + 101], firstField ? 50 : 200) << y;
        }
        EXPECT_EQ(scratch[0], 0x10);
        // The last byte above the picture is checked after the conversion, so a picture written
        // too high would show.
        EXPECT_EQ(scratch[size_t(sdVbiLines(sd625)) * kSdPitch - 1], 0x10);
    }
}

TEST(SdDownConversion, TheSdPictureCarriesBt601Colours)
{
    // 75% red: BT.709 8-bit codes in, BT.601 ones out.
    const struct {
        TessarayResolution_t resolution;
        int width, height;
    } sources[] = {{TsyResolution::HD1080i, 1920, 1080}, {TsyResolution::HD720p, 1280, 720}};
    for (const auto& s : sources) {
        SCOPED_TRACE(s.height);
        std::vector<uint8_t> source;
        // Each group of four bytes covers two pixels, hence half the width times the height.
        for (int i = 0; i < s.width / 2 * s.height; ++i)
            source.insert(source.end(), {109, 51, 212, 51});
        std::vector<uint8_t> picture(size_t(kSdPitch) * 576);
        ASSERT_TRUE(convertHdToSd(source.data(), s.resolution, true, picture.data()));
        const uint8_t* middle = picture.data() + size_t(288) * kSdPitch + 360 * 2;
        // Cb moves from 109 to 100 and Y from 51 to 65. Cr is 212 in both standards for this
        // colour, so only the first two prove the matrix change.
        EXPECT_NEAR(middle[0], 100, 1) << "Cb";
        EXPECT_NEAR(middle[1], 65, 1) << "Y";
        EXPECT_NEAR(middle[2], 212, 1) << "Cr";
    }
}

TEST(JFIFEncoder, HighRatePicturesAreCodedEverySecondFrame)
{
    TessarayJFIFEncoder encoder(toolkitParams(TsyCodec::JFIF, TsyResolution::HD1080p, TsyRate::Fps50, 205));
    ASSERT_TRUE(encoder.open(false));
    const auto picture = uyvyPicture(1920, 1080);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        const Encoded encoded = encodeOne(encoder, picture, frame);
        EXPECT_EQ(encoded.result, 1);
        // A dropped picture still answers 1; size 0 is the only sign that nothing was coded.
        EXPECT_EQ(encoded.size == 0, frame % 2 == 1);
    }

    auto everyFrame = toolkitParams(TsyCodec::JFIF, TsyResolution::HD1080p, TsyRate::Fps50, 205);
    // With this setting frame 1, which the encoder above drops, must be coded as well.
    everyFrame.useHighFPS = true;
    TessarayJFIFEncoder highRate(everyFrame);
    ASSERT_TRUE(highRate.open(false));
    EXPECT_GT(encodeOne(highRate, picture, 0).size, 0u);
    EXPECT_GT(encodeOne(highRate, picture, 1).size, 0u);
}

// The encoder's scaler, matrix change and hand-over to the coder add nothing to what libavcodec
// codes from the same SD raster: the coded bytes are the coder's own.
TEST(JFIFEncoder, AnHdPictureIsCodedAsTheCoderCodesItsSdRaster)
{
    const auto picture = uyvyPicture(1920, 1080);
    TessarayJFIFEncoder encoder(toolkitParams(TsyCodec::JFIF, TsyResolution::HD1080i, TsyRate::Fps50, 205));
    const Encoded encoded = encodeOpened(encoder, picture);
    ASSERT_EQ(encoded.result, 1);

    // Quality 205 is the 20:1 ratio, so the reference is coded at that scale.
    const std::vector<uint8_t> expected = sdRasterCodedAt20To1(picture);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(encoded.bytes, expected);
}

// The coder codes from the encoder's frames in place and holds the last one until the next
// picture: pictures coded in turn must each come out as libavcodec codes that picture alone.
TEST(JFIFEncoder, PicturesCodedInTurnAreEachCodedAsTheCoderCodesThem)
{
    // One encoder codes all four pictures, because the test is about what stays in the coder
    // between them.
    TessarayJFIFEncoder encoder(toolkitParams(TsyCodec::JFIF, TsyResolution::HD1080i, TsyRate::Fps50, 205));
    ASSERT_TRUE(encoder.open(false));
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        auto picture = uyvyPicture(1920, 1080);
        // Only the odd bytes, the luma, are changed. Level 100 becomes 16 + (84 + 150) % 200 = 50
        // in frame 3. The result stays within 16 to 215, and each frame differs from the one
        // before, so a picture left over from the last round would show.
        for (size_t i = 1; i < picture.size(); i += 2)
            picture[i] = uint8_t(16 + (picture[i] - 16 + 50 * frame) % 200);
        const Encoded encoded = encodeOne(encoder, picture, frame);
        ASSERT_EQ(encoded.result, 1);

        // The reference uses a new coder each time and so cannot depend on earlier pictures.
        const std::vector<uint8_t> expected = sdRasterCodedAt20To1(picture);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(encoded.bytes, expected);
    }
}

TEST(JFIFEncoder, FramesDecodeInFfmpegAtTheQualityOfTheirRatio)
{
    // The floors lie at least 3 dB below the measured values, which leaves room for small
    // differences between coders yet still separates the ratios.
    const struct {
        TessarayQuality quality;
        double minimumPsnr;
    } cases[] = {{202, 48.0}, {203, 41.0}, {205, 36.0}}; // 51.0, 44.4 and 39.6 dB measured
    TempFolder folder;
    const auto picture = uyvyPicture(720, 576);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        TessarayJFIFEncoder encoder(toolkitParams(TsyCodec::JFIF, TsyResolution::PAL, TsyRate::Fps50, c.quality));
        ASSERT_TRUE(encoder.open(false));
        const Encoded encoded = encodeOne(encoder, picture);
        ASSERT_EQ(encoded.result, 1);
        const std::string path = folder / "frame.jpg";
        const std::string raw = folder / "frame.gray";
        writeFileBytes(path, encoded.bytes);
        // The luma plane as it is coded, without a range conversion.
        ASSERT_EQ(runQuietly("ffmpeg -v error -y -f mjpeg -i " + shellQuote(path) +
                             " -vf extractplanes=y -f rawvideo -pix_fmt gray " + shellQuote(raw)),
                  0);
        const std::vector<uint8_t> luma = readFileBytes(raw);
        // 592 lines are the 16 interval lines and the 576 of the picture.
        ASSERT_EQ(luma.size(), size_t(720) * 592);
        double squares = 0;
        for (int y = 0; y < 576; ++y)
            for (int x = 0; x < 720; ++x) {
                // The first 16 lines are skipped, so picture line y is compared with coded line y
                // + 16.
                const double error = luma[size_t(y + 16) * 720 + size_t(x)] - double(lumaAt(x, y));
                squares += error * error;
            }
        const double psnr = 10 * std::log10(255.0 * 255.0 / (squares / (720.0 * 576)));
        EXPECT_GE(psnr, c.minimumPsnr);
        // The measured value goes into the test report, under a name of its own for each quality
        // so that none replaces another.
        RecordProperty("psnr_" + std::to_string(c.quality), std::to_string(psnr));
    }
}
