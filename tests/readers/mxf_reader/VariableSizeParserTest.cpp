/*
 * Checks how a run of essence is cut into frames of varying size, either by scanning Motion JPEG
 * images or by following the offsets of an index segment, and how a parser is chosen from an
 * essence container label. The essence sits in memory behind a short lead-in, and the descriptors
 * belong to a Descriptors object that each test keeps in scope beside its parser. A Read gives the
 * next frame and a Seek sets which frame that is, so the tests mix the two and compare whole
 * frames byte by byte. Refusals show either as a false result or as an exception whose text
 * mxfErrorOf returns.
 */
#include "MjpegTestFrames.h"
#include "ParserTestSupport.h"

#include "mxf/AvidLabels.h"
#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfLog.h"
#include "readers/mxf_reader/EssenceParserFactory.h"
#include "readers/mxf_reader/FixedSizeEssenceParser.h"
#include "readers/mxf_reader/PCMEssenceParser.h"
#include "readers/mxf_reader/VariableSizeEssenceParser.h"

#include <gmock/gmock.h>


using namespace mxf;
using testing::HasSubstr;

namespace {

// Passes no index, so the parser has to find the frames by scanning the essence. The descriptor it
// is given belongs to `descriptors`, which the caller keeps alive as long as the parser.
std::unique_ptr<VariableSizeEssenceParser> mjpegParser(Descriptors& descriptors, const Bytes& essence,
                                                       int32_t resolutionId)
{
    AvidCDCIEssenceDescriptor* cdci = descriptors.cdci();
    cdci->setStoredWidth(720);
    // The height is that of one field, as frame layout 1 means separate fields: 720 x 288 x 2
    // fields at 2 bytes a pixel is the 829440-byte frame the size hints refer to.
    cdci->setStoredHeight(288);
    cdci->setHorizontalSubsampling(2);
    cdci->setVerticalSubsampling(1);
    cdci->setFrameLayout(1);
    cdci->setResolutionID(resolutionId);
    return std::make_unique<VariableSizeEssenceParser>(essenceFile(essence), 0, kAvidMjpegClipWrapped,
                                                       Rational{25, 1}, cdci, nullptr);
}

// Copies the array, which the tests hand to the next Read again.
Bytes bytesOf(const DynamicByteArray& array)
{
    return {array.getBytes(), array.getBytes() + array.getSize()};
}

} // namespace

TEST(VariableSizeEssenceParser, ScansMotionJpegFramesOfOneOrTwoImagesAndIndexesThem)
{
    struct Case {
        int32_t resolutionId;
        int imagesPerFrame;
        uint32_t hint; // of an uncompressed 829440-byte frame
    };
    // The hints are 5/8 and 1/8 of 829440: 518400 and 103680.
    for (const Case c : {Case{76, 2, 518400}, Case{110, 1, 103680}}) {
        SCOPED_TRACE(c.resolutionId);
        const MjpegClip clip = mjpegClip(9, c.imagesPerFrame);
        Descriptors descriptors;
        auto parser = mjpegParser(descriptors, clip.essence, c.resolutionId);
        EXPECT_EQ(parser->GetFrameSizeHint(), c.hint);
        DynamicByteArray frame;
        uint32_t samples = 0;
        // Two reads put the parser at frame 2, in the middle of the essence, before the duration
        // is asked for. A scan that left the position at the end would show in the reads that
        // follow.
        ASSERT_TRUE(parser->Read(frame, samples));
        ASSERT_TRUE(parser->Read(frame, samples));
        EXPECT_EQ(bytesOf(frame), clip.frames[1]);
        // The whole essence is scanned for the duration, and the parser goes back to frame 2.
        EXPECT_EQ(parser->GetDuration(), 9);
        EXPECT_TRUE(parser->IsIndexComplete());
        EXPECT_EQ(parser->GetPosition(), 2);
        for (size_t f = 2; f < clip.frames.size(); ++f) {
            ASSERT_TRUE(parser->Read(frame, samples));
            EXPECT_EQ(samples, 1u);
            EXPECT_EQ(bytesOf(frame), clip.frames[f]) << f;
        }
        EXPECT_FALSE(parser->Read(frame, samples));
        // The parser stands at the end after the failed read, so these seeks go back, back to the
        // start and then forward.
        for (size_t f : {7u, 0u, 4u}) {
            ASSERT_TRUE(parser->Seek(int64_t(f)));
            ASSERT_TRUE(parser->Read(frame, samples));
            EXPECT_EQ(bytesOf(frame), clip.frames[f]) << f;
        }
        // The frames are 0 to 8, so 9 is the first position refused.
        EXPECT_FALSE(parser->Seek(9));
    }
}

TEST(VariableSizeEssenceParser, SeeksAheadOfItsIndexAndEndsAtABrokenStream)
{
    MjpegClip clip = mjpegClip(6, 1);
    // A byte that starts no image after frame 4: the essence ends there.
    const size_t brokenAt = clip.frames[0].size() + clip.frames[1].size() + clip.frames[2].size()
                            + clip.frames[3].size() + clip.frames[4].size();
    // This is the first byte of frame 5, the last of the six, where a JPEG image would start with
    // 0xff. Five whole frames stay in front of it, hence the duration of 5 below.
    clip.essence[brokenAt] = 0x12;
    Descriptors descriptors;
    auto parser = mjpegParser(descriptors, clip.essence, 111);
    DynamicByteArray frame;
    uint32_t samples = 0;
    // Nothing has been read yet, so the parser must scan past frames 0 to 2 to learn where frame 3
    // starts.
    ASSERT_TRUE(parser->Seek(3));
    ASSERT_TRUE(parser->Read(frame, samples));
    EXPECT_EQ(bytesOf(frame), clip.frames[3]);
    ASSERT_TRUE(parser->Read(frame, samples));
    EXPECT_EQ(bytesOf(frame), clip.frames[4]);
    EXPECT_FALSE(parser->Read(frame, samples));
    EXPECT_EQ(parser->GetDuration(), 5);
    // Having met the broken place, the parser must still reach the frames before it.
    ASSERT_TRUE(parser->Seek(1));
    ASSERT_TRUE(parser->Read(frame, samples));
    EXPECT_EQ(bytesOf(frame), clip.frames[1]);
}

TEST(VariableSizeEssenceParser, ReadsTheFramesAnIndexSegmentPlacesAndRefusesDamagedOffsets)
{
    const Bytes essence = countingBytes(1000);
    struct Case {
        const char* name;
        std::vector<int64_t> offsets;
        std::vector<bool> readable;
    };
    // Frame f lies between offsets f and f + 1. With 0, 100, 50, 2000, frame 0 is bytes 0 to 99,
    // frame 1 would end before it starts, and frame 2 would run from 50 to 2000, past the 1000
    // bytes there are.
    const Case cases[] = {
        {"N + 1 offsets give N frames", {0, 100, 350, 351, 1000}, {true, true, true, true}},
        {"falling and outside offsets", {0, 100, 50, 2000}, {true, false, false}},
        {"no offsets", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index and the descriptors are declared before the parser that gets pointers to them,
        // so they are destroyed after it.
        FrameOffsetIndexTableSegment index;
        for (int64_t offset : c.offsets)
            index.appendFrameOffset(offset);
        Descriptors descriptors;
        VariableSizeEssenceParser parser(essenceFile(essence), 0, Ul{}, Rational{25, 1}, descriptors.cdci(), &index);
        // The duration counts damaged frames too: four offsets give 3 even when only one frame can
        // be read. No offsets give 0, not -1.
        EXPECT_EQ(parser.GetDuration(), int64_t(c.readable.size()));
        DynamicByteArray frame;
        uint32_t samples = 0;
        // Backwards, so that each frame is reached by a seek.
        for (size_t f = c.readable.size(); f-- > 0;) {
            SCOPED_TRACE(f);
            // Seek accepts a frame with damaged offsets; it is the Read after it that fails.
            ASSERT_TRUE(parser.Seek(int64_t(f)));
            ASSERT_EQ(parser.Read(frame, samples), c.readable[f]);
            if (c.readable[f]) {
                EXPECT_EQ(bytesOf(frame), Bytes(essence.begin() + c.offsets[f], essence.begin() + c.offsets[f + 1]));
            }
        }
        ASSERT_FALSE(parser.Seek(int64_t(c.readable.size())));
    }
}

TEST(FrameOffsetIndexTableSegment, ReadsTheStreamOffsetsOfAnAvidSegment)
{
    IndexTableSegment segment;
    segment.indexEditRate = {25, 1};
    // Three frames but four entries: the last offset, 4000, marks where frame 2 ends.
    segment.indexDuration = 3;
    segment.sliceCount = 0;
    for (uint64_t offset : {0u, 1200u, 1900u, 4000u})
        segment.indexEntries.push_back(randomAccessEntry(offset));
    auto file = MxfFile::openMemory();
    ASSERT_TRUE(writeIndexTableSegment(*file, segment));
    ASSERT_TRUE(file->seek(0));
    Key key;
    uint8_t llen = 0;
    uint64_t length = 0;
    // Leaves the file at the segment's value and gives its length; the read below needs both.
    ASSERT_TRUE(readKl(*file, &key, &llen, &length));
    auto index = FrameOffsetIndexTableSegment::read(*file, length);
    EXPECT_EQ(index->indexDuration, 3);
    ASSERT_EQ(index->getFrameOffsetCount(), 4);
    EXPECT_EQ(index->getFrameOffset(2), 1900);
    EXPECT_FALSE(index->haveFrameOffset(4));
    EXPECT_THAT(mxfErrorOf([&] { index->getFrameOffset(4); }),
                HasSubstr("'position < (int64_t)mFrameOffsets.size()' failed, at "));
    // Back to the start of the value, past the 16-byte key and the llen bytes of the length, to
    // read the same segment again. With a length 20 bytes short, the read must throw rather than
    // return part of an index.
    ASSERT_TRUE(file->seek(16 + llen));
    EXPECT_THAT(mxfErrorOf([&] { FrameOffsetIndexTableSegment::read(*file, length - 20); }), HasSubstr("failed"));
}

TEST(CreateEssenceParser, ChoosesTheParserByTheExactLabel)
{
    struct Case {
        const char* name;
        Ul label;
        const char* parser; // "none" when no row matches
        uint32_t frameSize;
    };
    // The expected size shows where it came from: 5000 is the frame size passed to the factory,
    // 7000 is the descriptor's FrameSampleSize, and 144000 and 917504 are neither, so they follow
    // from the label. The two VC-3 labels differ only in their eighth byte, 0a against 01, and
    // that is enough for no match.
    const Case cases[] = {
        {"DV 625/50", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.02.02"), "fixed", 144000},
        {"the label of two rows", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.02.01"), "fixed", 917504},
        {"VC-3: the index's frame size", ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.11.02.00"), "fixed", 5000},
        {"VC-3 of another version", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.11.02.00"), "none", 0},
        {"D-10 30 Mb/s 625", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.05.7f"), "fixed", 5000},
        {"AVC of a fixed frame size", ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.10.60.02"), "fixed", 7000},
        {"BWF", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.02.00"), "pcm", 0},
        {"AES3", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.04.00"), "pcm", 0},
        {"Avid MPEG-2", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.02.01.02.11.06.00"), "variable", 0},
        {"an unknown label", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.7f.01.00"), "none", 0},
    };
    // One offset places no frame, but it makes the index present, which the variable-size row
    // needs; the next test shows the refusal without one.
    FrameOffsetIndexTableSegment index;
    index.appendFrameOffset(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Descriptors descriptors;
        AvidCDCIEssenceDescriptor* picture = descriptors.cdci();
        picture->setFrameSampleSize(c.frameSize == 7000 ? 7000 : 0);
        // A sound descriptor for the PCM rows.
        FileDescriptor* descriptor = std::string(c.parser) == "pcm" ? static_cast<FileDescriptor*>(descriptors.sound(24, 1))
                                                                   : picture;
        // No frame is read, so 40000 zero bytes will do as essence for each label.
        auto parser = CreateEssenceParser(essenceFile(Bytes(40000)), 0, c.label, descriptor,
                                          Rational{25, 1}, 5000, &index);
        // A null parser means that no row matched. Naming the kind lets a failure print which
        // parser was made instead.
        const std::string kind = !parser                                                           ? "none"
                                 : dynamic_cast<FixedSizeEssenceParser*>(parser.get())             ? "fixed"
                                 : dynamic_cast<PCMEssenceParser*>(parser.get())                   ? "pcm"
                                 : dynamic_cast<VariableSizeEssenceParser*>(parser.get()) != nullptr ? "variable"
                                                                                                    : "other";
        EXPECT_EQ(kind, c.parser);
        if (auto* fixed = dynamic_cast<FixedSizeEssenceParser*>(parser.get())) {
            EXPECT_EQ(fixed->GetFrameSize(), c.frameSize);
        }
        // 48000 / 25 is 1920 samples, each of 3 bytes in 24-bit mono.
        if (auto* pcm = dynamic_cast<PCMEssenceParser*>(parser.get())) {
            EXPECT_EQ(pcm->GetFrameSizeSequence(), std::vector<uint32_t>{1920 * 3}); // 25/1 to start
        }
    }
}

TEST(CreateEssenceParser, RefusesWhatTheChosenParserCannotRead)
{
    Descriptors descriptors;
    // A variable-size label in a file without an index table.
    EXPECT_THAT(mxfErrorOf([&] {
                    // With a null index the frames could only be found by scanning, which the
                    // parser does for the Motion JPEG label alone.
                    CreateEssenceParser(essenceFile(Bytes(100)), 0,
                                        ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.03.00.00"),
                                        descriptors.cdci(), Rational{25, 1}, 0, nullptr);
                }),
                HasSubstr("'essenceContainerLabel == kAvidMjpegClipWrapped' failed"));
    // AVC of a fixed frame size whose descriptor gives none.
    EXPECT_THAT(mxfErrorOf([&] {
                    // This descriptor is new and its FrameSampleSize was not set at all, unlike
                    // the zero set in the test above, so the lookup of the item itself fails.
                    CreateEssenceParser(essenceFile(Bytes(100)), 0,
                                        ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.10.60.02"),
                                        descriptors.cdci(), Rational{25, 1}, 0, nullptr);
                }),
                HasSubstr("haveItem(\"FrameSampleSize\")"));
}
