#pragma once
// A copy of an audio buffer's samples in a block of its own, for work that changes the samples
// (the headphone gains) while the original goes on unchanged to the card outputs.

#include "buffers/TessarayAudioFrameBuffer.h"

#include <memory>

class TessarayAllocator;

// The same channels, samples, sample width and tag over a block from `allocator`, owning it;
// used length = size. Empty when the buffer has no bytes or the allocator refuses.
std::shared_ptr<TessarayAudioFrameBuffer> copyAudioBuffer(const TessarayAudioFrameBuffer& audio,
                                                          const std::shared_ptr<TessarayAllocator>& allocator);
