#pragma once
// The media toolkit driven as a converter: a data stream is made from two attribute descriptions
// (the uncompressed input and the compressed output, "AmtMediaAttributes" XML texts), then takes
// one uncompressed sample at a time and hands each coded sample to the caller's write function
// before the call returns. Calls answer 0 on success and a negative code otherwise, whose text
// GetAmtErrorString gives. Streams may be used from any thread, one call per stream at a time.

#include <cstdint>

// Two words, zero until a stream is created.
struct AmtDataStream {
    uint32_t id = 0;
    uint32_t reserved = 0;
};

// Receives one coded sample; its answer is ignored by the toolkit.
using AmtWriteFunction = int (*)(const void* data, int32_t size);

constexpr int32_t kAmtErrorBadDescription = -1;
constexpr int32_t kAmtErrorUnsupportedFormat = -2;
constexpr int32_t kAmtErrorNoStream = -3;
constexpr int32_t kAmtErrorBadSample = -4;
constexpr int32_t kAmtErrorCodingFailed = -5;

int32_t CreateAmtDataStream(AmtDataStream* stream, const char* compressed, const char* uncompressed);
int32_t ProcessAmtTrackSample(AmtDataStream stream, int32_t track, const void* data, int32_t size,
                              AmtWriteFunction write);
// Closes the stream and zeroes the handle.
int32_t CloseAmtFile(AmtDataStream* stream);
const char* GetAmtErrorString(int32_t code);
