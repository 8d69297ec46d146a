/*
 * Plays a folder of ARRIRAW files by keeping the sorted file list and a single AriFile that is
 * reopened for each frame. open() reads the first file and saves its timecode, rate and resolution
 * as the clip's facts, while getVideoFormat() asks the file that is open now. One conversion block
 * serves the reader's whole life and is lent to each AriFile.
 */
#include "readers/TessarayAriReader.h"

#include "buffers/PagePool.h"
#include "utils/FileHelpers.h"

#include <algorithm>

TessarayAriReader::TessarayAriReader() : m_conversion(static_cast<uint8_t*>(pagePoolAlloc(kConversionSize, false))) {}

TessarayAriReader::~TessarayAriReader()
{
    // close() destroys the AriFile, which was given the conversion block, so it has to run before
    // the block is freed.
    close();
    if (m_conversion)
        pagePoolFree(m_conversion);
}

bool TessarayAriReader::open(const std::string& folder)
{
    close();
    // The constructor cannot report a failed allocation, so open() does it here.
    if (!m_conversion)
        return false;
    listFilesInDir(folder, "*.ari", m_files);
    std::sort(m_files.begin(), m_files.end());
    m_current = std::make_unique<AriFile>(m_conversion, kConversionSize);
    if (m_files.empty() || !m_current->open(m_files.front())) {
        close();
        return false;
    }
    m_startTimecode = m_current->timecode();
    m_frameRate = m_current->frameRate();
    m_resolution = m_current->resolution();
    return true;
}

void TessarayAriReader::close()
{
    m_files.clear();
    m_current.reset();
}

bool TessarayAriReader::readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                                  TessarayTimecode* timecode, bool, bool)
{
    if (!video || frameIndex >= m_files.size() || !m_current)
        return false;
    // The same AriFile moves from file to file, even when the frame asked for is the one already
    // open.
    m_current->close();
    if (!m_current->open(m_files[frameIndex]))
        return false;
    TessarayFrameBuffer* picture = newVideoBuffer(m_current->pictureBytes());
    if (!picture)
        return false;
    // A failed read gives the block back here, since the caller's pointer is set only on success.
    if (!m_current->readImage(static_cast<uint8_t*>(picture->data()))) {
        releaseVideoFrame(picture);
        return false;
    }
    *video = picture;
    if (audio)
        *audio = nullptr;
    if (timecode)
        *timecode = m_current->timecode();
    return true;
}

bool TessarayAriReader::getCodecInfo(int32_t& codec, int32_t& quality)
{
    if (!hasOpenFile())
        return false;
    codec = TsyCodec::ARRIRAW;
    quality = kUncompressedQuality;
    return true;
}

bool TessarayAriReader::getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                                       TessarayPixelFormat_t& pixelFormat, bool& interlaced)
{
    if (!hasOpenFile())
        return false;
    resolution = m_current->resolution();
    frameRate = m_current->frameRate();
    pixelFormat = m_current->pixelFormat();
    interlaced = false;
    return true;
}

bool TessarayAriReader::getStartTimecode(bool& dropFrame, TessarayTimecode& timecode)
{
    // This answers from the saved start timecode and tests the file list, so it does not depend on
    // which frame's file is open.
    if (m_files.empty())
        return false;
    dropFrame = false;
    timecode = m_startTimecode;
    return true;
}
