// P2 card clips: a card folder made by our script from FFmpeg's OP-Atom files opens from its
// clip XML through the factory and plays the member files' frames; what the XML lists and how
// the card's names are found; missing members and unusable XML are refused.

#include "OPAtomTestClips.h"

#include "readers/MediaReaderFactory.h"
#include "readers/P2ClipFiles.h"
#include "readers/TessarayP2Reader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A card with clip `name` of `frames` frames and `channels` audio files, made by the script.
bool makeCard(const std::string& card, const std::string& name, int frames, int channels)
{
    // Built by appending: g++ 12 at -O2 takes a chain of + on strings for an overflow and warns.
    std::string command = shellQuote(std::string(TSY_TEST_DATA_DIR).append("/make-p2-clip.sh"));
    // Only the card path is quoted. `name` reaches the shell as it is, so it has to stay free of
    // spaces and shell characters, as 0001AB is.
    command.append(" ").append(shellQuote(card)).append(" ").append(name);
    command.append(" ").append(std::to_string(frames)).append(" ").append(std::to_string(channels));
    return runQuietly(command) == 0;
}

void writeText(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the caller opens the file. The folder must exist already: a stream that cannot open drops
    // the text without an error.
    std::ofstream(path) << text;
}

// The list goes in as raw markup, unescaped, which lets a case pass an empty element or bare text.
std::string clipXml(const std::string& essenceList)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<P2Main xmlns=\"urn:schemas-Professional-Plug-in:P2:ClipMetadata:v3.1\">"
           "<ClipContent><EssenceList>" +
           essenceList + "</EssenceList></ClipContent></P2Main>\n";
}

TEST(TessarayP2Reader, ScriptMadeCardClipPlaysTheMemberFilesFrames)
{
    constexpr int kFrames = 4;
    TempFolder card;
    ASSERT_TRUE(makeCard(card.path(), "0001AB", kFrames, 2));
    const std::string contents = card / "CONTENTS";
    // The expected pictures and sound come from the card's own member files, so the clip reader
    // has to give what those files give when read one by one.
    const std::vector<Bytes> pictures = ffmpegPictures(contents + "/VIDEO/0001AB.MXF", card.path());
    const Bytes second = ffmpegSamples(contents + "/AUDIO/0001AB01.MXF", card.path());
    ASSERT_EQ(pictures.size(), size_t(kFrames));

    const ReaderMatch match = MediaReaderFactory::instance().findAppropriateReader(contents + "/CLIP/0001AB.XML");
    ASSERT_TRUE(match.reader);
    EXPECT_EQ(match.formatCode, TsyWrapper::P2);
    TessarayMediaFileReader& reader = *match.reader;
    EXPECT_EQ(reader.getWrappingFormat(), TsyWrapper::P2);
    EXPECT_EQ(reader.getCodec(), TsyCodec::DNxHD);
    EXPECT_EQ(reader.getNumFrames(), uint32_t(kFrames));
    EXPECT_EQ(reader.getNumAudioChannels(), 2);
    EXPECT_FALSE(reader.isAudioBigEndian()); // the member files' PCM, handed out as stored
    Bytes sound;
    for (uint32_t f = 0; f < kFrames; ++f) {
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        ASSERT_TRUE(reader.readFrame(f, &video, &audio, nullptr, false, false));
        EXPECT_EQ(Bytes(video->data(), video->data() + video->usedLength()), pictures[f]);
        ASSERT_TRUE(audio);
        // The two channels are interleaved at 3 bytes a sample, and only the second is collected:
        // s = 0 takes bytes 3 to 5, s = 1 takes bytes 9 to 11. A swap of the channels would show
        // up in the comparison after the loop.
        for (uint32_t s = 0; s < audio->sampleCount(); ++s)
            sound.insert(sound.end(), audio->data() + (s * 2 + 1) * 3, audio->data() + (s * 2 + 2) * 3);
        EXPECT_TRUE(reader.releaseVideoFrame(video));
        EXPECT_TRUE(reader.releaseAudioFrame(audio));
    }
    EXPECT_EQ(sound, second);

    // Closing drops the frames but keeps the wrapping format, and the same reader can open the
    // clip again.
    reader.close();
    EXPECT_EQ(reader.getNumFrames(), 0u);
    EXPECT_EQ(reader.getWrappingFormat(), TsyWrapper::P2);
    EXPECT_TRUE(reader.open(contents + "/CLIP/0001AB.XML"));
}

TEST(TessarayP2Reader, ClipXmlListsThePictureAndOneFilePerChannel)
{
    const std::string audio = "<Audio><AudioFormat>LPCM</AudioFormat><BitsPerSample>24</BitsPerSample></Audio>";
    // A Video element counts as a picture only when it has a child element; an empty one or one
    // with bare text does not. Each Audio element stands for one file. Input that is not a P2Main
    // document gives an empty list, not an error.
    const struct {
        const char* what;
        std::string xml;
        bool video;
        int audio;
    } cases[] = {
        {"picture and two channels", clipXml("<Video><Codec>DNxHD</Codec></Video>" + audio + audio), true, 2},
        {"empty Video element", clipXml("<Video/>" + audio), false, 1},
        {"Video element with text only", clipXml("<Video>x</Video>"), false, 0},
        {"no essence list", "<P2Main><ClipContent/></P2Main>", false, 0},
        {"another document", "<Other><EssenceList><Video><a/></Video></EssenceList></Other>", false, 0},
        {"not XML", "P2Main/ClipContent", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const P2EssenceList list = parseP2EssenceList(c.xml.data(), c.xml.size());
        EXPECT_EQ(list.hasVideo, c.video);
        EXPECT_EQ(list.audioFiles, c.audio);
    }

    TempFolder card;
    const std::string contents = card / "CONTENTS";
    std::filesystem::create_directories(contents + "/CLIP");
    std::filesystem::create_directories(contents + "/audio");
    // The card's names in another case are found as they are.
    writeText(contents + "/audio/0001ab03.mxf", "");
    std::string eleven = "<Video><Codec>DNxHD</Codec></Video>";
    for (int i = 0; i < 11; ++i)
        eleven += audio;
    writeText(contents + "/CLIP/0001AB.XML", clipXml(eleven));
    // The blank before the path and the tab after it must be trimmed, or the XML would not be
    // found.
    const std::vector<std::string> files = p2ClipFiles(" " + contents + "/CLIP/0001AB.XML\t");
    ASSERT_EQ(files.size(), 12u);
    // There is no VIDEO folder on this card, so the standard name is returned; the list names
    // files without promising that they exist.
    EXPECT_EQ(files[0], contents + "/VIDEO/0001AB.mxf");
    EXPECT_EQ(files[1], contents + "/audio/0001AB00.mxf");
    // Channel 3 is the one audio file present, and its lower-case name replaces the built one. The
    // other channels keep the clip's own spelling inside the folder found as "audio".
    EXPECT_EQ(files[4], contents + "/audio/0001ab03.mxf");
    // The channel number has two decimal digits, so the eleventh channel ends in 10.
    EXPECT_EQ(files[11], contents + "/audio/0001AB10.mxf");
    EXPECT_TRUE(p2ClipFiles(contents + "/CLIP/none.XML").empty());
}

TEST(TessarayP2Reader, MissingMembersAndUnusableXmlAreRefused)
{
    TempFolder card;
    ASSERT_TRUE(makeCard(card.path(), "0002CD", 2, 2));
    const std::string contents = card / "CONTENTS";
    const std::string xml = contents + "/CLIP/0002CD.XML";
    {
        // The untouched card has to open first, so that the refusals below come from the changes
        // made to it. The block ends this reader before its files are moved.
        TessarayP2Reader reader;
        ASSERT_TRUE(reader.open(xml));
    }
    // The picture and the first channel are still in place, yet one lost channel refuses the whole
    // clip and leaves no channels behind.
    std::filesystem::rename(contents + "/AUDIO/0002CD01.MXF", card / "aside.MXF");
    TessarayP2Reader missingAudio;
    EXPECT_FALSE(missingAudio.open(xml));
    EXPECT_EQ(missingAudio.getNumAudioChannels(), 0);

    writeText(xml, clipXml("<Video/>"));
    TessarayP2Reader noPicture;
    EXPECT_FALSE(noPicture.open(xml));
    // This Video element does have a child, so it is the missing end tags that make the clip
    // unusable.
    writeText(xml, "<P2Main><ClipContent><EssenceList><Video><a/>");
    TessarayP2Reader broken;
    EXPECT_FALSE(broken.open(xml));
}

} // namespace
