/*
 * Overwrites the frames of an existing DPX folder, one file per frame, together with the folder's
 * sound files. The folder is listed and its first frame compared with the insert's format; each
 * write then replaces the current file and moves on. The current frame and the sample position are
 * shared state that has to advance together to keep picture and sound in step.
 */
#include "writers/insert/TessarayDPXInsertWriter.h"

#include "base/TessarayDbg.h"
#include "utils/AudioCadence.h"
#include "utils/FileHelpers.h"
#include "video/DpxClipHeader.h"
#include "writers/dpx/DpxFrameFile.h"

#include <algorithm>
#include <filesystem>

namespace {

bool refuse(std::string* why, std::string reason)
{
    *why = std::move(reason);
    return false;
}

} // namespace

// Derives the sample position from the frame number, so a jump needs no count of earlier writes.
// It uses the interlaced flag that describe reads from the first frame.
void TessarayDPXInsertWriter::frameMoved()
{
    m_samplePosition = uint64_t(getAudioSamplesBeforeFrame(m_frame, m_params.frameRate, m_interlaced));
}

bool TessarayDPXInsertWriter::describe(std::string* why)
{
    listFilesInDir(m_path, "*.dpx", m_frames);
    // The names carry the frame numbers: their order is the take's.
    std::sort(m_frames.begin(), m_frames.end());
    if (m_frames.empty())
        return refuse(why, "it holds no DPX file");
    uint8_t header[kDpxHeaderSize];
    {
        FILE* first = std::fopen(m_frames.front().c_str(), "rb");
        const bool read = first && std::fread(header, 1, sizeof header, first) == sizeof header;
        if (first)
            std::fclose(first);
        if (!read)
            return refuse(why, "its first frame cannot be read");
    }
    // Only the first file's header is examined; the others are held to the expected file size when
    // their turn comes.
    DpxClipFormat format;
    if (!readDpxClipFormat(header, format))
        return refuse(why, "its first frame is not 10- or 12-bit RGB");
    if (format.resolution != m_params.effectiveResolution() || format.frameRate != m_params.frameRate ||
        format.pixelFormat != m_params.pixelFormat)
        return refuse(why, "its raster " + std::to_string(format.resolution) + ", rate " +
                               std::to_string(format.frameRate) + " and pixels " + std::to_string(format.pixelFormat) +
                               " are not the insert's " + std::to_string(m_params.effectiveResolution()) + ", " +
                               std::to_string(m_params.frameRate) + " and " + std::to_string(m_params.pixelFormat));
    m_startTimecode = format.startTimecode;
    m_interlaced = format.interlaced;

    m_wavs.open(m_path);
    return true;
}

void TessarayDPXInsertWriter::close()
{
    m_open = false;
    m_frames.clear();
    m_wavs.close();
    m_frame = 0;
    m_samplePosition = 0;
}

void TessarayDPXInsertWriter::getFileList(std::vector<WriterFileEntry>& files)
{
    files.clear();
    files.push_back({m_path, TsyMediaFileType::DPXFolder});
}

const std::string& TessarayDPXInsertWriter::nextFile() const
{
    // Gives the returned reference something lasting to refer to once the frames are used up.
    static const std::string none;
    return m_frame < m_frames.size() ? m_frames[m_frame] : none;
}

bool TessarayDPXInsertWriter::writeFrame(uint32_t, const std::shared_ptr<TessarayFrameBuffer>& video,
                                         const std::shared_ptr<TessarayAudioFrameBuffer>& audio,
                                         const TessarayTimecode& timecode, int32_t&)
{
    if (!m_open || !video || !video->data() || m_frame >= m_frames.size())
        return false;
    const std::string& path = m_frames[m_frame];
    // The new frame takes the file's bytes exactly, or the file stays as it is.
    const uint64_t newSize = kDpxHeaderSize + dpxImageBytes(m_params, dpxFrameGeometry(m_params), *video);
    std::error_code error;
    // The writer is called only if the size matches, because the short circuit stops at a mismatch
    // or a failed size query.
    bool ok = std::filesystem::file_size(path, error) == newSize && !error &&
              writeDpxFrameFile(path, DpxFileWriter::Mode::InPlace, m_params, *video, &timecode, m_packed);
    if (!ok)
        TSY_LOG("DPX insert: '%s' was not rewritten", path.c_str());
    if (audio) {
        // The sound write stands before "&& ok" so that it still takes place when the picture
        // failed.
        ok = m_wavs.write(*audio, m_samplePosition, m_params) && ok;
        m_samplePosition += audio->sampleCount();
    }
    // Advances after a failure too, so the next frame goes to its own file.
    ++m_frame;
    return ok;
}
