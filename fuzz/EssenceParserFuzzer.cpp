// One essence parser over the input: the first bytes choose its parameters (frame size, sample
// width, channels, frame rate), the rest is its essence. Every frame is read in order, then
// frames are sought and read again; a frame read twice must come back the same.
// PARSER: 1 fixed-size, 2 PCM, 3 variable-size scanning Motion-JPEG.

#include "FuzzSupport.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidHeaderMetadata.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfLog.h"
#include "readers/mxf_reader/FixedSizeEssenceParser.h"
#include "readers/mxf_reader/PCMEssenceParser.h"
#include "readers/mxf_reader/VariableSizeEssenceParser.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr size_t kParameterBytes = 4;
// Bounds the copies kept in memory and the number of seeks in the second pass. Frames past this
// count are neither read nor compared.
constexpr int64_t kMostFrames = 4096;

// The descriptor is created inside the header and the parser is given a plain pointer to it, so
// the header has to outlive the parser. An MxfException thrown in here reaches the caller, which
// ends that input.
std::unique_ptr<RawEssenceParser> makeParser(const uint8_t* parameters, std::unique_ptr<mxf::MxfFile> file,
                                             int64_t essenceLength, mxf::HeaderMetadata& header)
{
#if PARSER == 1
    auto* picture = mxf::setAs<mxf::AvidCDCIEssenceDescriptor>(header.createSet("CDCIEssenceDescriptor"));
    picture->setComponentDepth(parameters[2] & 1 ? 8 : 10);
    // The depth bit is also the lowest bit of the vertical subsampling: 0x21 gives 8 bits with 2
    // and 1, 0x22 gives 10 bits with 2 and 2.
    picture->setHorizontalSubsampling(parameters[2] >> 4);
    picture->setVerticalSubsampling(parameters[2] & 0x0f);
    picture->setStoredWidth(parameters[3]);
    picture->setStoredHeight(parameters[3] / 2u);
    // Width, height and layout come from one byte: 0x7f gives 127, 63 and 3.
    picture->setFrameLayout(parameters[3] & 3);
    // The top bit of the first byte also decides whether a length is stated, so here a stated
    // length comes with frame sizes from 32768 up.
    const uint32_t frameSize = uint32_t(parameters[0]) << 8 | parameters[1];
    return std::make_unique<FixedSizeEssenceParser>(std::move(file), essenceLength, mxf::Ul{}, picture, frameSize);
#elif PARSER == 2
    auto* sound = mxf::setAs<mxf::GenericSoundEssenceDescriptor>(header.createSet("WaveAudioDescriptor"));
    // Zero bits, zero channels and widths that are not whole bytes are all within reach.
    sound->setQuantizationBits(parameters[0] % 40);
    sound->setChannelCount(parameters[1] % 20);
    const mxf::Rational start = parameters[2] & 1 ? mxf::Rational{30000, 1001} : mxf::Rational{25, 1};
    auto parser = std::make_unique<PCMEssenceParser>(std::move(file), essenceLength, mxf::Ul{}, start, sound);
    const mxf::Rational rates[] = {{24, 1}, {24000, 1001}, {25, 1}, {30000, 1001}, {50, 1}, {60000, 1001}, {48, 1}};
    // Set after construction, so the parser has to move from its starting rate to another one, or
    // to the same.
    parser->SetFrameRate(rates[parameters[3] % std::size(rates)]);
    return parser;
#elif PARSER == 3
    auto* picture = mxf::setAs<mxf::AvidCDCIEssenceDescriptor>(header.createSet("CDCIEssenceDescriptor"));
    picture->setStoredWidth(uint32_t(parameters[1]) * 4);
    picture->setStoredHeight(uint32_t(parameters[2]) * 4);
    const int32_t resolutionIds[] = {75, 76, 77, 78, 82, 110, 111, 0};
    picture->setResolutionID(resolutionIds[parameters[3] % std::size(resolutionIds)]);
    return std::make_unique<VariableSizeEssenceParser>(std::move(file), essenceLength, mxf::kAvidMjpegClipWrapped,
                                                       mxf::Rational{25, 1}, picture, nullptr);
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kParameterBytes)
        return 0;
    std::vector<uint8_t> essence(data + kParameterBytes, data + size);
    // Half the inputs state an essence length, the other half leave it to the file's end.
    const int64_t essenceLength = data[0] & 0x80 ? int64_t(essence.size()) / 2 : 0;
    // The move empties the vector, so the length has to be worked out before it.
    auto file = mxf::MxfFile::openMemory(std::move(essence));
    mxf::AvidHeaderMetadataEx header; // where the descriptor lives
    std::unique_ptr<RawEssenceParser> parser;
    // Only construction may refuse the input by throwing; an exception from the reads or seeks
    // below ends the run.
    try {
        parser = makeParser(data, std::move(file), essenceLength, header);
    } catch (const mxf::MxfException&) {
        return 0;
    }
    DynamicByteArray frame;
    uint32_t samples = 0;
    std::vector<std::vector<uint8_t>> frames;
    while (int64_t(frames.size()) < kMostFrames && parser->Read(frame, samples))
        frames.emplace_back(frame.getBytes(), frame.getBytes() + frame.getSize());
    FUZZ_CHECK(parser->GetDuration() <= int64_t(size));
    // Backwards, so that each seek returns to a frame before the position the last read left:
    // three frames are visited as 2, 1, 0.
    for (size_t f = frames.size(); f-- > 0;) {
        FUZZ_CHECK(parser->Seek(int64_t(f)));
        FUZZ_CHECK(parser->Read(frame, samples));
        // Equal sizes first, which keeps the comparison below inside both buffers.
        FUZZ_CHECK(frame.getSize() == frames[f].size());
        FUZZ_CHECK(std::memcmp(frame.getBytes(), frames[f].data(), frame.getSize()) == 0);
    }
    return 0;
}
