/*
 * Reads one MXF file whose content packages hold picture, sound and data together. open() sorts
 * the tracks, takes media codes from the labels and corrects them from the first picture's own
 * header. Packages are read through an Elements listener, which says which tracks are wanted and
 * where their bytes go. Stored pictures land directly in pool blocks; MPEG-2 long-GOP pictures are
 * decoded here unless raw mode is set, with m_nextFrame and m_nextPackage kept in step with the
 * decoder. Sound may lie in the clip reader's own memory, so readFrame() interleaves it before
 * anything reads the clip again.
 */
#include "readers/TessarayOP1AReader.h"

#include "base/TessarayDbg.h"
#include "mp4/MovVideoCodes.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "prores/ProResFrameHeader.h"
#include "readers/AncPacketsFromSt436.h"
#include "readers/mxf_reader/MxfPlayoutTimecode.h"
#include "readers/PcmInterleaver.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "video/DnxFrameHeader.h"
#include "video/Mpeg2BitReader.h"
#include "video/Mpeg2Decoder.h"
#include "video/Mpeg2SliceJobs.h"
#include "video/Mpeg2StreamAnalysis.h"
#include "video/XdcamQuality.h"

#include <algorithm>
#include <cstring>

namespace {

// A request this many frames ahead of the decoder continues decoding instead of restarting.
constexpr uint32_t kLongGopLookAhead = 15;

// The defaults stand for 8-bit MPEG-2 long GOP, so an empty return from pictureKindOf() means
// exactly that. The guess is tested later: probeFirstPicture() refuses the clip if its first
// picture has no such stream.
struct PictureKind {
    TessarayCodec codec = TsyCodec::XDCAM;
    TessarayQuality quality = 1141;
    TessarayPixelFormat_t pixelFormat = TsyPixelFormat::YUV8;
};

// Compares label bytes from index `from` on. A label has 16 bytes, so `from` plus the number of
// bytes must not exceed 16.
bool hasPrefix(const mxf::Ul& label, std::initializer_list<uint8_t> bytes, size_t from)
{
    return std::equal(bytes.begin(), bytes.end(), label.bytes + from);
}

// Byte 13 of a generic-container label: the mapping of the essence.
constexpr uint8_t kMapD10 = 0x01;
constexpr uint8_t kMapUncompressed = 0x05;
constexpr uint8_t kMapJpeg2000 = 0x0c;
constexpr uint8_t kMapAvc = 0x10;
constexpr uint8_t kMapVc3 = 0x11;
constexpr uint8_t kMapProRes = 0x1c;

// Byte 13 of the container label picks the codec; the quality comes from byte 14 or from the
// coding label. For DNxHD and JPEG 2000 a quality of -1 is provisional, and probeFirstPicture()
// works it out from the first picture.
PictureKind pictureKindOf(const MXFTrack& track)
{
    const mxf::Ul& container = track.essenceContainerLabel;
    const mxf::Ul& coding = track.pictureEssenceCodingLabel;
    const bool tenBit = track.video.componentDepth == 10;
    // A generic-container label of any registry version.
    if (!mxf::equalsPrefix(container, mxf::essenceContainerLabel(0, 0, 0, 0), 13, true))
        return {};
    switch (container.bytes[13]) {
    case kMapD10: {
        const uint8_t rate = container.bytes[14];
        // Values 1 to 6 share qualities in pairs: 1 and 2 give 1502, 3 and 4 give 1501, 5 and 6
        // give 1500. Any other value falls back to the default kind.
        if (rate < 1 || rate > 6)
            return {};
        return {TsyCodec::MpegIMX, rate <= 2 ? 1502 : rate <= 4 ? 1501 : 1500, TsyPixelFormat::YUV8};
    }
    case kMapAvc: {
        // All eight bytes must match for XAVC. Any other coding label in this container counts as
        // AVC-Intra, 1200 if the seven bytes below match and 1201 if not.
        if (hasPrefix(coding, {0x04, 0x01, 0x02, 0x02, 0x01, 0x32, 0x30, 0x01}, 8))
            return {TsyCodec::XAVC, 1652, TsyPixelFormat::YUV10};
        const bool class50 = hasPrefix(coding, {0x04, 0x01, 0x02, 0x02, 0x01, 0x32, 0x21}, 8);
        return {TsyCodec::AVCIntra, class50 ? 1200 : 1201, TsyPixelFormat::YUV10};
    }
    case kMapVc3: {
        constexpr struct {
            uint8_t compression;
            TessarayQuality quality;
        } kDnxhr[] = {{0x28, 1023}, {0x27, 1024}, {0x26, 1025}, {0x25, 1026}, {0x24, 1022}};
        for (const auto& row : kDnxhr) {
            if (coding == mxf::codingVc3(0x0d, row.compression)) {
                // Quality 1022 is RGB, with 10 bits if the description says so and 12 otherwise.
                // Quality 1026 is 10-bit only at a described depth of 10, and the remaining rows
                // are 8-bit.
                const TessarayPixelFormat_t format = row.quality == 1022 ? (tenBit ? TsyPixelFormat::RGB10 : TsyPixelFormat::RGB12)
                                                     : row.quality == 1026 && tenBit ? TsyPixelFormat::YUV10
                                                                                     : TsyPixelFormat::YUV8;
                return {TsyCodec::DNxHR, row.quality, format};
            }
        }
        // No row matched, so the codec, quality and pixel format given here are only placeholders
        // until the frame header is parsed.
        return {TsyCodec::DNxHD, -1, TsyPixelFormat::YUV8};
    }
    case kMapJpeg2000: {
        // Lossless needs bytes 8 to 14, one of two values in byte 15 and 0x0a in byte 7 together.
        // If one of them differs, the quality is left to the data rate.
        const bool lossless = hasPrefix(coding, {0x04, 0x01, 0x02, 0x02, 0x03, 0x01, 0x01}, 8) &&
                              (coding.bytes[15] == 0x7f || coding.bytes[15] == 0x02) && coding.bytes[7] == 0x0a;
        return {TsyCodec::J2K, lossless ? 1601 : -1, tenBit ? TsyPixelFormat::YUV10 : TsyPixelFormat::YUV8};
    }
    case kMapProRes: {
        // The registered label (profile in byte 14) and the older private one (profile in byte 15).
        uint8_t profile = 0;
        if (hasPrefix(coding, {0x04, 0x01, 0x02, 0x02, 0x03, 0x06}, 8))
            profile = coding.bytes[14];
        else if (hasPrefix(coding, {0x0e, 0x04, 0x02, 0x01, 0x02, 0x11}, 8))
            profile = coding.bytes[15];
        // Profiles 1 to 5 become qualities 100 to 104; 0, which also stands for an unknown label,
        // and values above 5 give -1. The pixel format is replaced once the frame header is read.
        const TessarayQuality quality = profile >= 1 && profile <= 5 ? TessarayQuality(99 + profile) : -1;
        return {TsyCodec::ProRes, quality, TsyPixelFormat::YUV8};
    }
    case kMapUncompressed:
        return {TsyCodec::Uncompressed, kUncompressedQuality, tenBit ? TsyPixelFormat::YUV10 : TsyPixelFormat::YUV8};
    default:
        return {};
    }
}

// JPEG 2000 qualities by the bytes a second the first picture gives.
TessarayQuality jpeg2000Quality(uint64_t bytesPerSecond)
{
    // The limits rise although the codes do not, so the order of the tests matters. Pictures of
    // 600000 bytes at 25 a second make 15000000 and give 1605; 800000 bytes make 20000000 and give
    // 1606.
    if (bytesPerSecond <= 15759359)
        return 1605;
    if (bytesPerSecond <= 21002239)
        return 1606;
    if (bytesPerSecond <= 26245119)
        return 1602;
    if (bytesPerSecond < 32798720)
        return 1603;
    if (bytesPerSecond < 65566720)
        return 1604;
    return -1;
}

// The first sequence header of a picture, with its extensions; false when there is none.
bool parseFirstSequenceHeader(std::span<const uint8_t> picture, Mpeg2Headers& headers)
{
    Mpeg2BitReader reader{};
    reader.attach(picture.data(), uint32_t(picture.size()));
    uint32_t code = kMpeg2NoStartCode;
    // Passes over other start codes until a sequence header or the end of the picture stops it.
    while ((code = reader.nextStartCode()) != kMpeg2NoStartCode && code != kMpeg2SequenceHeaderCode) {
    }
    if (code != kMpeg2SequenceHeaderCode)
        return false;
    parseSequenceHeader(reader, headers);
    // A header that states a zero width or height counts as none, since these values become the
    // clip's size.
    return headers.horizontal_size_value > 0 && headers.vertical_size_value > 0;
}

// Also changes the caller's width: 1440 becomes 1920. Only a width of 720 looks at the height, and
// only 720 and 1920 look at the scan; a width not listed gives -1.
TessarayResolution_t resolutionOf(int32_t& width, int32_t height, bool interlaced)
{
    if (width == 1440)
        width = 1920;
    switch (width) {
    case 720:
        return getResolutionCode(720, height, interlaced);
    case 1280:
        return TsyResolution::HD720p;
    case 1920:
        return interlaced ? TsyResolution::HD1080i : TsyResolution::HD1080p;
    case 2048:
        return TsyResolution::DCI2K;
    case 3840:
        return TsyResolution::UHD;
    case 4096:
        return TsyResolution::DCI4K;
    default:
        return -1;
    }
}

} // namespace

// What one content package gave: the picture (in a page-pool buffer, or kept in a caller's
// bytes for decoding), each sound track's element and the data element, the last two in the
// reader's bytes, which every frame reuses.
class TessarayOP1AReader::Elements final : public MXFReaderListener {
public:
    // Skip leaves the picture out, Keep puts it into the caller's vector and Pool into a page-pool
    // block. Keep needs a non-null `coded`.
    enum class Picture { Skip, Keep, Pool };

    Elements(TessarayOP1AReader& reader, Picture picture, bool wantSound, bool wantData,
             std::vector<uint8_t>* coded = nullptr)
        : m_reader(reader)
        , m_picture(picture)
        , m_wantSound(wantSound)
        , m_wantData(wantData)
        , m_coded(coded)
    {
        // A track whose element this package lacks gives silence, not the last frame's sound.
        // The copies' bytes stay allocated, so that taking the next element clears nothing.
        if (wantSound) {
            reader.m_soundBytes.resize(reader.m_soundTracks.size());
            reader.m_soundElements.assign(reader.m_soundTracks.size(), {});
        }
        // Without this, a package that has no data element would repeat the packets of the package
        // before.
        if (wantData)
            reader.m_dataBytes.clear();
    }
    // A picture that nobody took, after a failed read or a mere probe, goes back to the pool here.
    ~Elements() override
    {
        if (picture)
            m_reader.releaseVideoFrame(picture);
    }

    int accept_frame(uint32_t track, int64_t) override
    {
        // An absent picture or data track is -1 and matches no index, so the track then falls
        // through to the sound test.
        if (int32_t(track) == m_reader.m_pictureTrack)
            return m_picture != Picture::Skip;
        if (int32_t(track) == m_reader.m_dataTrack)
            return m_wantData;
        return m_wantSound && soundSlot(track) >= 0;
    }
    int allocate_buffer(uint32_t track, uint8_t** buffer, uint32_t size) override
    {
        if (int32_t(track) == m_reader.m_pictureTrack && m_picture == Picture::Pool) {
            // One picture a frame: a second picture element is refused.
            *buffer = nullptr;
            if (picture)
                return 0;
            // An empty pool leaves the pointer null, and the return value below passes that on as
            // a refusal.
            picture = newVideoBuffer(size);
            *buffer = picture ? picture->data() : nullptr;
        } else {
            std::vector<uint8_t>& bytes = bytesOf(track);
            bytes.resize(size);
            *buffer = bytes.data();
        }
        return *buffer != nullptr;
    }
    void deallocate_buffer(uint32_t track, uint8_t** buffer) override
    {
        // In Pool mode without a picture there is nothing to undo. The second condition keeps
        // bytesOf() from being called then, as it would dereference a null m_coded.
        if (int32_t(track) == m_reader.m_pictureTrack && picture)
            m_reader.releaseVideoFrame(std::exchange(picture, nullptr));
        else if (int32_t(track) != m_reader.m_pictureTrack || m_picture == Picture::Keep)
            bytesOf(track).clear();
        *buffer = nullptr;
    }
    int receive_frame(uint32_t track, uint8_t*, uint32_t size, int64_t) override
    {
        if (int32_t(track) == m_reader.m_pictureTrack) {
            // The buffer may have been given for the rest of the package too.
            if (picture) {
                // `size` is the element's real length. A block given for 900000 bytes that
                // received 700000 is narrowed to 700000, because decoders go by the buffer's size.
                picture = narrowVideoBuffer(picture, size);
                picture->setUsedLength(size);
            } else {
                m_coded->resize(size);
            }
            pictureSeen = true;
        } else {
            std::vector<uint8_t>& bytes = bytesOf(track);
            // The resize comes before the element is noted for its slot, so that what is noted has
            // the final length.
            bytes.resize(size);
            if (const int32_t slot = m_wantSound ? soundSlot(track) : -1; slot >= 0)
                m_reader.m_soundElements[size_t(slot)] = bytes;
        }
        return 1;
    }
    // Sound is interleaved before the clip reads again, so it is taken where it lies.
    int receive_held(uint32_t track, const uint8_t* bytes, uint32_t size, int64_t) override
    {
        const int32_t slot = m_wantSound ? soundSlot(track) : -1;
        // Only sound is taken this way. Data is attached after decoding, which reads the clip
        // again, so it needs a copy of its own.
        if (slot < 0)
            return 0;
        m_reader.m_soundElements[size_t(slot)] = {bytes, size};
        return 1;
    }
    // The picture buffer, now the caller's.
    TessarayFrameBuffer* takePicture() { return std::exchange(picture, nullptr); }

    // Tells readPicture() that a picture arrived; in Keep mode the pointer below stays null and
    // cannot show it.
    bool pictureSeen = false;
    TessarayFrameBuffer* picture = nullptr;

private:
    // Where the element of a track other than a pooled picture goes.
    std::vector<uint8_t>& bytesOf(uint32_t track)
    {
        // Reached for the picture only in Keep mode, where m_coded is set.
        if (int32_t(track) == m_reader.m_pictureTrack)
            return *m_coded;
        if (int32_t(track) == m_reader.m_dataTrack)
            return m_reader.m_dataBytes;
        // The track must be one that accept_frame() let through: for any other, soundSlot() gives
        // -1, which is no index.
        return m_reader.m_soundBytes[size_t(soundSlot(track))];
    }
    // Gives a track's place among the sound tracks, not in the file. With picture 0, sound 1, data
    // 2 and sound 3, track 3 has slot 1.
    int32_t soundSlot(size_t track) const
    {
        const auto& tracks = m_reader.m_soundTracks;
        const auto found = std::find(tracks.begin(), tracks.end(), track);
        return found == tracks.end() ? -1 : int32_t(found - tracks.begin());
    }

    TessarayOP1AReader& m_reader;
    Picture m_picture;
    bool m_wantSound;
    bool m_wantData;
    std::vector<uint8_t>* m_coded;
};

TessarayOP1AReader::TessarayOP1AReader(bool rawMode) : m_rawMode(rawMode) {}

TessarayOP1AReader::~TessarayOP1AReader()
{
    close();
}

// open() adds to the sound track list and the channel count, so both must be emptied between
// clips. The decoder object is kept for the next long-GOP clip.
void TessarayOP1AReader::close()
{
    if (m_mpeg && m_mpegOpen)
        m_mpeg->close();
    m_mpegOpen = false;
    // With m_shownOf at 0, shownFrames() counts afresh for the next clip instead of answering from
    // the last one.
    m_shownFrames = m_shownOf = 0;
    m_clip.close();
    m_facts.isOpen = false;
    m_pictureTrack = m_dataTrack = -1;
    m_hasCaptions = false;
    m_soundTracks.clear();
    m_facts.audioChannels = m_channelsPerTrack = 0;
    m_facts.codec = m_facts.quality = m_facts.resolution = m_facts.frameRate = m_facts.pixelFormat = -1;
    m_width = m_height = 0;
    m_nextFrame = m_nextPackage = 0;
}

bool TessarayOP1AReader::open(const std::string& path)
{
    close();
    if (path.empty())
        return false;
    if (!m_clip.open(path)) {
        TSY_LOG("OP1aReader: '%s' is not read: %s", path.c_str(), m_clip.error().c_str());
        return false;
    }
    const auto& tracks = m_clip.clip().tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const MXFTrack& track = tracks[i];
        if (track.isVideo) {
            m_pictureTrack = int32_t(i);
        } else if (track.isData) {
            m_dataTrack = int32_t(i);
        } else {
            // Interleaving steps through a track by its channels times its sample width.
            if (track.audio.channelCount == 0 || track.audio.bitsPerSample == 0) {
                TSY_LOG("OP1aReader: '%s' is not read: sound track %zu has %u channels of %u bits", path.c_str(), i,
                        unsigned(track.audio.channelCount), unsigned(track.audio.bitsPerSample));
                return false;
            }
            m_soundTracks.push_back(i);
            m_facts.audioChannels += int32_t(track.audio.channelCount);
            // The widest track decides what getWrappingFormat() reports.
            m_channelsPerTrack = std::max(m_channelsPerTrack, int32_t(track.audio.channelCount));
            // Rounded up to whole bytes: 16 bits take 2 and 20 bits take 3. The last track's value
            // stays, and the loop further down holds all the tracks against it.
            m_bytesPerSample = int32_t((track.audio.bitsPerSample + 7) / 8);
        }
    }
    if (m_pictureTrack < 0) {
        TSY_LOG("OP1aReader: '%s' is not read: it holds no picture track", path.c_str());
        return false;
    }
    // Sound tracks must share one sample width to be interleaved.
    for (size_t index : m_soundTracks)
        if (int32_t((tracks[index].audio.bitsPerSample + 7) / 8) != m_bytesPerSample)
            return false;
    const MXFTrack& picture = tracks[size_t(m_pictureTrack)];
    // Size and scan are provisional here. For MPEG-2 the sequence header replaces them in
    // describePictures(), which must therefore run before the resolution and frame rate codes are
    // worked out.
    m_width = int32_t(picture.video.displayWidth);
    m_height = int32_t(picture.video.displayHeight);
    m_facts.interlaced = picture.video.frameLayout != 0;
    if (!describePictures(picture))
        return false;
    m_facts.resolution = resolutionOf(m_width, m_height, m_facts.interlaced);
    const mxf::Rational rate = m_clip.clip().frameRate;
    // The scan goes in because interlaced clips report the field rate: 25 interlaced frames a
    // second give the 50 code.
    m_facts.frameRate = fpsToFrameRateCode(float(rate.numerator) / float(rate.denominator), m_facts.interlaced);
    // The start timecode is the playout timecode of the first frame.
    const TimecodeIndex& playout = m_clip.playoutTimecodeIndex();
    m_timecodeBase = playout.roundedTimecodeBase;
    MXFTimecode start;
    const bool stated = convert_position_to_timecode(playout, 0, &start);
    // Drop-frame counting is accepted only with a base of 30 or 60. A clip that states no timecode
    // starts at zero without it.
    m_facts.dropFrame = stated && start.isDropFrame && (m_timecodeBase == 30 || m_timecodeBase == 60);
    m_facts.startTimecode = stated ? TessarayTimecode(start.hour, start.min, start.sec, start.frame, m_facts.dropFrame,
                                                      m_timecodeBase)
                                   : TessarayTimecode(0u, false, m_timecodeBase);
    // Captions only when the first data element holds packets.
    if (m_dataTrack >= 0) {
        Elements first(*this, Elements::Picture::Skip, false, true);
        // The element opens with its packet count in two bytes, so two zeros mean no packets.
        // While m_hasCaptions is false, readFrame() does not ask for data elements.
        m_hasCaptions = m_clip.readFrame(0, first) && m_dataBytes.size() >= 2 && (m_dataBytes[0] | m_dataBytes[1]) != 0;
    }
    // Set last, since readFrame() refuses to work until then.
    m_facts.isOpen = true;
    return true;
}

// Needs the clip open and m_pictureTrack set, because the listener recognises the picture by that
// index. The codec must be stored before the probe, which branches on it.
bool TessarayOP1AReader::describePictures(const MXFTrack& picture)
{
    const PictureKind kind = pictureKindOf(picture);
    m_facts.codec = kind.codec;
    m_facts.quality = kind.quality;
    m_facts.pixelFormat = kind.pixelFormat;
    // Into a pool block, which another reader is likely to have left: no fresh memory to clear.
    Elements first(*this, Elements::Picture::Pool, false, false);
    // `first` still owns the block, so the probe may look at these bytes only until this function
    // returns.
    return m_clip.readFrame(0, first) && first.picture &&
           probeFirstPicture({first.picture->data(), size_t(first.picture->usedLength())});
}

// Lets the first picture's header overrule the labels. False refuses the clip; codecs without a
// case of their own pass unexamined.
bool TessarayOP1AReader::probeFirstPicture(std::span<const uint8_t> first)
{
    switch (m_facts.codec) {
    case TsyCodec::XDCAM: {
        // Only MPEG-2 pictures are read as long GOP: other essence is refused here. Raw mode
        // needs the sequence header only; decoding mode opens the decoder on it.
        Mpeg2Headers headers{};
        if (m_rawMode) {
            if (!parseFirstSequenceHeader(first, headers))
                return false;
        } else {
            // Made once and reused by later clips; only open() is repeated for each.
            if (!m_mpeg) {
                m_mpeg = std::make_unique<Mpeg2Decoder>();
                m_mpeg->init(decodeSlicesParallel);
            }
            if (!m_mpeg->open(first.data(), uint32_t(first.size())))
                return false;
            m_mpegOpen = true;
            m_mpegFlushed = false;
            headers = m_mpeg->headers;
        }
        // Judged by the coded width, so a stream of 1440 samples counts as 1440 here although
        // resolutionOf() later sets m_width to 1920.
        m_facts.quality = xdcamQuality(headers.horizontal_size_value, headers.chroma_format);
        m_width = headers.horizontal_size_value;
        m_height = headers.vertical_size_value;
        m_facts.interlaced = !headers.progressive_sequence;
        return true;
    }
    case TsyCodec::ProRes: {
        ProResFrameHeaderInfo info;
        if (!parseProResFrameHeader(first.data(), int32_t(first.size()), info))
            return false;
        // Chroma format 3 is 4:4:4, handed on as 12-bit RGB; anything else is taken as 10-bit YUV.
        m_facts.pixelFormat = info.chromaFormat == 3 ? TsyPixelFormat::RGB12 : TsyPixelFormat::YUV10;
        return true;
    }
    case TsyCodec::DNxHD: {
        DnxFrameHeader header;
        if (!parseDnxFrameHeader(first, header))
            return false;
        m_facts.pixelFormat = movPixelFormat(header.pixelFormatIndex).value_or(TsyPixelFormat::YUV8);
        // A copy, because resolutionOf() writes to its width; m_width itself is treated in open().
        int32_t width = m_width;
        const bool interlaced = m_facts.interlaced || header.interlaced;
        const TessarayResolution_t resolution = resolutionOf(width, m_height, interlaced);
        const mxf::Rational rate = m_clip.clip().frameRate;
        const TessarayFramerate_t frameRate = fpsToFrameRateCode(float(rate.numerator) / float(rate.denominator), interlaced);
        // The codec is assigned anew together with the quality, since both follow from the
        // header's compression id, the resolution, the rate and the pixel format.
        std::tie(m_facts.codec, m_facts.quality) =
            movDnxCodecQuality(header.compressionId, resolution, frameRate, m_facts.pixelFormat);
        return true;
    }
    case TsyCodec::J2K:
        // A quality already known from the label, the lossless one, is kept.
        if (m_facts.quality == -1) {
            const mxf::Rational rate = m_clip.clip().frameRate;
            // Multiplied before dividing, so that fractional rates keep their precision. A picture
            // of 1000000 bytes at 24000/1001 makes 23976023 bytes a second and gives 1602.
            m_facts.quality =
                jpeg2000Quality(uint64_t(first.size()) * uint64_t(rate.numerator) / uint64_t(rate.denominator));
        }
        return true;
    default:
        return true;
    }
}

// Goes by the widest sound track: one stereo track beside mono ones already makes the clip stereo,
// and more than two channels make it interleaved. A clip without sound reports plain OP1a.
TessarayWrapper TessarayOP1AReader::getWrappingFormat()
{
    if (m_channelsPerTrack == 2)
        return TsyWrapper::OP1aStereo;
    return m_channelsPerTrack <= 1 ? TsyWrapper::OP1aMXF : TsyWrapper::OP1aInterleaved;
}

// Asks for neither sound nor data, so m_dataBytes survives while the decoder fetches pictures. A
// package may read well and still hold no picture, hence the second condition.
bool TessarayOP1AReader::readPicture(uint32_t frame, std::vector<uint8_t>& picture)
{
    Elements elements(*this, Elements::Picture::Keep, false, false, &picture);
    return m_clip.readFrame(frame, elements) && elements.pictureSeen;
}

bool TessarayOP1AReader::readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                                   TessarayTimecode* timecode, bool, bool useGOPTimecode)
{
    if (!video || !m_facts.isOpen || frameIndex >= m_clip.frameCount())
        return false;
    const bool decoding = m_facts.codec == TsyCodec::XDCAM && !m_rawMode;
    const bool wantSound = audio && !m_soundTracks.empty();
    // When decoding, this pass fetches only sound and data. The pictures needed for the frame may
    // lie in other packages, and decodeLongGop() reads them itself.
    Elements elements(*this, decoding ? Elements::Picture::Skip : Elements::Picture::Pool, wantSound, m_hasCaptions);
    // If there is nothing to fetch but a picture to be decoded, the package is not read here.
    if ((!decoding || wantSound || m_hasCaptions) && !m_clip.readFrame(frameIndex, elements))
        return false;
    // Before decoding reads the clip again: the sound may lie in the clip reader's bytes.
    TessarayAudioFrameBuffer* sound = wantSound ? interleaveSound() : nullptr;
    TessarayFrameBuffer* picture = decoding ? decodeLongGop(frameIndex, timecode, useGOPTimecode) : elements.takePicture();
    // The sound was made first and belongs to nobody yet, so it has to be released before the call
    // fails.
    if (!picture) {
        if (sound)
            releaseAudioFrame(sound);
        return false;
    }
    if (m_hasCaptions)
        attachAncillary(m_dataBytes, *picture);
    *video = picture;
    // A sound buffer that could not be made does not fail the frame: `audio` is then null beside a
    // valid picture.
    if (wantSound)
        *audio = sound;
    // In the excepted case decodeLongGop() has already written the timecode from the picture-group
    // header.
    if (timecode && !(decoding && useGOPTimecode))
        *timecode = frameTimecode(m_facts.startTimecode, frameIndex);
    return true;
}

void TessarayOP1AReader::attachAncillary(std::span<const uint8_t> element, TessarayFrameBuffer& picture)
{
    attachAncPacketsSt436(element, picture);
}

// readFrame() calls this only for a clip with sound tracks, so the starting value of `samples` is
// replaced by a real count.
TessarayAudioFrameBuffer* TessarayOP1AReader::interleaveSound()
{
    const auto& tracks = m_clip.clip().tracks;
    const uint32_t bytes = uint32_t(m_bytesPerSample);
    uint32_t samples = UINT32_MAX;
    m_soundRuns.clear();
    for (size_t slot = 0; slot < m_soundTracks.size(); ++slot) {
        const size_t frameBytes = size_t(tracks[m_soundTracks[slot]].audio.channelCount) * bytes;
        m_soundRuns.push_back({m_soundElements[slot], frameBytes});
        // The shortest track sets the count, so no run is read past its end. A stereo element of
        // 11520 bytes with three-byte samples holds 11520 / 6 = 1920; beside a track of 1918, the
        // frame gets 1918.
        samples = std::min<uint32_t>(samples, uint32_t(m_soundElements[slot].size() / frameBytes));
    }
    TessarayAudioFrameBuffer* buffer = newAudioBuffer(uint32_t(m_facts.audioChannels), samples, bytes);
    if (!buffer)
        return nullptr;
    interleavePcm(m_soundRuns, samples, buffer->data());
    return buffer;
}

// Finds the package from which decoding must start for `frame` to come out whole. If frame 40 lies
// in an open GOP that begins at 36, and the GOP before begins at 24, the answer is 24.
uint32_t TessarayOP1AReader::decodeStart(uint32_t frame)
{
    std::vector<uint8_t> picture;
    // The nearest package at or before `from` whose picture has a GOP header, with its picture.
    const auto gopStart = [&](uint32_t from) {
        // When this stops above 0, `picture` holds the package it stopped at, and the closed-GOP
        // test relies on that. Package 0 is accepted without being read, which is why that test
        // first asks for a start above 0.
        while (from > 0 && !(readPicture(from, picture) && mpeg2HasGopHeader(picture.data(), uint32_t(picture.size()))))
            --from;
        return from;
    };
    const uint32_t start = gopStart(std::min(frame, m_clip.frameCount() - 1));
    // An open GOP's first pictures refer to the GOP before it.
    if (start > 0 && !mpeg2IsClosedGop(picture.data(), uint32_t(picture.size())))
        return gopStart(start - 1);
    return start;
}

// Counts the frames from the clip's start that have a picture to show. The result is kept together
// with the package count it was worked out for, and a changed count has it worked out again.
uint32_t TessarayOP1AReader::shownFrames()
{
    // A GOP of more pictures than this is not looked for: its clip is taken as whole.
    constexpr uint32_t kLongestGop = 64;
    const uint32_t packages = m_clip.frameCount();
    if (packages == m_shownOf)
        return m_shownFrames;
    m_shownOf = packages;
    m_shownFrames = packages;
    std::vector<uint8_t> picture;
    uint32_t start = packages;
    // Walks back from the last package to the nearest GOP header. A package that cannot be read is
    // passed over like one without a header.
    while (start > 0 && packages - start < kLongestGop) {
        --start;
        if (readPicture(start, picture) && mpeg2HasGopHeader(picture.data(), uint32_t(picture.size())))
            break;
    }
    if (packages == 0 || packages - start >= kLongestGop)
        return m_shownFrames;
    // Each picture of the last GOP shows the frame of its temporal reference from the GOP's start.
    std::vector<bool> shown(packages - start);
    for (uint32_t package = start; package < packages; ++package) {
        const int reference = readPicture(package, picture)
                                  ? mpeg2GetTemporalReference(picture.data(), uint32_t(picture.size()))
                                  : -1;
        // A reference outside the packages present is ignored; it stands for a frame that the clip
        // does not reach.
        if (reference >= 0 && uint32_t(reference) < shown.size())
            shown[size_t(reference)] = true;
    }
    // Packages 90 to 94 with references 2, 0, 1, 5 and 3 fill places 0 to 3 of five. The gap is at
    // 4, so 94 frames are shown. Without a gap the sum is the package count.
    const auto gap = std::find(shown.begin(), shown.end(), false);
    m_shownFrames = start + uint32_t(gap - shown.begin());
    if (m_shownFrames < packages)
        TSY_LOG("OP1aReader: the last GOP of the clip is cut short: frames from %u on show no picture of their own "
                "and are not decoded",
                m_shownFrames);
    return m_shownFrames;
}

TessarayFrameBuffer* TessarayOP1AReader::decodeLongGop(uint32_t frame, TessarayTimecode* timecode, bool useGOPTimecode)
{
    if (!m_mpegOpen || frame >= shownFrames())
        return nullptr;
    // With m_nextFrame at 100, requests for 100 to 115 decode onwards, while 99 or 116 start again
    // at a GOP.
    if (frame < m_nextFrame || frame > m_nextFrame + kLongGopLookAhead) {
        // Both counters start equal, because the pictures given out are numbered from the package
        // where decoding begins.
        m_nextFrame = m_nextPackage = decodeStart(frame);
        m_mpeg->reset();
        m_mpegFlushed = false;
    }
    // Starts as "no picture", so a request that finds the decoder already flushed fails at the
    // check after the loop.
    int result = 1;
    while (frame >= m_nextFrame && !m_mpegFlushed && m_nextPackage < m_clip.frameCount()) {
        if (!readPicture(m_nextPackage, m_coded))
            return nullptr;
        ++m_nextPackage;
        // The last argument is true for as long as the picture to come out next is not the wanted
        // one.
        result = m_mpeg->decodeFrame(m_coded.data(), uint32_t(m_coded.size()), frame != m_nextFrame);
        if (result == -1)
            return nullptr;
        if (m_mpeg->gop.seen) {
            const Mpeg2GopHeader& gop = m_mpeg->gop;
            // m_nextPackage has already moved on, so the package with the header is one before it.
            m_gopStartFrame = m_nextPackage - 1;
            m_gopTimecode = TessarayTimecode(gop.hours, gop.minutes, gop.seconds, gop.pictures,
                                             gop.dropFrame && (m_timecodeBase == 30 || m_timecodeBase == 60),
                                             m_timecodeBase);
            // Cleared so that the next picture-group header is noticed as a new one.
            m_mpeg->gop.seen = 0;
        }
        if (result == 0)
            ++m_nextFrame;
    }
    // The decoder's last anchor picture comes out at the end of the essence.
    if (frame >= m_nextFrame && !m_mpegFlushed) {
        // Set before the call, so the decoder is flushed at most once until a restart clears the
        // flag.
        m_mpegFlushed = true;
        result = m_mpeg->decodeFrame(nullptr, 0, false);
        if (result == 0)
            ++m_nextFrame;
    }
    // Both must hold: the last call gave out a picture, and that picture is the requested one.
    if (frame + 1 != m_nextFrame || result != 0)
        return nullptr;
    // Counts on from the header's timecode: with 01:00:04:00 at package 100, frame 105 gets
    // 01:00:04:05. The comparison keeps the unsigned difference from wrapping for a frame before
    // that package.
    if (useGOPTimecode && timecode)
        *timecode = frameTimecode(m_gopTimecode, frame >= m_gopStartFrame ? frame - m_gopStartFrame : 0);
    // Two bytes a sample: a width of 1280 gives lines of 2560 bytes, and 720 of them fill 1843200.
    const uint32_t pitch = uint32_t(m_width == 1440 ? 1920 : m_width) * 2;
    TessarayFrameBuffer* picture = newVideoBuffer(pitch * uint32_t(m_height));
    if (!picture)
        return nullptr;
    m_mpeg->getPictureUYVY(picture->data(), int(pitch));
    picture->setUsedLength(picture->size());
    return picture;
}
