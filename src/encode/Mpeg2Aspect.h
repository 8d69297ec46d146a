#pragma once
// Marks an MPEG-2 coded frame 16:9: the aspect code of every sequence header in the first
// `length` bytes becomes 3. False when the frame holds no complete sequence header.

#include <cstddef>
#include <cstdint>

bool mpeg2ForceAspect16x9(uint8_t* frame, size_t length);
