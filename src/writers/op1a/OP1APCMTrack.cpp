#include "writers/op1a/OP1APCMTrack.h"

#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "writers/op1a/OP1AWriter.h"

using namespace mxf;

namespace {

constexpr int32_t kAes3Type = 105;

} // namespace

OP1APCMTrack::OP1APCMTrack(int32_t samplingRate, int32_t quantizationBits, int32_t channelCount, int32_t type)
    : m_samplingRate(static_cast<uint32_t>(samplingRate)),
      m_quantizationBits(static_cast<uint32_t>(quantizationBits)),
      m_channelCount(static_cast<uint32_t>(channelCount)),
      m_type(type),
      m_bytesPerSample(static_cast<uint32_t>(quantizationBits) / 8)
{
}

Ul OP1APCMTrack::getDataDefinition() const { return kDataDefSound; }

Ul OP1APCMTrack::getEssenceContainerLabel() const
{
    return m_type == kAes3Type ? kEcAes3FrameWrapped : kEcBwfFrameWrapped;
}

bool OP1APCMTrack::writeData(const uint8_t* data, uint32_t size)
{
    const uint32_t samples = sampleBytes() ? size / sampleBytes() : 0;
    return addAndWrite(data, samples * sampleBytes(), samples);
}

void OP1APCMTrack::setup(OP1AWriter& writer)
{
    m_writer = &writer;
    setElementKey(kGcSoundItem, static_cast<uint8_t>(writer.soundDataCount()), m_type == kAes3Type ? 0x03 : 0x01,
                  elementNumber);
    writer.contentPackages().registerSoundElement(elementIndex, elementKey, sampleBytes(),
                                                  makeAudioSampleSequence(writer.editRate()));
    writer.indexTable().addSoundElement(elementIndex);
}

FileDescriptor* OP1APCMTrack::createDescriptor(HeaderMetadata& header)
{
    WaveAudioDescriptor* sound = nullptr;
    if (m_type == kAes3Type) {
        auto* aes3 = header.create<AES3AudioDescriptor>();
        aes3->setChannelStatusMode(std::vector<uint8_t>(m_channelCount, 1));
        ChannelStatusBlock block{};
        block[0] = 0x85;
        aes3->setFixedChannelStatusData(std::vector<ChannelStatusBlock>(m_channelCount, block));
        sound = aes3;
    } else {
        sound = header.create<WaveAudioDescriptor>();
    }
    const Rational rate{static_cast<int32_t>(m_samplingRate), 1};
    sound->setEssenceContainer(getEssenceContainerLabel());
    sound->setSampleRate(rate);
    sound->setAudioSamplingRate(rate);
    sound->setChannelCount(m_channelCount);
    sound->setQuantizationBits(m_quantizationBits);
    sound->setLocked(true);
    sound->setAudioRefLevel(0);
    sound->setBlockAlign(static_cast<uint16_t>(sampleBytes()));
    sound->setAvgBps(sampleBytes() * m_samplingRate);
    return sound;
}
