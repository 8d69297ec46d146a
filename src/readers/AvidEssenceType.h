#pragma once
// The essence type codes of Avid OP-Atom files, and how a file's essence container label (with
// the picture descriptor's Avid ResolutionID and coding label) gives one. The OP-Atom MXF reader
// picks the codec from these exact numbers.

#include "mxf/MxfTypes.h"

#include <cstdint>

enum AvidEssenceType : int32_t {
    kAvidEssenceUnknown = 0,
    kAvidEssenceD10_30 = 1,
    kAvidEssenceD10_40 = 2,
    kAvidEssenceD10_50 = 3,
    kAvidEssenceDV25_411 = 4,
    kAvidEssenceDV25_420 = 5,
    kAvidEssenceDV50 = 6,
    kAvidEssenceDV100 = 7,
    kAvidEssenceMJPEG20_1 = 8,       // 8 to 16 and 20 to 26: the Motion-JPEG compressions
    kAvidEssenceMJPEG2_1 = 16,
    kAvidEssenceUncompressed = 17,
    kAvidEssenceUncompressedNtsc = 18,
    kAvidEssenceUncompressed10BitNtsc = 19,
    kAvidEssenceMJPEG35_1p = 20,
    kAvidEssenceMJPEG8_1m = 26,
    kAvidEssenceDNxHD8BitHigh = 27,
    kAvidEssenceDNxHD8BitMid = 28,
    kAvidEssenceDNxHD36 = 29,
    kAvidEssenceDNxHD10Bit1080p = 30,
    kAvidEssenceDNxHD10Bit = 31,
    kAvidEssenceDNxHD444 = 32,       // the container of ResolutionID 1256
    kAvidEssenceMpegLongGop = 33,
    kAvidEssenceBwfClip = 34,
    kAvidEssenceAvcClip = 35,
    kAvidEssenceUncompressed10Bit = 36,
    kAvidEssenceUncompressedRgb = 37,
    kAvidEssenceVc3Clip = 38,
    kAvidEssenceH264 = 39,
    kAvidEssenceProRes = 40,
};

struct AvidEssenceClass {
    int32_t essenceType = kAvidEssenceUnknown;
    // The picture coding label says more than the container (VC-3 and ProRes): keep it.
    bool keepsPictureCoding = false;
};

// The class of `label`; `resolutionId` and `pictureCoding` decide the Motion-JPEG compression
// and the ProRes label.
AvidEssenceClass classifyAvidEssence(const mxf::Ul& label, int32_t resolutionId, const mxf::Ul& pictureCoding);

// The container a file that lists none is taken to have, from its picture's ResolutionID.
mxf::Ul avidContainerForResolutionId(int32_t resolutionId);
