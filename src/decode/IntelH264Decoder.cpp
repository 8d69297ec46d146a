/*
 * Decodes H.264 on a media session: init() opens it, reads the stream header and allocates
 * surfaces, decode() feeds one sample and waits for a finished picture, and getFrame() packs that
 * picture. Unread bitstream bytes carry over between calls, while m_output remembers the one
 * surface waiting to be fetched. The first picture given to init() serves only the set-up, so it
 * must be passed to decode() again.
 */
#include "decode/IntelH264Decoder.h"

#include "codec/H264AnnexB.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Sessions are opened one at a time in the process.
std::mutex& initLock()
{
    static std::mutex lock;
    return lock;
}

constexpr uint32_t kSyncWaitMs = 5000;
// Bounds the retries for surfaces, whatever the session answers.
constexpr int kMostDecodeCalls = 64;

} // namespace

h264decoder::h264decoder(bool annexB, SessionOpener open) : m_annexB(annexB), m_open(std::move(open)) {}

h264decoder::~h264decoder()
{
    close();
}

// With the buffer and the session gone, decode() fails until the next successful init(); m_header
// and the packer's target stay.
void h264decoder::close()
{
    m_session.reset();
    m_buffer = {};
    m_stream = {};
    m_info = {};
    m_surfaces = 0;
    m_output = -1;
    m_headerPending = true;
}

bool h264decoder::append(const uint8_t* data, size_t size)
{
    // Space is counted against the unread bytes alone, because the move below first brings them to
    // the front: with 1,000 unread of 4,194,304, up to 4,193,304 more fit wherever dataOffset
    // stands.
    if (size > m_stream.maxLength - m_stream.dataLength)
        return false;
    if (m_stream.dataOffset > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_stream.dataOffset, m_stream.dataLength);
        m_stream.dataOffset = 0;
    }
    std::memcpy(m_buffer.data() + m_stream.dataLength, data, size);
    m_stream.dataLength += uint32_t(size);
    return true;
}

bool h264decoder::init(const uint8_t* config, int configSize, int width, int height, const uint8_t* firstFrame,
                       int firstFrameSize)
{
    std::lock_guard lock(initLock());
    close();
    if (width < 2 || height < 1 || !firstFrame || firstFrameSize <= 0
        || !buildH264Header(m_annexB, config, configSize, firstFrame, firstFrameSize, m_header))
        return false;
    m_session = m_open ? m_open() : nullptr;
    if (!m_session)
        return false;
    // Sized before m_stream takes the pointer, as a later resize could move the bytes away from
    // under it.
    m_buffer.resize(kBitstreamSize);
    m_stream = {.data = m_buffer.data(), .maxLength = kBitstreamSize};
    // The header with the first picture behind it.
    m_converted = m_header;
    if (m_annexB)
        m_converted.insert(m_converted.end(), firstFrame, firstFrame + firstFrameSize);
    else
        lengthPrefixedToAnnexB(firstFrame, size_t(firstFrameSize), m_converted);
    int suggested = 0;
    const auto accepted = [](int status) {
        return status == MfxDecodeSession::kNone || status == MfxDecodeSession::kPartialAcceleration;
    };
    // The order matters: decodeHeader() fills m_info, which the size checks and the later calls
    // read, and the first failure skips the rest.
    const bool ready = append(m_converted.data(), m_converted.size())
                       && accepted(m_session->decodeHeader(m_stream, m_info)) && m_info.width > 0
                       && m_info.height > 0 && m_info.cropW >= 2 && m_info.cropH >= 1
                       && m_info.cropW <= m_info.width && m_info.cropH <= m_info.height
                       && m_session->queryIOSurf(m_info, suggested) >= 0
                       && m_session->allocSurfaces(std::max(suggested, 1), m_info)
                       && accepted(m_session->init(m_info));
    if (!ready) {
        close();
        return false;
    }
    m_surfaces = std::max(suggested, 1);
    m_packer.setTarget(width, height);
    m_headerPending = true;
    return true;
}

int h264decoder::firstFreeSurface() const
{
    // A surface kept in m_output is not reserved: once unlocked it can be chosen again, so
    // getFrame() has to come before the next decode().
    for (int surface = 0; surface < m_surfaces; ++surface)
        if (!m_session->surfaceLocked(surface))
            return surface;
    return -1;
}

int h264decoder::decode(const uint8_t* data, int size)
{
    if (!m_session || m_buffer.empty())
        return kFailed;
    const bool draining = !data || size <= 0;
    // A restart throws away the unread bytes, so the session next reads the parameter sets
    // followed by this sample.
    if (m_headerPending) {
        m_stream.dataOffset = m_stream.dataLength = 0;
        append(m_header.data(), m_header.size());
        m_headerPending = false;
    }
    if (!draining) {
        bool fits;
        if (m_annexB) {
            fits = append(data, size_t(size));
        } else {
            m_converted.clear();
            lengthPrefixedToAnnexB(data, size_t(size), m_converted);
            fits = append(m_converted.data(), m_converted.size());
        }
        if (!fits)
            return kFailed;
    }
    int status = MfxDecodeSession::kMoreSurface;
    int output = -1;
    for (int call = 0; call < kMostDecodeCalls; ++call) {
        const int surface = firstFreeSurface();
        if (surface < 0)
            break;
        output = -1;
        status = m_session->decodeFrameAsync(draining ? nullptr : &m_stream, surface, output);
        if (status == MfxDecodeSession::kNone)
            status = m_session->syncOperation(kSyncWaitMs);
        // Goes round again for kMoreSurface (-11), with whatever surface is free then, and for
        // positive warnings; kNone (0), kMoreData (-10) and other errors end the loop.
        if (status != MfxDecodeSession::kMoreSurface && status <= 0)
            break;
    }
    if (m_stream.dataOffset > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_stream.dataOffset, m_stream.dataLength);
        m_stream.dataOffset = 0;
    }
    // While draining, kMoreData means no picture is left, so kFailed is also how a drain ends.
    if (status == MfxDecodeSession::kMoreData)
        return draining ? kFailed : kNeedMoreInput;
    if (status != MfxDecodeSession::kNone || output < 0 || output >= m_surfaces)
        return kFailed;
    m_output = output;
    return kPictureReady;
}

bool h264decoder::getFrame(uint8_t* dst, int dstPitch)
{
    if (m_output < 0 || !dst || dstPitch < 2 * m_packer.targetWidth())
        return false;
    const uint8_t* luma = nullptr;
    const uint8_t* chroma = nullptr;
    int32_t pitch = 0;
    m_session->surfacePlanes(m_output, luma, chroma, pitch);
    // Forgotten before packing, so a picture is handed out at most once, even if packing fails;
    // the argument check above leaves it in place.
    m_output = -1;
    if (!luma || !chroma || pitch < m_info.cropW)
        return false;
    return m_packer.pack({.luma = luma,
                          .lumaPitch = pitch,
                          .cb = chroma,
                          .cr = chroma + 1,
                          .chromaPitch = pitch,
                          .chromaStep = 2,
                          .width = m_info.cropW,
                          .height = m_info.cropH,
                          .chromaHeight = m_info.cropH / 2},
                         dst, dstPitch);
}

// Does not ask for a restart itself: the new parameter sets go in at the next decode() that finds
// m_headerPending set, for example after flush(). Null or empty data leaves none.
void h264decoder::setHeader(const uint8_t* data, int size)
{
    m_header.assign(data, data && size > 0 ? data + size : data);
}
