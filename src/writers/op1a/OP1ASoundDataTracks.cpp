#include "writers/op1a/OP1ASoundDataTracks.h"

#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "writers/op1a/Aes3Element.h"
#include "writers/op1a/AncPacketsSt436.h"
#include "writers/op1a/OP1AWriter.h"

#include <algorithm>

using namespace mxf;

namespace {

constexpr uint8_t kCpSoundItem = 0x06;
constexpr uint8_t kAes3ElementType = 0x10;
constexpr uint8_t kVbiElementType = 0x01;
constexpr uint8_t kAncElementType = 0x02;

} // namespace

// --- D-10 AES3 sound ---

OP1AAES3Track::OP1AAES3Track(const Ul& label, int32_t channelCount, int32_t samplingRate)
    : m_label(label),
      m_channelCount(static_cast<uint32_t>(std::clamp<int32_t>(channelCount, 1, kMaxChannels))),
      m_samplingRate(static_cast<uint32_t>(samplingRate))
{
}

Ul OP1AAES3Track::getDataDefinition() const { return kDataDefSound; }

void OP1AAES3Track::setup(OP1AWriter& writer)
{
    m_writer = &writer;
    setElementKey(kCpSoundItem, 1, kAes3ElementType, 0);
    writer.contentPackages().registerElement(elementIndex, elementKey);
    writer.indexTable().addSoundElement(elementIndex);
    m_sequence = makeAudioSampleSequence(writer.editRate());
    m_samples.reserve(size_t{*std::max_element(m_sequence.begin(), m_sequence.end())} * instantBytes());
}

bool OP1AAES3Track::writeData(const uint8_t* data, uint32_t size)
{
    bool ok = true;
    uint32_t instants = size / instantBytes();
    while (instants > 0) {
        const uint32_t held = static_cast<uint32_t>(m_samples.size() / instantBytes());
        const uint32_t wanted = samplesOfFrame();
        if (wanted == 0)
            return false;
        const uint32_t taken = std::min(instants, wanted - std::min(wanted, held));
        m_samples.insert(m_samples.end(), data, data + size_t{taken} * instantBytes());
        data += size_t{taken} * instantBytes();
        instants -= taken;
        if (held + taken < wanted)
            break;
        std::vector<uint8_t> element = buildAes3Element(m_samples.data(), m_channelCount, wanted, 24);
        // The header's first byte counts the frames of the cadence.
        element[0] = static_cast<uint8_t>(m_frame % static_cast<int64_t>(m_sequence.size()));
        ++m_frame;
        m_samples.clear();
        ok = addAndWrite(element.data(), static_cast<uint32_t>(element.size()), 1) && ok;
    }
    return ok;
}

void OP1AAES3Track::seekToFrame(int64_t frame)
{
    m_frame = frame;
    m_samples.clear();
}

FileDescriptor* OP1AAES3Track::createDescriptor(HeaderMetadata& header)
{
    auto* sound = header.create<GenericSoundEssenceDescriptor>();
    sound->setEssenceContainer(m_label);
    sound->setSampleRate(m_writer->editRate());
    sound->setLocked(true);
    sound->setAudioRefLevel(0);
    sound->setChannelCount(m_channelCount);
    sound->setAudioSamplingRate({static_cast<int32_t>(m_samplingRate), 1});
    sound->setQuantizationBits(24);
    return sound;
}

// --- captions ---

Ul OP1ACCTrack::getDataDefinition() const { return kDataDefData; }

Ul OP1ACCTrack::getEssenceContainerLabel() const { return m_vbiLines ? kEcVbiData : kEcAncData; }

void OP1ACCTrack::setup(OP1AWriter& writer)
{
    m_writer = &writer;
    setElementKey(kGcDataItem, 1, m_vbiLines ? kVbiElementType : kAncElementType, 1);
    // Under a constant-size index every package must keep its size, whatever the captions.
    if (writer.indexTable().constantSize())
        writer.contentPackages().registerBoundedElement(elementIndex, elementKey, kMaxElementBytes);
    else
        writer.contentPackages().registerElement(elementIndex, elementKey);
    writer.indexTable().addDataElement(elementIndex);
}

bool OP1ACCTrack::writeData(const uint8_t* data, uint32_t size)
{
    const auto pack = m_vbiLines ? packVbiLinesSt436 : packAncPacketsSt436;
    std::vector<uint8_t> packed = pack(data, size);
    const bool fits = packed.size() <= kMaxElementBytes;
    if (!fits)
        packed = pack(nullptr, 0);
    return addAndWrite(packed.data(), static_cast<uint32_t>(packed.size()), 1) && fits;
}

FileDescriptor* OP1ACCTrack::createDescriptor(HeaderMetadata& header)
{
    GenericDataEssenceDescriptor* descriptor = m_vbiLines
                                                   ? static_cast<GenericDataEssenceDescriptor*>(header.create<VBIDataDescriptor>())
                                                   : header.create<ANCDataDescriptor>();
    descriptor->setEssenceContainer(getEssenceContainerLabel());
    descriptor->setSampleRate(m_writer->editRate());
    return descriptor;
}
