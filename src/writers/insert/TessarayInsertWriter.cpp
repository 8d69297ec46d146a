/*
 * Runs the opening sequence, in which the subclass's describe() decides whether a recording
 * qualifies, and turns an insert point into the current frame, which subclasses follow through
 * frameMoved().
 */
#include "writers/insert/TessarayInsertWriter.h"

#include "base/TessarayDbg.h"

bool TessarayInsertWriter::open(const std::string& path, const TessarayEncoderParams& params)
{
    close();
    m_path = path;
    m_params = params;
    std::string why;
    m_open = describe(&why);
    if (!m_open) {
        TSY_LOG("%s insert: '%s' cannot take the insert: %s", m_kind, path.c_str(), why.c_str());
        // describe() may refuse with files already open; this releases them.
        close();
    }
    return m_open;
}

bool TessarayInsertWriter::seekToFrame(uint32_t frameOffset)
{
    m_frame = frameOffset;
    frameMoved();
    return m_open;
}

bool TessarayInsertWriter::setInsertFrameInfo(const TessarayTimecode& insertPoint)
{
    const TessarayTimecode& start = startTimecode();
    return seekToFrame(insertPoint.toFrames(insertPoint.tcBase) - start.toFrames(start.tcBase));
}
