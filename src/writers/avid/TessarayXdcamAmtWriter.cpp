#include "writers/avid/TessarayXdcamAmtWriter.h"

#include "base/TessarayDbg.h"
#include "writers/avid/XdcamAmtXml.h"

TessarayXdcamAmtWriter::~TessarayXdcamAmtWriter()
{
    close();
}

bool TessarayXdcamAmtWriter::open(const std::string& path, const TessarayEncoderParams& params)
{
    close();
    m_path = path;
    m_params = params;
    m_writer = std::make_unique<OpAtomWriter>();
    return true;
}

void TessarayXdcamAmtWriter::close()
{
    if (m_writer && m_opened) {
        m_writer->close();
        m_writer.reset();
    }
    m_opened = false;
}

void TessarayXdcamAmtWriter::getFileList(std::vector<WriterFileEntry>& files)
{
    files.clear();
    if (m_writer)
        m_writer->getFileList(files);
}

bool TessarayXdcamAmtWriter::createClip(const TessarayTimecode& timecode)
{
    const std::string xml = buildXdcamAmtXml(m_params, timecode);
    m_opened = !xml.empty() && m_writer->open(m_params, xml, m_path);
    if (!m_opened)
        return false;
    m_writer->createVideoTrack();
    for (size_t n = 1; n <= m_params.audioRouting.size(); ++n)
        m_writer->createAudioTrack(int32_t(n));
    m_audioBuffer = std::make_unique<AmtSoundBlock>();
    return true;
}

bool TessarayXdcamAmtWriter::writeSound(const TessarayAudioFrameBuffer& audio, uint32_t samples, int32_t& bytesWritten)
{
    for (uint32_t n = 0; n < m_params.audioRouting.size(); ++n) {
        const uint8_t* samples24 =
            m_audioBuffer->channel(audio.data(), audio.bytesPerSample(), audio.channelCount(), n, samples);
        if (!m_writer->writeSample(int32_t(n) + 1, samples24, int32_t(samples * 3)))
            return false;
        bytesWritten += int32_t(samples * 3);
    }
    return true;
}

bool TessarayXdcamAmtWriter::writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                                      const std::shared_ptr<TessarayAudioFrameBuffer>& audio,
                                      const TessarayTimecode& timecode, int32_t& bytesWritten)
{
    bytesWritten = 0;
    if (!video || !m_writer)
        return false;
    // Sound that cannot be split into the clip's tracks is refused before anything of the frame
    // is written.
    const bool withAudio = audio && audio->channelCount() != 0 && !m_params.audioRouting.empty();
    uint32_t samples = 0;
    if (withAudio) {
        const char* reason = nullptr;
        const auto tracks = uint32_t(m_params.audioRouting.size());
        if (!AmtSoundBlock::check(uint32_t(audio->usedLength()), audio->bytesPerSample(), audio->channelCount(), tracks,
                                  samples, reason)) {
            TSY_LOG("OpAtomWriter: audio of frame %u refused (%u channels of %u bytes, %u tracks): %s", frameId,
                    audio->channelCount(), audio->bytesPerSample(), tracks, reason);
            return false;
        }
    }
    if (!m_opened && !createClip(timecode))
        return false;
    bytesWritten = int32_t(video->usedLength());
    if (!m_writer->writeSample(0, video->data(), int32_t(video->usedLength())))
        return false;
    return !withAudio || writeSound(*audio, samples, bytesWritten);
}
