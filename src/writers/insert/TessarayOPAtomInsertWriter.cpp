/*
 * Overwrites a clip whose picture and sound lie in separate files, one sound file a channel, at
 * positions computed from the frame size and the sample widths. writeFrame() opens the files at
 * the first frame, writes the picture, then the sound, and advances both positions. A seek
 * computes m_sample from the frame number, while writing moves it by the samples each buffer
 * brings. Once fail() has run, no frame is accepted until the clip is opened again.
 */
#include "writers/insert/TessarayOPAtomInsertWriter.h"

#include "base/TessarayDbg.h"
#include "utils/AudioCadence.h"
#include "writers/PcmChannels.h"
#include "writers/op1a/TakeEditRate.h"

#include <algorithm>

void TessarayOPAtomInsertWriter::frameMoved()
{
    m_sample = uint64_t(getAudioSamplesBeforeFrame(m_frame, m_params.frameRate, m_interlaced));
}

bool TessarayOPAtomInsertWriter::describe(std::string* why)
{
    // frameMoved() and writeFrame() count samples with this flag, so it is set before any frame is
    // chosen.
    m_interlaced = isInterlacedRaster(m_params.effectiveResolution(), m_params.frameRate);
    return readOPAtomInsertClip(m_path, m_params.codec, &m_clip, why);
}

void TessarayOPAtomInsertWriter::close()
{
    m_open = false;
    m_videoFile.reset();
    m_audioFiles.clear();
    const OPAtomInsertClip empty;
    m_clip = empty;
    m_frame = 0;
    m_sample = 0;
}

void TessarayOPAtomInsertWriter::getFileList(std::vector<WriterFileEntry>& files)
{
    files.clear();
    // The clip is empty before a successful open and after close(), so the list has to be fetched
    // in between.
    if (m_clip.clipPath.empty())
        return;
    files.push_back({m_clip.clipPath, TsyMediaFileType::OPAtomFolder});
    files.push_back({m_clip.video.path, TsyMediaFileType::OPAtomVideo});
    for (const OPAtomInsertMedia& sound : m_clip.audio)
        files.push_back({sound.path, TsyMediaFileType::OPAtomAudio});
    files.push_back({m_clip.aafPath, TsyMediaFileType::OPAtomAAF});
}

bool TessarayOPAtomInsertWriter::writeFrame(uint32_t, const std::shared_ptr<TessarayFrameBuffer>& video,
                                            const std::shared_ptr<TessarayAudioFrameBuffer>& audio,
                                            const TessarayTimecode&, int32_t&)
{
    if (!m_open || m_frame >= m_clip.frameLimit)
        return false;
    // m_videoFile stands for the whole set: if a sound file fails to open after it, fail() clears
    // m_open, and no later frame meets an incomplete set.
    if (!m_videoFile && !openFiles())
        return fail("the clip's media files cannot be opened for update");
    if (video && video->data() && video->usedLength() > 0 && !writePicture(*video))
        return false;
    if (audio && !writeSound(*audio))
        return false;
    // A frame without sound moves on by its nominal count, so that later sound still lands at its
    // place. The count depends on m_frame and is therefore taken before the increment.
    m_sample += audio ? audio->sampleCount() : getAudioSamplesForFrame(m_frame, m_params.frameRate, m_interlaced);
    ++m_frame;
    return m_open;
}

bool TessarayOPAtomInsertWriter::openFiles()
{
    m_videoFile = mxf::MxfFile::openModify(m_clip.video.path);
    for (const OPAtomInsertMedia& sound : m_clip.audio) {
        // Kept in the order of m_clip.audio, since writeSound() uses one channel index for both.
        m_audioFiles.push_back(mxf::MxfFile::openModify(sound.path));
        if (!m_audioFiles.back())
            return false;
    }
    return m_videoFile != nullptr;
}

bool TessarayOPAtomInsertWriter::fail(const char* what)
{
    TSY_LOG("OP-Atom insert into '%s' stops at frame %u: %s", m_clip.clipPath.c_str(), m_frame, what);
    m_open = false;
    return false;
}

bool TessarayOPAtomInsertWriter::writePicture(const TessarayFrameBuffer& video)
{
    // A frame of another size would run into its neighbours.
    if (video.usedLength() != m_clip.frameSize || video.usedLength() > video.size())
        return fail("the picture's size is not the clip's frame size");
    // Widened before multiplying: frame 3000 of 1,000,000-byte frames starts 3,000,000,000 bytes
    // in, beyond 32 bits.
    const int64_t position = m_clip.video.essenceOffset + int64_t(m_clip.frameSize) * m_frame;
    if (!m_videoFile->seek(position) || !m_videoFile->write(video.data(), m_clip.frameSize) || !m_videoFile->flush())
        return fail("the picture was not written");
    return true;
}

bool TessarayOPAtomInsertWriter::writeSound(const TessarayAudioFrameBuffer& audio)
{
    if (!isUsableSound(audio))
        return fail("the sound buffer cannot be read");
    const size_t channels = std::min<size_t>(audio.channelCount(), m_audioFiles.size());
    for (uint32_t c = 0; c < channels; ++c) {
        if (!insertRecordsChannel(m_params, c))
            continue;
        const OPAtomInsertMedia& file = m_clip.audio[c];
        const uint64_t samplesInFile = file.essenceLength / file.bytesPerSample;
        // A file that has already ended is passed over without an error.
        if (m_sample >= samplesInFile)
            continue;
        // The last frame of the clip may bring a few samples more than the file holds.
        const uint64_t count = std::min<uint64_t>(audio.sampleCount(), samplesInFile - m_sample);
        const std::vector<uint8_t> samples = packChannels(audio, c, 1, file.bytesPerSample);
        const int64_t position = file.essenceOffset + int64_t(m_sample * file.bytesPerSample);
        mxf::MxfFile& out = *m_audioFiles[c];
        if (!out.seek(position) || !out.write(samples.data(), size_t(count * file.bytesPerSample)) || !out.flush())
            return fail("a sound file was not written");
    }
    return true;
}
