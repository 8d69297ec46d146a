// The writers of asset-service clips over the media toolkit: Avid MXF clips of DNxHD pictures
// from our encoder with four sound tracks, XDCAM long-GOP OP-Atom clips, their descriptions,
// and what they refuse.

#include "XdcamTakes.h"
#include "opatom/OPAtomClipFixture.h"

#include "sdk/amt/AmtToolkit.h"
#include "sdk/amt/write/AmtWriteToolkit.h"
#include "writers/MediaFileWriterFactory.h"
#include "writers/avid/AvidMxfWriter.h"
#include "writers/avid/AvidMxfXml.h"
#include "writers/avid/TessarayAvidMXFWriter.h"
#include "writers/avid/TessarayXdcamAmtWriter.h"
#include "writers/avid/XdcamAmtXml.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Settings for a 720p50 DNxHD clip with one sound track per routing entry. The routing size and
// the channel count are set together so that they agree; tests that need another raster, rate or
// codec overwrite the fields.
TessarayEncoderParams dnxParams(uint32_t soundTracks)
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::HD720p;
    params.frameRate = TsyRate::Fps50;
    params.codec = TsyCodec::DNxHD;
    params.quality = 1010;
    params.pixelFormat = TsyPixelFormat::YUV8;
    params.wrapper = TsyWrapper::MXFInterplay;
    params.audioRouting.resize(soundTracks);
    params.numAudioChannels = int32_t(soundTracks);
    params.tapeName = "TAPE 7";
    return params;
}

// The buffer is made over the caller's bytes, so the callers keep them alive until the frame has
// been written. The used length is set to the whole size because a coded picture fills its buffer
// completely.
std::shared_ptr<TessarayFrameBuffer> pictureOf(Bytes& coded)
{
    auto buffer = std::make_shared<TessarayFrameBuffer>(coded.data(), coded.size(), nullptr, false, nullptr);
    buffer->setUsedLength(coded.size());
    return buffer;
}

// Interleaved 16-bit noisy tones, or silence of another layout for the refusal cases.
struct Sound {
    Bytes bytes;
    std::shared_ptr<TessarayAudioFrameBuffer> buffer;

    // Each channel has a tone of its own, 250 Hz times its number, so exchanged tracks do not
    // compare equal. The phase runs on from frame to frame through frame * samples + s, and the
    // frame number also seeds the noise, so a block from the wrong frame is noticed too. The peak
    // of 9000 + 300 stays well inside 16 bits.
    Sound(uint32_t channels, uint32_t samples, uint32_t width, uint32_t frame)
        : bytes(size_t(channels) * samples * width)
    {
        std::mt19937 random(frame);
        for (uint32_t s = 0; s < samples; ++s) {
            for (uint32_t c = 0; c < channels; ++c) {
                const double phase = 2.0 * M_PI * 250.0 * (c + 1) * double(frame * samples + s) / 48000.0;
                const int value = int(std::lround(std::sin(phase) * 9000.0)) + int(random() % 600) - 300;
                uint8_t* at = bytes.data() + (size_t(s) * channels + c) * width;
                // Writes the value with its lowest byte first. For 1000, or 0x03E8, two bytes give
                // E8 03 and three give E8 03 00, the third being the sign extension. One byte
                // keeps just the upper half, 03, because the shift then starts at 8.
                for (uint32_t b = 0; b < width; ++b)
                    at[b] = uint8_t(value >> (8 * (b + 2 - std::min(width, 2u))));
            }
        }
        buffer = std::make_shared<TessarayAudioFrameBuffer>(bytes.data(), channels, samples, width, nullptr, 0, false,
                                                            nullptr);
        buffer->setUsedLength(bytes.size());
    }
};

std::string mediainfoFormat(const std::string& path)
{
    return runTool("mediainfo --Inform='General;%Format%' " + shellQuote(path));
}

// Points the system's temporary folder at a folder of the test for the scope's life.
class TemporaryFolderScope {
public:
    // The variable belongs to the whole process, so two scopes must nest and not overlap. In the
    // tests the scope is declared after the TempFolder it points into, so the old value is back
    // before that folder is removed.
    explicit TemporaryFolderScope(const std::string& folder)
    {
        // The text is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* previous = std::getenv("TMPDIR"))
            m_previous = previous;
        fs::create_directories(folder);
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderScope()
    {
        if (m_previous)
            setenv("TMPDIR", m_previous->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    // Empty when the variable was not set at all, which is restored by unsetenv and not by setting
    // an empty value.
    std::optional<std::string> m_previous;
};

} // namespace

TEST(AvidToolkitWriter, ClipOfDnxhdAndFourSoundTracksIsWrittenBesideItsCompanions)
{
    constexpr int kFrames = 12;
    constexpr uint32_t kTracks = 4;
    DnxFrames pictures;
    ASSERT_TRUE(pictures.ready());
    TempFolder folder;
    const std::string temporary = folder.path() + "/tmp";
    TemporaryFolderScope scope(temporary);
    const std::string clip = folder.path() + "/media/take7";

    auto writer = createMediaFileWriter(TsyWrapper::MXFInterplay, TsyCodec::DNxHD, false, false);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->open(clip, dnxParams(kTracks)));
    // All the sound is kept until the end of the test, since the tracks read back are compared
    // with it.
    std::vector<Sound> sounds;
    for (int n = 0; n < kFrames; ++n) {
        Bytes coded = pictures.frame(n);
        sounds.emplace_back(kTracks, kSamplesAt50, 2, n);
        int32_t bytes = 0;
        ASSERT_TRUE(writer->writeFrame(uint32_t(n), pictureOf(coded), sounds.back().buffer,
                                       TessarayTimecode(10, 0, 0, n, false, 50), bytes));
        // The count is of the bytes handed in, with sound at 16 bits, and not of the 24-bit
        // samples that end up in the tracks.
        EXPECT_EQ(bytes, int32_t(coded.size() + sounds.back().bytes.size()));
    }
    std::vector<WriterFileEntry> files;
    // The list is asked for while the writer is still open. The comparison also fixes its order:
    // the AAF, the folder, the video and then the sound tracks by number.
    writer->getFileList(files);
    const std::vector<WriterFileEntry> expected = {
        {clip + "/take7.AAF", TsyMediaFileType::OPAtomAAF}, {clip, TsyMediaFileType::OPAtomFolder},
        {clip + "/take7_V01.mxf", TsyMediaFileType::OPAtomVideo}, {clip + "/take7_A01.mxf", TsyMediaFileType::OPAtomAudio},
        {clip + "/take7_A02.mxf", TsyMediaFileType::OPAtomAudio}, {clip + "/take7_A03.mxf", TsyMediaFileType::OPAtomAudio},
        {clip + "/take7_A04.mxf", TsyMediaFileType::OPAtomAudio}};
    EXPECT_EQ(files, expected);
    writer->close();

    for (const WriterFileEntry& file : expected)
        EXPECT_TRUE(fs::exists(file.path)) << file.path;
    // The description lies beside the clip but is not an entry of the file list.
    EXPECT_TRUE(fs::exists(clip + "/take7.XML"));
    EXPECT_TRUE(fs::is_empty(temporary)) << "the companions' temporary folder is left behind";

    const std::string video = probe(clip + "/take7_V01.mxf", "stream=codec_name,width,height,nb_read_frames");
    EXPECT_NE(video.find("codec_name=dnxhd"), std::string::npos) << video;
    EXPECT_NE(video.find("width=1280"), std::string::npos) << video;
    EXPECT_NE(video.find("nb_read_frames=" + std::to_string(kFrames)), std::string::npos) << video;
    EXPECT_EQ(decodeErrors(clip + "/take7_V01.mxf"), "");
    // The AAF is included: mediainfo reports MXF for it as well.
    for (const char* name : {"take7_V01.mxf", "take7_A01.mxf", "take7_A04.mxf", "take7.AAF"})
        EXPECT_EQ(mediainfoFormat(clip + "/" + name), "MXF\n") << name;
    const std::string sound = probe(clip + "/take7_A03.mxf", "stream=codec_name,sample_rate,channels");
    EXPECT_NE(sound.find("codec_name=pcm_s24le"), std::string::npos) << sound;

    // The toolkit reads the clip back through its AAF: every sound track holds its own channel,
    // each 16-bit sample moved up by 8 bits.
    AmtDataStream readBack;
    ASSERT_EQ(OpenAafClip(&readBack, (clip + "/take7.AAF").c_str(), nullptr, true, 0, nullptr), 0);
    // Tracks are numbered from 1 but channels in the interleaved source from 0, hence the track -
    // 1 below. Samples of one channel lie kTracks * 2 = 8 bytes apart in the source and 3 bytes
    // apart in the track.
    for (uint32_t track = 1; track <= kTracks; ++track) {
        ASSERT_EQ(OpenAmtTrack(readBack, kAmtSoundTrack, int32_t(track)), 0);
        // A frame from the middle of the clip shows that the position of a later block is right
        // too, which frame 0 alone would not.
        for (const int frame : {0, 7}) {
            const void* data = nullptr;
            int64_t size = 0;
            ASSERT_EQ(ReadAmtTrackSample(readBack, int32_t(track), frame, &data, &size), 0);
            ASSERT_EQ(size, int64_t(kSamplesAt50 * 3));
            const auto* samples = static_cast<const uint8_t*>(data);
            const uint8_t* source = sounds[size_t(frame)].bytes.data() + (track - 1) * 2;
            // A stride of 97 spreads the compared samples over the block without reporting
            // hundreds of failures for one wrong track.
            for (uint32_t s = 0; s < kSamplesAt50; s += 97) {
                // The zero comes first because the track is little-endian. A source sample of 1000
                // is E8 03 and is stored as 00 E8 03, which is 1000 * 256 = 256000.
                const uint8_t expectedSample[3] = {0, source[s * kTracks * 2], source[s * kTracks * 2 + 1]};
                EXPECT_EQ(0, std::memcmp(samples + 3 * s, expectedSample, 3)) << "track " << track << " sample " << s;
            }
        }
    }
    CloseAmtFile(&readBack);
}

// Each bad layout comes after a good frame, so the clip already exists when the refusal happens.
// This shows that a refused frame neither spoils what was written nor reports bytes as written.
TEST(AvidToolkitWriter, SoundThatDoesNotFitTheTracksFailsTheFrame)
{
    struct Case {
        const char* what;
        uint32_t channels;
        uint32_t samples;
        uint32_t width;
    };
    const Case cases[] = {
        {"fewer channels than tracks", 2, kSamplesAt50, 3},
        {"one-byte samples", 4, kSamplesAt50, 1},
        {"more samples than a frame has", 4, 2003, 3},
    };
    DnxFrames pictures;
    ASSERT_TRUE(pictures.ready());
    Bytes coded = pictures.frame(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        TessarayAvidMXFWriter writer;
        ASSERT_TRUE(writer.open(folder.path() + "/clip", dnxParams(4)));
        // Good sound has as many channels as tracks, the sample count of one frame and three bytes
        // a sample. Each row of the table departs from what the tracks can take in one respect.
        Sound good(4, kSamplesAt50, 3, 0);
        Sound bad(c.channels, c.samples, c.width, 1);
        int32_t bytes = 0;
        ASSERT_TRUE(writer.writeFrame(0, pictureOf(coded), good.buffer, TessarayTimecode(), bytes));
        EXPECT_FALSE(writer.writeFrame(1, pictureOf(coded), bad.buffer, TessarayTimecode(), bytes));
        EXPECT_EQ(bytes, 0);
        writer.close();
        // What was written before stays readable.
        const std::string video = probe(folder.path() + "/clip/clip_V01.mxf", "stream=nb_read_frames");
        EXPECT_NE(video.find("nb_read_frames=1"), std::string::npos) << video;

        // The XDCAM writer refuses such a frame before its clip is made.
        TessarayEncoderParams xdcam = xdcamtakes::xdcamParams();
        xdcam.audioRouting.resize(4);
        TessarayXdcamAmtWriter opAtom;
        ASSERT_TRUE(opAtom.open(folder.path() + "/xdcam", xdcam));
        EXPECT_FALSE(opAtom.writeFrame(0, pictureOf(coded), bad.buffer, TessarayTimecode(), bytes));
        EXPECT_EQ(bytes, 0);
        opAtom.close();
        // Open alone creates nothing on disk, so a refusal at the first frame leaves no clip
        // folder.
        EXPECT_FALSE(fs::exists(folder.path() + "/xdcam"));
    }
}

TEST(AvidToolkitWriter, ToolkitFailuresFailTheFrameWithoutThrowing)
{
    struct Case {
        const char* what;
        TessarayCodec codec;
        bool pathUnderFile;
    };
    // The first row puts the clip below a regular file, where no folder can be created. The second
    // asks for a codec that this path does not write.
    const Case cases[] = {
        {"clip folder cannot be made", TsyCodec::DNxHD, true},
        {"format the toolkit does not write", TsyCodec::ProRes, false},
    };
    DnxFrames pictures;
    ASSERT_TRUE(pictures.ready());
    Bytes coded = pictures.frame(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string temporary = folder.path() + "/tmp";
        TemporaryFolderScope scope(temporary);
        std::ofstream(folder.path() + "/file") << "x";
        const std::string clip = folder.path() + (c.pathUnderFile ? "/file/clip" : "/clip");
        TessarayEncoderParams params = dnxParams(1);
        params.codec = c.codec;
        TessarayAvidMXFWriter writer;
        // Open succeeds in both rows; the clip is not made until the first frame, so that is where
        // the failure has to come out.
        ASSERT_TRUE(writer.open(clip, params));
        Sound sound(1, kSamplesAt50, 3, 0);
        // The second attempt shows that the writer goes on refusing after its first failure and
        // does not crash on a clip that was not made.
        for (uint32_t frame = 0; frame < 2; ++frame) {
            // Starts at -1 so that the 0 checked below must have been set by the writer.
            int32_t bytes = -1;
            EXPECT_FALSE(writer.writeFrame(frame, pictureOf(coded), sound.buffer, TessarayTimecode(), bytes));
            EXPECT_EQ(bytes, 0);
        }
        // The stale entry shows that the list is cleared by the call and not merely left alone.
        std::vector<WriterFileEntry> files{{"stale", 0}};
        writer.getFileList(files);
        EXPECT_TRUE(files.empty());
        writer.close();
        EXPECT_TRUE(fs::is_empty(temporary)) << "a temporary folder is left behind";
    }
}

TEST(AvidToolkitWriter, CloseReportsASampleCountThatDoesNotMatchTheFrames)
{
    struct Case {
        uint32_t tracks;
        uint32_t samplesPerFrame;
        const char* logged; // null: no comparison line at all
    };
    // At 29.97 frames a second one frame lasts 48000 * 1001 / 30000 = 1601.6 samples, so 100
    // frames need 160160. A constant 1602 gives 40 too many and a constant 1601 gives 60 too few.
    // A real take has to alternate between the two. Without sound tracks there is nothing to
    // compare, even though the frames still bring sound.
    const Case cases[] = {
        {1, 1602, "written more audio samples (160200) then needed (160160)"},
        {1, 1601, "written less audio samples (160100) then needed (160160)"},
        {0, 1602, nullptr},
    };
    DnxFrames pictures;
    ASSERT_TRUE(pictures.ready());
    Bytes coded = pictures.frame(0);
    for (const Case& c : cases) {
        TempFolder folder;
        TessarayEncoderParams params = dnxParams(c.tracks);
        params.frameRate = TsyRate::Fps29_97;
        TessarayAvidMXFWriter writer;
        ASSERT_TRUE(writer.open(folder.path() + "/clip", params));
        Sound sound(1, c.samplesPerFrame, 3, 0);
        for (uint32_t frame = 0; frame < 100; ++frame) {
            int32_t bytes = 0;
            ASSERT_TRUE(writer.writeFrame(frame, pictureOf(coded), sound.buffer, TessarayTimecode(), bytes));
        }
        // Begins after the last frame, so only lines logged by close are searched.
        LogCapture log;
        writer.close();
        const std::string text = log.text();
        if (c.logged)
            EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("audio samples"), std::string::npos) << text;
    }
}

// An asset-service clip is written all the same; its check-in is the program's to install, and
// without one the close reports it as not configured.
TEST(AvidToolkitWriter, AssetServiceClipIsHandedToTheInstalledCheckIn)
{
    DnxFrames pictures;
    ASSERT_TRUE(pictures.ready());
    Bytes coded = pictures.frame(0);
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        TempFolder folder;
        const std::string clip = folder.path() + "/ingest";
        std::vector<AmtCheckInRequest> requests;
        // The callback records the request and returns 0 for success, so no real service is
        // contacted.
        if (installed)
            setAmtCheckIn([&](const AmtCheckInRequest& request) {
                requests.push_back(request);
                return 0;
            });
        TessarayEncoderParams params = dnxParams(1);
        params.ewcEnabled = true;
        params.useCredentials = true;
        params.interplayUrl = "http://assets.example:8080";
        params.interplayUri = "Projects/News";
        params.interplayUsername = "editor";
        TessarayAvidMXFWriter writer;
        ASSERT_TRUE(writer.open(clip, params));
        Sound sound(1, kSamplesAt50, 3, 0);
        int32_t bytes = 0;
        ASSERT_TRUE(writer.writeFrame(0, pictureOf(coded), sound.buffer, TessarayTimecode(), bytes));
        LogCapture log;
        writer.close();
        const std::string text = log.text();
        // The callback refers to the requests of this pass of the loop, so it has to be removed
        // before they go out of scope. It would otherwise also stay in force for later tests in
        // the same process.
        setAmtCheckIn({});
        EXPECT_TRUE(fs::exists(clip + "/ingest.AAF"));
        EXPECT_TRUE(fs::exists(clip + "/ingest_V01.mxf"));
        // The message must appear exactly when no check-in is installed. The clip's files, checked
        // above, are there in both cases.
        EXPECT_EQ(text.find(GetAmtErrorString(kAmtErrorCheckInNotConfigured)) != std::string::npos, !installed) << text;
        ASSERT_EQ(requests.size(), installed ? 1u : 0u);
        if (installed) {
            EXPECT_EQ(requests[0].serviceUrl, params.interplayUrl);
            EXPECT_EQ(requests[0].serviceFolder, params.interplayUri);
            EXPECT_EQ(requests[0].user, "editor");
            // Only the file name is compared; the folder part of the path is left open.
            EXPECT_EQ(fs::path(requests[0].aafPath).filename(), "ingest.AAF");
        }
    }
}

// The index comes from a counter shared by all writers in the process, so the first value depends
// on what ran before and is taken as it is found. Sixteen more writers go past the end of the
// cycle: the fifteenth has the first index again and the sixteenth the one after it.
TEST(AvidToolkitWriter, EncoderIndexesCycleThroughFifteen)
{
    const TessarayEncoderParams params = dnxParams(0);
    const int32_t first = AvidMxfWriter("/nowhere/a", params).encoderIndex();
    for (int32_t n = 1; n <= 16; ++n)
        EXPECT_EQ(AvidMxfWriter("/nowhere/a", params).encoderIndex(), (first + n) % 15);
}

TEST(AvidMxfXml, DescribesCompressionRasterAndRate)
{
    struct Case {
        const char* what;
        TessarayCodec codec;
        int32_t quality;
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        const char* compressionType;
        const char* componentBits; // null: no such element
        const char* chromaSubSampling;
        const char* signalStandard;
        const char* storedHeight;
    };
    // The stored height is not simply the raster's: IMX at PAL is described by one field, 288 of
    // 576 lines, while DNxHD at 1080i keeps 1080. That row also has the progressive signal
    // standard although its raster is interlaced.
    const Case cases[] = {
        {"DNxHR HQX", TsyCodec::DNxHR, 1026, TsyResolution::HD1080p, TsyRate::Fps25, "Avid::DNxHR HQX", "10", "CSS_4220",
         "SS_274M_P", "1080"},
        {"DNxHR 444", TsyCodec::DNxHR, 1022, TsyResolution::HD1080p, TsyRate::Fps25, "Avid::DNxHR 444", "10", nullptr,
         "SS_274M_P", "1080"},
        {"DNxHD 36 at 1080i 50", TsyCodec::DNxHD, 1000, TsyResolution::HD1080i, TsyRate::Fps50, "Avid::HD::DNxHD",
         nullptr, nullptr, "SS_274M_P", "1080"},
        {"IMX 50 PAL", TsyCodec::MpegIMX, 1502, TsyResolution::PAL, TsyRate::Fps25, "Avid::MPEG2::50", nullptr, nullptr,
         "SS_625_50_I", "288"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TessarayEncoderParams params = dnxParams(2);
        params.codec = c.codec;
        params.quality = c.quality;
        params.resolution = c.resolution;
        params.frameRate = c.rate;
        // These characters are markup in XML. Unless the builder escapes them, the document does
        // not parse or the name comes back changed.
        params.tapeName = "A&B <1>";
        const AvidMxfXml xml = buildAvidMxfXml(params, TessarayTimecode(10, 0, 0, 12, false, 25));
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml.text.c_str())) << xml.text;
        const pugi::xml_node root = document.child("AmtMediaAttributes");
        const pugi::xml_node format = root.child("format");
        EXPECT_STREQ(format.child_value("compressionType"), c.compressionType);
        // The child itself is tested because child_value gives an empty text both for a missing
        // element and for an empty one.
        EXPECT_EQ(bool(format.child("componentBits")), c.componentBits != nullptr);
        if (c.componentBits) {
            EXPECT_STREQ(format.child_value("componentBits"), c.componentBits);
        }
        EXPECT_EQ(bool(format.child("chromaSubSampling")), c.chromaSubSampling != nullptr);
        EXPECT_STREQ(format.child_value("signalStandard"), c.signalStandard);
        EXPECT_STREQ(root.child_value("storedHeight"), c.storedHeight);
        EXPECT_STREQ(root.child_value("timecode"), "10:00:00:12");
        EXPECT_STREQ(root.child_value("audioTracks"), "2");
        EXPECT_STREQ(root.child("userBinAttributes").child_value("TapeID"), "A&B <1>");
        EXPECT_TRUE(root.child("extendedAttributes"));
    }
}

TEST(AvidMxfXml, UncompressedDescriptionFileByRateRasterAndDepth)
{
    struct Case {
        TessarayFramerate_t rate;
        TessarayResolution_t resolution;
        TessarayPixelFormat_t pixelFormat;
        const char* name;
    };
    // Rates, rasters and depths are given as plain codes. The names follow no single pattern, as
    // some carry 274, CT or a second depth, so each row fixes the complete text, backslash
    // included. A new combination needs its own name and cannot be derived from its neighbours.
    const Case cases[] = {
        {0, 5, 1, "XML\\UNC_1080p_23976_2A.XML"},
        {2, 5, 2, "XML\\UNC_1080p_25_10Bit_0A.XML"},
        {2, 4, 1, "XML\\UNC_1080i_25_274_0A.XML"},
        {5, 5, 2, "XML\\UNC_1080p_2A_10bit_CT_10Bit_2_8_24.XML"},
        {6, 3, 1, "XML\\UNC_720p_0A_8bit_CT_50.XML"},
        {7, 4, 2, "XML\\UNC_1080i_2997_10Bit_2A.XML"},
        {8, 5, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectAmtXmlDescription(c.rate, c.resolution, c.pixelFormat), c.name) << c.rate << " " << c.resolution;
}

TEST(XdcamAmtXml, DescribesQualityRateAndRaster)
{
    struct Case {
        int32_t quality;
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        const char* compressionType;
        const char* signalStandard;
        const char* framesPerSecond;
        const char* storedHeight;
        const char* storedWidth;
    };
    // An interlaced raster is described by one field, 540 of 1080 lines, and by its frame rate:
    // code 6 gives 29.97 at 1080i. The progressive row has the full 720 lines, and code 5 gives 50
    // there. The stored width depends on the quality, with 1440 for 1142 and 1920 for 1139 at the
    // same raster.
    const Case cases[] = {
        {1139, TsyResolution::HD1080i, 2, "XDCAM-HD 50mbps 1080i 50", "SS_625_50_I", "25", "540", "1920"},
        {1142, TsyResolution::HD1080i, 6, "XDCAM-HD 17.5 60i", "SS_525_60_I", "29.97", "540", "1440"},
        {1139, TsyResolution::HD720p, 5, "Avid::MPEG2::LONGGOP", "SS_625_50_P", "50", "720", "1280"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compressionType);
        TessarayEncoderParams params = xdcamtakes::xdcamParams();
        params.quality = c.quality;
        params.resolution = c.resolution;
        params.frameRate = c.rate;
        params.tapeName = "T<1>";
        const std::string text = buildXdcamAmtXml(params, TessarayTimecode(1, 2, 3, 4, false, 25));
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(text.c_str())) << text;
        const pugi::xml_node root = document.child("AmtMediaAttributes");
        EXPECT_STREQ(root.child("format").child_value("compressionType"), c.compressionType);
        EXPECT_STREQ(root.child("format").child_value("signalStandard"), c.signalStandard);
        EXPECT_STREQ(root.child_value("framesPerSecond"), c.framesPerSecond);
        EXPECT_STREQ(root.child_value("storedHeight"), c.storedHeight);
        EXPECT_STREQ(root.child_value("storedWidth"), c.storedWidth);
        EXPECT_STREQ(root.child_value("timecode"), "01:02:03:04");
        EXPECT_STREQ(root.child("userBinAttributes").child_value("TapeID"), "T<1>");
    }
}

TEST(ToolkitOpAtomWriter, XdcamClipOfItsTemplateIsReadable)
{
    struct Case {
        uint32_t tracks;
        size_t files;
    };
    // Three entries are there without any sound, the AAF, the folder and the video; each track
    // adds one file, so two tracks make five.
    for (const Case c : {Case{0, 3}, Case{2, 5}}) {
        SCOPED_TRACE(c.tracks);
        TempFolder folder;
        const std::string clip = folder.path() + "/xdcam";
        TessarayEncoderParams params = xdcamtakes::xdcamParams();
        params.wrapper = TsyWrapper::MXFInterplay;
        params.audioRouting.resize(c.tracks);
        auto writer = createMediaFileWriter(TsyWrapper::MXFInterplay, TsyCodec::XDCAM, false, false);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->open(clip, params));
        xdcamtakes::writeXdcamTake(*writer, 10, c.tracks);
        std::vector<WriterFileEntry> files;
        // Taken before close and used after it: entries 0 and 2 are the paths that are probed once
        // the clip is finished.
        writer->getFileList(files);
        ASSERT_EQ(files.size(), c.files);
        EXPECT_EQ(files[0], (WriterFileEntry{clip + "/xdcam.AAF", TsyMediaFileType::OPAtomAAF}));
        EXPECT_EQ(files[1], (WriterFileEntry{clip, TsyMediaFileType::OPAtomFolder}));
        EXPECT_EQ(files[2], (WriterFileEntry{clip + "/xdcam_V01.mxf", TsyMediaFileType::OPAtomVideo}));
        // The files are examined only after close, when the clip is complete.
        writer->close();
        for (const WriterFileEntry& file : files)
            EXPECT_TRUE(fs::exists(file.path)) << file.path;
        const std::string video = probe(files[2].path, "stream=codec_name,width,nb_read_frames");
        EXPECT_NE(video.find("codec_name=mpeg2video"), std::string::npos) << video;
        EXPECT_NE(video.find("nb_read_frames=10"), std::string::npos) << video;
        EXPECT_EQ(mediainfoFormat(files[2].path), "MXF\n");
        EXPECT_EQ(mediainfoFormat(files[0].path), "MXF\n");
    }
}

// JFIF that keeps every other frame of a high-rate raster is described at half the rate, with
// timecodes that count the kept frames; at full rate it keeps the raster's rate.
TEST(AvidMxfXml, HalfRateJfifIsDescribedAtTheRateItKeeps)
{
    struct Case {
        const char* what;
        bool useHighFPS;
        const char* framesPerSecond;
        const char* timecode;
    };
    // Keeping every other frame halves the rate from 59.94 to 29.97, and the timecode's frame
    // number with it: 43 / 2 = 21, rounded down. With useHighFPS set both stay as they are.
    const Case cases[] = {
        {"every other frame", false, "29.97", "10:00:00:21"},
        {"every frame", true, "59.94", "10:00:00:43"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TessarayEncoderParams params = dnxParams(2);
        params.codec = TsyCodec::JFIF;
        params.quality = 206;
        params.resolution = TsyResolution::HD720p;
        params.frameRate = TsyRate::Fps59_94;
        params.useHighFPS = c.useHighFPS;
        // The timecode counts 60 frames to the second, so frame 43 is valid here but would not be
        // at the halved rate.
        const AvidMxfXml xml = buildAvidMxfXml(params, TessarayTimecode(10, 0, 0, 43, false, 60));
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml.text.c_str())) << xml.text;
        const pugi::xml_node root = document.child("AmtMediaAttributes");
        EXPECT_STREQ(root.child_value("framesPerSecond"), c.framesPerSecond);
        EXPECT_STREQ(root.child_value("timecode"), c.timecode);
    }
}
