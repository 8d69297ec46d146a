/*
 * Wraps the DNx library: fills its parameter structures from the system's codes, creates coders,
 * runs them and logs their errors. An encoder wider than 1920 pixels circulates between its user
 * and a process-wide cache: initDnx takes it out, and releaseDnx puts it back under a key rebuilt
 * from width and compression ID. Decoders and narrower encoders bypass the cache.
 */
#include "codec/DnxGlue.h"

#include "base/TessarayCritSec.h"
#include "base/TessarayDbg.h"
#include "utils/CodecTables.h"

#include <map>
#include <mutex>

namespace {

constexpr int32_t kWidestUncached = 1920;
constexpr size_t kCacheCapacity = 8;

struct Cached {
    DnxEncoder* encoder;
    uint32_t compressedSize;
};

// Owns the encoders that are idle. take removes the entry it hands out, so an encoder never has
// two users, and a multimap lets several encoders with one key wait side by side. The lock covers
// each operation whole.
class EncoderCache {
public:
    // The library goes away with the process, so its encoders are deleted here rather than left
    // for the leak checker.
    ~EncoderCache()
    {
        for (auto& [key, entry] : m_entries)
            DNX_DeleteEncoder(entry.encoder);
    }

    bool take(uint64_t key, Cached& taken)
    {
        std::lock_guard<TessarayCritSec> guard(m_lock);
        // Finds the first entry not below the key; among equal keys that is the one given back
        // earliest.
        auto found = m_entries.lower_bound(key);
        if (found == m_entries.end() || found->first != key)
            return false;
        taken = found->second;
        m_entries.erase(found);
        return true;
    }

    void give(uint64_t key, Cached entry)
    {
        std::lock_guard<TessarayCritSec> guard(m_lock);
        // Room is made before inserting, so the cache never exceeds eight entries. The victim is
        // the smallest key, meaning the narrowest width and then the lowest ID, however recently
        // it was used.
        if (m_entries.size() >= kCacheCapacity) {
            DNX_DeleteEncoder(m_entries.begin()->second.encoder);
            m_entries.erase(m_entries.begin());
        }
        m_entries.emplace(key, entry); // after the entries of an equal key
    }

    std::vector<uint64_t> keys()
    {
        std::lock_guard<TessarayCritSec> guard(m_lock);
        std::vector<uint64_t> keys;
        for (const auto& [key, entry] : m_entries)
            keys.push_back(key);
        return keys;
    }

private:
    TessarayCritSec m_lock;
    std::multimap<uint64_t, Cached> m_entries;
};

// Built on first use, which the language makes thread-safe, and destroyed at process exit.
EncoderCache& cache()
{
    static EncoderCache instance;
    return instance;
}

// Width fills the upper half, so keys sort by width first: width 3840 with ID 7 gives
// 0xF0000000007. The casts to uint32_t keep a negative ID from spreading its sign bits over the
// width.
uint64_t keyOf(int32_t width, int32_t compressionId)
{
    return uint64_t(uint32_t(width)) << 32 | uint32_t(compressionId);
}

// The parameters that encoders and decoders share, from the pixel code (1 8-bit YCbCr, 2 10-bit
// YCbCr, 3 10-bit RGB); progressive.
void libraryParams(int32_t width, int32_t height, int32_t compressionId, int32_t pixelCode,
                   DnxCompressedParams& compressed, DnxPictureParams& picture)
{
    compressed.width = width;
    compressed.height = height;
    compressed.compressionId = compressionId;
    picture.componentType = pixelCode == 1 ? kDnxComponent8Bit : kDnxComponent10Bit;
    // Any code other than 1 and 2, not just 3, ends up as 10-bit RGB.
    picture.colourLayout = pixelCode == 1 || pixelCode == 2 ? kDnxColourYCbCr : kDnxColourRgb;
}

void logCreateFailure(const char* context, int32_t pixelCode, int32_t compressionId, int result)
{
    TSY_LOG("init_dnx: SetCompressionID failure, codec=%d, dnx id = %d", pixelCode, compressionId);
    dnxError(context, result);
}

} // namespace

DnxEncoder* initDnx(int32_t width, int32_t height, int32_t compressionId, bool interlaced, int32_t pixelCode,
                    uint32_t& compressedSize)
{
    Cached cached{};
    // The width test comes first, so narrow pictures never touch the cache or its lock. On a hit
    // the size stored with the encoder is returned and the library is not asked again.
    if (width > kWidestUncached && cache().take(keyOf(width, compressionId), cached)) {
        compressedSize = cached.compressedSize;
        return cached.encoder;
    }
    DnxCompressedParams compressed;
    DnxPictureParams picture;
    libraryParams(width, height, compressionId, pixelCode, compressed, picture);
    // Set after libraryParams, which leaves the field mode alone. ID 1253 stays progressive even
    // for interlaced input.
    picture.fieldMode = interlaced && compressionId != 1253 ? kDnxFieldCoded : kDnxProgressive;
    compressedSize = DNX_GetCompressedBufferSize(compressed);
    DnxEncoder* encoder = nullptr;
    const int result = DNX_CreateEncoder(compressed, picture, &encoder);
    if (result != 0) {
        logCreateFailure("init_dnx", pixelCode, compressionId, result);
        return nullptr;
    }
    return encoder;
}

// Width and ID must be those given to initDnx, since they form the key under which the next user
// finds the encoder. The caller must not use the encoder afterwards: at width 1920 it is deleted
// at once, at 1921 it belongs to the cache, which may hand it out or delete it.
void releaseDnx(DnxEncoder* encoder, int32_t width, int32_t compressionId, uint32_t compressedSize)
{
    if (width <= kWidestUncached)
        DNX_DeleteEncoder(encoder);
    else
        cache().give(keyOf(width, compressionId), {encoder, compressedSize});
}

DnxDecoder* initDnxDecoder(int32_t width, int32_t height, int32_t compressionId, int32_t pixelCode)
{
    DnxCompressedParams compressed;
    DnxPictureParams picture;
    libraryParams(width, height, compressionId, pixelCode, compressed, picture);
    DnxDecoder* decoder = nullptr;
    const int result = DNX_CreateDecoder(compressed, picture, &decoder);
    if (result != 0) {
        logCreateFailure("init_dnx_decoder", pixelCode, compressionId, result);
        return nullptr;
    }
    return decoder;
}

int decodeDnx(DnxDecoder* decoder, const uint8_t* input, uint8_t* output, uint32_t inputSize, uint32_t outputSize)
{
    // The library reports success as 0, which is turned round here into 1 for success.
    const int result = DNX_DecodeFrame(decoder, input, output, inputSize, outputSize);
    if (result != 0) {
        dnxError("decode", result);
        return 0;
    }
    return 1;
}

uint32_t encodeDnx(DnxEncoder* encoder, const uint8_t* input, uint8_t* output, uint32_t inputSize,
                   uint32_t outputSize)
{
    uint32_t compressedSize = 0;
    const int result = DNX_EncodeFrame(encoder, input, output, inputSize, outputSize, &compressedSize);
    if (result != 0) {
        dnxError("encode", result);
        return 0;
    }
    return compressedSize;
}

void dnxError(const char* context, int code)
{
    char text[255];
    DNX_GetErrorString(code, text, sizeof text);
    TSY_LOG("DNx %s error %d [%s]", context, code, text);
}

std::vector<uint64_t> dnxCachedKeys()
{
    return cache().keys();
}

bool dnxEncodes(int32_t quality, int32_t resolution, int32_t rate, int32_t pixelCode)
{
    int compressionId = 0;
    if (!getDNxCompressionId(compressionId, quality, resolution, rate, pixelCode))
        return false;
    DnxCompressedParams compressed;
    DnxPictureParams picture;
    // The zero size does no harm, because only the picture parameters and the ID go into the query
    // and no coder is created.
    libraryParams(0, 0, compressionId, pixelCode, compressed, picture);
    return DNX_TakesPicture(compressionId, picture);
}
