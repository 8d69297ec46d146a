/*
 * Plays a QuickTime movie, alone or in a folder beside WAV files, as numbered frames with picture,
 * sound, captions and timecode. Opening parses the movie, probes its first picture, derives the
 * clip's codes from that and then sets up sound, each step using what the one before stored. A
 * frame request picks one of three picture paths (H.264 decoding, MPEG-2 decoding, or the sample
 * as stored) and one of three sound paths (AAC, companion WAV files, or the movie's PCM). The
 * decoding paths keep their position between calls, so frames asked for in order go on decoding
 * while a jump restarts it. Frame numbers count from 0 and the parser's sample ids from 1, hence
 * the many "+ 1"s.
 */
#include "readers/TessarayMOVReader.h"

#include "base/TessarayDbg.h"
#include "buffers/PagePool.h"
#include "codec/AvcIntraHeader.h"
#include "decode/H264DecoderChoice.h"
#include "encode/h264/H264FrameQueries.h"
#include "mp4/MovClipCodes.h"
#include "prores/ProResFrameHeader.h"
#include "readers/AacTrackDecoder.h"
#include "readers/qt_reader/MovCaptionPacket.h"
#include "readers/PcmByteOrder.h"
#include "readers/PcmInterleaver.h"
#include "utils/AudioCadence.h"
#include "utils/FileHelpers.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "utils/WaveReader.h"
#include "video/DnxFrameHeader.h"
#include "video/Mpeg2Decoder.h"
#include "video/Mpeg2SliceJobs.h"
#include "video/XdcamQuality.h"
#include "writers/mov/MovPictureHeaders.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

namespace {

// The audio tracks one frame's sound is gathered from at most.
constexpr size_t kMaxAudioTracks = 64;
// Pictures the H.264 decoder may still hold back after the last sample.
constexpr int kH264DrainCalls = 15;
// Sample frames in one AAC access unit at the core rate. readAacAudio shifts this left by the
// track's sbrShift, so a shift of 1 makes a unit of 2048 frames.
constexpr uint32_t kAacUnitFrames = 1024;
// Access units decoded and dropped before the wanted one when decoding restarts, so that it decodes
// exactly as in a continuous decode.
constexpr uint64_t kAacPreRollUnits = 1;

} // namespace

// Raw mode hands XDCAM pictures out as stored instead of decoding them. It does not touch H.264,
// which is decoded in either mode.
TessarayMOVReader::TessarayMOVReader(bool rawMode) : m_rawMode(rawMode) {}

// close() also closes the MPEG-2 decoder and clears m_mpegOpen, so the second test cannot close it
// twice.
TessarayMOVReader::~TessarayMOVReader()
{
    if (m_facts.isOpen)
        close();
    if (m_mpeg && m_mpegOpen)
        m_mpeg->close();
}

// Leaves the reader either fully open or back in its closed state. m_facts.isOpen is set before
// the first picture is probed, and a failed probe takes it back through close(), which also
// empties the companions so that the last block is skipped.
bool TessarayMOVReader::open(const std::string& path)
{
    close();
    std::error_code error;
    m_facts.isOpen = std::filesystem::is_directory(path, error) ? openFolder(path) : m_parser.open(path);
    m_nextFrame = m_nextSample = 0;
    if (m_facts.isOpen) {
        m_video = m_parser.videoTracks().front();
        m_numVideoTracks = int32_t(m_parser.videoTracks().size());
        // Counts only the movie's own channels here; the companions' are added at the end, after
        // prepareAudio, which relies on a positive count meaning that the movie has a sound track.
        for (const MovAudioTrack& track : m_parser.audioTracks())
            m_facts.audioChannels += track.entry.channels;
        if (!m_parser.audioTracks().empty())
            m_firstTrackChannels = m_parser.audioTracks().front().entry.channels;
        if (probeFirstPicture()) {
            describeClip();
            prepareAudio();
        } else {
            close();
        }
    } else {
        // The parser's reason has to be logged before reset() below. A folder that does not
        // qualify is turned down without a log line here.
        if (!std::filesystem::is_directory(path, error))
            TSY_LOG("MovReader: '%s' is not played: %s", path.c_str(), m_parser.error().c_str());
        m_parser.reset();
    }
    if (!m_companions.empty()) {
        for (const auto& companion : m_companions)
            m_facts.audioChannels += companion->channelCount();
        // The companions' sample size replaces the one prepareAudio took from the movie: a block
        // of 6 bytes for 2 channels gives 3 bytes per sample.
        m_bytesPerSample = m_companions.front()->blockAlignment() / m_companions.front()->channelCount();
        m_firstTrackChannels = 1;
    }
    return m_facts.isOpen;
}

// A folder qualifies with exactly one movie and at least one WAV file. A WAV file that cannot be
// used is passed over and does not fail the folder.
bool TessarayMOVReader::openFolder(const std::string& path)
{
    std::vector<std::string> movies;
    std::vector<std::string> waves;
    listFilesInDir(path, "*.mov", movies);
    listFilesInDir(path, "*.wav", waves);
    // Companions take their channels in name order, whatever order the file system lists them in.
    std::sort(waves.begin(), waves.end());
    // The count is tested first, so movies.front() is reached only when there is an entry.
    if (movies.size() != 1 || waves.empty() || !m_parser.open(movies.front()))
        return false;
    for (const std::string& name : waves) {
        auto companion = std::make_shared<WaveReader>();
        // A companion must hold whole samples of one size, the size of the first one's.
        if (!companion->open(name) || companion->channelCount() == 0
            || companion->blockAlignment() % companion->channelCount() != 0)
            continue;
        // For example, after a 24-bit stereo file (6 / 2 = 3 bytes), a 16-bit stereo one (4 / 2 =
        // 2 bytes) is left out, because all channels are interleaved with a single sample size.
        const uint32_t bytes = companion->blockAlignment() / companion->channelCount();
        if (!m_companions.empty()
            && bytes != uint32_t(m_companions.front()->blockAlignment() / m_companions.front()->channelCount()))
            continue;
        logWhereCutShort("MovReader", name, *companion);
        m_companions.push_back(std::move(companion));
    }
    m_wrappingFormat = TsyWrapper::MOVWav;
    return true;
}

// Reads one whole sample, by its id from 1, into a buffer the caller can reuse. An id whose size
// is 0 counts as a failure.
bool TessarayMOVReader::readSampleInto(const MovVideoTrack& video, uint64_t sampleId, std::vector<uint8_t>& bytes)
{
    uint32_t size = m_parser.getSampleSize(video.trackId, sampleId);
    if (size == 0)
        return false;
    bytes.resize(size);
    if (!m_parser.readSample(video.trackId, bytes.data(), size, sampleId))
        return false;
    // readSample takes the size by reference and may change it, so the buffer is cut to what was
    // really read.
    bytes.resize(size);
    return true;
}

// Learns from the first sample what the track entry does not settle: the picture size, the scan
// type and, for some kinds, the quality. It fills m_picture and m_video.interlaced, which
// describeClip needs, and leaves the H.264 or XDCAM decoder ready for readFrame.
bool TessarayMOVReader::probeFirstPicture()
{
    MovVideoTrack& video = m_video;
    m_picture = {.width = video.width, .height = video.height};
    std::vector<uint8_t> sample;
    switch (video.entry.kind) {
    case MovVideoKind::H264: {
        // A size without a resolution code is decoded as 1920x1080. This has to be settled before
        // init, which is given the size; the output pitch and buffer size follow from it later.
        if (getResolutionCode(m_picture.width, m_picture.height, false) == -1) {
            m_picture.width = 1920;
            m_picture.height = 1080;
        }
        m_h264 = createH264Decoder(false);
        if (!readSampleInto(video, 1, sample)
            || !m_h264->init(video.entry.avcConfig.data(), int(video.entry.avcConfig.size()), m_picture.width,
                             m_picture.height, sample.data(), int(sample.size())))
            return false;
        const TessarayResolution_t code = getResolutionCode(m_picture.width, m_picture.height, false);
        // A size that maps to one of these two codes is taken as interlaced whatever the decoder
        // reports.
        video.interlaced = code == TsyResolution::NTSCp || code == TsyResolution::PALp || m_h264->isInterlaced();
        return true;
    }
    case MovVideoKind::Xdcam:
    case MovVideoKind::Imx: {
        if (!readSampleInto(video, 1, sample))
            return false;
        // The decoder is created and initialised once, then kept for later clips; only open and
        // close are repeated.
        if (!m_mpeg) {
            m_mpeg = std::make_unique<Mpeg2Decoder>();
            m_mpeg->init(decodeSlicesParallel);
        }
        if (!m_mpeg->open(sample.data(), uint32_t(sample.size())))
            return false;
        m_mpegOpen = true;
        m_mpegFlushed = false;
        video.interlaced = m_mpeg->headers.progressive_sequence ? 0 : 1;
        // XDCAM keeps the decoder open, since readXdcam goes on with it. IMX needed it only for
        // the scan type: its pictures are handed out as stored.
        if (video.entry.kind == MovVideoKind::Xdcam) {
            const int32_t coded = m_mpeg->headers.horizontal_size_value;
            m_picture.quality = xdcamQuality(coded, m_mpeg->headers.chroma_format);
            // A coded width of 1440 is delivered as 1920, while the quality above is worked out
            // from the coded width.
            m_picture.width = coded == 1440 ? 1920 : coded;
            m_picture.height = m_mpeg->headers.vertical_size_value;
        } else {
            m_mpeg->close();
            m_mpegOpen = false;
        }
        return true;
    }
    case MovVideoKind::CineForm:
        return true;
    default:
        return probeMovPictureHeaders(
            [&](std::vector<uint8_t>& bytes) { return readSampleInto(video, 1, bytes); }, video, m_picture);
    }
}

// Turns the track entry and the probed picture into the clip's codes. It must follow
// probeFirstPicture, which may have changed both.
void TessarayMOVReader::describeClip()
{
    const MovClipCodes codes = movClipCodes(m_video, m_picture, m_parser.tracks());
    m_facts.codec = codes.codec;
    m_facts.quality = codes.quality;
    m_facts.resolution = codes.resolution;
    m_facts.frameRate = codes.frameRate;
    m_facts.pixelFormat = codes.pixelFormat;
    m_facts.interlaced = codes.interlaced;
    m_facts.dropFrame = codes.dropFrame;
    m_facts.startTimecode = codes.startTimecode;
    m_halfRateTimecode = codes.halfRateTimecode;
    if (m_video.entry.kind == MovVideoKind::AvcIntra) {
        // This header is put in front of each stored AVC-Intra picture by readStored. It is looked
        // up with the facts just set, and a null result gives length 0, so the samples then go out
        // unchanged.
        m_avcIntraHeader = getAVCIntraHeader(m_facts.frameRate, m_facts.quality, m_facts.resolution, m_facts.interlaced);
        m_avcIntraHeaderLength = m_avcIntraHeader ? uint32_t(kAVCIntraHeaderSize) : 0;
    }
}

// Sets the sample size and, for AAC, one decoder per track with an interleaver that joins their
// output. The first track decides whether the clip's sound is treated as PCM or AAC.
void TessarayMOVReader::prepareAudio()
{
    if (m_facts.audioChannels <= 0)
        return;
    const MovAudioTrack& first = m_parser.audioTracks().front();
    m_bytesPerSample = first.entry.bitsPerSample / 8;
    if (m_firstTrackChannels == 1)
        m_wrappingFormat = first.entry.discreteLabel ? TsyWrapper::MOVDiscrete : TsyWrapper::MOVMono;
    if (!first.entry.isAac)
        return;
    std::vector<size_t> frameSizes;
    for (const MovAudioTrack& track : m_parser.audioTracks()) {
        m_aacDecoders.push_back(std::make_unique<AacTrackDecoder>(track.entry.aacConfig, m_bytesPerSample,
                                                                  track.entry.channels, track.entry.sbrShift));
        // Bytes one track adds to each moment of sound: a stereo track at 2 bytes per sample adds
        // 4.
        frameSizes.push_back(size_t(track.entry.channels) * size_t(m_bytesPerSample));
    }
    m_interleaver = std::make_unique<PcmInterleaver>(std::move(frameSizes));
    // This is the state of a decode from the very start. A first frame at any other position, such
    // as one past an edit, differs from m_audioPosition and makes readAacAudio restart.
    m_audioPosition = 0;
    m_nextAacSample = 1;
}

// Returns to the closed state and may be called when nothing is open, as open() does. The two
// picture decoder objects stay for reuse, but the AAC decoders must go, because readFrame takes
// their presence to mean AAC sound.
void TessarayMOVReader::close()
{
    m_companions.clear();
    m_parser.reset();
    if (m_h264)
        m_h264->flush();
    if (m_mpeg && m_mpegOpen)
        m_mpeg->close();
    m_mpegOpen = false;
    m_aacDecoders.clear();
    m_interleaver.reset();
    m_facts = {};
    m_numVideoTracks = m_firstTrackChannels = m_bytesPerSample = 0;
    m_halfRateTimecode = false;
    m_wrappingFormat = TsyWrapper::MOV;
    m_avcIntraHeader = nullptr;
    m_avcIntraHeaderLength = 0;
}

bool TessarayMOVReader::readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                                  TessarayTimecode* timecode, bool /*reverse*/, bool useGOPTimecode)
{
    // Cleared before any test, so the caller finds null after a failure as well as for a clip
    // without sound.
    if (audio)
        *audio = nullptr;
    if (!video || !m_facts.isOpen || frameIndex >= getNumFrames())
        return false;
    // Written before the picture is read, so it is set even when the picture then fails. readXdcam
    // may replace it with the GOP's timecode.
    if (timecode)
        *timecode = timecodeOf(frameIndex);
    const MovVideoKind kind = m_video.entry.kind;
    TessarayFrameBuffer* picture = nullptr;
    if (kind == MovVideoKind::H264)
        picture = readH264(frameIndex);
    else if (kind == MovVideoKind::Xdcam && !m_rawMode)
        picture = readXdcam(frameIndex, timecode, useGOPTimecode);
    else
        picture = readStored(frameIndex);
    if (!picture)
        return false;
    attachCaptions(frameIndex, *picture);
    *video = picture;
    // Sound is addressed by the frame-rate cadence: a movie of a rate without a code has none.
    if (audio && m_facts.audioChannels > 0 && m_facts.frameRate >= 0) {
        // The order matters: AAC decoders win over companions, and companions over the movie's own
        // PCM tracks.
        if (!m_aacDecoders.empty())
            *audio = readAacAudio(frameIndex);
        else if (!m_companions.empty())
            *audio = readCompanionAudio(frameIndex);
        else if (!m_parser.audioTracks().empty())
            *audio = readMovieAudio(frameIndex);
    }
    // Missing sound does not fail the frame: the picture is returned with a null audio buffer.
    return true;
}

// Prefers the frame's own sample in the timecode track. Without such a track, or when the sample
// cannot be read or is not 4 bytes, it counts on from the clip's start timecode.
TessarayTimecode TessarayMOVReader::timecodeOf(uint32_t frame)
{
    const int32_t editOffset = m_parser.timecodeEditOffset();
    if (m_parser.timecodeTrack() != -1) {
        uint8_t sample[4];
        uint32_t size = sizeof sample;
        if (m_parser.readSample(uint32_t(m_parser.timecodeTrack()), sample, size, uint64_t(frame) + editOffset + 1)
            && size == sizeof sample) {
            TessarayTimecode result = movZeroTimecode(m_facts.dropFrame, m_facts.frameRate, m_facts.interlaced);
            // A half-rate sample counts pairs of frames; the second frame of a pair is one on.
            const int64_t stored = int32_t(movbytes::be32(sample));
            // With a stored value of 50, an even position gives 100 and an odd one 101. The edit
            // offset is part of the position, as it is part of the sample id.
            const int64_t value = m_halfRateTimecode ? stored * 2 + ((frame + uint32_t(editOffset)) & 1) : stored;
            const int32_t base = getTimecodeBase(m_facts.frameRate, m_facts.interlaced);
            // The stored count is signed, so a negative one steps back from zero.
            if (value < 0)
                result.subtractFrames(uint32_t(-value), base);
            else
                result.addFrames(uint32_t(value), base);
            return result;
        }
    }
    return frameTimecode(m_facts.startTimecode, frame + uint32_t(editOffset));
}

// Hands out the sample without decoding it, after the AVC-Intra header if the clip has one. The
// caller owns the buffer until it is released.
TessarayFrameBuffer* TessarayMOVReader::readStored(uint32_t frame)
{
    const MovVideoTrack& video = m_video;
    const uint64_t sample = uint64_t(frame) + uint64_t(std::max(video.editOffset, 0));
    uint32_t size = m_parser.getSampleSize(video.trackId, sample + 1);
    // The header length is taken from the limit rather than added to the size, so a huge size
    // cannot wrap around and pass the test.
    if (size == 0 || size > kPagePoolMaxLength - m_avcIntraHeaderLength)
        return nullptr;
    TessarayFrameBuffer* picture = newVideoBuffer(size + m_avcIntraHeaderLength);
    if (!picture)
        return nullptr;
    if (m_avcIntraHeaderLength)
        std::memcpy(picture->data(), m_avcIntraHeader, m_avcIntraHeaderLength);
    int64_t renderingOffset = 0;
    bool sync = true;
    if (!m_parser.readSample(video.trackId, picture->data() + m_avcIntraHeaderLength, size, sample + 1,
                             &renderingOffset, &sync)) {
        releaseVideoFrame(picture);
        return nullptr;
    }
    // The read may have changed the size, so the used length is set from it afterwards.
    picture->setUsedLength(size + m_avcIntraHeaderLength);
    picture->encodedInfo().keyFrame = sync;
    picture->encodedInfo().compositionOffset = int32_t(renderingOffset);
    m_nextFrame = int32_t(sample);
    return picture;
}

// Finds where decoding has to start for the wanted picture and leaves the decoding itself to
// decodeH264Picture. m_nextFrame is the next picture the decoder will deliver, or -1 after a
// failure.
TessarayFrameBuffer* TessarayMOVReader::readH264(uint32_t frameIndex)
{
    const MovVideoTrack& video = m_video;
    // Pictures are counted in display order from the first stored one; the first edit skips some.
    const int32_t frame = int32_t(frameIndex) + std::max(video.editOffset, 0);
    // After a failed read the decoder's count of pictures is not to be trusted: restart.
    const bool lost = m_nextFrame < 0;
    const int32_t start =
        m_parser.findDecodeStart(video.trackId, frame, lost ? std::numeric_limits<int32_t>::max() : m_nextFrame);
    // A start equal to m_nextFrame means decoding can simply go on. Otherwise both counters move
    // to the start, and the flush drops pictures from the old position that would be counted as
    // new ones.
    if (lost || start != m_nextFrame) {
        m_nextFrame = m_nextSample = start;
        m_h264->flush();
    }
    TessarayFrameBuffer* picture = decodeH264Picture(frame);
    if (!picture)
        m_nextFrame = -1;
    return picture;
}

// Feeds samples until the decoder has delivered the wanted picture, then copies it out.
// m_nextSample may run ahead of m_nextFrame, because the decoder can hold pictures back. A null
// return makes readH264 restart next time.
TessarayFrameBuffer* TessarayMOVReader::decodeH264Picture(int32_t frame)
{
    const MovVideoTrack& video = m_video;
    // Every picture before the wanted one is dropped, whether decoding restarted or goes on.
    int32_t drop = frame - m_nextFrame;
    // Runs once for each picture that comes out. With m_nextFrame at 10 and picture 12 wanted,
    // drop starts at 2: pictures 10 and 11 are dropped, 12 stays in the decoder for getFrame, and
    // m_nextFrame ends at 13, which stops the loops.
    const auto delivered = [&] {
        if (drop > 0) {
            m_h264->dropFrame();
            --drop;
        }
        ++m_nextFrame;
    };
    int result = h264base::kNeedMoreInput;
    std::vector<uint8_t> sample;
    const uint64_t samples = m_parser.sampleCount(video.trackId);
    while (frame >= m_nextFrame && uint64_t(m_nextSample) < samples) {
        // A sample that cannot be read would leave the pictures after it counted as earlier ones.
        if (!readSampleInto(video, uint64_t(m_nextSample) + 1, sample))
            return nullptr;
        ++m_nextSample;
        result = m_h264->decode(sample.data(), int(sample.size()));
        if (result == h264base::kFailed)
            return nullptr;
        if (result == h264base::kPictureReady)
            delivered();
    }
    // Reached with the picture still missing only when the samples have run out. Empty input then
    // makes the decoder give up the pictures it holds, and the call limit ends the loop if none
    // comes.
    for (int call = 0; call < kH264DrainCalls && frame >= m_nextFrame && result != h264base::kFailed; ++call) {
        result = m_h264->decode(nullptr, 0);
        if (result == h264base::kPictureReady)
            delivered();
    }
    if (frame >= m_nextFrame || result != h264base::kPictureReady)
        return nullptr;
    // Two bytes per pixel: a 1920x1080 picture has a pitch of 3840 and takes 4,147,200 bytes.
    const uint32_t pitch = uint32_t(m_picture.width) * 2;
    TessarayFrameBuffer* picture = newVideoBuffer(pitch * uint32_t(m_picture.height));
    if (!picture)
        return nullptr;
    if (!m_h264->getFrame(picture->data(), int32_t(pitch))) {
        releaseVideoFrame(picture);
        return nullptr;
    }
    picture->setUsedLength(picture->size());
    return picture;
}

// Decodes up to the wanted picture and converts it to UYVY. decodeFrame's result steers the loops:
// 0 means a picture came out, -1 a failure, and anything else that more input is needed.
TessarayFrameBuffer* TessarayMOVReader::readXdcam(uint32_t frameIndex, TessarayTimecode* timecode, bool useGOPTimecode)
{
    const MovVideoTrack& video = m_video;
    const int32_t frame = int32_t(frameIndex);
    const int32_t start = m_parser.findDecodeStart(video.trackId, frame, m_nextFrame);
    // After a jump the decoder is reset, and the flushed mark must go too, or the loop below would
    // feed it nothing.
    if (start != m_nextFrame) {
        m_nextFrame = m_nextSample = start;
        m_mpeg->reset();
        m_mpegFlushed = false;
    }
    int result = 1;
    std::vector<uint8_t> sample;
    const int32_t base = getTimecodeBase(m_facts.frameRate, m_facts.interlaced);
    while (frame >= m_nextFrame && !m_mpegFlushed) {
        // A sample that cannot be read, as past the end of the track, ends the feeding and leaves
        // the rest to the flush below.
        if (!readSampleInto(video, uint64_t(m_nextSample) + 1, sample))
            break;
        ++m_nextSample;
        result = m_mpeg->decodeFrame(sample.data(), uint32_t(sample.size()), frame != m_nextFrame);
        if (result == -1)
            return nullptr;
        if (result == 0) {
            // Remembers the latest GOP's timecode with the index of the sample that brought it.
            // Clearing "seen" keeps the same header from being tied to a later sample. Drop-frame
            // is accepted only at base 30 or 60.
            if (m_mpeg->gop.seen) {
                const Mpeg2GopHeader& gop = m_mpeg->gop;
                m_gopStartFrame = m_nextSample - 1;
                m_gopTimecode = TessarayTimecode(gop.hours, gop.minutes, gop.seconds, gop.pictures,
                                                 gop.dropFrame && (base == 30 || base == 60), base);
                m_mpeg->gop.seen = 0;
            }
            ++m_nextFrame;
        }
    }
    while (frame >= m_nextFrame) {
        // The decoder is flushed once per run of decoding. If that did not bring the wanted
        // picture, -1 makes the function return null instead of looping.
        if (m_mpegFlushed) {
            result = -1;
            break;
        }
        m_mpegFlushed = true;
        result = m_mpeg->decodeFrame(nullptr, 0, false);
        if (result != 0)
            break;
        ++m_nextFrame;
    }
    // With a GOP that began at frame 30, frame 35 gets the GOP's timecode plus 5. A GOP that
    // starts after the wanted frame counts as offset 0.
    if (useGOPTimecode && timecode)
        *timecode = frameTimecode(m_gopTimecode, uint32_t(std::max(frame - m_gopStartFrame, 0)));
    if (frame >= m_nextFrame || result != 0)
        return nullptr;
    const uint32_t pitch = uint32_t(m_picture.width) * 2;
    TessarayFrameBuffer* picture = newVideoBuffer(pitch * uint32_t(m_picture.height));
    if (!picture)
        return nullptr;
    m_mpeg->getPictureUYVY(picture->data(), int(pitch));
    picture->setUsedLength(picture->size());
    return picture;
}

// Attaches the frame's caption sample as ancillary data. Every failure on the way simply leaves
// the picture without captions, and the old ancillary data is cleared first so that none is
// carried over.
void TessarayMOVReader::attachCaptions(uint32_t frame, TessarayFrameBuffer& picture)
{
    FrameBufferMetadata metadata = picture.metadata();
    metadata.ancillaryData.reset();
    metadata.ancillaryLength = 0;
    if (m_parser.hasCaptions()) {
        const uint32_t track = uint32_t(m_parser.captionTrack());
        const uint64_t sampleId = uint64_t(frame) + uint64_t(std::max(m_parser.captionEditOffset(), 0)) + 1;
        uint32_t size = m_parser.getSampleSize(track, sampleId);
        // The upper bound is the size of the block the captions are packed into; a sample outside
        // the range is passed over.
        if (size >= 9 && size <= kMovCaptionBlockBytes) {
            std::vector<uint8_t> sample(size);
            std::shared_ptr<uint8_t[]> block(new uint8_t[kMovCaptionBlockBytes]);
            if (m_parser.readSample(track, sample.data(), size, sampleId)) {
                const size_t packed = packMovCaptionSample(std::span(sample).first(size), m_facts.resolution,
                                                           std::span(block.get(), kMovCaptionBlockBytes));
                if (packed > 0) {
                    metadata.ancillaryData = std::move(block);
                    metadata.ancillaryLength = packed;
                }
            }
        }
    }
    picture.setMetadata(metadata);
}

// Fills the block with one PCM track's sound from a sample id on, ending in little-endian order.
// Where the track ends early, the remainder is left to fill.finish().
void TessarayMOVReader::fillFromTrack(const MovAudioTrack& track, uint64_t firstSample, std::span<uint8_t> block)
{
    const size_t frameBytes = size_t(track.entry.channels) * size_t(m_bytesPerSample);
    PcmBlockFill fill(block, frameBytes);
    // A track of another sample size than the first one's cannot share its blocks: silence.
    if (track.entry.bitsPerSample / 8 == m_bytesPerSample) {
        std::vector<uint8_t> run(std::min<size_t>(block.size(), size_t(mp4::kMaxPcmRunFrames) * frameBytes));
        uint64_t sampleId = firstSample;
        // One read may bring fewer frames than are wanted, so the id advances by what was
        // appended: after 1024 frames the next read starts at firstSample + 1024. A read that adds
        // nothing must stop the loop, or it would never end.
        while (!fill.full()) {
            uint32_t got = uint32_t(run.size());
            if (!m_parser.readSample(track.trackId, run.data(), got, sampleId))
                break;
            const size_t frames = fill.append(std::span(run).first(got));
            if (frames == 0)
                break;
            sampleId += frames;
        }
    }
    // Taken before finish(), so that only bytes read from the track are swapped.
    const size_t filled = fill.framesFilled() * frameBytes;
    fill.finish();
    if (track.entry.bigEndian) {
        if (m_bytesPerSample == 2)
            swapBytes16(block.first(filled));
        else if (m_bytesPerSample == 3)
            swapBytes24(block.first(filled));
        else if (m_bytesPerSample == 4)
            swapBytes32(block.first(filled));
    }
}

// Cuts the frame's share of sound out of the movie's PCM tracks. The first track's edit offset
// places all of them.
TessarayAudioFrameBuffer* TessarayMOVReader::readMovieAudio(uint32_t frame)
{
    const auto& tracks = m_parser.audioTracks();
    const uint64_t at = uint64_t(frame) + uint64_t(std::max(tracks.front().editOffset, 0));
    const uint32_t count = getAudioSamplesForFrame(at, m_facts.frameRate, m_facts.interlaced);
    // With 1920 samples in each frame, frame 10 has 19200 before it, so its first sample id is
    // 19201.
    const int64_t before = getAudioSamplesBeforeFrame(at, m_facts.frameRate, m_facts.interlaced);
    if (count == 0 || before < 0 || m_bytesPerSample <= 0)
        return nullptr;
    TessarayAudioFrameBuffer* sound = newAudioBuffer(uint32_t(m_facts.audioChannels), count, uint32_t(m_bytesPerSample));
    if (!sound)
        return nullptr;
    const std::span<uint8_t> block(sound->data(), sound->size());
    // When the first track holds all the channels, it is read straight into the output and nothing
    // needs interleaving.
    if (m_firstTrackChannels == m_facts.audioChannels) {
        fillFromTrack(tracks.front(), uint64_t(before) + 1, block);
    } else {
        std::vector<std::vector<uint8_t>> buffers;
        std::vector<PcmRun> runs;
        int32_t channels = 0;
        for (size_t i = 0; i < tracks.size() && i < kMaxAudioTracks && channels < m_facts.audioChannels; ++i) {
            const size_t frameBytes = size_t(tracks[i].entry.channels) * size_t(m_bytesPerSample);
            buffers.emplace_back(frameBytes * count);
            fillFromTrack(tracks[i], uint64_t(before) + 1, buffers.back());
            channels += tracks[i].entry.channels;
        }
        // Channels past the tracks read (beyond the track limit) are silent.
        const size_t silentBytes = size_t(m_facts.audioChannels - channels) * size_t(m_bytesPerSample);
        if (silentBytes > 0)
            buffers.emplace_back(silentBytes * count, uint8_t(0));
        for (const auto& buffer : buffers)
            runs.push_back({buffer, buffer.size() / count});
        interleavePcm(runs, count, sound->data());
    }
    sound->setUsedLength(sound->size());
    return sound;
}

// Takes the frame's sound from the WAV files, whose channels come first, in name order. Two mono
// files beside a movie with one stereo track make four channels, the last two silent.
TessarayAudioFrameBuffer* TessarayMOVReader::readCompanionAudio(uint32_t frame)
{
    const uint32_t count = getAudioSamplesForFrame(frame, m_facts.frameRate, m_facts.interlaced);
    const int64_t first = getAudioSamplesBeforeFrame(frame, m_facts.frameRate, m_facts.interlaced);
    if (count == 0 || m_bytesPerSample <= 0)
        return nullptr;
    TessarayAudioFrameBuffer* sound = newAudioBuffer(uint32_t(m_facts.audioChannels), count, uint32_t(m_bytesPerSample));
    if (!sound)
        return nullptr;
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<PcmRun> runs;
    int32_t channels = 0;
    for (const auto& companion : m_companions) {
        const size_t frameBytes = size_t(companion->channelCount()) * size_t(m_bytesPerSample);
        buffers.emplace_back(frameBytes * count, uint8_t(0));
        // A failed read may have left part of its data behind, so the buffer is cleared again and
        // this companion is silent for the whole frame.
        if (!companion->readSamples(buffers.back().data(), count, first))
            std::fill(buffers.back().begin(), buffers.back().end(), uint8_t(0));
        runs.push_back({buffers.back(), frameBytes});
        channels += companion->channelCount();
    }
    // The channels the movie's own sound tracks count in a recording folder are silent.
    if (channels < m_facts.audioChannels) {
        const size_t frameBytes = size_t(m_facts.audioChannels - channels) * size_t(m_bytesPerSample);
        buffers.emplace_back(frameBytes * count, uint8_t(0));
        runs.push_back({buffers.back(), frameBytes});
    }
    interleavePcm(runs, count, sound->data());
    sound->setUsedLength(sound->size());
    return sound;
}

// Decodes access units of all tracks in step until a frame's worth of sound is ready. Output
// beyond the frame stays in the interleaver: a frame of 1920 samples takes two units of 1024 and
// leaves 128 for the next.
TessarayAudioFrameBuffer* TessarayMOVReader::readAacAudio(uint32_t frame)
{
    const auto& tracks = m_parser.audioTracks();
    // Decoding starts at the track's first edit, past the frames that prime the decoder.
    const uint64_t unitFrames = uint64_t(kAacUnitFrames) << tracks.front().entry.sbrShift;
    const int64_t before = getAudioSamplesBeforeFrame(frame, m_facts.frameRate, m_facts.interlaced);
    if (before < 0)
        return nullptr;
    const uint64_t position = uint64_t(before) + uint64_t(tracks.front().editMediaTime);
    // m_audioPosition is where the last call ended, so consecutive frames pass this test and
    // decoding goes on without a restart.
    if (position != m_audioPosition) {
        m_audioPosition = position;
        for (const auto& decoder : m_aacDecoders)
            decoder->configure();
        // Decoding restarts one access unit early, whose output is dropped, so the wanted unit
        // decodes with its predecessor's overlap as a continuous decode would.
        const uint64_t unit = position / unitFrames;
        const uint64_t preRoll = std::min<uint64_t>(unit, kAacPreRollUnits);
        m_nextAacSample = unit - preRoll + 1;
        // For position 48000 and units of 1024, the wanted unit is 46 at offset 896. Decoding
        // restarts at sample id 46, which is unit 45 counted from 0, and 896 + 1024 = 1920 frames
        // are skipped. At unit 0 there is no earlier unit, so the pre-roll is 0.
        m_interleaver->skip(size_t(position % unitFrames + preRoll * unitFrames));
    }
    const uint32_t count = getAudioSamplesForFrame(frame, m_facts.frameRate, m_facts.interlaced);
    if (count == 0 || m_bytesPerSample <= 0)
        return nullptr;
    TessarayAudioFrameBuffer* sound = newAudioBuffer(uint32_t(m_facts.audioChannels), count, uint32_t(m_bytesPerSample));
    if (!sound)
        return nullptr;
    std::vector<uint8_t> unit;
    while (m_interleaver->available() < int64_t(count)) {
        for (size_t i = 0; i < tracks.size(); ++i) {
            uint32_t size = m_parser.getSampleSize(tracks[i].trackId, m_nextAacSample);
            unit.resize(size);
            // If one track has no further unit, the frame gets no sound at all rather than a part
            // of it.
            if (size == 0 || !m_parser.readSample(tracks[i].trackId, unit.data(), size, m_nextAacSample)) {
                releaseAudioFrame(sound);
                return nullptr;
            }
            m_interleaver->push(i, m_aacDecoders[i]->decode(std::span(unit).first(size)));
        }
        ++m_nextAacSample;
    }
    m_interleaver->interleave(sound->data(), count);
    // Moved on only after success, to the position the next frame in order will ask for.
    m_audioPosition += count;
    sound->setUsedLength(sound->size());
    return sound;
}
