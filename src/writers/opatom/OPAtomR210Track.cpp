/*
 * Converts each incoming R210 frame to little-endian 10-bit RGB in a buffer made once, then passes
 * the result to the uncompressed base for writing. The descriptor is an RGB one, so this class
 * creates, fills and finishes it itself; the base's finishing step handles only CDCI descriptors.
 */
#include "writers/opatom/OPAtomR210Track.h"

#include "mxf/AvidDescriptorSets.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfKeys.h"

using namespace mxf;

// The buffer holds four bytes a pixel, 8294400 for 1920x1080; the first factor is widened to
// size_t so that the product is not computed in 32 bits.
OPAtomR210Track::OPAtomR210Track(const OPAtomTrackParams& params)
    : OPAtomUNCOMPTrack(params)
    , m_convertBuffer(size_t(uint32_t(params.storedWidth)) * frameHeight() * 4)
    , m_converter(params.storedWidth, int32_t(frameHeight()), false, CscFormat::R210, CscFormat::Rgb10Le)
{
    // The converter is given this address once, so the buffer must not be resized afterwards.
    m_converter.setDestination(m_convertBuffer.data(), params.storedWidth * 4);
}

std::shared_ptr<OPAtomR210Track> OPAtomR210Track::create(const OPAtomTrackParams& params)
{
    return std::make_shared<OPAtomR210Track>(params);
}

bool OPAtomR210Track::writeData(const uint8_t* data, uint32_t size)
{
    // The converter reads the whole frame: a shorter buffer is refused, not read past. What is
    // written is the converted frame, whatever size the caller gave.
    if (m_convertBuffer.empty() || size < m_convertBuffer.size())
        return false;
    // The source rows must be packed, four bytes a pixel with no padding between them.
    m_converter.convert(data, m_params.storedWidth * 4, 0);
    return writeFrameInPieces(m_convertBuffer.data(), m_convertBuffer.size());
}

Key OPAtomR210Track::essenceElementKey() const
{
    return kAvidElementRgb10;
}

std::optional<Ul> OPAtomR210Track::essenceContainerLabel() const
{
    return kAvidRgb10ClipWrapped;
}

GenericDescriptor* OPAtomR210Track::createDescriptor()
{
    return headerMetadata().createAs<AvidRGB10EssenceDescriptor>();
}

void OPAtomR210Track::fillDescriptor(GenericDescriptor* generic)
{
    auto* descriptor = setAs<AvidRGB10EssenceDescriptor>(generic);
    fillUncompressedGeometry(descriptor);
    descriptor->setFrameSampleSize(0);
    // Unknown until the file is completed.
    descriptor->setContainerDuration(-1);
    // The four parts add up to 32 bits, one stored pixel; F takes the 2 bits that carry no colour.
    descriptor->setPixelLayout({{'R', 10}, {'G', 10}, {'B', 10}, {'F', 2}});
    descriptor->setComponentMinRef(64);
    descriptor->setComponentMaxRef(940);
}

void OPAtomR210Track::finishDescriptor()
{
    auto* descriptor = setAs<AvidRGB10EssenceDescriptor>(fileDescriptor());
    descriptor->setContainerDuration(m_framesWritten);
    // The divisor is not zero, because setDurations returns before this call when no frame was
    // written.
    descriptor->setFrameSampleSize(int32_t(m_bytesWritten / m_framesWritten));
}
