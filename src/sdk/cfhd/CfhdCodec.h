#pragma once
// The CineForm codec library's calls, standing in for its encoder and decoder: samples are coded
// by FFmpeg's libavcodec cfhd coder and laid out as the library's own samples are, with a
// container segment and a metadata chunk (optional segments that FFmpeg's decoder passes over)
// after the leading header segments. Every call answers CFHD_ERROR_OKAY (0) on success.

#include <cstddef>
#include <cstdint>

enum CFHD_Error : int32_t {
    CFHD_ERROR_OKAY = 0,
    CFHD_ERROR_INVALID_ARGUMENT = 1,
    CFHD_ERROR_OUTOFMEMORY = 2,
    CFHD_ERROR_BADFORMAT = 3,
    CFHD_ERROR_NOT_PREPARED = 4,
    CFHD_ERROR_ENCODING = 5,
    CFHD_ERROR_DECODING = 6,
    CFHD_ERROR_QUEUE_FULL = 7,
    CFHD_ERROR_NOT_FINISHED = 8,
    CFHD_ERROR_METADATA_NOT_FOUND = 9,
};

// Encoded formats.
constexpr int32_t CFHD_ENCODED_FORMAT_YUV_422 = 0;
constexpr int32_t CFHD_ENCODED_FORMAT_RGB_444 = 1;

// Metadata types.
constexpr uint8_t CFHD_METADATA_TYPE_STRING = 1;
constexpr uint8_t CFHD_METADATA_TYPE_UINT32 = 2;
constexpr uint8_t CFHD_METADATA_TYPE_UINT8 = 4;
constexpr uint8_t CFHD_METADATA_TYPE_FLOAT = 5;
constexpr uint8_t CFHD_METADATA_TYPE_GUID = 7;

// Decoder settings that CFHD_SetActiveMetadata takes, as four-character tags.
constexpr uint32_t CFHD_TAG_ACTIVE_CHANNEL = 0x43414354; // 'CACT'
constexpr uint32_t CFHD_TAG_STEREO_MIX = 0x434D4958; // 'CMIX'
constexpr uint32_t CFHD_TAG_MIX_VALUE = 0x434D564C; // 'CMVL'

// Sample information.
constexpr int32_t CFHD_SAMPLE_INFO_CHANNELS = 1;

struct CfhdEncoder;
struct CfhdEncoderPool;
struct CfhdMetadata;
struct CfhdSampleBuffer;
struct CfhdDecoder;
struct CfhdMetadataReader;
using CFHD_EncoderRef = CfhdEncoder*;
using CFHD_EncoderPoolRef = CfhdEncoderPool*;
using CFHD_MetadataRef = CfhdMetadata*;
using CFHD_SampleBufferRef = CfhdSampleBuffer*;
using CFHD_DecoderRef = CfhdDecoder*;
using CFHD_MetadataReaderRef = CfhdMetadataReader*;

// Input formats are four-character codes: '2vuy' (8-bit 4:2:2), 'v210' (10-bit 4:2:2) and
// 'r210' (10-bit RGB, big-endian words), lines `pitch` bytes apart.
CFHD_Error CFHD_OpenEncoder(CFHD_EncoderRef* encoder);
CFHD_Error CFHD_CloseEncoder(CFHD_EncoderRef encoder);
CFHD_Error CFHD_PrepareToEncode(CFHD_EncoderRef encoder, int32_t width, int32_t height, uint32_t inputFormat,
                                int32_t encodedFormat, int32_t flags, int32_t quality);
CFHD_Error CFHD_EncodeSample(CFHD_EncoderRef encoder, const void* data, int32_t pitch);
// The last coded sample, owned by the encoder until its next sample.
CFHD_Error CFHD_GetSampleData(CFHD_EncoderRef encoder, const void** data, size_t* size);

// A pool of `threads` coders with at most `queueLength` samples submitted and not yet released.
// Samples come back in the order they were submitted.
CFHD_Error CFHD_CreateEncoderPool(CFHD_EncoderPoolRef* pool, int32_t threads, int32_t queueLength);
CFHD_Error CFHD_PrepareEncoderPool(CFHD_EncoderPoolRef pool, int32_t width, int32_t height, uint32_t inputFormat,
                                   int32_t encodedFormat, int32_t flags, int32_t quality);
CFHD_Error CFHD_StartEncoderPool(CFHD_EncoderPoolRef pool);
// Ends the threads and frees every sample, released or not.
CFHD_Error CFHD_ReleaseEncoderPool(CFHD_EncoderPoolRef pool);
// The picture is copied; `metadata` (may be null) goes with this sample only.
CFHD_Error CFHD_EncodeAsyncSample(CFHD_EncoderPoolRef pool, uint32_t frameNumber, const void* data, int32_t pitch,
                                  CFHD_MetadataRef metadata);
// The oldest submitted sample once it is coded: WaitForSample blocks, TestForSample answers
// CFHD_ERROR_NOT_FINISHED when it is not ready. A sample that failed to code still comes back,
// with CFHD_ERROR_ENCODING from CFHD_GetEncodedSample.
CFHD_Error CFHD_WaitForSample(CFHD_EncoderPoolRef pool, uint32_t* frameNumber, CFHD_SampleBufferRef* sample);
CFHD_Error CFHD_TestForSample(CFHD_EncoderPoolRef pool, uint32_t* frameNumber, CFHD_SampleBufferRef* sample);
CFHD_Error CFHD_GetEncodedSample(CFHD_SampleBufferRef sample, const void** data, size_t* size);
CFHD_Error CFHD_ReleaseSampleBuffer(CFHD_EncoderPoolRef pool, CFHD_SampleBufferRef sample);

// Metadata tuples collected for the next sample: a tag added again replaces its value.
CFHD_Error CFHD_MetadataOpen(CFHD_MetadataRef* metadata);
CFHD_Error CFHD_MetadataAdd(CFHD_MetadataRef metadata, uint32_t tag, uint8_t type, size_t size, const void* data,
                            bool temporary);
CFHD_Error CFHD_MetadataAttach(CFHD_EncoderRef encoder, CFHD_MetadataRef metadata);
CFHD_Error CFHD_AttachEncoderPoolMetadata(CFHD_EncoderPoolRef pool, CFHD_MetadataRef metadata);
CFHD_Error CFHD_MetadataClose(CFHD_MetadataRef metadata);

// Decoding side: setting a decoder up from a first sample (what the readers need), then decoding
// samples of that size.
CFHD_Error CFHD_OpenDecoder(CFHD_DecoderRef* decoder);
CFHD_Error CFHD_CloseDecoder(CFHD_DecoderRef decoder);
CFHD_Error CFHD_GetSampleInfo(CFHD_DecoderRef decoder, const void* sample, size_t size, int32_t info, void* value,
                              size_t valueSize);
CFHD_Error CFHD_PrepareToDecode(CFHD_DecoderRef decoder, int32_t outputWidth, int32_t outputHeight,
                                uint32_t outputFormat, int32_t resolution, int32_t flags, const void* sample,
                                size_t size, int32_t* actualWidth, int32_t* actualHeight, uint32_t* actualFormat);
// Sets up decoding with a sample's first channel, and the decoder's active channel (below): its
// metadata's 'CACT' (uint32 1 for the first eye, 2 for the second), with 'CMIX' and 'CMVL' (uint32)
// taken only as 0, since the stand-in delivers one unmixed eye at a time.
CFHD_Error CFHD_SetActiveMetadata(CFHD_DecoderRef decoder, CFHD_MetadataReaderRef metadata, uint32_t tag,
                                  uint8_t type, const void* value, size_t size);
// Bytes a pixel takes in an output format, rounded up for v210 (six pixels in 16 bytes).
CFHD_Error CFHD_GetPixelSize(uint32_t format, uint32_t* size);
// The line pitch of `width` pixels in an output format, rounded up to 16 bytes, and the size of a
// picture at that pitch (one eye, whatever the eye and mix).
CFHD_Error CFHD_GetImagePitch(int32_t width, uint32_t format, int32_t* pitch);
CFHD_Error CFHD_GetImageSize(int32_t width, int32_t height, uint32_t format, int32_t videoSelect, int32_t stereoMix,
                             uint32_t* size);
// The active channel's picture of a sample of the prepared size into `output`, lines `pitch`
// bytes apart, in the prepared format: '2vuy' or 'v210' from YUV samples, 'r210' from RGB ones.
CFHD_Error CFHD_DecodeSample(CFHD_DecoderRef decoder, const void* sample, size_t size, void* output, int32_t pitch);
CFHD_Error CFHD_OpenMetadata(CFHD_MetadataReaderRef* reader);
CFHD_Error CFHD_InitSampleMetadata(CFHD_MetadataReaderRef reader, const void* sample, size_t size);
// The tuple's data stays valid until the reader is initialised again or closed.
CFHD_Error CFHD_FindMetadata(CFHD_MetadataReaderRef reader, uint32_t tag, const void** data, uint8_t* type,
                             uint32_t* size);
CFHD_Error CFHD_CloseMetadata(CFHD_MetadataReaderRef reader);
