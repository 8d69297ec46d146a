/*
 * Adapts the frame-by-frame recording interface to AvidMxfWriter. Opening only constructs the
 * writer; the media files are created with the first frame, whose timecode becomes the clip's
 * start. Results and exceptions from the writer both end as false with a log line. Frames and
 * samples are counted along the way, and closing compares them before it finishes the clip.
 */
#include "writers/avid/TessarayAvidMXFWriter.h"

#include "base/TessarayDbg.h"
#include "utils/AudioCadence.h"
#include "writers/avid/AvidMxfWriter.h"

#include <exception>

// A clip left open would keep its files unfinished: the destructor closes what close did not.
TessarayAvidMXFWriter::~TessarayAvidMXFWriter()
{
    close();
}

bool TessarayAvidMXFWriter::open(const std::string& path, const TessarayEncoderParams& params)
{
    m_params = params;
    try {
        m_writer = std::make_unique<AvidMxfWriter>(path, params);
    } catch (const std::exception&) {
        TSY_LOG("AvidMXFWriter: Unable to create MXF writer");
        return false;
    }
    // The files wait for the first writeFrame, since the start timecode is not known yet.
    m_filesOpen = false;
    m_framesWritten = 0;
    m_audioSamples = 0;
    return true;
}

bool TessarayAvidMXFWriter::openFiles(const TessarayTimecode& timecode)
{
    TSY_LOG("TessarayAvidMxfWriter: First Timecode %s. Drop: %s, timebase: %d", timecode.toString().c_str(),
            timecode.dropFrame ? "Y" : "N", timecode.tcBase);
    try {
        if (const int32_t result = m_writer->OpenFiles(timecode)) {
            TSY_LOG("AvidMXFWriter: Open MXF files failed, hr=0x%08X", uint32_t(result));
            return false;
        }
    } catch (const std::exception&) {
        TSY_LOG("TessarayAvidMxfWriter: OpenFiles EXCEPTION");
        return false;
    }
    // Set only after success, so a failed attempt is repeated with the next frame and that frame's
    // timecode.
    m_filesOpen = true;
    return true;
}

bool TessarayAvidMXFWriter::writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                                       const std::shared_ptr<TessarayAudioFrameBuffer>& audio,
                                       const TessarayTimecode& timecode, int32_t& bytesWritten)
{
    bytesWritten = 0;
    if (!m_writer)
        return false;
    if (!m_filesOpen && !openFiles(timecode))
        return false;
    // A missing, unallocated or empty sound buffer makes the frame picture-only, with zero sizes
    // and a null pointer passed on.
    const bool withAudio = audio && audio->data() && audio->usedLength() > 0;
    const auto audioBytes = withAudio ? uint32_t(audio->usedLength()) : 0u;
    const uint32_t bytesPerSample = withAudio ? audio->bytesPerSample() : 0u;
    const uint32_t channels = withAudio ? audio->channelCount() : 0u;
    const uint8_t* videoData = video ? video->data() : nullptr;
    const auto videoBytes = video ? int32_t(video->usedLength()) : 0;
    int32_t outSize = 0;
    try {
        if (const int32_t result = m_writer->AddMediaBuf(int32_t(frameId), videoData, videoBytes,
                                                         withAudio ? audio->data() : nullptr, audioBytes,
                                                         bytesPerSample, channels, outSize)) {
            TSY_LOG("AvidMXFWriter::writeFrame: add media buf failed for frame %d, hr=0x%08X", int(frameId),
                    uint32_t(result));
            return false;
        }
    } catch (const std::exception&) {
        TSY_LOG("TessarayAvidMxfWriter: AddMediaBuf EXCEPTION");
        return false;
    }
    // Counts samples per channel: 9600 bytes of 3-byte stereo add 1600. The zero checks protect
    // the division.
    if (withAudio && bytesPerSample > 0 && channels > 0)
        m_audioSamples += audioBytes / (uint64_t(bytesPerSample) * channels);
    // Reached only when the whole frame was accepted, so refused frames do not raise the expected
    // sample count.
    ++m_framesWritten;
    // The bytes handed over are reported, including a picture that the writer skipped for
    // half-rate JFIF.
    bytesWritten = videoBytes + int32_t(audioBytes);
    return true;
}

void TessarayAvidMXFWriter::reportSampleCount() const
{
    const int32_t resolution = m_params.effectiveResolution();
    // Resolution 0 counts as interlaced except at rate codes 0 and 1.
    const bool interlaced =
        resolution == 1 || resolution == 4 || (resolution == 0 && m_params.frameRate != 0 && m_params.frameRate != 1);
    // The samples due before frame N are those of frames 0 to N - 1, the total for N written
    // frames.
    const auto expected = uint64_t(getAudioSamplesBeforeFrame(uint64_t(m_framesWritten), m_params.frameRate, interlaced));
    // A mismatch is only logged; the clip is closed in the same way.
    if (m_audioSamples > expected)
        TSY_LOG("MXF Writer: There were written more audio samples (%lld) then needed (%lld)",
                static_cast<long long>(m_audioSamples), static_cast<long long>(expected));
    else if (m_audioSamples < expected)
        TSY_LOG("MXF Writer: There were written less audio samples (%lld) then needed (%lld)",
                static_cast<long long>(m_audioSamples), static_cast<long long>(expected));
}

void TessarayAvidMXFWriter::close()
{
    if (!m_writer)
        return;
    // The comparison needs the counters, so it comes before they are reset. A clip without sound
    // tracks has nothing to compare.
    if (!m_params.audioRouting.empty())
        reportSampleCount();
    m_framesWritten = 0;
    m_audioSamples = 0;
    // If no frame ever opened the files, this call just logs the closed state and returns.
    m_writer->CloseFiles();
    // Without a writer, a further close does nothing and getFileList gives an empty list.
    m_writer.reset();
    m_filesOpen = false;
}

void TessarayAvidMXFWriter::getFileList(std::vector<WriterFileEntry>& files)
{
    // Cleared first, so the caller gets an empty list rather than an old one when the writer
    // cannot supply it.
    files.clear();
    if (m_writer)
        m_writer->GetFileList(files);
}
