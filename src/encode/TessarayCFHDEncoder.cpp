/*
 * Feeds pictures to the CineForm library, either one at a time through a single encoder or through
 * a pool that codes several at once. Opening creates the encoder or pool, fills one metadata set
 * with the stream's tags and prepares the format; every picture then updates that same set before
 * it is coded. In synchronous mode the sample is copied to the caller's buffer. In pool mode
 * pictures go in with submitAsync, come out with getAsyncResult and are given back with
 * releaseAsync. Closing releases the library objects and wipes the settings, so another recording
 * needs a new object.
 */
#include "encode/TessarayCFHDEncoder.h"

#include "codec/CfhdSystemTags.h"

#include "base/TessarayDbg.h"
#include "sdk/cfhd/CfhdSample.h"
#include "utils/CardFormatCodes.h"
#include "utils/CodecTables.h"
#include "utils/GpsPosition.h"
#include "utils/Prefs.h"

#include <cstring>
#include <ctime>

namespace {


// "%02d-%02d-%02d" of the local clock time at `seconds`.
std::string clockText(int64_t seconds)
{
    const std::time_t time = std::time_t(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    // The text is 8 characters for any clock time, such as "09-05-30", which is the size the time
    // tags are added with.
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Keeps the low 32 bits of a pointer, enough to match log lines: 0x7F8012345678 gives 0x12345678.
// It is for logging and cannot be turned back into a handle.
uint32_t handleWord(const void* handle)
{
    return uint32_t(reinterpret_cast<uintptr_t>(handle));
}

} // namespace

// m_rgbInput is worked out from m_inputFormat, so m_inputFormat has to stay declared before it in
// the class: members are initialised in declaration order. A pixel format that maps to 0 is
// accepted here and refused by open.
TessarayCFHDEncoder::TessarayCFHDEncoder(TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat,
                                         int32_t quality, const TessarayGuid& guid, int32_t timecodeBase,
                                         CFHDStreamFlags flags)
    : TessarayVideoEncoder(resolution, pixelFormat, quality),
      m_cfhdQuality(getCFHDEncodingQuality(quality)),
      m_inputFormat(uint32_t(getCFHDPixelFormat(pixelFormat))),
      m_rgbInput(m_inputFormat == fourCC("r210")),
      m_interlaced(flags.interlaced ? 1 : 0),
      m_timecodeBase(timecodeBase),
      m_fractionalRate(flags.fractionalRate ? 1 : 0),
      m_guid(guid),
      m_dropFrame(flags.dropFrame)
{
}

TessarayCFHDEncoder::~TessarayCFHDEncoder()
{
    TessarayCFHDEncoder::close();
}

// Logs a failure with its tag and leaves the decision to the caller: a failed stream tag stops
// open, a failed frame tag does not stop the picture.
bool TessarayCFHDEncoder::addTag(uint32_t tag, uint8_t type, size_t size, const void* data)
{
    const CFHD_Error error = CFHD_MetadataAdd(m_metadata, tag, type, size, data, false);
    if (error != CFHD_ERROR_OKAY)
        TSY_LOG("CFHD_MetadataAdd error 0x%08X, tag 0x%08X\n", uint32_t(error), tag);
    return error == CFHD_ERROR_OKAY;
}

// Adds the tags that stay the same for the whole recording. The chain stops at the first failure.
// The fractional-rate and interlaced tags are added only when set, so their absence stands for no.
// Values tagged as UINT8 are first narrowed to one byte, so they must lie within 0 to 255.
bool TessarayCFHDEncoder::addStreamMetadata()
{
    const uint8_t timecodeBase = uint8_t(m_timecodeBase);
    const uint8_t quality = uint8_t(m_cfhdQuality);
    const uint8_t fractional = uint8_t(m_fractionalRate);
    const uint8_t interlaced = uint8_t(m_interlaced);
    const uint8_t format = uint8_t(pixelFormat());
    const uint32_t channels = uint32_t(m_channels);
    const uint32_t group = 0;
    return addTag(cfhd::kTimecodeBaseTag, CFHD_METADATA_TYPE_UINT8, 1, &timecodeBase)
           && addTag(fourCC("cdcd"), CFHD_METADATA_TYPE_UINT8, 1, &quality)
           && (fractional == 0 || addTag(cfhd::kFractionalRateTag, CFHD_METADATA_TYPE_UINT8, 1, &fractional))
           && (interlaced == 0 || addTag(cfhd::kInterlacedTag, CFHD_METADATA_TYPE_UINT8, 1, &interlaced))
           && addTag(cfhd::kRecordedFormatTag, CFHD_METADATA_TYPE_UINT8, 1, &format)
           && addTag(fourCC("VCHN"), CFHD_METADATA_TYPE_UINT32, 4, &channels)
           && addTag(fourCC("VCGP"), CFHD_METADATA_TYPE_UINT32, 4, &group);
}

// Creates the encoder or pool, then the metadata, then prepares the format; each step needs the
// one before. Opening an open encoder answers true and keeps its present mode, whatever `async`
// says. A failure after the creation step goes through close, which wipes the settings, so a
// second try on the same object is refused.
bool TessarayCFHDEncoder::open(bool async)
{
    if (m_opened)
        return true;
    // A closed encoder has forgotten its format and channel count.
    if (m_inputFormat == 0 || m_channels == 0)
        return false;
    m_async = async;
    CFHD_Error error = CFHD_ERROR_OKAY;
    if (async) {
        m_asyncDepth = kAsyncDepth;
        error = CFHD_CreateEncoderPool(&m_pool, kPoolThreads, kAsyncDepth);
        if (error != CFHD_ERROR_OKAY)
            TSY_LOG("CFHD: CFHD_CreateEncoderPool failed, error = %d\n", error);
    } else {
        error = CFHD_OpenEncoder(&m_encoder);
        if (error != CFHD_ERROR_OKAY)
            TSY_LOG("CFHD: CFHD_OpenEncoder failed, error = %d\n", error);
    }
    // The metadata is opened only if the encoder or pool was made; otherwise the first error is
    // kept.
    if (error == CFHD_ERROR_OKAY && (error = CFHD_MetadataOpen(&m_metadata)) != CFHD_ERROR_OKAY)
        TSY_LOG("CFHD: OpenMetadata failed, error = %d\n", error);
    if (error != CFHD_ERROR_OKAY || !addStreamMetadata()) {
        // close returns at once unless m_opened is set, so it is set just long enough to release
        // whatever was created.
        m_opened = true;
        close();
        return false;
    }

    const int32_t encodedFormat = m_rgbInput ? CFHD_ENCODED_FORMAT_RGB_444 : CFHD_ENCODED_FORMAT_YUV_422;
    // m_channels is 1 until close sets it to 0, so 1080 lines stay 1080. The check at the top of
    // open keeps this division from meeting a zero.
    const int32_t lines = height() / m_channels;
    // Each message holds exactly one 32-bit placeholder, because the text is later used as the log
    // format with the error as its only argument. The pool is prepared, given its metadata and
    // started in that order, and the first error ends the chain.
    const char* failure = nullptr;
    if (async) {
        if ((error = CFHD_PrepareEncoderPool(m_pool, width(), lines, m_inputFormat, encodedFormat, m_encodingFlags,
                                             m_cfhdQuality)))
            failure = "CFHD_PrepareEncoderPool failed, err=0x%08X\n";
        else if ((error = CFHD_AttachEncoderPoolMetadata(m_pool, m_metadata)))
            failure = "CFHD_AttachEncoderPoolMetadata failed, err=0x%08X\n";
        else if ((error = CFHD_StartEncoderPool(m_pool)))
            failure = "CFHD_StartEncoderPool failed, err=0x%08X\n";
    } else if ((error = CFHD_PrepareToEncode(m_encoder, width(), lines, m_inputFormat, encodedFormat,
                                             m_encodingFlags, m_cfhdQuality))) {
        failure = "CFHD_PrepareToEncode failed, err=0x%08X\n";
    }
    if (failure) {
        TSY_LOG(failure, uint32_t(error));
        m_opened = true;
        close();
        return false;
    }
    if (async)
        TSY_LOG("CFHD async encoder pool created, ref=0x%08X\n", handleWord(m_pool));
    m_opened = true;
    return true;
}

// Releases the metadata and whichever of pool and encoder exists, then clears every setting.
// Calling it twice is harmless, since the second call finds m_opened false. Exceptions from the
// release calls are logged and swallowed, so the reset below still runs and the destructor does
// not throw.
void TessarayCFHDEncoder::close()
{
    if (!m_opened)
        return;
    if (m_metadata)
        CFHD_MetadataClose(m_metadata);
    if (m_pool) {
        TSY_LOG("CFHD async encoder pool [0x%08X] released, %d frames queued, %d encoded\n", handleWord(m_pool),
                m_submitted, m_retrieved);
        try {
            CFHD_ReleaseEncoderPool(m_pool);
        } catch (...) {
            TSY_LOG("CFHD_ReleaseEncoderPool threw exception!\n");
        }
    } else if (m_encoder) {
        TSY_LOG("closing CFHD encoder [0x%08X], %d frames encoded\n", handleWord(m_encoder), m_encodedCount);
        try {
            CFHD_CloseEncoder(m_encoder);
        } catch (...) {
            TSY_LOG("CFHD_CloseEncoder threw exception!\n");
        }
    }
    m_opened = false;
    // This also nulls the handles released above and zeroes the counters, so it has to come after
    // the log lines that print them.
    computeGeometry();
}

// Runs the base calculation and then drops the CineForm state. It only forgets the handles and
// does not release them; close does that beforehand.
void TessarayCFHDEncoder::computeGeometry()
{
    TessarayVideoEncoder::computeGeometry();
    resetCineFormState();
}

void TessarayCFHDEncoder::resetCineFormState()
{
    m_encoder = nullptr;
    m_pool = nullptr;
    m_metadata = nullptr;
    m_submitted = m_retrieved = m_encodedCount = 0;
    m_async = false;
    m_asyncDepth = 0;
    // Zero channels and a zero input format are what make a later open answer false.
    m_channels = 0;
    m_inputFormat = 0;
    m_rgbInput = false;
    m_interlaced = m_timecodeBase = m_fractionalRate = 0;
    m_dropFrame = false;
    m_cfhdQuality = 4;
}

// The prefs.ini switch "gps" is read once per process.
bool TessarayCFHDEncoder::gpsTagsEnabled()
{
    static const bool enabled = readPrefsInt("gps", 0) == 1;
    return enabled;
}

// Refreshes the shared metadata set for one picture and attaches it to the pool or the encoder. It
// must run before the picture is handed over, otherwise the picture would go with the previous
// one's number and timecode.
void TessarayCFHDEncoder::addFrameMetadata(int32_t frameNumber, const std::string& timecodeText, int64_t captureTime)
{
    // A tag that cannot be added is reported and the picture is still coded.
    const auto add = [&](uint32_t tag, uint8_t type, size_t size, const void* data, const char* what) {
        if (!addTag(tag, type, size, data))
            TSY_LOG("TessarayCFHDEncoder: frame %d, %s attach failed\n", frameNumber, what);
    };
    const uint32_t number = uint32_t(frameNumber);
    // Hours, minutes, seconds and frames with their separators; a shorter text is padded.
    char timecode[11] = {};
    // "01:02:03:04" fills all 11 bytes and leaves no terminating zero, so the tag is added with an
    // explicit size. A longer text is cut at 11 and a shorter one ends in zeros.
    std::memcpy(timecode, timecodeText.data(), std::min(timecodeText.size(), sizeof timecode));
    const std::string encodeTime = clockText(std::time(nullptr));
    const std::string captured = clockText(captureTime);
    const uint8_t one = 1;

    add(fourCC("GUID"), CFHD_METADATA_TYPE_GUID, m_guid.size(), m_guid.data(), "GUID");
    add(fourCC("UFRM"), CFHD_METADATA_TYPE_UINT32, 4, &number, "frame number");
    add(cfhd::kTimecodeTag, CFHD_METADATA_TYPE_STRING, sizeof timecode, timecode, "timecode");
    if (m_dropFrame)
        add(fourCC("TIMD"), CFHD_METADATA_TYPE_UINT8, 1, &one, "drop tc");
    // Encode time is the clock now, capture time the moment passed in by the caller; both are
    // local time without a date.
    add(fourCC("TIME"), CFHD_METADATA_TYPE_STRING, 8, encodeTime.data(), "encode time");
    add(fourCC("STIM"), CFHD_METADATA_TYPE_STRING, 8, captured.data(), "capture time");
    if (pixelFormat() == TsyPixelFormat::YUV8 || pixelFormat() == TsyPixelFormat::YUV10)
        add(fourCC("LYUV"), CFHD_METADATA_TYPE_UINT8, 1, &one, "yuv limit");
    if (gpsTagsEnabled()) {
        const GpsPosition position = gpsPosition();
        add(cfhd::kLatitudeTag, CFHD_METADATA_TYPE_FLOAT, 4, &position.latitude, "GPS lat");
        add(cfhd::kLongitudeTag, CFHD_METADATA_TYPE_FLOAT, 4, &position.longitude, "GPS lon");
        add(cfhd::kAltitudeTag, CFHD_METADATA_TYPE_FLOAT, 4, &position.altitude, "GPS alt");
    }

    const CFHD_Error error =
        m_async ? CFHD_AttachEncoderPoolMetadata(m_pool, m_metadata) : CFHD_MetadataAttach(m_encoder, m_metadata);
    if (error != CFHD_ERROR_OKAY)
        TSY_LOG("TessarayCFHDEncoder: frame %d, metadata attach failed, err=0x%08X\n", frameNumber, uint32_t(error));
}

// Needs an encoder opened in synchronous mode, which the callers check first. On success `sample`
// points into the encoder's own memory, so it has to be used or copied before the next picture is
// coded; on failure the results must not be read.
bool TessarayCFHDEncoder::encodeToLibrary(const uint8_t* data, int32_t frameNumber, const std::string& timecodeText,
                                          int64_t captureTime, const void** sample, size_t* size)
{
    addFrameMetadata(frameNumber, timecodeText, captureTime);
    CFHD_Error error = CFHD_EncodeSample(m_encoder, data, pitch());
    if (error != CFHD_ERROR_OKAY) {
        TSY_LOG("TessarayCFHDEncoder: frame %d, encode failed, err=0x%08X\n", frameNumber, uint32_t(error));
        return false;
    }
    if ((error = CFHD_GetSampleData(m_encoder, sample, size)) != CFHD_ERROR_OKAY) {
        TSY_LOG("TessarayCFHDEncoder: frame %d, failed to get encoded data, err=0x%08X\n", frameNumber,
                uint32_t(error));
        return false;
    }
    return true;
}

int TessarayCFHDEncoder::encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize,
                                   int32_t frameNumber, const std::string& timecodeText, int64_t captureTime)
{
    // A pool-mode encoder has no m_encoder, so synchronous calls are turned away here.
    if (!m_opened || !data || m_async)
        return 0;
    const void* sample = nullptr;
    size_t size = 0;
    if (!encodeToLibrary(data, frameNumber, timecodeText, captureTime, &sample, &size))
        return 0;
    // The output is sized to the coded sample, which is known only after coding. encodedSize and
    // the frame count change only on success.
    uint8_t* memory = output.allocate(size);
    if (!memory)
        return 0;
    std::memcpy(memory, sample, size);
    encodedSize = uint32_t(size);
    ++m_encodedCount;
    return 1;
}

int TessarayCFHDEncoder::encodeBuffer(TessarayFrameBuffer& frame, TessarayFrameBuffer& output,
                                      uint32_t& encodedSize, int32_t frameNumber, const std::string& timecodeText,
                                      int64_t captureTime)
{
    return encodeRaw(frame.data(), output, encodedSize, frameNumber, timecodeText, captureTime);
}

// Queues one picture and returns without its result. False means it was not queued and no result
// will come for it. The frame number travels with the picture and comes back from getAsyncResult,
// so the caller can match the two.
bool TessarayCFHDEncoder::submitAsync(const uint8_t* data, int32_t frameNumber, const std::string& timecodeText,
                                      int64_t captureTime)
{
    if (!m_opened || !m_async || !data)
        return false;
    // Counts pictures submitted but not yet fetched: with 40 submitted and 8 fetched, 32 are in
    // flight and the next is refused until a result is taken.
    if (m_submitted - m_retrieved >= kAsyncDepth) {
        TSY_LOG("TessarayCFHDEncoder: async job queue full\n");
        return false;
    }
    addFrameMetadata(frameNumber, timecodeText, captureTime);
    const CFHD_Error error = CFHD_EncodeAsyncSample(m_pool, uint32_t(frameNumber), data, pitch(), m_metadata);
    if (error != CFHD_ERROR_OKAY) {
        TSY_LOG("TessarayCFHDEncoder: frame %d, async encode failed, err=0x%08X\n", frameNumber, uint32_t(error));
        return false;
    }
    ++m_submitted;
    return true;
}

// Fetches the next finished picture, blocking when `wait` is set and otherwise answering false at
// once if there is none. On success `data` points into the pool's sample buffer, so it is valid
// only until the handle is passed to releaseAsync.
bool TessarayCFHDEncoder::getAsyncResult(void** handle, const uint8_t** data, uint32_t* size, int32_t* frameNumber,
                                         bool wait)
{
    if (!m_opened || !m_async || !handle || !data || !size || !frameNumber)
        return false;
    uint32_t number = 0;
    CFHD_SampleBufferRef sample = nullptr;
    if (wait) {
        const CFHD_Error error = CFHD_WaitForSample(m_pool, &number, &sample);
        if (error != CFHD_ERROR_OKAY) {
            TSY_LOG("TessarayCFHDEncoder: CFHD_WaitForSample failed, err=0x%08X\n", uint32_t(error));
            return false;
        }
    } else if (CFHD_TestForSample(m_pool, &number, &sample) != CFHD_ERROR_OKAY) {
        return false;
    }
    // Counting here, before the sample is examined, frees the queue place even when coding failed;
    // otherwise each failed picture would shrink the queue for good.
    ++m_retrieved; // taken from the pool, whether or not it was coded
    const void* bytes = nullptr;
    size_t length = 0;
    const CFHD_Error error = CFHD_GetEncodedSample(sample, &bytes, &length);
    if (error != CFHD_ERROR_OKAY) {
        TSY_LOG("TessarayCFHDEncoder: CFHD_GetEncodedSample failed, err=0x%08X\n", uint32_t(error));
        // The caller gets no handle on this path, so the buffer goes back to the pool here.
        CFHD_ReleaseSampleBuffer(m_pool, sample);
        return false;
    }
    *handle = sample;
    *data = static_cast<const uint8_t*>(bytes);
    *size = uint32_t(length);
    *frameNumber = int32_t(number);
    return true;
}

// Gives a fetched sample back to the pool. It has to be called before close: afterwards m_pool is
// null and the call does nothing.
void TessarayCFHDEncoder::releaseAsync(void* handle)
{
    if (!m_pool || !handle)
        return;
    try {
        CFHD_ReleaseSampleBuffer(m_pool, static_cast<CFHD_SampleBufferRef>(handle));
    } catch (...) {
        TSY_LOG("CFHD_ReleaseSampleBuffer threw exception!\n");
    }
}
