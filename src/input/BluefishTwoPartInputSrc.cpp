/*
 * Fills one stereo picture buffer from two card channels. allocVideoBuffer takes two equal blocks
 * and either hands both over in one buffer or gives back what it took, so a caller gets a whole
 * buffer or an empty pointer. startVideoRead starts a transfer into each block, and
 * finishVideoRead waits for both before it sets the used length.
 */
#include "input/BluefishTwoPartInputSrc.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayStereoVideoFrameBuffer.h"

#include <algorithm>
#include <new>

BluefishTwoPartInputSrc::BluefishTwoPartInputSrc(uint64_t deviceIndex, int32_t channelIndex,
                                                 std::vector<BluefishChannelConfig> channels,
                                                 std::shared_ptr<TessarayAllocator> videoAllocator,
                                                 std::shared_ptr<TessarayAllocator> audioAllocator)
    : BluefishBaseInputSrc(deviceIndex, channelIndex, std::move(channels), std::move(videoAllocator),
                           std::move(audioAllocator), false)
{
}

std::shared_ptr<TessarayVideoFrameBuffer> BluefishTwoPartInputSrc::allocVideoBuffer()
{
    const std::shared_ptr<TessarayAllocator>& allocator = videoAllocator();
    if (!allocator)
        return {};
    void* first = allocator->alloc(frameBytes());
    if (!first)
        return {};
    // A missing second part would be written through a null pointer: the frame goes as a whole.
    void* second = allocator->alloc(frameBytes());
    if (!second) {
        allocator->free(first);
        return {};
    }
    // No buffer owns the two blocks until make_shared succeeds, so when it runs out of memory both
    // have to be freed here.
    try {
        return std::make_shared<TessarayStereoVideoFrameBuffer>(first, second, frameLines(), lineBytes(), nullptr,
                                                                nullptr, true, allocator);
    } catch (const std::bad_alloc&) {
        DbgPrint("TessarayVideoFrameBuffer alloc failed", 0, 0, __FILE__, __LINE__);
        allocator->free(second);
        allocator->free(first);
        return {};
    }
}

void BluefishTwoPartInputSrc::startVideoRead(TessarayVideoFrameBuffer& buffer)
{
    // Both reads are started before either is waited for, so finishVideoRead must follow before
    // the picture is used.
    startChannelRead(0, buffer.data(), frameBytes());
    startChannelRead(1, buffer.rightEyeData(), frameBytes());
}

void BluefishTwoPartInputSrc::finishVideoRead(TessarayVideoFrameBuffer& buffer)
{
    waitChannelRead(0);
    waitChannelRead(1);
    buffer.setUsedLength(std::min<uint64_t>(frameBytes(), buffer.size()));
}
