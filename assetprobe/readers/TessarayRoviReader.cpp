/*
 * Opens an MXF or MP4 clip, settles its format once, then hands out single frames as picture,
 * sound and timecode. Opening picks the streams first, because the describing step needs the coded
 * size and stream indexes they give. The container type then chooses between the MXF facts, the
 * XML text beside an MP4 and a reading of the H.264 track itself, and the chosen step fills the
 * shared facts, frame count and target size that frame reads rely on. Picture and sound each
 * remember the frame they read last: the one right after it is decoded on, any other is positioned
 * first. A failed open leaves the reader closed.
 */
#include "assetprobe/readers/TessarayRoviReader.h"

#include "assetprobe/readers/ClipDescription.h"
#include "assetprobe/readers/MediaImportLog.h"
#include "base/TessarayDbg.h"
#include "utils/AudioCadence.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "video/BilinearScalers.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// A stream position that no frame follows.
constexpr int64_t kPositionUnknown = -2;

// The XDCAM codes are picked by coded width in describeMp4. kXdcamHd1920 and kH264Hd also serve as
// the fallbacks in open when the describing step left the quality negative.
constexpr TessarayQuality kXdcamHd1920 = 1139, kXdcamHd1280 = 1140, kXdcamEx1920 = 1141, kXdcamEx1440 = 1142,
                          kXdcamEx1280 = 1143, kH264Hd = 1446;

// The dot stays in the result, so "CLIP.MP4" gives ".mp4" and a path without an extension gives an
// empty string.
std::string lowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char holds for non-ASCII bytes on platforms where it is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// A file that is missing or cannot be opened gives an empty string rather than an error.
// describeMp4 depends on this to tell that an MP4 has no description.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An MXF edit-rate value as a frame-rate code.
TessarayFramerate_t editRateToFrameRate(int32_t editRate, bool interlaced)
{
    // Only codes 3 and 4 depend on the scan: interlaced material is given the field rate, so code
    // 3 is Fps50 when interlaced and Fps25 when progressive. The interlaced flag must therefore be
    // settled before this call.
    switch (editRate) {
    case 1:
        return TsyRate::Fps23_98;
    case 2:
        return TsyRate::Fps24;
    case 3:
        return interlaced ? TsyRate::Fps50 : TsyRate::Fps25;
    case 4:
        return interlaced ? TsyRate::Fps59_94 : TsyRate::Fps29_97;
    case 5:
        return TsyRate::Fps30;
    case 6:
        return TsyRate::Fps50;
    case 7:
        return TsyRate::Fps59_94;
    case 8:
        return TsyRate::Fps60;
    default:
        return TsyRate::Fps29_97;
    }
}

// The picture rate of a track whose samples last `duration` units of 100 ns: the first range
// that holds it.
TessarayFramerate_t sampleDurationToFrameRate(int64_t duration)
{
    // Keeps the division below away from zero and negative durations.
    if (duration <= 0)
        return TsyRate::Fps29_97;
    const double fps = 10000000.0 / double(duration);
    struct Range {
        double above, below;
        TessarayFramerate_t rate;
    };
    // Bounds are exclusive and neighbouring ranges overlap slightly, so the order decides. A
    // duration of 400000 is exactly 25 fps: it is inside 24 to 25.1 and gives code 2, while the 25
    // to 30 range excludes it. A duration of 333667 is about 29.97 fps and gives code 3.
    constexpr Range kRanges[] = {{23, 24, 0},         {23.9999, 24.1, 1}, {24, 25.1, 2}, {25, 30, 3},
                                 {29.9999, 30.1, 4}, {31, 50.1, 5},      {50, 60, 6},   {59.9999, 60.1, 7}};
    for (const Range& range : kRanges)
        if (fps > range.above && fps < range.below)
            return range.rate;
    // Reached by rates outside the table, such as those below 23 or above 60.1, and by the gap
    // from 30.1 to 31.
    return TsyRate::Fps29_97;
}

// The profile of the first sequence parameter set among the first three units of an 'avcC'
// decoder configuration; -1 when there is none.
int32_t avcProfile(const std::vector<uint8_t>& config)
{
    // Seven bytes cover the fixed part read below, and the first byte must be version 1 of the
    // record.
    if (config.size() < 7 || config[0] != 1)
        return -1;
    size_t at = 6; // the count of sequence parameter sets sits at byte 5
    const size_t parameterSets = config[5] & 0x1f;
    // Each unit is a two-byte big-endian length followed by that many bytes. The bound on `at`
    // guarantees that both length bytes exist before they are read.
    for (size_t unit = 0; unit < std::min<size_t>(parameterSets, 3) && at + 2 <= config.size(); ++unit) {
        const size_t length = size_t(config[at]) << 8 | config[at + 1];
        at += 2;
        // The type and profile are the unit's first two bytes, so a shorter unit, or one running
        // past the end of the record, ends the search.
        if (length < 2 || at + length > config.size())
            return -1;
        // The low five bits of the first byte are the unit type, and 7 is a sequence parameter
        // set. A unit starting 0x67 0x64 passes, since 0x67 & 0x1f is 7, and gives profile 100.
        if ((config[at] & 0x1f) == 7)
            return config[at + 1]; // two zero bytes must precede an emulation-prevention byte
        at += length;
    }
    return -1;
}

} // namespace

// On false the reader is closed, even if another clip was open before the call, because the old
// clip is dropped before the new path is looked at.
bool TessarayRoviReader::open(const std::string& requested)
{
    close();
    std::string path = requested;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        std::filesystem::path folder(path);
        // A path with a trailing slash has an empty last part: "clip/" becomes "clip" here, so the
        // file looked for is "clip/clip.MP4" in both spellings.
        if (!folder.has_filename())
            folder = folder.parent_path();
        const std::filesystem::path inside = folder / (folder.filename().string() + ".MP4");
        if (std::filesystem::is_regular_file(inside, error))
            path = inside.string();
    }
    // Still a directory means that the folder did not hold the file named after it.
    if (std::filesystem::is_directory(path, error))
        return false;
    const std::string extension = lowerExtension(path);
    // The wrapper code follows the file name only, while the way the clip is described follows the
    // container type found in the file. Any extension other than these two reports -1.
    m_wrapper = extension == ".mxf" ? TsyWrapper::OP1aMXF : extension == ".mp4" ? TsyWrapper::MP4 : -1;

    int32_t result = 0;
    m_file = mediaimport::ImportFile::open(path, result);
    if (!m_file) {
        TSY_LOG("Error opening file using mfimportFileOpen %d\n", result);
        close();
        return false;
    }
    mediaimport::ContainerInfo container;
    // Streams are opened before the clip is described: both describing paths start from the coded
    // size, and the MP4 path looks up its tracks by the stream indexes found there.
    if (!openStreams() || !m_file->containerInfo(container)) {
        close();
        return false;
    }
    bool described = false;
    if (container.type == mediaimport::kContainerMxf)
        described = describeMxf();
    else if (container.type == mediaimport::kContainerMp4)
        described = describeMp4(path);
    else
        TSY_LOG("RoviReader: %s is neither MXF nor MP4\n", path.c_str());
    if (!described) {
        close();
        return false;
    }
    // describeMxf sets neither codec nor quality, and the XML may leave them out, so negative
    // values are filled in here. The codec comes first because it decides which quality applies.
    if (m_facts.codec < 0)
        m_facts.codec = TsyCodec::XDCAM;
    if (m_facts.quality < 0 && m_facts.codec == TsyCodec::XDCAM)
        m_facts.quality = kXdcamHd1920;
    if (m_facts.quality < 0 && m_facts.codec == TsyCodec::H264Cpu)
        m_facts.quality = kH264Hd;
    if (m_facts.codec != TsyCodec::XDCAM && m_facts.codec != TsyCodec::H264Cpu) {
        TSY_LOG("Unknown codec\n");
        close();
        return false;
    }
    m_facts.pixelFormat = TsyPixelFormat::YUV8;
    // With -1 as the last frame, frame 0 counts as the next one and is read without positioning
    // the streams.
    m_lastPicture = m_lastAudio = -1;
    m_facts.isOpen = true;
    return true;
}

// Walks the streams of each title, keeping the first video stream that can be created and up to
// kMaxAudioStreams audio streams. Sound is optional, a picture is not.
bool TessarayRoviReader::openStreams()
{
    mediaimport::ContainerInfo container;
    if (!m_file->containerInfo(container)) {
        TSY_LOG("Unable to get container information.\n");
        return false;
    }
    logContainer(container);
    for (int32_t title = 0; title < container.titles; ++title) {
        mediaimport::TitleInfo titleInfo;
        if (!m_file->titleInfo(title, titleInfo)) {
            TSY_LOG("Unable to get title %d information.\n", title);
            // A title or stream that gives no information ends only the loop it is in; whatever
            // was opened so far is kept, and the check for a video stream at the end decides.
            break;
        }
        TSY_LOG("  Title %d, ID %d\n", title, titleInfo.id);
        for (int32_t index = 0; index < titleInfo.streams; ++index) {
            mediaimport::StreamInfo info;
            if (!m_file->streamInfo(title, index, info)) {
                TSY_LOG("Unable to get title %d stream %d information.\n", title, index);
                break;
            }
            logStream(info);
            // m_video stays null when creation fails, so a later video stream gets its turn and
            // overwrites the index and type noted here.
            if (mediaimport::isVideoStreamType(info.type) && !m_video) {
                m_videoIndex = index;
                m_videoType = info.type;
                m_video = mediaimport::ImportStream::create(*m_file, title, index);
                if (!m_video)
                    TSY_LOG("mfimportStreamNew failed\n");
                // The target starts equal to the coded size. A describing step changes it only
                // when the pictures are to be scaled.
                if (info.width > 0 && info.height > 0) {
                    m_codedWidth = m_targetWidth = info.width;
                    m_codedHeight = m_targetHeight = info.height;
                    TSY_LOG("width %d height %d\n", info.width, info.height);
                }
            } else if (mediaimport::isAudioStreamType(info.type) && info.decodable) {
                if (m_audio.size() == kMaxAudioStreams) {
                    // The reader's audio layout has room for so many streams; the rest are not heard.
                    TSY_LOG("RoviReader: audio stream %d left out, only %d are read\n", index,
                            int(kMaxAudioStreams));
                    continue;
                }
                const bool aac = info.type == mediaimport::kStreamRawAac;
                // In AAC the channel configuration 7 stands for eight channels, so that value is
                // not a plain count.
                const int32_t channels = aac && info.channels == 7 ? 8 : info.channels;
                const int32_t bits = aac ? 16 : info.bitsPerSample;
                AudioStream audio;
                audio.stream = mediaimport::ImportStream::create(*m_file, title, index);
                // Streams are turned away before their channels are counted. The channel total
                // must match the streams in m_audio, since readAudio sizes its buffer by the total
                // and places the streams by their own counts.
                if (!audio.stream || channels <= 0) {
                    TSY_LOG("mfimportStreamNew failed\n");
                    continue;
                }
                m_rawAac = m_rawAac || aac;
                // Rounds bits up to whole bytes, so 20 and 24 bits both take 3, and keeps the
                // result within 1 to 4. There is one width for the whole reader: the stream
                // accepted last sets it, and readAudio asks all streams for it.
                m_bytesPerSample = std::clamp((bits + 7) / 8, 1, 4);
                audio.index = index;
                audio.channels = uint32_t(channels);
                audio.sampleTotal = info.sampleTotal;
                m_facts.audioChannels += channels;
                // Ends up as the index of the last accepted stream, whose track gives describeMp4
                // the number of samples per frame.
                m_lastAudioIndex = index;
                m_audio.push_back(std::move(audio));
                TSY_LOG("%d channels,  %d bits per sample, %d samples per sec\n", channels, bits, info.sampleRate);
            }
        }
    }
    if (!m_video) {
        TSY_LOG("RoviReader: %s has no picture the reader can decode\n", m_file->path().c_str());
        return false;
    }
    return true;
}

// The steps build on each other: the scan decides the frame rate, and both decide the base of the
// start timecode.
bool TessarayRoviReader::describeMxf()
{
    mediaimport::MxfPicture picture;
    if (!m_file->mxfPicture(picture))
        return false;
    // The count is kept in 32 bits, so a larger one is refused instead of being cut short.
    if (picture.frameCount <= 0 || picture.frameCount > UINT32_MAX) {
        TSY_LOG("RoviReader: %s holds no frames\n", m_file->path().c_str());
        return false;
    }
    m_frames = uint32_t(picture.frameCount);
    m_facts.interlaced = picture.frameLayout == 1 || picture.frameLayout == 3;
    m_facts.frameRate = editRateToFrameRate(picture.editRate, m_facts.interlaced);
    m_facts.startTimecode = TessarayTimecode(picture.hours, picture.minutes, picture.seconds, picture.frames,
                                             picture.dropFrame == 1,
                                             getTimecodeBase(m_facts.frameRate, m_facts.interlaced));
    m_facts.dropFrame = m_facts.startTimecode.dropFrame;
    // The coded width alone picks the raster: 1920 and 1440 are 1080-line material, 1280 and 960
    // are 720p whatever the scan flag says. Other widths fail the open.
    if (m_codedWidth == 1920 || m_codedWidth == 1440) {
        m_facts.resolution = m_facts.interlaced ? TsyResolution::HD1080i : TsyResolution::HD1080p;
    } else if (m_codedWidth == 1280 || m_codedWidth == 960) {
        m_facts.resolution = TsyResolution::HD720p;
    } else {
        TSY_LOG("Unknown frame width %d\n", m_codedWidth);
        return false;
    }
    bool scan = false;
    // Replaces the target size with that of the resolution code. The scan result is not used, as
    // m_facts.interlaced is already set.
    getFrameGeometry(m_targetWidth, m_targetHeight, scan, m_facts.resolution);
    // A coded height off the raster (1088 lines, say) is scaled too: the frame buffers hold the
    // raster's lines only.
    m_resize = m_codedWidth != m_targetWidth || m_codedHeight != m_targetHeight;
    return true;
}

// Takes the format from the XML text where there is one and from the track otherwise. Most XML
// fields are optional, so the resolution and frame rate are checked once at the end.
bool TessarayRoviReader::describeMp4(const std::string& path)
{
    mediaimport::Mp4Track track;
    if (!m_file->mp4Track(m_videoIndex, track))
        return false;
    if (track.sampleCount <= 0 || track.sampleCount > UINT32_MAX) {
        // Without frames there is nothing to show, and the audio's share of a frame is unknown.
        TSY_LOG("RoviReader: %s holds no frames\n", path.c_str());
        return false;
    }
    m_frames = uint32_t(track.sampleCount);
    mediaimport::Mp4Track audioTrack;
    // Only raw AAC positions use this figure. For example, 480000 samples over 250 frames give
    // 1920 per frame, so frame 10 starts at sample 19200. The division relies on the sample count
    // having been checked above.
    if (m_lastAudioIndex >= 0 && m_file->mp4Track(m_lastAudioIndex, audioTrack))
        m_aacSamplesPerFrame = audioTrack.audioSampleTotal / track.sampleCount;

    const std::string text = readText(path + ".xml");
    // Two characters or fewer count as no description, which covers the empty string that a
    // missing file gives.
    if (text.size() <= 2)
        return describeUndescribedH264(track);

    const ClipDescription description = readClipDescription(text);
    m_facts.dropFrame = description.dropFrame.value_or(true);
    // The signal standard comes before the frame rate and stored height, because both of those are
    // read in the light of the interlaced flag it sets.
    if (description.signalStandard)
        signalStandardFormat(*description.signalStandard, m_facts.resolution, m_facts.interlaced);
    if (description.framesPerSecond)
        m_facts.frameRate = describedFrameRate(*description.framesPerSecond, m_facts.interlaced);
    if (description.storedWidth && description.storedHeight) {
        const int64_t width = *description.storedWidth;
        // For interlaced clips the stored height counts the lines of one field, so 540 becomes
        // 1080 before it is compared with the coded height.
        const int64_t height = *description.storedHeight * (m_facts.interlaced ? 2 : 1);
        if (width != m_codedWidth || height != m_codedHeight) {
            // The limits apply only to a size that differs from the coded one. At 8192 by 8192 a
            // picture takes 134217728 bytes, which fits the 32-bit size computed in readFrame.
            if (width < 2 || height < 2 || width > 8192 || height > 8192) {
                TSY_LOG("RoviReader: %s.xml gives the stored size %lldx%lld\n", path.c_str(), (long long)width,
                        (long long)height);
                return false;
            }
            m_targetWidth = int32_t(width);
            m_targetHeight = int32_t(height);
            m_resize = true;
        }
    }
    m_facts.startTimecode = TessarayTimecode(description.timecode.value_or(""),
                                             getTimecodeBase(m_facts.frameRate, m_facts.interlaced));
    // The flag goes into the timecode first and is then asked back through isDropFrame, so the
    // facts report what the timecode itself answers.
    m_facts.startTimecode.dropFrame = m_facts.dropFrame;
    m_facts.dropFrame = m_facts.startTimecode.isDropFrame();
    // An unknown type is only logged and leaves the codec to the fallback in open. A width without
    // a code leaves the quality at -1, and "H264-MP4" sets none, so open fills those in too.
    if (description.compressionType) {
        const std::string& type = *description.compressionType;
        if (type == "XDCAM-EX") {
            m_facts.codec = TsyCodec::XDCAM;
            m_facts.quality = m_codedWidth == 1920 ? kXdcamEx1920 : m_codedWidth == 1280 ? kXdcamEx1280
                            : m_codedWidth == 1440 ? kXdcamEx1440 : -1;
        } else if (type == "XDCAM-HD 50") {
            m_facts.codec = TsyCodec::XDCAM;
            m_facts.quality = m_codedWidth == 1920 ? kXdcamHd1920 : m_codedWidth == 1280 ? kXdcamHd1280 : -1;
        } else if (type == "H264-MP4") {
            m_facts.codec = TsyCodec::H264Cpu;
        } else {
            TSY_LOG("Unkown codec type %s\n", type.c_str());
        }
    }
    if (m_facts.resolution < 0 || m_facts.frameRate < 0) {
        TSY_LOG("RoviReader: %s.xml names no signal standard or frame rate the reader knows\n", path.c_str());
        return false;
    }
    return true;
}

// Works from the coded size and sample duration alone. The resolution, scan and rate are chosen
// together, so that the rate code always suits the scan.
bool TessarayRoviReader::describeUndescribedH264(const mediaimport::Mp4Track& track)
{
    const int32_t profile = avcProfile(track.decoderConfig);
    // A configuration without a readable profile gives -1, which does not refuse the file by
    // itself; the stream type must still be H.264.
    if (m_videoType != mediaimport::kStreamH264 || profile == 110 || profile == 122) {
        TSY_LOG("RoviReader: %s is not an H.264 file the reader takes (profile %d)\n", m_file->path().c_str(),
                profile);
        return false;
    }
    m_facts.codec = TsyCodec::H264Cpu;
    TessarayFramerate_t rate = sampleDurationToFrameRate(track.sampleDuration);
    m_facts.interlaced = track.fieldCoding == 0 || (track.fieldCoding & 1) == 0;
    const bool progressiveRate = rate == TsyRate::Fps23_98 || rate == TsyRate::Fps24 || rate == TsyRate::Fps60;
    // Maps the two frame rates to their field rates and passes other codes through, so a rate that
    // is already Fps50 stays as it is.
    const auto fieldRate = [](TessarayFramerate_t code) {
        return code == TsyRate::Fps29_97 ? TsyRate::Fps59_94 : code == TsyRate::Fps25 ? TsyRate::Fps50 : code;
    };
    // This size already fits its raster, so the target stays equal to the coded size and nothing
    // is scaled.
    if (m_codedWidth == 1280 && m_codedHeight == 720) {
        m_facts.resolution = TsyResolution::HD720p;
        m_facts.interlaced = false;
    } else {
        // A 1920x1080 track at Fps25 is not in the progressive list, so it becomes HD1080i at
        // Fps50. At Fps24 it becomes HD1080p. A 640x480 track at Fps50 becomes HD720p and is
        // scaled up to it.
        const bool hd = (m_codedWidth == 1920 || m_codedWidth == 1440) && m_codedHeight == 1080;
        if (!hd && (rate == TsyRate::Fps50 || rate == TsyRate::Fps59_94)) {
            m_facts.resolution = TsyResolution::HD720p;
            m_facts.interlaced = false;
        } else if (progressiveRate) {
            m_facts.resolution = TsyResolution::HD1080p;
            m_facts.interlaced = false;
        } else {
            // The field-rate codes go with interlaced material only.
            m_facts.resolution = TsyResolution::HD1080i;
            rate = fieldRate(rate);
            m_facts.interlaced = true;
        }
        bool scan = false;
        getFrameGeometry(m_targetWidth, m_targetHeight, scan, m_facts.resolution);
        m_resize = m_targetWidth != m_codedWidth || m_targetHeight != m_codedHeight;
    }
    m_facts.frameRate = rate;
    // The track gives no start time here, so counting begins at one hour, non-drop. The base needs
    // the rate after its change to a field rate.
    m_facts.startTimecode = TessarayTimecode(1, 0, 0, 0, false, getTimecodeBase(rate, m_facts.interlaced));
    m_facts.dropFrame = false;
    return true;
}

// Puts the fields back to the values they have in a new object. It runs at the start of open, on
// its failures and in the destructor, so it must work on a reader that is closed or only partly
// opened.
void TessarayRoviReader::close()
{
    // The streams go before the file they were created from.
    m_audio.clear();
    m_video.reset();
    m_file.reset();
    m_decoded.clear();
    m_decoded.shrink_to_fit();
    // Fresh facts also clear isOpen, which is what makes readFrame refuse calls after a close.
    m_facts = TessarayClipFacts();
    m_videoIndex = m_lastAudioIndex = -1;
    m_videoType = 0;
    m_wrapper = -1;
    m_frames = 0;
    m_bytesPerSample = 2;
    m_rawAac = false;
    m_aacSamplesPerFrame = 0;
    m_codedWidth = m_codedHeight = m_targetWidth = m_targetHeight = 0;
    m_resize = false;
    m_lastPicture = m_lastAudio = -1;
}

// Each output pointer may be null, and that part is then skipped. The two unnamed flags have no
// effect. The picture comes first, so a failed decode returns before any sound is read or
// allocated.
bool TessarayRoviReader::readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                                   TessarayTimecode* timecode, bool, bool)
{
    if (!m_facts.isOpen || frameIndex >= m_frames)
        return false;
    if (video) {
        // UYVY takes two bytes per pixel, so 1920x1080 needs 4147200 bytes.
        const uint32_t size = uint32_t(m_targetWidth) * uint32_t(m_targetHeight) * 2;
        TessarayFrameBuffer* picture = newVideoBuffer(size);
        if (!picture)
            return false;
        if (!readPicture(frameIndex, static_cast<uint8_t*>(picture->data()))) {
            // The buffer is still owned here, since the caller's pointer is set only once the
            // picture is complete.
            releaseVideoFrame(picture);
            return false;
        }
        *video = picture;
    }
    if (timecode)
        *timecode = frameTimecode(m_facts.startTimecode, frameIndex);
    // A clip without sound leaves the caller's pointer untouched. When sound was asked for but no
    // buffer came back, the pointer becomes null and the read still succeeds.
    if (audio && m_facts.audioChannels > 0)
        *audio = readAudio(frameIndex);
    return true;
}

bool TessarayRoviReader::readPicture(uint32_t frameIndex, uint8_t* picture)
{
    uint8_t* decoded = picture;
    // Scaling needs a separate source, so the coded picture goes to m_decoded, which is kept
    // between frames. Without scaling both sizes are equal and the stream decodes straight into
    // the caller's buffer.
    if (m_resize) {
        m_decoded.resize(size_t(m_codedWidth) * size_t(m_codedHeight) * 2);
        decoded = m_decoded.data();
    }
    const int32_t pitch = m_codedWidth * 2;
    // After frame 9, frame 10 is decoded on, while frame 9 again or frame 11 is positioned. The
    // sum is done in 64 bits, so it cannot wrap at the largest frame index.
    const int32_t result = int64_t(frameIndex) == m_lastPicture + 1 ? m_video->nextPicture(decoded, pitch)
                                                                    : m_video->seekPicture(frameIndex, decoded, pitch);
    if (result != 0) {
        TSY_LOG("mfimportStreamGetNext video failed %d\n", result);
        // One more than -2 is -1, which no frame index equals. Resetting to -1 instead would make
        // frame 0 look like the next frame.
        m_lastPicture = kPositionUnknown; // the next read positions the stream, whichever frame it asks for
        return false;
    }
    m_lastPicture = frameIndex;
    if (!m_resize)
        return true;
    const int32_t outPitch = m_targetWidth * 2;
    // A field is taken by starting at its first line and stepping two lines at a time. From 1088
    // to 1080 lines, each field goes from 544 to 540. With an odd height the first field has the
    // extra line: 1081 gives 541 and 540.
    if (m_facts.interlaced && m_targetHeight != m_codedHeight) {
        // Each field on its own, so that the lines of one field never blend into the other's.
        for (int field = 0; field < 2; ++field)
            scaleUyvyRows(decoded + field * pitch, picture + field * outPitch, m_codedWidth,
                          (m_codedHeight + 1 - field) / 2, m_targetWidth, (m_targetHeight + 1 - field) / 2, pitch * 2,
                          outPitch * 2, 0, (m_targetHeight + 1 - field) / 2);
    } else {
        scaleUyvyRows(decoded, picture, m_codedWidth, m_codedHeight, m_targetWidth, m_targetHeight, pitch, outPitch,
                      0, m_targetHeight);
    }
    return true;
}

// Joins the streams into one interleaved buffer. A stream error is logged and does not end the
// read, so the buffer is returned with the full channel layout.
TessarayAudioFrameBuffer* TessarayRoviReader::readAudio(uint32_t frameIndex)
{
    const uint32_t samples = getAudioSamplesForFrame(frameIndex, m_facts.frameRate, m_facts.interlaced);
    const auto channels = uint32_t(m_facts.audioChannels);
    const auto bytes = uint32_t(m_bytesPerSample);
    if (samples == 0)
        return nullptr;
    TessarayAudioFrameBuffer* buffer = newAudioBuffer(channels, samples, bytes);
    if (!buffer)
        return nullptr;
    // Sound keeps its own last frame, apart from the picture's, because a caller may ask for only
    // one of the two.
    const bool inOrder = int64_t(frameIndex) == m_lastAudio + 1;
    // Raw AAC positions are a fixed number of samples per frame, and other sound follows the
    // cadence of the frame rate. The value is used for positioning and in the log.
    const int64_t position = m_rawAac ? m_aacSamplesPerFrame * frameIndex
                                      : getAudioSamplesBeforeFrame(frameIndex, m_facts.frameRate, m_facts.interlaced);
    auto* out = static_cast<uint8_t*>(buffer->data());
    std::vector<uint8_t> work;
    uint32_t channelOffset = 0;
    for (size_t s = 0; s < m_audio.size(); ++s) {
        AudioStream& stream = m_audio[s];
        if (!inOrder) {
            const int32_t result = stream.stream->seekSamples(position);
            if (result != 0)
                TSY_LOG("mfimportStreamSeek audio failed %d\n", result);
        }
        work.resize(size_t(samples) * stream.channels * bytes);
        uint32_t returned = 0;
        const int32_t result = stream.stream->nextSamples(samples, stream.channels, bytes, work.data(), returned);
        if (result != 0) {
            TSY_LOG("mfimportStreamGetNext stream %d audio failed %d on frame %d, num_samples %d sample start %lld, "
                    "samples in stream %lld\n",
                    int(s), result, int(frameIndex), int(samples), (long long)position, (long long)stream.sampleTotal);
            TSY_LOG("sample_info.num_samples_returned is %d\n", int(returned));
        }
        const size_t frameBytes = size_t(stream.channels) * bytes;
        // With two stereo streams of 2-byte samples, channels is 4 and the second stream starts at
        // channel 2. Its sample 3 is copied from byte 12 of work to byte (3 * 4 + 2) * 2 = 28 of
        // the output.
        for (uint32_t i = 0; i < samples; ++i)
            std::memcpy(out + (size_t(i) * channels + channelOffset) * bytes, work.data() + i * frameBytes, frameBytes);
        // Advances after a failed stream as well, so the streams behind it keep their channel
        // positions.
        channelOffset += stream.channels;
    }
    m_lastAudio = frameIndex;
    return buffer;
}

// Both outputs are written even when the result is false, which means that no quality is known.
bool TessarayRoviReader::getCodecInfo(int32_t& codec, int32_t& quality)
{
    codec = m_facts.codec;
    quality = m_facts.quality;
    return m_facts.quality >= 0;
}
