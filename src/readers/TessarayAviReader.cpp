/*
 * Reads AVI clips by letting AviReader find chunks and samples while this class turns the stream's
 * header values into the system's codes. open() fills m_facts in a fixed order: interlacing first,
 * then codec and pixel format, resolution, frame rate and at last sound, because later values are
 * worked out from earlier ones. readFrame() uses these facts to size buffers and to find each
 * frame's share of the sound. close() puts the closed facts back, which is also how a refused file
 * ends.
 */
#include "readers/TessarayAviReader.h"

#include "base/TessarayDbg.h"
#include "utils/AudioCadence.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"

namespace {

constexpr auto storedCode = AviReader::code;

struct PictureRow {
    uint32_t compression;
    TessarayCodec codec;
    TessarayPixelFormat_t pixelFormat; // CineForm: by its first sample
};

// Codes are compared as whole numbers, so letter case counts: "dvsd" and "DVSD" need a row each. A
// compression without a row makes open() refuse the file.
constexpr PictureRow kPictureRows[] = {
    {storedCode("UYVY"), TsyCodec::Uncompressed, TsyPixelFormat::YUV8},
    {storedCode("v210"), TsyCodec::Uncompressed, TsyPixelFormat::YUV10},
    {storedCode("r210"), TsyCodec::Uncompressed, TsyPixelFormat::RGB10},
    {storedCode("CFHD"), TsyCodec::CineForm, TsyPixelFormat::YUV8},
    // 25 Mbit DV as FFmpeg and cameras label it (4:1:1 or 4:2:0 in the stream itself): the DV
    // decoder hands out 8-bit 4:2:2 pictures of the standard-definition raster.
    {storedCode("dvsd"), TsyCodec::DV, TsyPixelFormat::YUV8},
    {storedCode("DVSD"), TsyCodec::DV, TsyPixelFormat::YUV8},
    {storedCode("dv25"), TsyCodec::DV, TsyPixelFormat::YUV8},
    {storedCode("cdvc"), TsyCodec::DV, TsyPixelFormat::YUV8},
    {storedCode("dvcs"), TsyCodec::DV, TsyPixelFormat::YUV8},
};

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// What a reader reports while no file is open: uncompressed 8-bit pictures at 23.98.
TessarayClipFacts closedFacts()
{
    TessarayClipFacts facts;
    facts.codec = TsyCodec::Uncompressed;
    facts.frameRate = TsyRate::Fps23_98;
    facts.pixelFormat = TsyPixelFormat::YUV8;
    return facts;
}

} // namespace

TessarayAviReader::TessarayAviReader()
{
    m_facts = closedFacts();
}

TessarayAviReader::~TessarayAviReader()
{
    if (m_facts.isOpen)
        close();
}

bool TessarayAviReader::open(const std::string& path)
{
    close();
    m_facts.isOpen = m_avi.open(path);
    if (m_facts.isOpen) {
        // Standard-definition AVI pictures are interlaced whatever the file says.
        m_facts.interlaced = m_avi.interlaced() || m_avi.width() == 720;
        if (describePictures()) {
            // describePictures() has to succeed first: a file of unknown compression gets no
            // resolution or rate, only the closed facts.
            m_facts.resolution = getResolutionCode(int32_t(m_avi.width()), int32_t(m_avi.height()), m_facts.interlaced);
            // The rate code of rate / scale (interlaced pictures take the field-rate codes); a
            // damaged scale of 0 counts as no rate.
            const uint32_t scale = m_avi.videoScale();
            // A rate of 30000 with a scale of 1001 gives about 29.97. The division is done in
            // float, as an integer one would cut this to 29.
            const float fps = scale ? float(m_avi.videoRate()) / float(scale) : 0.0f;
            m_facts.frameRate = fpsToFrameRateCode(fps, m_facts.interlaced);
            // Sound in a format other than the two accepted tags has 0 bytes a sample and so
            // counts as no channels; the pictures still open.
            m_facts.audioChannels = audioBytesPerSample() ? m_avi.audioChannels() : 0;
            checkSoundFitsTheFile(path);
        } else {
            // The message needs the compression code, so it is written while the file is still
            // open.
            TSY_LOG("AVI file %s not opened: pictures of compression 0x%08X are not read\n", path.c_str(),
                    m_avi.videoCompression());
            close();
        }
    }
    // Runs for a refused file too, with the base of the closed facts' rate. It must follow the
    // rate and interlacing set above, since the base is taken from both.
    m_facts.startTimecode = TessarayTimecode(0, false, getTimecodeBase(m_facts.frameRate, m_facts.interlaced));
    return m_facts.isOpen;
}

bool TessarayAviReader::describePictures()
{
    for (const PictureRow& row : kPictureRows) {
        if (row.compression != m_avi.videoCompression())
            continue;
        m_facts.codec = row.codec;
        m_facts.pixelFormat = row.pixelFormat;
        if (row.codec == TsyCodec::CineForm) {
            // CineForm has one compression code for several sample formats, so the row's YUV8 is
            // only the fallback: 1 gives YUV10, 2 gives RGB10, and other answers keep 8 bits.
            const int32_t cineForm = m_avi.getCineFormFormat();
            m_facts.pixelFormat = cineForm == 1 ? TsyPixelFormat::YUV10
                                  : cineForm == 2 ? TsyPixelFormat::RGB10
                                                  : TsyPixelFormat::YUV8;
        }
        return true;
    }
    return false;
}

uint32_t TessarayAviReader::audioBytesPerSample() const
{
    const uint16_t tag = m_avi.audioFormatTag();
    // 16 bits give 2 bytes and 24 bits give 3. The 0 for other tags serves as the "no usable
    // sound" mark in open() and in the header's audio getters.
    return tag == kFormatPcm || tag == kFormatExtensible ? m_avi.audioBitsPerSample() / 8u : 0;
}

void TessarayAviReader::checkSoundFitsTheFile(const std::string& path)
{
    // One frame's sound larger than the whole file is a damaged format, not sound to hand out.
    const uint64_t frameBytes = uint64_t(m_facts.audioChannels) * audioBytesPerSample()
                                * getNominalAudioSamplesPerFrame(m_facts.frameRate, m_facts.interlaced);
    if (frameBytes <= uint64_t(m_avi.fileSize()))
        return;
    TSY_LOG("AVI file %s: sound of %d channels of %u bytes a sample cannot be in the file; it is left out\n",
            path.c_str(), m_facts.audioChannels, audioBytesPerSample());
    // Only the sound is dropped. With 0 channels readFrame() skips its audio part, and the clip
    // stays open for its pictures.
    m_facts.audioChannels = 0;
}

void TessarayAviReader::close()
{
    m_avi.close();
    m_facts = closedFacts();
}

bool TessarayAviReader::readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                                  TessarayTimecode* timecode, bool /*reverse*/, bool /*useGOPTimecode*/)
{
    // Cleared before the first check, so the caller finds null on a failed frame as well as on a
    // silent one.
    if (audio)
        *audio = nullptr;
    if (!video || frameIndex >= getNumFrames())
        return false;
    // The frame number was checked against the index's own length just above, which makes this
    // access valid.
    const uint32_t size = m_avi.videoIndex()[frameIndex].size;
    // The block is taken only for a chunk the file really holds.
    if (size == 0 || !m_avi.frameInFile(frameIndex))
        return false;
    TessarayFrameBuffer* picture = newVideoBuffer(size);
    if (!picture) {
        TSY_LOG("AVI frame %u: no page-pool block of %u bytes\n", frameIndex, size);
        return false;
    }
    if (!m_avi.readVideoFrame(picture->data(), size, frameIndex)) {
        releaseVideoFrame(picture);
        return false;
    }
    *video = picture;
    // Counted from the clip's start by frame number, as no timecode is read from the file.
    if (timecode)
        *timecode = frameTimecode(m_facts.startTimecode, frameIndex);
    if (audio && m_facts.audioChannels > 0) {
        const uint32_t count = getAudioSamplesForFrame(frameIndex, m_facts.frameRate, m_facts.interlaced);
        TessarayAudioFrameBuffer* sound = newAudioBuffer(uint32_t(m_facts.audioChannels), count, audioBytesPerSample());
        // The sound's position follows from the frame number, not from earlier reads, so frames
        // may be read in any order. At 25 frames a second, frame 10 starts at sample 10 x 1920 =
        // 19200.
        const int64_t first = getAudioSamplesBeforeFrame(frameIndex, m_facts.frameRate, m_facts.interlaced);
        if (sound && m_avi.readAudio(sound->data(), uint32_t(sound->size()), uint64_t(first))) {
            *audio = sound;
        } else {
            releaseAudioFrame(sound);
        }
    }
    return true;
}
