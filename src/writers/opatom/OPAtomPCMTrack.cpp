/*
 * Stores mono 48 kHz PCM through the hooks of the OPAtomTrack base. Sample bytes go unchanged into
 * the one essence element, and the base's frame count holds samples here, so durations and the
 * index edit unit come out in samples. The descriptor first gets preset values; its duration and
 * data offset are replaced when the base sets durations.
 */
#include "writers/opatom/OPAtomPCMTrack.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"

using namespace mxf;

namespace {

constexpr uint32_t kSampleRate = 48000;

} // namespace

std::shared_ptr<OPAtomPCMTrack> OPAtomPCMTrack::create(const OPAtomTrackParams& params, uint32_t bytesPerSample)
{
    return std::make_shared<OPAtomPCMTrack>(params, bytesPerSample);
}

OPAtomPCMTrack::OPAtomPCMTrack(const OPAtomTrackParams& params, uint32_t bytesPerSample)
    : OPAtomTrack(params)
    , m_bytesPerSample(bytesPerSample)
{
}

bool OPAtomPCMTrack::writeData(const uint8_t* data, uint32_t size)
{
    // At 3 bytes a sample, 4800 bytes count as 1600 units. A sample size of zero counts none
    // instead of dividing by zero.
    return writeEssence(data, size, m_bytesPerSample ? size / m_bytesPerSample : 0);
}

Key OPAtomPCMTrack::essenceElementKey() const
{
    return kElementBwfClipWrapped;
}

std::optional<Ul> OPAtomPCMTrack::essenceContainerLabel() const
{
    return kEcBwfClipWrapped;
}

GenericDescriptor* OPAtomPCMTrack::createDescriptor()
{
    return headerMetadata().createAs<AvidWaveAudioDescriptor>();
}

void OPAtomPCMTrack::fillDescriptor(GenericDescriptor* generic)
{
    auto* descriptor = setAs<AvidWaveAudioDescriptor>(generic);
    descriptor->setSampleRate({kSampleRate, 1});
    descriptor->setAudioSamplingRate({kSampleRate, 1});
    descriptor->setEssenceContainer(kAafKlvEssenceContainer);
    descriptor->setCodec(kPcmCodec);
    descriptor->setChannelCount(1);
    descriptor->setQuantizationBits(8 * m_bytesPerSample);
    descriptor->setBlockAlign(uint16_t(m_bytesPerSample));
    descriptor->setAvgBps(kSampleRate * m_bytesPerSample);
    descriptor->setSequenceOffset(0);
    descriptor->setDialNorm(0);
    descriptor->setAudioRefLevel(1);
    descriptor->setElectroSpatialFormulation(0);
    descriptor->setLocked(false);
    // With editWhileCapture this is 48000 * 14400 = 691200000 samples, otherwise 0.
    descriptor->setContainerDuration(fourHourPreset({kSampleRate, 1}));
    descriptor->setDataOffset(0);
}

void OPAtomPCMTrack::finishDescriptor()
{
    auto* descriptor = setAs<AvidWaveAudioDescriptor>(fileDescriptor());
    descriptor->setContainerDuration(m_framesWritten);
    // Completion sets this offset only in CDCI descriptors, so the sound track sets its own, after
    // startFile has placed the essence KL.
    descriptor->setDataOffset(uint32_t(essenceDataOffset()));
}
