#pragma once
// The DNxHD/DNxHR coding library as the encoders and decoders call it, over libavcodec's `dnxhd`
// encoder and decoder: one codec context a handle. Every call answers 0 for success or an error
// code that DNX_GetErrorString describes.
//
// The picture a handle takes is described by its component type and colour layout:
//   8-bit YCbCr:  Cb Y0 Cr Y1 bytes, width x 2 bytes a line;
//   10-bit YCbCr: v210, the same order in little-endian 32-bit words of three samples (bits 0-9,
//                 10-19, 20-29), six pixels in four words, (width + 47) / 48 x 128 bytes a line;
//   10-bit RGB:   big-endian 32-bit words with R, G, B in bits 29-20, 19-10, 9-0, width x 4 bytes a line.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kDnxComponent8Bit = 1;
constexpr uint32_t kDnxComponent10Bit = 4;
constexpr int32_t kDnxColourYCbCr = 1;
constexpr int32_t kDnxColourRgb = 2;
constexpr int32_t kDnxFieldCoded = 1;
constexpr int32_t kDnxProgressive = 64;
// The bytes an encoder's output needs after the frame for the frame to be coded in place.
constexpr uint32_t kDnxOutputSlack = 64;

// Error codes of our own; libavcodec's own failures come through as its negative codes.
constexpr int kDnxErrorUnknownCompressionId = 1;
constexpr int kDnxErrorParameters = 2;
constexpr int kDnxErrorInputTooSmall = 3;
constexpr int kDnxErrorOutputTooSmall = 4;
constexpr int kDnxErrorPictureMismatch = 5;
constexpr int kDnxErrorCodecMissing = 6;

struct DnxCompressedParams {
    int32_t width = 0;
    int32_t height = 0;
    int32_t compressionId = 0;
};

// The packed picture the caller hands over or receives; the bit depth of the compressed frames
// is the compression ID's own.
struct DnxPictureParams {
    uint32_t componentType = kDnxComponent8Bit;
    int32_t colourLayout = kDnxColourYCbCr;
    int32_t fieldMode = kDnxProgressive;
};

struct DnxEncoder;
struct DnxDecoder;

// The program's start-up check: 0 when libavcodec offers both the coder and the decoder. Nothing
// is held, so there is nothing to finalise.
int DNX_Initialize();

// Whether an encoder of the compression ID takes pictures of this kind (the bit depth of 8-bit
// and 10-bit YCbCr must be the format's; only DNxHR 444 takes RGB).
bool DNX_TakesPicture(int32_t compressionId, const DnxPictureParams& picture);

// The bytes one compressed frame of this format may need; 0 for a compression ID the coder cannot make.
uint32_t DNX_GetCompressedBufferSize(const DnxCompressedParams& compressed);
int DNX_CreateEncoder(const DnxCompressedParams& compressed, const DnxPictureParams& picture, DnxEncoder** handle);
// Codes one picture into `output`: in place when `outputSize` leaves kDnxOutputSlack bytes
// after the frame (which the codec zeroes), else through a block of the codec's own and a copy.
int DNX_EncodeFrame(DnxEncoder* handle, const uint8_t* input, uint8_t* output, uint32_t inputSize,
                    uint32_t outputSize, uint32_t* compressedSize);
void DNX_DeleteEncoder(DnxEncoder* handle);
// A decoder gives pictures of the size and layout it was made for; a frame of another size or
// depth is refused.
int DNX_CreateDecoder(const DnxCompressedParams& compressed, const DnxPictureParams& picture, DnxDecoder** handle);
int DNX_DecodeFrame(DnxDecoder* handle, const uint8_t* input, uint8_t* output, uint32_t inputSize,
                    uint32_t outputSize);
void DNX_DeleteDecoder(DnxDecoder* handle);
// Writes the text of `code` into `text` (at most `size` bytes with the terminating zero).
void DNX_GetErrorString(int code, char* text, size_t size);
