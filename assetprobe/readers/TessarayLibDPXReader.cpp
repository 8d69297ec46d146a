/*
 * Serves a clip of numbered DPX files: length, raster, rate and start timecode come from the XML
 * description, pictures from one file per frame, sound from an optional movie. open() clears the
 * old state, gathers the facts, checks the first picture and attaches the sound, setting isOpen
 * last; readFrame() refuses until then. Pictures depend on no earlier read, whereas sound comes
 * from one running stream whose place is kept in m_lastAudio.
 */
#include "assetprobe/readers/TessarayLibDPXReader.h"

#include "assetprobe/readers/ClipDescription.h"
#include "assetprobe/readers/MediaImportLog.h"
#include "base/TessarayDbg.h"
#include "readers/TessarayDPXReader.h"
#include "utils/AudioCadence.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "video/DpxFileReader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Descriptions are a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxDescriptionBytes = 1 << 20;

// A missing, empty, oversized or unopenable file all give an empty string, so the caller needs a
// single test.
std::string readDescription(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > kMaxDescriptionBytes)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string TessarayLibDPXReader::frameFileName(uint32_t frameIndex)
{
    char name[32];
    // Widened before adding 1, so index 4294967295 gives 4294967296.dpx instead of wrapping to
    // zero. Eight digits are a minimum width, not a limit.
    std::snprintf(name, sizeof name, "%08llu.dpx", static_cast<unsigned long long>(frameIndex) + 1);
    return name;
}

bool TessarayLibDPXReader::open(const std::string& folder)
{
    close();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return false;
    m_folder = folder;
    const std::string text = readDescription(folder + "/DPX.XML");
    if (text.empty()) {
        close();
        return false;
    }
    const ClipDescription description = readClipDescription(text);
    m_facts.codec = TsyCodec::DPX;
    m_facts.quality = kUncompressedQuality;
    m_facts.pixelFormat = TsyPixelFormat::RGB10;
    // A missing flag counts as drop-frame; the start timecode has the last word on it below.
    m_facts.dropFrame = description.dropFrame.value_or(true);
    // Has to run before the rate is read, because describedFrameRate() takes the scan found here.
    if (description.signalStandard)
        signalStandardFormat(*description.signalStandard, m_facts.resolution, m_signalInterlaced);
    if (description.framesPerSecond)
        m_facts.frameRate = describedFrameRate(*description.framesPerSecond, m_signalInterlaced);
    const int64_t duration = description.duration.value_or(0);
    // The bounds keep m_frames between 1 and 2147483647: the cast below loses nothing, and
    // openAudio() can divide by it.
    if (duration <= 0 || duration > INT32_MAX || m_facts.resolution < 0 || m_facts.frameRate < 0) {
        // The description is the only source of these facts: a clip without them cannot be played.
        TSY_LOG("LibDPXReader: %s/DPX.XML gives no frame count, signal standard or frame rate the reader knows\n",
                folder.c_str());
        close();
        return false;
    }
    m_frames = uint32_t(duration);

    const int32_t base = getTimecodeBase(m_facts.frameRate, m_signalInterlaced);
    m_facts.startTimecode = TessarayTimecode(0, 0, 0, 0, false, base);
    if (m_facts.startTimecode.fromString(description.timecode.value_or("")) != 0)
        TSY_LOG("LibDPXReader: %s/DPX.XML: start timecode \"%s\" is not read, 00:00:00:00 is taken\n",
                folder.c_str(), description.timecode.value_or("").c_str());
    // Base and flag are set after the text is parsed, so they follow the described clip whatever
    // the parsing left there. The flag is then read back, so that the facts and the timecode
    // agree.
    m_facts.startTimecode.tcBase = base;
    m_facts.startTimecode.dropFrame = m_facts.dropFrame;
    m_facts.dropFrame = m_facts.startTimecode.isDropFrame();

    if (description.compressionType && description.compressionType->find("DPX") == std::string::npos)
        TSY_LOG("Unkown codec type %s\n", description.compressionType->c_str());

    // The pictures: 10-bit RGB as the first frame's header says, in the described raster.
    DpxFileReader first;
    // This wording stands when the file cannot be opened, since readDpxClipFormat(), which may
    // replace it, is then not called.
    std::string refusal = "it is missing or holds no whole DPX header";
    const std::string firstPath = folder + "/" + frameFileName(0);
    if (!first.open(firstPath.c_str()) || !readDpxClipFormat(first.header(), m_picture, &refusal) ||
        m_picture.pixelFormat != TsyPixelFormat::RGB10) {
        TSY_LOG("LibDPXReader: %s is not read: %s\n", firstPath.c_str(),
                m_picture.pixelFormat == TsyPixelFormat::RGB12 ? "its pictures are 12-bit" : refusal.c_str());
        close();
        return false;
    }
    bool scan = false;
    // The described raster replaces the size taken from the first header, so the byte count is
    // worked out again at 4 bytes per pixel: 1920 x 1080 gives 8294400.
    getFrameGeometry(m_picture.width, m_picture.height, scan, m_facts.resolution);
    m_picture.pictureBytes = uint32_t(m_picture.width) * uint32_t(m_picture.height) * 4;

    openAudio();
    m_lastAudio = -1;
    m_facts.isOpen = true;
    return true;
}

// Ends with m_audio and m_audioFile both set or both null; the rest of the class tests m_audio
// alone. It returns nothing because a clip without sound still opens. Needs m_frames set and the
// state cleared by close().
void TessarayLibDPXReader::openAudio()
{
    const std::string path = m_folder + "/audio.mov";
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return;
    int32_t result = 0;
    m_audioFile = mediaimport::ImportFile::open(path, result);
    if (!m_audioFile) {
        TSY_LOG("Error opening file using mfimportFileOpen %d\n", result);
        return;
    }
    mediaimport::ContainerInfo container;
    mediaimport::TitleInfo title;
    mediaimport::StreamInfo stream;
    m_audioFile->containerInfo(container);
    logContainer(container);
    if (!m_audioFile->titleInfo(0, title)) {
        TSY_LOG("Unable to get title %d information.\n", 0);
        m_audioFile.reset();
        return;
    }
    TSY_LOG("  Title %d, ID %d\n", 0, title.id);
    if (!m_audioFile->streamInfo(0, 0, stream)) {
        TSY_LOG("Unable to get title %d stream %d information.\n", 0, 0);
        m_audioFile.reset();
        return;
    }
    logStream(stream);
    if (mediaimport::isAudioStreamType(stream.type)) {
        m_audio = mediaimport::ImportStream::create(*m_audioFile, 0, 0);
        if (!m_audio)
            TSY_LOG("mfimportStreamNew failed\n");
    } else {
        // Without a sound stream first the movie gives the clip nothing to hear.
        TSY_LOG("LibDPXReader: the first stream of %s is not audio, the clip has no sound\n", path.c_str());
    }
    mediaimport::Mp4Track track;
    // Whole samples per frame, rounded down: 480000 samples over 300 frames give 1600. When this
    // stays 0, readAudio() takes its seek positions from the rate's cadence.
    if (m_audio && container.type == mediaimport::kContainerMp4 && m_audioFile->mp4Track(0, track))
        m_audioSamplesPerFrame = track.audioSampleTotal / m_frames;
    if (!m_audio)
        m_audioFile.reset();
}

void TessarayLibDPXReader::close()
{
    m_audio.reset();
    m_audioFile.reset();
    m_facts = TessarayClipFacts();
    m_folder.clear();
    m_frames = 0;
    m_picture = DpxClipFormat();
    m_signalInterlaced = false;
    m_audioSamplesPerFrame = 0;
    m_lastAudio = -1;
}

// The picture comes first, so when it fails no output has been written. A null pointer skips that
// part, and a clip without sound leaves *audio untouched.
bool TessarayLibDPXReader::readFrame(uint32_t frameIndex, TessarayFrameBuffer** video,
                                     TessarayAudioFrameBuffer** audio, TessarayTimecode* timecode, bool, bool)
{
    if (!m_facts.isOpen || frameIndex >= m_frames)
        return false;
    if (video) {
        TessarayFrameBuffer* picture =
            TessarayDPXReader::readPicture(m_folder + "/" + frameFileName(frameIndex), m_picture);
        if (!picture)
            return false;
        *video = picture;
    }
    if (timecode)
        *timecode = frameTimecode(m_facts.startTimecode, frameIndex);
    if (audio && m_audio)
        *audio = readAudio(frameIndex);
    return true;
}

TessarayAudioFrameBuffer* TessarayLibDPXReader::readAudio(uint32_t frameIndex)
{
    const uint32_t samples = getAudioSamplesForFrame(frameIndex, m_facts.frameRate, m_signalInterlaced);
    // The 2 channels and 2 bytes must match the nextSamples() call below, which clears and fills
    // the whole block: 1600 samples take 6400 bytes.
    TessarayAudioFrameBuffer* buffer = samples ? newAudioBuffer(2, samples, 2) : nullptr;
    if (!buffer)
        return nullptr;
    // After frame 7, frame 8 reads on, while 7 or 9 seeks. Seeking drops the decoded samples and
    // may decode again from the start, so reading in order is much cheaper. The initial -1 makes
    // frame 0 the next in order.
    if (int64_t(frameIndex) != m_lastAudio + 1) {
        const int64_t position = m_audioSamplesPerFrame > 0
                                     ? int64_t(frameIndex) * m_audioSamplesPerFrame
                                     : getAudioSamplesBeforeFrame(frameIndex, m_facts.frameRate, m_signalInterlaced);
        const int32_t result = m_audio->seekSamples(position);
        if (result != 0)
            TSY_LOG("mfimportStreamSeek audio failed %d\n", result);
    }
    uint32_t returned = 0;
    // The buffer is zeroed before samples are written, so a short read leaves silence at its end
    // and the frame still gets a full-length buffer.
    if (m_audio->nextSamples(samples, 2, 2, static_cast<uint8_t*>(buffer->data()), returned) != 0)
        TSY_LOG("sample_info.num_samples_returned is %d\n", int(returned));
    // Moves only when sound is read: a frame fetched without it makes the next request for sound a
    // seek.
    m_lastAudio = frameIndex;
    return buffer;
}
