/*
 * Turns H.264 packets into packed pictures through a CuvidDevice. init() builds and parses the
 * stream header, decode() feeds packets, and the parser calls back into the handle methods before
 * parse() returns. Those callbacks create the engine, submit pictures and fill the display queue,
 * which getFrame() and dropFrame() empty from the front. The queue has its own lock, so it must
 * not be held while parsing.
 */
#include "decode/CudaH264Decoder.h"

#include "codec/H264AnnexB.h"

// The parser keeps a reference to this object for its callbacks, so the object must stay at the
// same address.
CudaH264Decoder::CudaH264Decoder(bool annexB, std::unique_ptr<CuvidDevice> device)
    : m_device(std::move(device)), m_annexB(annexB)
{
    if (m_device)
        m_parser = m_device->createParser(*this);
}

CudaH264Decoder::~CudaH264Decoder()
{
    if (m_host)
        m_device->freeHost(m_host);
}

// Without a parser nothing is built, which is how a null device ends in failure. The header stays
// in m_header because flush() has to parse it again.
bool CudaH264Decoder::init(const uint8_t* config, int configSize, int width, int height, const uint8_t* firstFrame,
                           int firstFrameSize)
{
    if (!m_parser || width < 2 || height < 1
        || !buildH264Header(m_annexB, config, configSize, firstFrame, firstFrameSize, m_header))
        return false;
    m_packer.setTarget(width, height);
    // A parser error here shows in the first decode.
    parse(m_header.data(), m_header.size(), false);
    return true;
}

bool CudaH264Decoder::parse(const uint8_t* data, size_t size, bool endOfStream)
{
    return m_parser && m_device->parse(data, size, endOfStream);
}

// Null data or a size of 0 or less signals the end of the stream. kPictureReady means the queue
// holds something, which may come from an earlier packet.
int CudaH264Decoder::decode(const uint8_t* data, int size)
{
    const bool endOfStream = !data || size <= 0;
    const uint8_t* bytes = data;
    size_t length = endOfStream ? 0 : size_t(size);
    if (!endOfStream && !m_annexB) {
        m_converted.clear();
        lengthPrefixedToAnnexB(data, length, m_converted);
        bytes = m_converted.data();
        length = m_converted.size();
    }
    if (!parse(endOfStream ? nullptr : bytes, length, endOfStream))
        return kFailed;
    // Taken only after parse() has returned: handleDisplayPicture() locks the same non-recursive
    // mutex on this thread and would deadlock.
    std::lock_guard lock(m_queueLock);
    return m_displayQueue.empty() ? kNeedMoreInput : kPictureReady;
}

void CudaH264Decoder::dropFrame()
{
    std::lock_guard lock(m_queueLock);
    if (!m_displayQueue.empty())
        m_displayQueue.pop_front();
}

bool CudaH264Decoder::getFrame(uint8_t* dst, int dstPitch)
{
    CuvidDisplay display;
    {
        std::lock_guard lock(m_queueLock);
        if (m_displayQueue.empty())
            return false;
        display = m_displayQueue.front();
        // The picture leaves the queue before the destination is checked, so a call that fails
        // later has still used it up.
        m_displayQueue.pop_front();
    }
    if (!dst || dstPitch < 2 * m_packer.targetWidth())
        return false;
    m_device->pushContext();
    uint64_t surface = 0;
    uint32_t pitch = 0;
    bool copied = m_device->mapFrame(display, surface, pitch);
    if (copied) {
        // Luma rows, then half as many rows of interleaved chroma. A wider pitch than the first
        // one gets a larger buffer.
        const size_t bytes = size_t(pitch) * size_t(m_codedHeight + m_codedHeight / 2);
        // The buffer is reused between frames. If allocation fails the size returns to 0, so the
        // next frame tries again.
        if (bytes > m_hostSize) {
            if (m_host)
                m_device->freeHost(m_host);
            m_host = m_device->allocHost(bytes);
            m_hostSize = m_host ? bytes : 0;
        }
        copied = m_host && pitch >= uint32_t(m_codedWidth) && m_device->copyToHost(m_host, surface, bytes);
        // Runs after a failed copy too, since a surface left mapped would hold one of the engine's
        // output surfaces.
        m_device->unmapFrame(surface);
    }
    m_device->popContext();
    if (!copied)
        return false;
    // Chroma starts after the coded rows, not the displayed ones. With a pitch of 2048, 1088 coded
    // rows and 1080 displayed, it lies at 2048 * 1088 = 2228224.
    const uint8_t* chroma = m_host + size_t(pitch) * size_t(m_codedHeight);
    return m_packer.pack({.luma = m_host,
                          .lumaPitch = int(pitch),
                          .cb = chroma,
                          .cr = chroma + 1,
                          .chromaPitch = int(pitch),
                          .chromaStep = 2,
                          .width = m_codedWidth,
                          .height = m_displayHeight,
                          .chromaHeight = m_displayHeight / 2},
                         dst, dstPitch);
}

void CudaH264Decoder::clearQueue()
{
    std::lock_guard lock(m_queueLock);
    m_displayQueue.clear();
}

// Ending the stream makes the parser release its delayed pictures. The header is then parsed again
// so that decoding can resume with packets that carry no parameter sets.
void CudaH264Decoder::flush()
{
    clearQueue();
    parse(nullptr, 0, true);
    // The end of the stream displayed what the parser held back: none of it is wanted.
    clearQueue();
    parse(m_header.data(), m_header.size(), false);
}

// Only stores the bytes, which take effect at the next flush(). They are parsed unconverted, so
// they must already be in Annex B form.
void CudaH264Decoder::setHeader(const uint8_t* data, int size)
{
    m_header.assign(data, data && size > 0 ? data + size : data);
}

// Returning 0 tells the parser that the sequence failed. The engine's target equals the coded
// size, which leaves scaling to m_packer.
int CudaH264Decoder::handleSequence(const CuvidSequence& format)
{
    if (m_decoder)
        return 1;
    const int32_t displayHeight = format.displayBottom - format.displayTop;
    if (format.codedWidth < 2 || format.codedHeight < 2 || displayHeight < 1 || displayHeight > format.codedHeight)
        return 0;
    m_codedWidth = format.codedWidth;
    m_codedHeight = format.codedHeight;
    m_displayHeight = displayHeight;
    m_interlaced = !format.progressiveSequence;
    m_decoder = m_device->createDecoder({.codedWidth = format.codedWidth,
                                         .codedHeight = format.codedHeight,
                                         .targetWidth = format.codedWidth,
                                         .targetHeight = format.codedHeight});
    return m_decoder ? 1 : 0;
}

int CudaH264Decoder::handleDecodePicture(const CuvidPicture* picture)
{
    if (!picture || picture->currentPictureIndex < 0 || !m_decoder)
        return 0;
    return m_device->decodePicture(*picture) ? 1 : 0;
}

int CudaH264Decoder::handleDisplayPicture(const CuvidDisplay& display)
{
    std::lock_guard lock(m_queueLock);
    m_displayQueue.push_back(display);
    return 1;
}
