/*
 * Checks how raw essence is cut into frames, first in the byte array that frames are read into,
 * then in the parsers for fixed-size pictures and for PCM sound. The parser tests write counting
 * bytes to a file, build a descriptor in memory and compare each frame with the bytes at the
 * offset that the frame sizes add up to. expectFramesAt does that comparison for both parsers and
 * expects one that stands at its first frame. The refusal tests construct a parser inside
 * mxfErrorOf and look for part of the error text, so the wording of the failed conditions is part
 * of what is tested.
 */
#include "ParserTestSupport.h"

#include "mxf/MxfLog.h"
#include "readers/mxf_reader/FixedSizeEssenceParser.h"
#include "readers/mxf_reader/PCMEssenceParser.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <string>

using namespace mxf;
using testing::HasSubstr;

namespace {

// Every frame read in order and then the frame at each position after a seek, against the
// bytes at the offsets the frame sizes give.
void expectFramesAt(RawEssenceParser& parser, const Bytes& essence, const std::vector<uint32_t>& sizes,
                    uint32_t blockAlign)
{
    // Running sums with one entry more than there are frames: sizes 9612 and 9606 give offsets 0,
    // 9612 and 19218.
    std::vector<int64_t> offsets{0};
    for (uint32_t size : sizes)
        offsets.push_back(offsets.back() + size);
    DynamicByteArray frame;
    uint32_t samples = 0;
    for (size_t f = 0; f < sizes.size(); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(parser.GetOffset(), offsets[f]);
        ASSERT_TRUE(parser.Read(frame, samples));
        ASSERT_EQ(frame.getSize(), sizes[f]);
        // For sound this is the sample count. The fixed-size test passes the frame size as
        // blockAlign, so there a frame counts as one sample.
        EXPECT_EQ(samples, sizes[f] / blockAlign);
        EXPECT_EQ(std::memcmp(frame.getBytes(), essence.data() + offsets[f], sizes[f]), 0);
    }
    // A read past the last frame fails and leaves the position at the frame count, and that
    // position cannot be reached by a seek.
    EXPECT_FALSE(parser.Read(frame, samples));
    EXPECT_EQ(parser.GetPosition(), int64_t(sizes.size()));
    EXPECT_FALSE(parser.Seek(int64_t(sizes.size())));
    // The index is unsigned, so it is tested before it is decremented; the body sees the last
    // frame first and 0 last. Going backwards makes each seek a real move, since the read before
    // it left the parser one frame further on.
    for (size_t f = sizes.size(); f-- > 0;) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(parser.Seek(int64_t(f)));
        EXPECT_EQ(parser.GetOffset(), offsets[f]);
        ASSERT_TRUE(parser.Read(frame, samples));
        EXPECT_EQ(std::memcmp(frame.getBytes(), essence.data() + offsets[f], sizes[f]), 0);
    }
}

} // namespace

TEST(DynamicByteArray, AllocatesExactlyAndKeepsContentsOnlyWhereAsked)
{
    DynamicByteArray array;
    const Bytes bytes = countingBytes(10);
    // Appending grows the allocation to just what is needed, 6 and then 10 bytes, and keeps what
    // is there. The storage stays aligned to 16 bytes.
    array.append(bytes.data(), 6);
    EXPECT_EQ(array.getAllocatedSize(), 6u);
    array.append(bytes.data() + 6, 4);
    EXPECT_EQ(array.getAllocatedSize(), 10u);
    EXPECT_EQ(Bytes(array.getBytes(), array.getBytes() + array.getSize()), bytes);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(array.getBytes()) % 16, 0u);

    // reallocate keeps the bytes that still fit and cuts the size down to them, while allocate
    // below starts again at size 0.
    array.reallocate(4);
    EXPECT_EQ(array.getSize(), 4u);
    EXPECT_EQ(Bytes(array.getBytes(), array.getBytes() + 4), Bytes(bytes.begin(), bytes.begin() + 4));
    array.allocate(32);
    EXPECT_EQ(array.getSize(), 0u);
    EXPECT_EQ(array.getAllocatedSize(), 32u);
    // setSize moves the size only within the allocation: 32 of 32 is accepted, 33 is an error and
    // does not grow the array.
    array.setSize(32);
    EXPECT_THAT(mxfErrorOf([&] { array.setSize(33); }), HasSubstr("Cannot set byte array size > allocated size"));
}

TEST(FixedSizeEssenceParser, TakesItsFrameSizeFromTheCallerTheDescriptorOrTheRaster)
{
    struct Case {
        const char* name;
        uint32_t givenSize;
        int32_t frameSampleSize; // 0: none
        bool fields;
        size_t essenceBytes;
        int64_t essenceLength;
        uint32_t frameSize;
        int64_t duration;
    };
    // 720 x 288 x 2 fields of 4:2:2 is 829440 bytes; 4:2:0 progressive 64 x 48 is 4608.
    const Case cases[] = {
        {"DV 625/50, ten frames and spare bytes", 144000, 0, false, 10 * 144000 + 100, 10 * 144000 + 100, 144000, 10},
        {"unknown essence length: the file ends it", 144000, 0, false, 3 * 144000 + 7, 0, 144000, 3},
        {"essence length shorter than the file", 144000, 0, false, 3 * 144000, 2 * 144000 + 5, 144000, 2},
        {"FrameSampleSize over the caller's size", 144000, 1000, false, 5500, 0, 1000, 5},
        {"raster of separate fields", 0, 0, true, 2 * 829440, 0, 829440, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Descriptors descriptors;
        AvidCDCIEssenceDescriptor* cdci = descriptors.cdci();
        // Zero stands for no property at all, so the setter is skipped and the descriptor stays
        // without a FrameSampleSize.
        if (c.frameSampleSize)
            cdci->setFrameSampleSize(c.frameSampleSize);
        cdci->setComponentDepth(8);
        cdci->setHorizontalSubsampling(2);
        cdci->setVerticalSubsampling(1);
        cdci->setStoredWidth(720);
        cdci->setStoredHeight(288);
        // Layout 1 stores the two fields separately, so the stored height of 288 covers one field
        // and the frame is twice that raster.
        cdci->setFrameLayout(c.fields ? 1 : 0);
        const Bytes essence = countingBytes(c.essenceBytes);
        FixedSizeEssenceParser parser(essenceFile(essence), c.essenceLength, Ul{}, cdci, c.givenSize);
        EXPECT_EQ(parser.GetFrameSize(), c.frameSize);
        EXPECT_EQ(parser.GetDuration(), c.duration);
        expectFramesAt(parser, essence, std::vector<uint32_t>(size_t(c.duration), c.frameSize), c.frameSize);
    }
}

TEST(FixedSizeEssenceParser, RefusesDescriptorsItCannotSizeFramesBy)
{
    struct Case {
        const char* name;
        std::function<FileDescriptor*(Descriptors&)> descriptor;
        const char* error;
    };
    // Makes a 4:2:0 descriptor that is complete but for the depth or width under test. At one and
    // a half bytes a pixel, a width of 4000000 by 1080 lines is 6480000000 bytes, more than a
    // 32-bit frame size can hold.
    const auto cdci = [](Descriptors& d, uint32_t depth, uint32_t width) {
        AvidCDCIEssenceDescriptor* descriptor = d.cdci();
        descriptor->setComponentDepth(depth);
        descriptor->setHorizontalSubsampling(2);
        descriptor->setVerticalSubsampling(2);
        descriptor->setStoredWidth(width);
        descriptor->setStoredHeight(1080);
        return descriptor;
    };
    const Case cases[] = {
        {"10-bit pictures", [&](Descriptors& d) { return cdci(d, 10, 1920); },
         "'!cdci_descriptor->haveComponentDepth() || cdci_descriptor->getComponentDepth() == 8' failed, at "},
        {"no stored width", [&](Descriptors& d) { return cdci(d, 8, 0); }, "'stored_width != 0' failed"},
        {"a raster past 4 GiB", [&](Descriptors& d) { return cdci(d, 8, 4000000); }, "'frame_size' failed"},
        {"not a picture", [](Descriptors& d) { return d.sound(24, 1); }, "'cdci_descriptor' failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Descriptors descriptors;
        FileDescriptor* descriptor = c.descriptor(descriptors);
        // The caller's size of 0 leaves the descriptor as the only source of a frame size, so its
        // faults cannot be passed over.
        EXPECT_THAT(mxfErrorOf([&] { FixedSizeEssenceParser(essenceFile(Bytes(100)), 0, Ul{}, descriptor, 0); }),
                    HasSubstr(c.error));
    }
}

TEST(PCMEssenceParser, ReadsFiveFrameSequencesAndSeeksIntoThem)
{
    Descriptors descriptors;
    // Two whole sequences of 24-bit stereo at 30000/1001, then two frames and a part.
    const Bytes essence = countingBytes(2 * 48048 + 9612 + 9606 + 100);
    // At 48 kHz a frame lasts 1601.6 samples, so five frames share 8008 as 1602, 1601, 1602, 1601,
    // 1602. At 6 bytes a sample that is 48048 bytes a sequence. The two sequences and two more
    // frames make 12; the last 100 bytes are no frame.
    PCMEssenceParser parser(essenceFile(essence), 0, Ul{}, {30000, 1001}, descriptors.sound(24, 2));
    EXPECT_EQ(parser.GetBlockAlign(), 6u);
    EXPECT_EQ(parser.GetFrameSizeSequence(), (std::vector<uint32_t>{9612, 9606, 9612, 9606, 9612}));
    EXPECT_EQ(parser.GetDuration(), 12);
    ASSERT_TRUE(parser.Seek(7));
    // Frame 7 is the third of the second sequence: 48048 + 9612 + 9606 = 67266.
    EXPECT_EQ(parser.GetOffset(), 67266);
    std::vector<uint32_t> sizes;
    for (int f = 0; f < 12; ++f)
        sizes.push_back(parser.GetFrameSizeSequence()[size_t(f % 5)]);
    // expectFramesAt reads from the first frame, so the seek to frame 7 has to be undone.
    ASSERT_TRUE(parser.Seek(0));
    expectFramesAt(parser, essence, sizes, 6);

    // A new rate changes both the sequence and the duration: 48000 / 50 is 960 samples or 5760
    // bytes, and the 115414 bytes hold 20 such frames.
    parser.SetFrameRate({50, 1});
    EXPECT_EQ(parser.GetFrameSizeSequence(), std::vector<uint32_t>{960 * 6});
    EXPECT_EQ(parser.GetDuration(), int64_t(essence.size() / (960 * 6)));
    parser.SetFrameRate({48, 1}); // not a rate of the table: the sequence stays
    EXPECT_EQ(parser.GetFrameSizeSequence(), std::vector<uint32_t>{960 * 6});
}

TEST(PCMEssenceParser, RefusesRatesAndDescriptorsItCannotRead)
{
    struct Case {
        const char* name;
        Rational rate;
        std::function<FileDescriptor*(Descriptors&)> descriptor;
        const char* error;
    };
    // The constructor takes only 25/1 and 30000/1001, fewer rates than SetFrameRate, which accepts
    // 50/1 above. With no channels the bytes per sample come to 0, which is refused before
    // anything is divided by it.
    const Case cases[] = {
        {"a 24/1 start", {24, 1}, [](Descriptors& d) { return d.sound(24, 1); },
         "'(edit_rate.numerator == 25 && edit_rate.denominator == 1) || (edit_rate.numerator == 30000 && "
         "edit_rate.denominator == 1001)' failed"},
        {"a picture descriptor", {25, 1}, [](Descriptors& d) { return d.cdci(); },
         "FileDescriptor for PCM audio is not a GenericSoundEssenceDescriptor"},
        {"44.1 kHz", {25, 1},
         [](Descriptors& d) {
             auto* sound = d.sound(16, 2);
             sound->setAudioSamplingRate({44100, 1});
             return sound;
         },
         "'sampling_rate.numerator == 48000 && sampling_rate.denominator == 1' failed"},
        {"no quantization bits", {25, 1},
         [](Descriptors& d) {
             // Removing the item differs from setting it to 0: the property is then absent, and
             // the error says so.
             auto* sound = d.sound(16, 2);
             sound->removeItem("QuantizationBits");
             return sound;
         },
         "Sound descriptor does not specify quantization bits"},
        {"no channel count", {25, 1},
         [](Descriptors& d) {
             auto* sound = d.sound(16, 2);
             sound->removeItem("ChannelCount");
             return sound;
         },
         "Sound descriptor does not specify channel count"},
        {"no channels", {25, 1}, [](Descriptors& d) { return d.sound(24, 0); }, "block_align != 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Descriptors descriptors;
        FileDescriptor* descriptor = c.descriptor(descriptors);
        EXPECT_THAT(
            mxfErrorOf([&] { PCMEssenceParser(essenceFile(Bytes(100)), 0, Ul{}, c.rate, descriptor); }),
            HasSubstr(c.error));
    }
}
