/*
 * Turns a set of media files, pictures in one place and sound in others, into numbered frames of
 * picture, interleaved sound and timecode. Opening builds the clip set, derives codec, geometry
 * and start timecode from its metadata, probes a first picture where the metadata is not enough,
 * then goes back to frame 0. A read takes one of three routes: stored pictures are copied or
 * repacked, while XDCAM and H.264 pictures are decoded. The routes share the clip set's reading
 * place, so m_position and m_audioPosition must be kept in step with it.
 */
#include "readers/TessarayMXFReader.h"

#include "buffers/PagePool.h"
#include "codec/AvcIntraHeader.h"
#include "decode/H264DecoderChoice.h"
#include "mp4/MovVideoCodes.h"
#include "mxf/MxfLog.h"
#include "prores/ProResFrameHeader.h"
#include "readers/AvidEssenceType.h"
#include "readers/CompositionMediaFiles.h"
#include "readers/OPAtomClipSet.h"
#include "readers/OPAtomMediaCodes.h"
#include "readers/PcmInterleaver.h"
#include "utils/AudioCadence.h"
#include "utils/CodecTables.h"
#include "utils/FileHelpers.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "video/DnxFrameHeader.h"
#include "video/Mpeg2Decoder.h"
#include "video/Join8Plus2ToV210.h"
#include "video/Mpeg2SliceJobs.h"
#include "video/ShiftAndSwapWords.h"
#include "video/XdcamQuality.h"

#include <algorithm>
#include <filesystem>
#include <cstring>

namespace {

// How many packages open looks at for a first picture or sound package with bytes.
constexpr int kProbeReads = 5;
// A long-GOP request this far ahead of the decoder is decoded on to; further ahead, or behind,
// the decoder starts again this many pictures before it.
constexpr int64_t kLongGopReach = 15;
constexpr uint32_t kAvcIntraHeaderBytes = 512;

// v210 lines are padded to whole blocks of 48 pixels in 128 bytes: a width of 1920 gives 40 blocks
// or 5120 bytes, and 1280 is rounded up to 27 blocks or 3456 bytes.
uint32_t v210Pitch(uint32_t width)
{
    return (width + 47) / 48 * 128;
}

// A buffer without bytes stands for a frame whose stored element is empty. It is not null, so
// readFrame counts the frame as read.
TessarayFrameBuffer* emptyPicture()
{
    return new TessarayFrameBuffer(nullptr, 0, nullptr, false, nullptr);
}

} // namespace

TessarayMXFReader::TessarayMXFReader() = default;

TessarayMXFReader::~TessarayMXFReader()
{
    close();
}

bool TessarayMXFReader::open(const std::string& path)
{
    if (path.empty())
        return false;
    // With an error code the test does not throw. A path that cannot be examined counts as no
    // regular file and goes on to the folder listing.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        return openFiles(listCompositionMediaFiles(path));
    std::vector<std::string> files;
    listFilesInDir(path, "*.mxf", files);
    // In name order, so that the sound files keep the order of their channels.
    std::sort(files.begin(), files.end());
    return openList(files, true);
}

bool TessarayMXFReader::openFiles(const std::vector<std::string>& paths)
{
    return openList(paths, false);
}

// Both ways of opening end here. An exception from the parsing below is logged and becomes a plain
// false, so callers have one kind of failure to handle.
bool TessarayMXFReader::openList(const std::vector<std::string>& paths, bool passOverOthers)
{
    close();
    if (paths.empty())
        return false;
    try {
        m_facts.isOpen = openClip(paths, passOverOthers);
    } catch (const std::exception& error) {
        TSY_LOG("TessarayMXFReader: %s cannot be opened: %s\n", paths.front().c_str(), error.what());
        m_facts.isOpen = false;
    }
    // A failed open may leave m_clip built, and getNumFrames and the sound getters test m_clip
    // rather than isOpen, so the remains must be dropped.
    if (!m_facts.isOpen)
        close();
    return m_facts.isOpen;
}

// The order matters: the probe switches on the codec set by setMediaCodes, and it uses up
// pictures, so the return to frame 0 comes last.
bool TessarayMXFReader::openClip(const std::vector<std::string>& paths, bool passOverOthers)
{
    m_clip = std::make_unique<OPAtomClipSet>();
    if (!m_clip->build(paths, passOverOthers) || !setMediaCodes())
        return false;
    return probeFirstPackages() && position(0);
}

bool TessarayMXFReader::setMediaCodes()
{
    const AvidMXFInfo& info = m_clip->info();
    const std::optional<OPAtomPictureCodes> codes = opAtomPictureCodes(info);
    if (!codes)
        return false;
    m_facts.codec = codes->codec;
    m_facts.quality = codes->quality;
    m_facts.pixelFormat = codes->pixelFormat;
    m_facts.dropFrame = info.dropFrame != 0;
    m_facts.interlaced = info.frameLayout != 0;
    m_facts.resolution = opAtomResolution(info, m_facts.interlaced);
    m_facts.frameRate = opAtomFrameRate(info.editRate, m_facts.interlaced);

    // Drop-frame counting is kept only for bases 30 and 60; a drop flag on a clip of base 25, for
    // instance, is ignored.
    const int32_t base = getTimecodeBase(m_facts.frameRate, m_facts.interlaced);
    m_facts.startTimecode = TessarayTimecode(0u, m_facts.dropFrame && (base == 30 || base == 60), base);
    // The start is a signed frame count from 00:00:00:00. Since the timecode takes unsigned
    // counts, a negative one is subtracted by its size, and both are held to 32 bits.
    if (info.startTimecode >= 0)
        m_facts.startTimecode += uint32_t(std::min<int64_t>(info.startTimecode, UINT32_MAX));
    else
        m_facts.startTimecode.subtractFrames(uint32_t(std::min<int64_t>(-info.startTimecode, UINT32_MAX)), base);

    // The DNxHD quality depends on resolution, frame rate and pixel format, so these must be set
    // by now. An ID without a match fails the open.
    if (m_facts.codec == TsyCodec::DNxHD) {
        int quality = -1;
        if (!getDNxQualityForCompressionId(quality, info.avidResolutionID, m_facts.resolution, m_facts.frameRate,
                                           m_facts.pixelFormat))
            return false;
        m_facts.quality = quality;
    } else if (m_facts.codec == TsyCodec::AVCIntra) {
        m_facts.quality = avcIntraQuality(info.avidResolutionID, m_facts.quality);
        // The header is chosen by the final quality, hence after the line above. If none is found
        // the length stays 0 and pictures are handed out without a prefix.
        m_avcIntraHeader = getAVCIntraHeader(m_facts.frameRate, m_facts.quality, m_facts.resolution, m_facts.interlaced);
        m_avcIntraHeaderLength = m_avcIntraHeader ? kAvcIntraHeaderBytes : 0;
    }
    if (m_facts.resolution >= 0 && m_facts.resolution <= TsyResolution::UHD) {
        bool interlaced = false;
        getFrameGeometry(m_frameWidth, m_frameHeight, interlaced, m_facts.resolution);
    }
    return true;
}

// Returns a copy of the first picture with bytes, or nothing when the clip ends or all attempts
// meet empty packages. The clip moves on without m_position following, so the caller must
// reposition afterwards.
std::optional<std::vector<uint8_t>> TessarayMXFReader::nextNonEmptyPicture(int attempts)
{
    for (int read = 0; read < attempts; ++read) {
        const std::optional<std::span<const uint8_t>> picture = m_clip->nextPicture();
        if (!picture)
            return std::nullopt;
        if (!picture->empty())
            return std::vector<uint8_t>(picture->begin(), picture->end());
    }
    return std::nullopt;
}

bool TessarayMXFReader::probeFirstPackages()
{
    const TessarayCodec codec = m_facts.codec;
    // For these codecs the decoder setup, pixel format or quality comes from the picture itself.
    // Other clips open without a look at their pictures, even if the first ones are empty.
    const bool needsPicture = codec == TsyCodec::XDCAM || codec == TsyCodec::ProRes || codec == TsyCodec::H264Cpu ||
                              (codec == TsyCodec::DNxHR && m_facts.quality == -1);
    if (needsPicture) {
        const std::optional<std::vector<uint8_t>> first = nextNonEmptyPicture(kProbeReads);
        if (!first || !probePicture(*first))
            return false;
    }
    return true;
}

bool TessarayMXFReader::probePicture(std::span<const uint8_t> picture)
{
    switch (m_facts.codec) {
    case TsyCodec::XDCAM:
        m_mpeg = std::make_unique<Mpeg2Decoder>();
        m_mpeg->init(decodeSlicesParallel);
        // Opening on the first picture fills the sequence headers, from which the quality is read
        // next.
        if (!m_mpeg->open(picture.data(), uint32_t(picture.size())))
            return false;
        m_facts.quality = xdcamQuality(m_mpeg->headers.horizontal_size_value, m_mpeg->headers.chroma_format);
        return true;
    case TsyCodec::ProRes: {
        ProResFrameHeaderInfo header;
        if (!parseProResFrameHeader(picture.data(), int32_t(picture.size()), header))
            return false;
        // In a ProRes frame header chroma format 3 means 4:4:4, handed out as RGB12; other values
        // are taken as YUV10.
        m_facts.pixelFormat = header.chromaFormat == 3 ? TsyPixelFormat::RGB12 : TsyPixelFormat::YUV10;
        return true;
    }
    case TsyCodec::H264Cpu:
        m_h264 = createH264Decoder(true);
        return m_h264 && m_h264->init(nullptr, 0, m_frameWidth, m_frameHeight, picture.data(), int(picture.size()));
    case TsyCodec::DNxHR: {
        // A VC-3 coding label outside the DNxHR profiles: the picture's compression ID says
        // which DNxHD or DNxHR format it is.
        DnxFrameHeader header;
        if (!parseDnxFrameHeader(picture, header))
            return false;
        // An unknown index falls back to 8-bit YUV. This must be settled before the lookup below,
        // which takes the pixel format and may change the codec as well as the quality.
        m_facts.pixelFormat = movPixelFormat(header.pixelFormatIndex).value_or(TsyPixelFormat::YUV8);
        std::tie(m_facts.codec, m_facts.quality) =
            movDnxCodecQuality(header.compressionId, m_facts.resolution, m_facts.frameRate, m_facts.pixelFormat);
        return true;
    }
    default:
        return true;
    }
}

// Moves pictures and sound together, and changes neither counter when the seek fails. A decoding
// route that starts early thus takes the sound back too: for XDCAM frame 100 both go to 85, and
// readSound then seeks to 100.
bool TessarayMXFReader::position(int64_t frame)
{
    if (!m_clip->seek(frame))
        return false;
    m_position = frame;
    m_audioPosition = frame;
    return true;
}

void TessarayMXFReader::close()
{
    m_facts.isOpen = false;
    m_clip.reset();
    if (m_mpeg)
        m_mpeg->close();
    m_mpeg.reset();
    if (m_h264)
        m_h264->close();
    m_h264.reset();
    m_position = m_audioPosition = 0;
    m_shortSoundReported = false;
    m_avcIntraHeader = nullptr;
    m_avcIntraHeaderLength = 0;
}

uint32_t TessarayMXFReader::getNumFrames()
{
    if (!m_clip)
        return 0;
    // A negative duration counts as no frames, which makes readFrame refuse every index.
    return uint32_t(std::clamp<int64_t>(m_clip->info().clipDuration, 0, UINT32_MAX));
}

int32_t TessarayMXFReader::getNumAudioChannels()
{
    return m_clip ? int32_t(m_clip->soundCount()) : 0;
}

int32_t TessarayMXFReader::getAudioBytesPerSample()
{
    return m_clip ? m_clip->bitsPerSample() / 8 : TessarayMediaFileReader::getAudioBytesPerSample();
}

// Only `video` is required. It is written on success alone, and missing sound does not fail the
// frame. Without sound files `*audio` stays as the caller left it.
bool TessarayMXFReader::readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                                  TessarayTimecode* timecode, bool, bool)
{
    if (!video || !m_facts.isOpen || frameIndex >= getNumFrames())
        return false;
    TessarayFrameBuffer* picture = nullptr;
    try {
        if (m_facts.codec == TsyCodec::XDCAM)
            picture = readLongGopPicture(frameIndex);
        else if (m_facts.codec == TsyCodec::H264Cpu)
            picture = readH264Picture(frameIndex);
        else
            picture = readStoredPicture(frameIndex);
        if (picture && audio && m_clip->soundCount() > 0)
            *audio = readSound(frameIndex);
    } catch (const std::exception& error) {
        TSY_LOG("TessarayMXFReader: frame %u cannot be read: %s\n", frameIndex, error.what());
        // The picture may already be in hand when reading the sound throws, and the caller never
        // gets to see it.
        releaseVideoFrame(picture);
        return false;
    }
    if (!picture)
        return false;
    *video = picture;
    // Each route leaves m_position one past the picture it hands out, so frame 10 arrives here
    // with 11 and gets the start timecode plus 10.
    if (timecode)
        *timecode = frameTimecode(m_facts.startTimecode, uint32_t(std::max<int64_t>(m_position - 1, 0)));
    return true;
}

TessarayFrameBuffer* TessarayMXFReader::readStoredPicture(uint32_t frame)
{
    if (frame != m_position && !position(frame))
        return nullptr;
    const std::optional<std::span<const uint8_t>> element = m_clip->nextPicture();
    if (!element)
        return nullptr;
    // Counted as soon as the element is read, so that m_position still matches the clip if a later
    // check refuses the picture.
    ++m_position;
    if (element->empty())
        return emptyPicture();

    const AvidMXFInfo& info = m_clip->info();
    // Interlaced clips store the height of one field: 540 becomes 1080 lines.
    const uint32_t lines = info.storedHeight * (m_facts.interlaced ? 2 : 1);
    uint64_t length = element->size();
    if (info.essenceType == kAvidEssenceUncompressed10Bit)
        length = uint64_t(v210Pitch(info.storedWidth)) * lines; // every stored line, shown or not
    // Summed in 64 bits, so that an oversized picture is caught before the length is narrowed for
    // the buffer.
    const uint64_t total = m_avcIntraHeaderLength + length;
    if (total > kPagePoolMaxLength)
        return nullptr;
    TessarayFrameBuffer* picture = newVideoBuffer(uint32_t(total));
    if (!picture)
        return nullptr;
    uint8_t* out = picture->data();
    if (m_avcIntraHeaderLength)
        std::memcpy(out, m_avcIntraHeader, m_avcIntraHeaderLength);
    out += m_avcIntraHeaderLength;
    if (info.essenceType == kAvidEssenceUncompressed10Bit) {
        // Track files hold a plane of low bits, then one of high bits in Cb Y Cr Y order (not
        // the byte order of the toolkit's split layout): both planes must be there.
        const uint64_t storedBytes = uint64_t(info.storedWidth) * lines * 5 / 2;
        // 10-bit 4:2:2 takes 20 bits a pixel, so 1920 by 1080 needs 5,184,000 stored bytes. Two
        // pixels share a Cb and Cr pair, which rules out odd widths.
        if (info.storedWidth % 2 != 0 || element->size() < storedBytes) {
            releaseVideoFrame(picture);
            return nullptr;
        }
        join8Plus2ToV210(element->data(), out, int(info.storedWidth), int(lines), int(v210Pitch(info.storedWidth)));
    } else if (info.essenceType == kAvidEssenceUncompressedRgb) {
        // Only the stored lines, at 4 bytes a pixel, are converted; clearing first leaves zeros
        // wherever the element is longer than that.
        std::memset(out, 0, length);
        shiftAndSwapWords(element->data(), out, std::min<uint64_t>(length, uint64_t(info.storedWidth) * lines * 4));
    } else {
        std::memcpy(out, element->data(), element->size());
    }
    picture->setUsedLength(picture->size());
    return picture;
}

TessarayFrameBuffer* TessarayMXFReader::readLongGopPicture(uint32_t frame)
{
    if (!m_mpeg)
        return nullptr;
    // With the decoder at 100, frame 115 is reached by decoding on, while 116 restarts at 101 and
    // 99 restarts at 84.
    if (frame < m_position || frame > m_position + kLongGopReach) {
        if (!position(std::max<int64_t>(int64_t(frame) - kLongGopReach, 0)))
            return nullptr;
        // Reference pictures from the old place must not be used to predict pictures at the new
        // one.
        m_mpeg->reset();
    }
    for (;;) {
        std::optional<std::span<const uint8_t>> picture;
        // One empty package is skipped. A second one, or the end of the clip, is passed to the
        // decoder as no data.
        for (int read = 0; read < 2 && !(picture && !picture->empty()); ++read)
            picture = m_clip->nextPicture();
        const bool data = picture && !picture->empty();
        // Without data the decoder gives out the reference picture it still holds.
        const int result = m_mpeg->decodeFrame(data ? picture->data() : nullptr, data ? uint32_t(picture->size()) : 0,
                                               frame != m_position);
        if (result == -1)
            return nullptr;
        // m_position counts pictures given out, not packages read. A result of 1 only asks for
        // more input, so the clip's reading place can run ahead of this counter.
        if (result == 0)
            ++m_position;
        if (result != 1 && frame < m_position)
            break;
    }
    const AvidMXFInfo& info = m_clip->info();
    // Pictures 1440 wide get lines of 1920 pixels, a pitch of 3840 bytes.
    const uint32_t width = info.displayWidth == 1440 ? 1920 : info.displayWidth;
    const uint32_t pitch = width * 2;
    // The decoder writes every coded line, which may be more than the displayed ones.
    const uint32_t lines = std::max<uint32_t>(info.displayHeight * (m_facts.interlaced ? 2 : 1),
                                              uint32_t(m_mpeg->headers.vertical_size_value));
    // The coded width is widened by the same rule, so a stream wider than the metadata says is
    // refused before it is written into lines too short for it.
    if (width < uint32_t(m_mpeg->codedWidth == 1440 ? 1920 : m_mpeg->codedWidth) || uint64_t(pitch) * lines > kPagePoolMaxLength)
        return nullptr;
    TessarayFrameBuffer* out = newVideoBuffer(pitch * lines);
    if (!out)
        return nullptr;
    m_mpeg->getPictureUYVY(out->data(), int(pitch));
    out->setUsedLength(out->size());
    return out;
}

TessarayFrameBuffer* TessarayMXFReader::readH264Picture(uint32_t frame)
{
    if (!m_h264 || m_frameWidth <= 0 || m_frameHeight <= 0)
        return nullptr;
    if (frame != m_position) {
        // Any jump, even a short one ahead, restarts at a multiple of the assumed group length:
        // for frame 100 that is 90 at base 30, and 96 at other bases.
        const int64_t gop = getTimecodeBase(m_facts.frameRate, m_facts.interlaced) == 30 ? 15 : 12;
        m_h264->flush();
        if (!position(gop * (frame / gop)))
            return nullptr;
    }
    while (int64_t(frame) >= m_position) {
        std::optional<std::span<const uint8_t>> picture;
        for (int read = 0; read < 2 && !(picture && !picture->empty()); ++read)
            picture = m_clip->nextPicture();
        const bool data = picture && !picture->empty();
        const int result = m_h264->decode(data ? picture->data() : nullptr, data ? int(picture->size()) : 0);
        // Once input has run out the decoder is drained with null data. A call that then yields no
        // picture ends the loop, which would otherwise never finish.
        if (result == h264base::kFailed || (!data && result != h264base::kPictureReady))
            return nullptr;
        if (result != h264base::kPictureReady)
            continue;
        if (m_position >= int64_t(frame))
            break;
        // Pictures between the restart and the wanted one are decoded for reference only and
        // dropped, each moving the count on by one.
        m_h264->dropFrame();
        ++m_position;
    }
    if (int64_t(frame) != m_position)
        return nullptr;
    const uint32_t pitch = uint32_t(m_frameWidth) * 2;
    TessarayFrameBuffer* out = newVideoBuffer(pitch * uint32_t(m_frameHeight));
    if (!out)
        return nullptr;
    if (!m_h264->getFrame(out->data(), int(pitch))) {
        releaseVideoFrame(out);
        return nullptr;
    }
    out->setUsedLength(out->size());
    ++m_position;
    return out;
}

TessarayAudioFrameBuffer* TessarayMXFReader::readSound(uint32_t frame)
{
    // The sound files follow the frames asked for, whatever the pictures needed.
    if (m_audioPosition != frame) {
        if (!m_clip->seekSound(frame)) {
            reportShortSound("a sound file", frame);
            return nullptr;
        }
        m_audioPosition = frame;
    }
    const uint32_t bytes = uint32_t(m_clip->bitsPerSample() / 8);
    const uint32_t samples = getAudioSamplesForFrame(frame, m_facts.frameRate, m_facts.interlaced);
    // Each file must give exactly this many bytes: 1920 samples of 3 bytes make 5760. A shorter or
    // longer package counts as missing sound.
    const size_t frameBytes = size_t(bytes) * samples;
    if (bytes == 0 || samples == 0)
        return nullptr;
    std::vector<std::vector<uint8_t>> tracks;
    // If the second of four files fails, the first has already moved on and the last two have not.
    // No requested frame equals -1, so the next read seeks them all again.
    m_audioPosition = -1; // until every file has given this frame
    for (size_t index = 0; index < m_clip->soundCount(); ++index) {
        const std::optional<std::span<const uint8_t>> sound = m_clip->nextSound(index);
        if (!sound || sound->size() != frameBytes) {
            reportShortSound("sound file " + m_clip->soundPath(index), frame);
            return nullptr;
        }
        tracks.emplace_back(sound->begin(), sound->end());
    }
    // Set before the buffer is allocated, because the files have moved on whether or not that
    // succeeds.
    m_audioPosition = frame + 1;
    TessarayAudioFrameBuffer* buffer = newAudioBuffer(uint32_t(tracks.size()), samples, bytes);
    if (!buffer)
        return nullptr;
    std::vector<PcmRun> runs;
    for (const std::vector<uint8_t>& track : tracks)
        runs.push_back({track, bytes});
    // Each file is one run of single samples, so two 24-bit files give 6 bytes per sample time,
    // the first file's sample leading. `tracks` must stay unchanged until this is done.
    interleavePcm(runs, samples, buffer->data());
    return buffer;
}

// Logs once per opened clip, since every later frame would otherwise repeat the message; close()
// clears the flag.
void TessarayMXFReader::reportShortSound(const std::string& which, uint32_t frame)
{
    if (m_shortSoundReported)
        return;
    m_shortSoundReported = true;
    TSY_LOG("TessarayMXFReader: %s ends before frame %u of %u: frames from there on have no sound\n", which.c_str(),
            frame, getNumFrames());
}
