#include "sdk/amt/AmtToolkit.h"

#include "sdk/amt/AmtDescription.h"
#include "sdk/amt/AmtSampleCoder.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// Open streams by handle. A stream's coder is used by one caller at a time, so the registry lock
// is held only to find, add or remove it.
struct StreamRegistry {
    std::mutex mutex;
    std::map<uint32_t, std::shared_ptr<AmtSampleCoder>> streams;
    uint32_t lastId = 0;
};

StreamRegistry& registry()
{
    static StreamRegistry instance;
    return instance;
}

std::shared_ptr<AmtSampleCoder> findStream(uint32_t id)
{
    StreamRegistry& streams = registry();
    std::lock_guard lock(streams.mutex);
    const auto found = streams.streams.find(id);
    return found == streams.streams.end() ? nullptr : found->second;
}

} // namespace

int32_t CreateAmtDataStream(AmtDataStream* stream, const char* compressed, const char* uncompressed)
{
    if (!stream)
        return kAmtErrorNoStream;
    AmtDescription compressedDescription, uncompressedDescription;
    if (!parseAmtDescription(compressed, compressedDescription)
        || !parseAmtDescription(uncompressed, uncompressedDescription))
        return kAmtErrorBadDescription;
    std::unique_ptr<AmtSampleCoder> coder;
    if (const int32_t result = AmtSampleCoder::create(compressedDescription, uncompressedDescription, coder))
        return result;

    StreamRegistry& streams = registry();
    std::lock_guard lock(streams.mutex);
    do
        ++streams.lastId;
    while (streams.lastId == 0 || streams.streams.count(streams.lastId));
    streams.streams.emplace(streams.lastId, std::move(coder));
    *stream = AmtDataStream{streams.lastId, 0};
    return 0;
}

int32_t ProcessAmtTrackSample(AmtDataStream stream, int32_t track, const void* data, int32_t size,
                              AmtWriteFunction write)
{
    const std::shared_ptr<AmtSampleCoder> coder = findStream(stream.id);
    if (!coder)
        return kAmtErrorNoStream;
    if (track != 0)
        return kAmtErrorBadSample;
    return coder->process(static_cast<const uint8_t*>(data), size, write);
}

int32_t CloseAmtFile(AmtDataStream* stream)
{
    if (!stream)
        return kAmtErrorNoStream;
    StreamRegistry& streams = registry();
    std::lock_guard lock(streams.mutex);
    const bool found = streams.streams.erase(stream->id) != 0;
    *stream = AmtDataStream{};
    return found ? 0 : kAmtErrorNoStream;
}

const char* GetAmtErrorString(int32_t code)
{
    switch (code) {
    case 0: return "no error";
    case kAmtErrorBadDescription: return "the media attribute description is not valid";
    case kAmtErrorUnsupportedFormat: return "the described format cannot be coded";
    case kAmtErrorNoStream: return "no such data stream";
    case kAmtErrorBadSample: return "the sample does not match the uncompressed description";
    case kAmtErrorCodingFailed: return "the codec failed to code the sample";
    default: return "unknown error";
    }
}
