#pragma once
// The block copy of whole video frames and audio blocks between stages. A copy of 3 MiB or
// more between 16-byte aligned buffers goes in 128-byte blocks with non-temporal prefetches
// and streaming stores, so that frames do not push the working set out of the cache; smaller
// copies, the tail and unaligned buffers go through memcpy. The buffers must not overlap.

#include <cstddef>

void fastMemcpy(void* destination, const void* source, size_t length);
