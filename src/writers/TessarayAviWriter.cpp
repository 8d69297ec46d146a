#include "writers/TessarayAviWriter.h"

#include "base/TessarayDbg.h"

#include <cerrno>
#include <cstring>
#include <limits>

bool TessarayAviWriter::open(const std::string& path, const TessarayEncoderParams& params)
{
    close();
    if (!m_file.open(path)) {
        TSY_LOG("AviWriter: cannot create %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    m_riff.start(&m_file);
    m_params = params;
    m_path = path;
    return true;
}

void TessarayAviWriter::close()
{
    if (!m_file.isOpen())
        return;
    if (!m_riff.finish())
        TSY_LOG("AviWriter: %s could not be completed; it holds the frames written before", m_path.c_str());
    m_file.close();
    m_path.clear();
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
    if (!m_file.isOpen() || !video || !video->data() || video->usedLength() == 0 ||
        video->usedLength() > video->size() || video->usedLength() > std::numeric_limits<int32_t>::max())
        return false;
    if (!m_started) {
        if (!m_riff.describeStreams(m_params, audio ? audio->bytesPerSample() : 0)) {
            close();
            return false;
        }
        m_started = true;
    }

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
        audioLength = uint64_t(audio->sampleCount()) * stream.blockAlign();
        if (audioLength > audio->size() || audioLength > std::numeric_limits<int32_t>::max())
            return false;
        audioData = audio->data();
    }

    const auto videoLength = uint32_t(video->usedLength());
    if (!m_riff.writeChunks(video->data(), videoLength, audioData, uint32_t(audioLength)))
        return false;
    bytesWritten = int32_t(uint64_t(videoLength) + audioLength);
    return true;
}
