#include "writers/op1a/TessarayOP1AWriter.h"

#include "base/TessarayDbg.h"
#include "encode/TakeColour.h"
#include "writers/op1a/DppHeaderInfoOfSettings.h"
#include "writers/op1a/EssenceTypeMapping.h"
#include "writers/op1a/SoundRegrouping.h"
#include "writers/op1a/TakeEditRate.h"
#include "utils/FrameGeometry.h"
#include "video/Mpeg2StreamAnalysis.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>

namespace {

// The codecs with an OP1a picture track, each with the essence types of its track: a quality
// that maps outside them has no track of that codec.
struct CodecTypes {
    TessarayCodec codec;
    int32_t first;
    int32_t last;
};
constexpr CodecTypes kCodecs[] = {
    {TsyCodec::DNxHD, 21, 39},    {TsyCodec::DNxHR, 21, 39}, {TsyCodec::ProRes, 99, 104}, {TsyCodec::XDCAM, 1, 8},
    {TsyCodec::AVCIntra, 15, 20}, {TsyCodec::XAVC, 109, 109}, {TsyCodec::MpegIMX, 9, 14}, {TsyCodec::J2K, 79, 98},
    {TsyCodec::J2KGpu, 79, 98},
};

bool isJpeg2000(TessarayCodec codec) { return codec == TsyCodec::J2K || codec == TsyCodec::J2KGpu; }

// The file name without its folder and its extension.
std::string materialName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// A sound buffer's samples are its sample count of every channel: its used length is not set
// by every producer.
uint64_t soundBytes(const TessarayAudioFrameBuffer& audio)
{
    return uint64_t{audio.sampleCount()} * audio.channelCount() * audio.bytesPerSample();
}

int32_t timecodeFrameField(const TessarayTimecode& timecode)
{
    return timecode.irig ? timecode.tcBase * timecode.milliseconds / 1000 : timecode.frames;
}

} // namespace

const char* TessarayOP1AWriter::describePicture(const TessarayEncoderParams& params, OP1ATrackInfo& picture,
                                                mxf::Rational& editRate)
{
    const auto* codec = std::find_if(std::begin(kCodecs), std::end(kCodecs),
                                     [&params](const CodecTypes& c) { return c.codec == params.codec; });
    if (codec == std::end(kCodecs))
        return "the codec has no OP1a picture track";
    if (!editRateOfTake(params.frameRate, isInterlacedRaster(params.effectiveResolution(), params.frameRate), &editRate))
        return "the frame rate is unknown";
    // IMX is standard definition only.
    const TessarayResolution_t resolution =
        params.codec == TsyCodec::MpegIMX && params.resolution != 0 && params.resolution != 1 ? 0 : params.resolution;
    picture.essenceType = mapQualityToEssenceType(params.quality, resolution, params.frameRate,
                                                  isInterlacedRaster(resolution, params.frameRate), params.pixelFormat);
    if (picture.essenceType < codec->first || picture.essenceType > codec->last)
        return "the quality has no OP1a picture track of this codec and raster";
    // The D-10 AES3 element has eight channel slots: more channels would be lost.
    if (params.codec == TsyCodec::MpegIMX && params.numAudioChannels > 8)
        return "an IMX take carries at most 8 sound channels";
    picture.force16x9 = params.anamorphic ? 1 : 0;
    if (resolution <= 16) {
        bool interlaced = false;
        getFrameGeometryForRate(params.frameRate, picture.width, picture.height, interlaced, resolution);
        const TessarayResolution_t effective = params.effectiveResolution();
        // Standard-definition pictures are bottom field first.
        picture.fieldDominance = !interlaced ? 0 : (effective == 0 || effective == 1 || effective == 2 || effective == 8) ? 2 : 1;
        picture.colour = takeColour(params, picture.height);
    }
    return nullptr;
}

bool TessarayOP1AWriter::open(const std::string& path, const TessarayEncoderParams& params)
{
    if (m_writer) {
        TSY_LOG("OP1aWriter: %s: %s is still being written", path.c_str(), m_path.c_str());
        return false;
    }
    // Everything is checked before the file is made, so that a refused take leaves no file.
    OP1ATrackInfo picture;
    mxf::Rational editRate;
    if (const char* refusal = describePicture(params, picture, editRate)) {
        TSY_LOG("OP1aWriter: %s refused (codec %d, quality %d): %s", path.c_str(), params.codec, params.quality, refusal);
        return false;
    }
    std::error_code error;
    const bool existed = std::filesystem::exists(path, error);
    auto file = mxf::MxfFile::openNew(path);
    if (!file) {
        TSY_LOG("OP1aWriter: cannot create %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool dpp = params.wrapper == TsyWrapper::DPP;
    auto writer = std::make_unique<OP1AWriter>(*file, editRate, false, dpp);
    if (dpp)
        writer->setDescriptiveMetadata(dppHeaderInfoOf(params.dppMetadata));
    m_videoTrack = writer->addTrack(picture);
    writer->setName(materialName(path));
    m_params = params;
    m_path = path;
    m_createdFile = !existed;
    m_file = std::move(file);
    m_writer = std::move(writer);
    m_soundTracks.clear();
    m_captionTrack = nullptr;
    m_active = false;
    m_failed = false;
    m_framesWritten = 0;
    m_roomLogged = false;
    return true;
}

bool TessarayOP1AWriter::startFile(const TessarayAudioFrameBuffer* audio, const TessarayTimecode& timecode)
{
    const bool imx = m_params.codec == TsyCodec::MpegIMX;
    // Sound that no track can carry would be lost: the take is refused instead.
    if (audio && audio->channelCount() > 0 && (audio->bytesPerSample() < 2 || audio->bytesPerSample() > 4)) {
        TSY_LOG("OP1aWriter: %s refused: sound of %u-byte samples has no OP1a track", m_path.c_str(), audio->bytesPerSample());
        return false;
    }
    if (audio && audio->channelCount() > 0) {
        // The D-10 AES3 element carries 24-bit samples.
        m_trackSampleWidth = imx ? 3 : audio->bytesPerSample();
        const uint32_t channels = audio->channelCount();
        uint32_t tracks = channels;
        m_channelsPerTrack = 1;
        if (imx || m_params.wrapper == TsyWrapper::OP1aInterleaved) {
            tracks = 1;
            m_channelsPerTrack = channels;
        } else if (m_params.wrapper == TsyWrapper::OP1aStereo) {
            // An odd last channel gets a pair of its own, with silence beside it.
            tracks = (channels + 1) / 2;
            m_channelsPerTrack = 2;
        }
        for (uint32_t k = 0; k < tracks; ++k) {
            OP1ATrackInfo info;
            // IMX carries its sound as one D-10 AES3 element; JPEG 2000 as Broadcast Wave, the
            // others as AES3 PCM.
            info.essenceType = imx ? 107 : isJpeg2000(m_params.codec) ? 106 : 105;
            info.quantizationBits = static_cast<int32_t>(8 * m_trackSampleWidth);
            info.samplingRate = 48000;
            info.channelCount = static_cast<int32_t>(m_channelsPerTrack);
            info.aes3ChannelCount = info.channelCount;
            OP1ATrack* track = m_writer->addTrack(info);
            if (!track) {
                TSY_LOG("OP1aWriter: %s refused: no OP1a track carries %u sound channels", m_path.c_str(), channels);
                return false;
            }
            m_soundTracks.push_back(track);
        }
    }
    if (m_params.closedCaptions != 0) {
        OP1ATrackInfo info;
        info.essenceType = 108;
        m_captionTrack = m_writer->addTrack(info);
    }
    OP1ATimecode start;
    start.year = m_params.dppMetadata.completionYear;
    start.month = m_params.dppMetadata.completionMonth;
    start.day = m_params.dppMetadata.completionDay;
    start.hours = timecode.hours;
    start.minutes = timecode.minutes;
    start.seconds = timecode.seconds;
    start.frames = timecodeFrameField(timecode);
    start.dropFrame = timecode.dropFrame ? 1 : 0;
    m_writer->setStartTimecode(start);
    m_startTimecode = timecode;
    if (!m_writer->prepareHeader())
        return false;
    m_active = true;
    return true;
}

bool TessarayOP1AWriter::writeSound(const TessarayAudioFrameBuffer& audio)
{
    const uint32_t samples = audio.sampleCount();
    const uint32_t channels = audio.channelCount();
    const uint32_t width = audio.bytesPerSample();
    const uint32_t trackWidth = m_trackSampleWidth;
    if (width < 1 || width > 4 || soundBytes(audio) > audio.size())
        return false;
    const uint8_t* data = audio.data();
    m_conversion.resize(size_t{samples} * m_channelsPerTrack * trackWidth);
    bool ok = true;
    for (size_t k = 0; k < m_soundTracks.size(); ++k) {
        regroupSamples(data, samples, channels, width, static_cast<uint32_t>(k) * m_channelsPerTrack, m_channelsPerTrack,
                       trackWidth, m_conversion.data());
        ok = m_soundTracks[k]->writeData(m_conversion.data(), static_cast<uint32_t>(m_conversion.size())) && ok;
    }
    return ok;
}

bool TessarayOP1AWriter::writeFrame(uint32_t /*frameId*/, const std::shared_ptr<TessarayFrameBuffer>& video,
                                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio,
                                    const TessarayTimecode& timecode, int32_t& bytesWritten)
{
    if (!m_writer)
        return false;
    bool ok = true;
    if (!m_active) {
        if (m_failed || !startFile(audio.get(), timecode)) {
            m_failed = true;
            return false;
        }
    }
    if (!reserveFrameRoom(video.get(), audio.get()))
        return false;
    m_writer->contentPackages().setSystemItemTimecode(timecode.hours, timecode.minutes, timecode.seconds,
                                                      timecodeFrameField(timecode), timecode.dropFrame);
    if (video && m_videoTrack) {
        const auto size = static_cast<uint32_t>(video->usedLength());
        // Long-GOP pictures carry the frame's timecode in their GOP header.
        if (m_params.codec == TsyCodec::XDCAM)
            mpeg2SetGopTimecode(video->data(), size, timecode.hours, timecode.minutes, timecode.seconds,
                                timecodeFrameField(timecode), timecode.dropFrame);
        ok = m_videoTrack->writeData(video->data(), size) && ok;
        bytesWritten += static_cast<int32_t>(size);
    }
    if (audio && !m_soundTracks.empty()) {
        bytesWritten += static_cast<int32_t>(soundBytes(*audio));
        ok = writeSound(*audio) && ok;
    }
    // A frame without packets gets an element with an empty list. The packets never reach
    // beyond the ancillary block, whatever length the frame claims.
    if (m_captionTrack) {
        const FrameBufferMetadata* metadata = video ? &video->metadata() : nullptr;
        if (metadata && metadata->ancillaryData && metadata->ancillaryLength > 0)
            ok = m_captionTrack->writeData(metadata->ancillaryData.get(),
                                           static_cast<uint32_t>(std::min<uint64_t>(metadata->ancillaryLength, kAncillaryBlockSize))) && ok;
        else
            ok = m_captionTrack->writeData(nullptr, 0) && ok;
    }
    // A frame reported written is on disk, not in a buffer that a crash or a full disk loses.
    ok = m_file->flush() && ok;
    if (ok)
        ++m_framesWritten;
    return ok;
}

bool TessarayOP1AWriter::reserveFrameRoom(const TessarayFrameBuffer* video, const TessarayAudioFrameBuffer* audio)
{
    // A frame's keys, lengths and fill, and what the close writes: the index entries of every
    // frame, the footer and the random index pack.
    constexpr int64_t kPackageOverhead = 64 << 10;
    constexpr int64_t kClosingBytes = 1 << 20;
    constexpr int64_t kIndexBytesPerFrame = 64;
    int64_t bytes = kPackageOverhead + kClosingBytes + kIndexBytesPerFrame * int64_t(m_framesWritten + 1);
    if (video)
        bytes += int64_t(video->usedLength());
    if (audio)
        bytes += int64_t(soundBytes(*audio));
    if (m_captionTrack)
        bytes += int64_t(kAncillaryBlockSize);
    const int64_t end = m_file->size();
    if (end >= 0 && m_file->reserveTo(end + bytes))
        return true;
    if (!m_roomLogged)
        TSY_LOG("OP1aWriter: %s: the disk is full; the frame is refused and the file keeps the room to close",
                m_path.c_str());
    m_roomLogged = true;
    return false;
}

bool TessarayOP1AWriter::seekToFrame(uint32_t frameOffset)
{
    return m_active && m_writer && m_writer->seekToFrame(frameOffset);
}

bool TessarayOP1AWriter::setInsertFrameInfo(const TessarayTimecode& insertPoint)
{
    const uint32_t insert = insertPoint.toFrames();
    const uint32_t first = m_startTimecode.toFrames();
    if (!m_active || insert < first)
        return false;
    return seekToFrame(insert - first);
}

void TessarayOP1AWriter::close()
{
    if (m_active && m_writer && !m_writer->completeWrite())
        TSY_LOG("OP1aWriter: %s could not be finished; the frames written before stay readable", m_path.c_str());
    const bool empty = m_writer && !m_active;
    m_writer.reset();
    m_file.reset();
    // A take that never wrote its first frame leaves no file behind (unless the file was there
    // before: that one is not ours to remove).
    if (empty && m_createdFile) {
        std::error_code error;
        std::filesystem::remove(m_path, error);
    }
    m_videoTrack = nullptr;
    m_captionTrack = nullptr;
    m_soundTracks.clear();
    m_active = false;
}

void TessarayOP1AWriter::getFileList(std::vector<WriterFileEntry>& files)
{
    files.clear();
    if (!m_path.empty())
        files.push_back({m_path, TsyMediaFileType::MXFOP1a});
}
