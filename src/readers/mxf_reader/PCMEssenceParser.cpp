/*
 * Cuts a run of PCM bytes into frames whose sizes repeat in a fixed cycle, so that a frame's place
 * and size follow from arithmetic and need no index. The frame rate picks a row of sample counts,
 * SetSequence turns them into byte sizes, and DetermineDuration, Read and Seek all work from that
 * cycle. The block alignment must be set before the first SetFrameRate, and a new rate changes the
 * duration along with the sizes.
 */
#include "readers/mxf_reader/PCMEssenceParser.h"

#include "mxf/MxfLog.h"

#include <limits>

using mxf::Rational;

namespace {

// The 48 kHz samples of each frame of one round of the sequence, by frame rate.
struct SamplesPerFrame {
    int32_t numerator;
    int32_t denominator;
    std::initializer_list<uint32_t> samples;
};

// At 30000/1001 a frame lasts 1601.6 samples, so five frames share 1602 + 1601 + 1602 + 1601 +
// 1602 = 8008. No row may hold more than five counts, the room there is in mFrameSizeSequence.
const SamplesPerFrame kSamplesPerFrame[] = {
    {24, 1, {2000}},
    {24000, 1000, {2000}},
    {24000, 1001, {2002}},
    {25, 1, {1920}},
    {25000, 1000, {1920}},
    {30, 1, {1600}},
    {30000, 1000, {1600}},
    {30000, 1001, {1602, 1601, 1602, 1601, 1602}},
    {50, 1, {960}},
    {50000, 1000, {960}},
    {60, 1, {800}},
    {60000, 1000, {800}},
    {60000, 1001, {801, 801, 800, 801, 801}},
};

const SamplesPerFrame* samplesPerFrameOf(const Rational& rate)
{
    for (const SamplesPerFrame& row : kSamplesPerFrame) {
        if (row.numerator == rate.numerator && row.denominator == rate.denominator)
            return &row;
    }
    return nullptr;
}

} // namespace

PCMEssenceParser::PCMEssenceParser(std::unique_ptr<mxf::MxfFile> file, int64_t essenceLength,
                                   const mxf::Ul& essenceContainerLabel, const Rational& frameRate,
                                   const mxf::FileDescriptor* descriptor)
    : RawEssenceParser(std::move(file), essenceLength, essenceContainerLabel)
{
    const Rational edit_rate = frameRate;
    MXF_REQUIRE((edit_rate.numerator == 25 && edit_rate.denominator == 1)
                || (edit_rate.numerator == 30000 && edit_rate.denominator == 1001));
    const auto* sound = dynamic_cast<const mxf::GenericSoundEssenceDescriptor*>(descriptor);
    if (!sound)
        throw mxf::MxfException("FileDescriptor for PCM audio is not a GenericSoundEssenceDescriptor");
    if (sound->haveAudioSamplingRate()) {
        const Rational sampling_rate = sound->getAudioSamplingRate();
        MXF_REQUIRE(sampling_rate.numerator == 48000 && sampling_rate.denominator == 1);
    }
    if (!sound->haveQuantizationBits())
        throw mxf::MxfException("Sound descriptor does not specify quantization bits");
    if (!sound->haveChannelCount())
        throw mxf::MxfException("Sound descriptor does not specify channel count");
    // Bits are rounded up to whole bytes for each sample: 20 bits in 2 channels give (20 + 7) / 8
    // * 2 = 6.
    const uint64_t block_align = (uint64_t(sound->getQuantizationBits()) + 7) / 8 * sound->getChannelCount();
    // Frames of no bytes would never end the essence; a round of the sequence must have a
    // 32-bit size (2002 samples a frame, five frames).
    MXF_REQUIRE(block_align != 0 && block_align <= std::numeric_limits<uint32_t>::max() / (5 * 2002));
    mBlockAlign = uint32_t(block_align);
    SetFrameRate(edit_rate);
}

void PCMEssenceParser::SetSequence(std::initializer_list<uint32_t> samplesPerFrame)
{
    // Entries left from a longer sequence stay in the array, so its users must stop at
    // mSequenceLength.
    mSequenceLength = 0;
    mSequenceSize = 0;
    for (const uint32_t samples : samplesPerFrame) {
        mFrameSizeSequence[size_t(mSequenceLength++)] = samples * mBlockAlign;
        mSequenceSize += samples * mBlockAlign;
    }
}

void PCMEssenceParser::SetFrameRate(const Rational& frameRate)
{
    // A rate without a row keeps the sequence already set.
    if (const SamplesPerFrame* row = samplesPerFrameOf(frameRate))
        SetSequence(row->samples);
    DetermineDuration();
}

std::vector<uint32_t> PCMEssenceParser::GetFrameSizeSequence() const
{
    return {mFrameSizeSequence.begin(), mFrameSizeSequence.begin() + mSequenceLength};
}

void PCMEssenceParser::DetermineDuration()
{
    const int64_t bytes = EssenceBytesAvailable();
    // Whole rounds are counted first, then the frames that still fit. With 4-byte blocks at
    // 30000/1001 a round is 32032 bytes: 40000 bytes give 5 frames, the rest of 7968 holds one
    // more of 6408, and the last 1560 bytes make no frame, so the duration is 6.
    int64_t duration = mSequenceLength * (bytes / mSequenceSize);
    int64_t rest = bytes % mSequenceSize;
    for (int i = 0; i < mSequenceLength && rest >= mFrameSizeSequence[size_t(i)]; ++i) {
        rest -= mFrameSizeSequence[size_t(i)];
        ++duration;
    }
    mDuration = duration;
}

bool PCMEssenceParser::Read(DynamicByteArray& data, uint32_t& sampleCount)
{
    if ((mDuration >= 0 && mPosition >= mDuration) || FileAtEnd())
        return false;
    // Position 7 of a five-frame sequence takes the size at index 2.
    const uint32_t size = mFrameSizeSequence[size_t(mPosition % mSequenceLength)];
    if (!ReadFrameBytes(data, size))
        return false;
    sampleCount = size / mBlockAlign;
    mOffset += size;
    ++mPosition;
    return true;
}

bool PCMEssenceParser::Seek(int64_t position)
{
    if (position < 0 || position >= GetDuration())
        return false;
    // Full rounds, then the frames before the target within its round: position 7 in the example
    // of DetermineDuration is at 32032 + 6408 + 6404 = 44844.
    int64_t offset = position / mSequenceLength * int64_t(mSequenceSize);
    for (int i = 0; i < position % mSequenceLength; ++i)
        offset += mFrameSizeSequence[size_t(i)];
    if (!mFile->seek(mEssenceStart + offset))
        return false;
    mPosition = position;
    mOffset = offset;
    return true;
}

int64_t PCMEssenceParser::GetDuration()
{
    if (mDuration < 0)
        DetermineDuration();
    return mDuration;
}
