#pragma once
// The encoder object behind an encoder handle: the frame header fields, the picture encoder
// that keeps its slice records and buffers from frame to frame, and the worker pool. The frame
// encode driver writes the frame header and codes one picture (progressive) or two fields.

#include "prores/InputUnpackers.h"
#include "prores/ProResCodec.h"
#include "prores/ProResEncoderRecords.h"
#include "prores/ProResScratch.h"
#include "prores/ProResWorkerPool.h"
#include "prores/SliceStages.h"
#include "prores/SourceConversion.h"

#include <atomic>
#include <cstdint>
#include <memory>

struct ProResEncoder {
    ProResEncoderContext context;
    int32_t width = 0;
    int32_t height = 0;
    int32_t interlaceMode = -1;   // -1 before the first frame
    int32_t aspectRatio = 0;
    int32_t frameRate = 0;
    int32_t matrixCoefficients = 2;
    uint32_t sourceFormat = 0;
    int32_t alphaChannelType = 0; // no alpha is coded
    std::unique_ptr<ProResPictureEncoder> picture;
    UnpackerSelection unpacker;   // of the picture being coded
    SourceConversion conversion;  // of the source rows before unpacking, per frame
    ProResSourcePicture source;   // of the picture being coded
    std::atomic<bool> rowFailed{false}; // a worker could not grow its row buffer this frame
    std::unique_ptr<ProResWorkerPool> pool; // last: its workers use the members above

    // An encoder with its pool, or null when the pool cannot be built.
    static std::unique_ptr<ProResEncoder> create(int32_t threads, ProResThreadStartHook startHook);
};

// The per-thread context of an encoder worker.
struct ProResEncodeContext {
    SliceCoderContext slice;
    ProResScratch rowBuffer; // converted source rows
};

// One macroblock row: kind 0 prepares (codes alpha, converts the rows into the worker's row
// buffer when `conversion` asks for it), transforms and codes every slice; kind 1 codes again.
void runProResEncodeJob(ProResEncodeContext& context, const ProResEncoderRowJob& job,
                        const SourceConversion& conversion, int32_t matrix);

// The least pitch a source of this format and width needs; 0 for an unknown format.
int64_t proResMinimumSourcePitch(uint32_t format, int32_t width);

// What a profile codes with: chroma format, initial quantisation index, matrix index.
struct ProResProfile {
    int32_t chromaFormat;
    int32_t initialIndex;
    int32_t matrixIndex;
};
// False for an unknown profile code.
bool proResProfile(uint32_t profile, uint32_t sourceFormat, ProResProfile& out);

// Codes one frame into output (capacity bytes, at least the profile's maximum frame size).
// Returns 0 and the frame size, or a negative result code (nothing useful written).
int32_t encodeProResFrameDriver(ProResEncoder& encoder, const ProResEncodeSettings& settings,
                                const ProResPixelBuffer& source, uint8_t* output, int32_t capacity,
                                int32_t* frameSize, uint8_t* alphaOpaque);
