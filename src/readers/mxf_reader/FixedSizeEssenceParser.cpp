/*
 * Reads essence in which one byte count fits every frame, so a frame position turns into a file
 * offset by multiplication alone. The constructor settles that byte count first and only then
 * derives the duration, which is a division by it. Read and Seek share the frame position and byte
 * offset inherited from the base class and move the two together.
 */
#include "readers/mxf_reader/FixedSizeEssenceParser.h"

#include "mxf/MxfLog.h"
#include "readers/mxf_reader/CdciFrameSize.h"

using mxf::CDCIEssenceDescriptor;
using mxf::GenericPictureEssenceDescriptor;

namespace {

// FrameSampleSize is an item of Avid's picture descriptors; 0 when absent or not above 0.
uint32_t frameSampleSizeOf(const mxf::FileDescriptor* descriptor)
{
    // The cast gives null both for a null descriptor and for one that is not a picture, so either
    // ends as 0.
    const auto* picture = dynamic_cast<const GenericPictureEssenceDescriptor*>(descriptor);
    if (!picture || !picture->haveItem("FrameSampleSize"))
        return 0;
    const int32_t size = picture->get<int32_t>("FrameSampleSize");
    // Tested while still signed: a negative value cast straight to uint32_t would become a huge
    // frame size.
    return size > 0 ? uint32_t(size) : 0;
}

uint32_t cdciDerivedFrameSize(const mxf::FileDescriptor* descriptor)
{
    const auto* cdci_descriptor = dynamic_cast<const CDCIEssenceDescriptor*>(descriptor);
    MXF_REQUIRE(cdci_descriptor);
    // An absent depth passes like 8; any other stated depth throws.
    MXF_REQUIRE(!cdci_descriptor->haveComponentDepth() || cdci_descriptor->getComponentDepth() == 8);
    const uint32_t h_subsamp = cdci_descriptor->haveHorizontalSubsampling() ? cdci_descriptor->getHorizontalSubsampling() : 0;
    const uint32_t v_subsamp = cdci_descriptor->haveVerticalSubsampling() ? cdci_descriptor->getVerticalSubsampling() : 0;
    const uint32_t stored_width = cdci_descriptor->haveStoredWidth() ? cdci_descriptor->getStoredWidth() : 0;
    const uint32_t stored_height = cdci_descriptor->haveStoredHeight() ? cdci_descriptor->getStoredHeight() : 0;
    // Items the descriptor lacks became 0 above, so absent and zero values both throw here.
    MXF_REQUIRE(h_subsamp != 0);
    MXF_REQUIRE(v_subsamp != 0);
    MXF_REQUIRE(stored_width != 0);
    MXF_REQUIRE(stored_height != 0);
    const uint8_t layout = cdci_descriptor->haveFrameLayout() ? cdci_descriptor->getFrameLayout() : 0;
    // Layouts 1 and 4 state the lines of one field, so a StoredHeight of 540 has to count twice
    // for a 1080-line frame.
    const bool twoFields = cdci_descriptor->haveFrameLayout() && (layout == 1 || layout == 4);
    const std::optional<uint32_t> frame_size = cdciFrameSize({
        .horizontalSubsampling = h_subsamp,
        .verticalSubsampling = v_subsamp,
        .storedWidth = stored_width,
        .storedHeight = stored_height,
        .fieldFactor = twoFields ? 2u : 1u,
        .imageStartOffset = cdci_descriptor->haveImageStartOffset() ? cdci_descriptor->getImageStartOffset() : 0,
        .imageEndOffset = cdci_descriptor->haveImageEndOffset() ? cdci_descriptor->getImageEndOffset() : 0,
    });
    MXF_REQUIRE(frame_size);
    return *frame_size;
}

} // namespace

FixedSizeEssenceParser::FixedSizeEssenceParser(std::unique_ptr<mxf::MxfFile> file, int64_t essenceLength,
                                               const mxf::Ul& essenceContainerLabel,
                                               const mxf::FileDescriptor* descriptor, uint32_t frameSize)
    : RawEssenceParser(std::move(file), essenceLength, essenceContainerLabel)
    , mFrameSize(frameSize)
{
    if (const uint32_t sampleSize = frameSampleSizeOf(descriptor))
        mFrameSize = sampleSize;
    if (mFrameSize == 0)
        mFrameSize = cdciDerivedFrameSize(descriptor);
    DetermineDuration();
}

void FixedSizeEssenceParser::DetermineDuration()
{
    // Integer division counts whole frames only: 250 available bytes at 100 a frame give 2.
    mDuration = EssenceBytesAvailable() / mFrameSize;
}

bool FixedSizeEssenceParser::Read(DynamicByteArray& data, uint32_t& sampleCount)
{
    if (mFrameSize == 0 || (mDuration >= 0 && mPosition >= mDuration) || FileAtEnd())
        return false;
    // A failed read returns before the position and offset advance.
    if (!ReadFrameBytes(data, mFrameSize))
        return false;
    sampleCount = 1;
    mOffset += mFrameSize;
    ++mPosition;
    return true;
}

bool FixedSizeEssenceParser::Seek(int64_t position)
{
    if (mFrameSize == 0 || position < 0 || position >= GetDuration())
        return false;
    // Position 3 at 100 bytes a frame lands 300 bytes past mEssenceStart. The position and offset
    // are stored only after the file seek succeeds.
    if (!mFile->seek(mEssenceStart + position * int64_t(mFrameSize)))
        return false;
    mPosition = position;
    mOffset = position * int64_t(mFrameSize);
    return true;
}

int64_t FixedSizeEssenceParser::GetDuration()
{
    if (mDuration < 0)
        DetermineDuration();
    return mDuration;
}
