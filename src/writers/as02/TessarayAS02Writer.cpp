/*
 * Feeds a take's frames to an AS02Bundle. open checks the settings and derives the picture
 * description, but the bundle itself waits for the first frame, because the number of sound pairs
 * and the start timecode are known only then. Each frame then passes through the same steps:
 * reserve room, write the picture, the sound and any ancillary element, and flush. close finishes
 * the bundle but keeps the object, since getFileList reads the paths from it.
 */
#include "writers/as02/TessarayAS02Writer.h"

#include "base/TessarayDbg.h"
#include "encode/TakeColour.h"
#include "utils/FrameGeometry.h"
#include "writers/op1a/EssenceTypeMapping.h"
#include "writers/op1a/SoundRegrouping.h"
#include "writers/op1a/TakeEditRate.h"

#include <algorithm>

namespace {

// The components are MXF OP1a files.
constexpr TessarayMediaFileType kComponentFileType = 4;

// The frame field counted at the take's timecode base, the edit rate rounded: a timecode that
// counts fields (base 50 or 60 on a raster of 25 or 30 frames) gives half its frame number.
int32_t timecodeFrameField(const TessarayTimecode& timecode, const mxf::Rational& editRate)
{
    // At 25 frames per second, 520 ms gives 25 * 520 / 1000 = 13. At base 50, frame numbers 36 and
    // 37 both give 18, as the division drops the remainder.
    const int32_t base = roundRational(editRate);
    if (timecode.irig)
        return base * timecode.milliseconds / 1000;
    return timecode.tcBase == 2 * base ? timecode.frames / 2 : timecode.frames;
}

} // namespace

bool TessarayAS02Writer::open(const std::string& path, const TessarayEncoderParams& params)
{
    // The previous bundle has to be finished before it is released, and close still needs the old
    // m_path for its log line.
    close();
    m_bundle.reset();
    m_failed = false;
    m_roomLogged = false;
    if (AS02Bundle::bundleName(path).empty()) {
        TSY_LOG("AS02Writer: %s refused: the folder name cannot name the files of a bundle", path.c_str());
        return false;
    }
    const TessarayResolution_t resolution = params.effectiveResolution();
    const bool interlaced = isInterlacedRaster(resolution, params.frameRate);
    if (!editRateOfTake(params.frameRate, interlaced, &m_editRate)) {
        TSY_LOG("AS02Writer: %s refused: the frame rate %d is unknown", path.c_str(), params.frameRate);
        return false;
    }
    m_picture = OP1ATrackInfo{};
    m_picture.essenceType =
        mapQualityToEssenceType(params.quality, resolution, params.frameRate, interlaced, params.pixelFormat);
    // Type 0 is the mapping's answer for a combination that has no picture track.
    if (m_picture.essenceType == 0) {
        TSY_LOG("AS02Writer: %s refused: quality %d has no picture track", path.c_str(), params.quality);
        return false;
    }
    // Standard-definition pictures are bottom field first.
    const bool standardDefinition = resolution == 0 || resolution == 1 || resolution == 2 || resolution == 8;
    // The tests run in order: a progressive raster gives 0, then top field first gives 1, and only
    // what is left is split by raster. An interlaced high-definition take therefore gets 1 even
    // when isTopFirst is not set.
    m_picture.fieldDominance = !isInterlacedRaster(params.resolution, params.frameRate) ? 0
                               : params.isTopFirst                                      ? 1
                               : standardDefinition                                     ? 2
                                                                                        : 1;
    int32_t width = 0, lines = 0;
    bool fields = false;
    // Only the line count is used further on, to choose the colour description; the width and
    // field flag are filled because the call returns them together.
    getFrameGeometry(width, lines, fields, resolution);
    m_picture.colour = takeColour(params, lines);
    // Path and parameters are kept because startBundle needs them when the first frame arrives.
    m_path = path;
    m_params = params;
    return true;
}

bool TessarayAS02Writer::startBundle(const TessarayAudioFrameBuffer* audio, const TessarayTimecode& timecode)
{
    // The settings made here hold for the whole bundle. Five channels give (5 + 1) / 2 = 3 pairs,
    // and a first frame without a sound buffer gives none.
    AS02BundleSettings settings;
    settings.folder = m_path;
    settings.picture = m_picture;
    settings.editRate = m_editRate;
    // An odd last channel gets a pair of its own, with silence beside it.
    settings.audioPairCount = audio ? static_cast<int32_t>((audio->channelCount() + 1) / 2) : 0;
    // Caption modes 1 to 3 record the frames' ancillary packets, mode 4 their raw VBI lines.
    settings.frameData = m_params.closedCaptions == 4                                 ? AS02FrameData::VbiLines
                         : m_params.closedCaptions >= 1 && m_params.closedCaptions <= 3 ? AS02FrameData::AncPackets
                                                                                         : AS02FrameData::None;
    settings.startTimecode.hours = timecode.hours;
    settings.startTimecode.minutes = timecode.minutes;
    settings.startTimecode.seconds = timecode.seconds;
    settings.startTimecode.frames = timecodeFrameField(timecode, m_editRate);
    settings.startTimecode.dropFrame = timecode.dropFrame ? 1 : 0;
    m_bundle = std::make_unique<AS02Bundle>();
    if (m_bundle->open(settings))
        return true;
    TSY_LOG("AS02Writer: the bundle %s could not be made", m_path.c_str());
    return false;
}

bool TessarayAS02Writer::writeSound(const TessarayAudioFrameBuffer& audio, int32_t& bytesWritten)
{
    const uint32_t channels = audio.channelCount();
    const uint32_t width = audio.bytesPerSample();
    const uint32_t samples = audio.sampleCount();
    // The sample layout must fit in the buffer before anything is regrouped. The product is formed
    // in 64 bits, so that large counts do not wrap around and pass the test.
    if (width < 2 || width > 4 || uint64_t{samples} * channels * width > audio.size())
        return false;
    // The buffer is a member so that its memory is reused from frame to frame. Two channels of 3
    // bytes take 6 bytes per sample time, so 1920 samples fill 11520 bytes.
    m_pair.resize(size_t{samples} * AS02Bundle::kPairSampleBytes);
    bool ok = true;
    // The pair count comes from the bundle and not from this frame, so every sound component gets
    // data even if the channel count changes during the take. Pair 2 starts at channel 4, counted
    // from 0.
    const size_t pairs = m_bundle->audioPairCount();
    for (size_t pair = 0; pair < pairs; ++pair) {
        regroupSamples(audio.data(), samples, channels, width, static_cast<uint32_t>(2 * pair), 2, 3, m_pair.data());
        // The write stands before "&& ok", so the remaining pairs are still written after one has
        // failed.
        ok = m_bundle->writeAudio(pair, m_pair.data(), static_cast<uint32_t>(m_pair.size())) && ok;
        bytesWritten += static_cast<int32_t>(m_pair.size());
    }
    return ok;
}

bool TessarayAS02Writer::writeFrame(uint32_t /*frameId*/, const std::shared_ptr<TessarayFrameBuffer>& video,
                                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio,
                                    const TessarayTimecode& timecode, int32_t& bytesWritten)
{
    if (!video || m_path.empty() || m_failed)
        return false;
    if (!m_bundle && !startBundle(audio.get(), timecode)) {
        // startBundle leaves a non-null m_bundle behind even when opening it fails. This flag, not
        // the pointer, keeps later frames from being written to that bundle.
        m_failed = true;
        return false;
    }
    const auto size = static_cast<uint32_t>(video->usedLength());
    const uint64_t pairBytes = audio ? uint64_t{audio->sampleCount()} * AS02Bundle::kPairSampleBytes : 0;
    // Room for the whole frame is requested before its first byte, so a refusal does not leave a
    // picture without its sound. m_failed stays unset, so the next frame asks again; m_roomLogged
    // limits the message to once per take.
    if (!m_bundle->reserveFrameRoom(size, pairBytes)) {
        if (!m_roomLogged)
            TSY_LOG("AS02Writer: %s: the disk is full; the frame is refused and the bundle keeps the room to close",
                    m_path.c_str());
        m_roomLogged = true;
        return false;
    }
    // The byte count is added to the caller's value, not set.
    bytesWritten += static_cast<int32_t>(size);
    bool ok = m_bundle->writePicture(video->data(), size);
    if (ok && audio && audio->channelCount() > 0)
        ok = writeSound(*audio, bytesWritten);
    // Every frame gets an element, without packets when it has none; the packets never reach
    // beyond the ancillary block, whatever length the frame claims.
    if (ok && m_bundle->hasAncillary()) {
        const FrameBufferMetadata& metadata = video->metadata();
        const bool packets = metadata.ancillaryData && metadata.ancillaryLength > 0;
        const auto length = static_cast<uint32_t>(std::min<uint64_t>(metadata.ancillaryLength, kAncillaryBlockSize));
        ok = m_bundle->writeAncillary(packets ? metadata.ancillaryData.get() : nullptr, packets ? length : 0);
        bytesWritten += static_cast<int32_t>(packets ? length : 0);
    }
    // The flush is the first operand, so it runs even when part of the frame failed.
    return m_bundle->flush() && ok;
}

// The closed bundle is kept for getFileList until the next open.
void TessarayAS02Writer::close()
{
    // A bundle that is already closed is passed over, so open and the destructor can call this
    // after an explicit close.
    if (m_bundle && m_bundle->isOpen() && !m_bundle->close())
        TSY_LOG("AS02Writer: the bundle %s could not be finished; the frames written stay readable", m_path.c_str());
}

void TessarayAS02Writer::getFileList(std::vector<WriterFileEntry>& files)
{
    // Without a picture file there is nothing to report, and the caller's list keeps its contents;
    // otherwise it is replaced.
    if (!m_bundle || m_bundle->pictureFiles().empty())
        return;
    files.clear();
    files.push_back({m_bundle->versionFilePath(), TsyMediaFileType::AS02Version});
    files.push_back({m_bundle->folder() + "/", TsyMediaFileType::AS02Bundle});
    for (const std::string& path : m_bundle->pictureFiles())
        files.push_back({path, kComponentFileType});
    for (const std::string& path : m_bundle->audioFiles())
        files.push_back({path, kComponentFileType});
}
