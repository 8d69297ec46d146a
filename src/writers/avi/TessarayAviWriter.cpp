/*
 * Connects the media writer interface to the RIFF writer: it checks settings and buffers, owns the
 * file, and passes each frame on as one picture with optional sound. Opening only creates the file
 * and starts the RIFF writer; the streams are described at the first frame, because only that
 * frame tells the sample width. Closing completes the structure before the file itself is closed,
 * and may then delete a file that holds no frame.
 */
#include "writers/avi/TessarayAviWriter.h"

#include "base/TessarayDbg.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

bool TessarayAviWriter::open(const std::string& path, const TessarayEncoderParams& params)
{
    // Reopening first completes whatever file is still open, while its path and flags are intact.
    close();
    // What the file could never hold is refused before anything is created. The sample width
    // is checked again at the first frame, which brings it.
    AviVideoStreamInfo video;
    std::string reason;
    if (!describeAviVideo(params, video, reason) ||
        !checkAviAudio(params.numAudioChannels, AviAudioStreamInfo::kDefaultBytesPerSample, reason)) {
        TSY_LOG("AviWriter: %s not created: %s", path.c_str(), reason.c_str());
        return false;
    }
    if (!m_file.open(path)) {
        TSY_LOG("AviWriter: cannot create %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    m_riff.start(&m_file);
    m_params = params;
    m_path = path;
    m_failed = false;
    return true;
}

void TessarayAviWriter::close()
{
    if (!m_file.isOpen())
        return;
    // Read before finish, so that the decision to delete does not depend on the state finish
    // leaves behind.
    const bool holdsFrames = m_riff.holdsFrames();
    if (!m_riff.finish())
        TSY_LOG("AviWriter: %s could not be completed; it holds the frames written before", m_path.c_str());
    m_file.close();
    // A file this writer made for a take that failed before its first frame holds nothing of
    // use; a file that was there before is never removed.
    if (m_failed && !holdsFrames && m_file.created() && ::unlink(m_path.c_str()) != 0)
        TSY_LOG("AviWriter: cannot remove %s: %s", m_path.c_str(), std::strerror(errno));
    m_path.clear();
    // The next file must have its own streams described at its first frame.
    m_started = false;
}

void TessarayAviWriter::getFileList(std::vector<WriterFileEntry>& files)
{
    files.clear();
    if (m_file.isOpen())
        files.push_back({m_path, TsyMediaFileType::AVI});
}

bool TessarayAviWriter::writeFrame(uint32_t /*frameId*/, const std::shared_ptr<TessarayFrameBuffer>& video,
                                   const std::shared_ptr<TessarayAudioFrameBuffer>& audio,
                                   const TessarayTimecode& /*timecode*/, int32_t& bytesWritten)
{
    // The length limit also makes the narrowing to 32 bits further down lossless.
    if (!m_file.isOpen() || !video || !video->data() || video->usedLength() == 0 ||
        video->usedLength() > video->size() || video->usedLength() > std::numeric_limits<int32_t>::max())
        return false;
    if (!m_started) {
        if (!m_riff.describeStreams(m_params, audio ? audio->bytesPerSample() : 0)) {
            // Set before close, which needs it to remove the file that holds no frame yet.
            m_failed = true;
            close();
            return false;
        }
        m_started = true;
    }

    // A null pointer with length 0 stands for a frame without sound; the picture is still written.
    const uint8_t* audioData = nullptr;
    uint64_t audioLength = 0;
    if (m_riff.hasAudioStream() && audio && audio->data() && audio->sampleCount() != 0) {
        const AviAudioStreamInfo& stream = m_riff.audioStream();
        if (audio->channelCount() != stream.channels || audio->bytesPerSample() != stream.bytesPerSample) {
            TSY_LOG("AviWriter: %s: sound of %u channels of %u bytes does not match the stream's %u of %u",
                    m_path.c_str(), audio->channelCount(), audio->bytesPerSample(), unsigned(stream.channels),
                    stream.bytesPerSample);
            return false;
        }
        // Multiplied in 64 bits, so the checks below see the true length. For example, 1920
        // samples of 2 channels at 3 bytes make 11520 bytes.
        audioLength = uint64_t(audio->sampleCount()) * stream.blockAlign();
        if (audioLength > audio->size() || audioLength > std::numeric_limits<int32_t>::max())
            return false;
        audioData = audio->data();
    }

    const auto videoLength = uint32_t(video->usedLength());
    if (!m_riff.writeChunks(video->data(), videoLength, audioData, uint32_t(audioLength))) {
        // The file stays open here, unlike after a failed description; a later close completes it,
        // or removes it if it holds no frame and was created by this writer.
        m_failed = true;
        return false;
    }
    bytesWritten = int32_t(uint64_t(videoLength) + audioLength);
    return true;
}
