/*
 * Parses the movie through m_input and overwrites it through m_file, a second handle on the same
 * file, at the places the parsed sample tables give. writeFrame() handles the picture, the
 * captions and the sound of frame m_frame in that order, flushes and moves on. Pictures go
 * straight into their samples or, for XDCAM, to m_xdcam, which is finished in close(). The track
 * pointers in m_video and m_sound point into m_movie, so they are valid only as long as it lives.
 */
#include "writers/insert/TessarayMOVInsertWriter.h"

#include "base/TessarayDbg.h"
#include "decode/captions/CaptionPacket.h"
#include "mp4/MovTracks.h"
#include "utils/AudioCadence.h"
#include "utils/FileHelpers.h"
#include "utils/FrameGeometry.h"
#include "writers/CaptionSamples.h"
#include "writers/PcmChannels.h"
#include "writers/insert/MovFirstPicture.h"
#include "writers/mov/MovTrackSetup.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Compared by value, so two resolution codes with the same geometry count as the same raster.
struct Raster {
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    bool operator==(const Raster&) const = default;
};

Raster rasterOf(TessarayResolution_t resolution)
{
    Raster raster;
    getFrameGeometry(raster.width, raster.height, raster.interlaced, resolution);
    return raster;
}

bool refuseMovie(std::string* why, std::string reason)
{
    *why = std::move(reason);
    return false;
}

} // namespace

// Only the XDCAM coder keeps a position of its own; everything else is located from m_frame at
// each write.
void TessarayMOVInsertWriter::frameMoved()
{
    if (m_xdcam)
        m_xdcam->setInsertPoint(m_frame);
}

// Checks the settings before opening the file for writing. A refusal can leave members half
// filled, which open() clears through close().
bool TessarayMOVInsertWriter::describe(std::string* why)
{
    const std::string& path = m_path;
    // A take with WAV sound is a folder holding the movie and a WAV file a channel.
    std::string movie = path;
    if (m_params.wrapper == TsyWrapper::MOVWav) {
        std::vector<std::string> movies;
        std::vector<std::string> waves;
        listFilesInDir(path, "*.mov", movies);
        listFilesInDir(path, "*.wav", waves);
        if (movies.empty())
            return refuseMovie(why, "the folder holds no movie");
        if (movies.size() != 1 || waves.empty())
            return refuseMovie(why, "it is not a movie that can be read");
        movie = movies.front();
        m_wavs.open(path);
    }
    if (!m_input.open(movie))
        return refuseMovie(why, "it cannot be read");
    // The movie reads through the reader and the reader through m_input, so close() takes them
    // down in the reverse order.
    m_reader = std::make_unique<CachedReader>(&m_input);
    m_movie = std::make_unique<mp4::Mp4File>(*m_reader);
    if (!m_movie->open())
        return refuseMovie(why, m_movie->error());
    MovTracks tracks;
    std::string problem;
    if (!selectMovTracks(*m_movie, tracks, problem) || tracks.video.empty())
        return refuseMovie(why, "it is not a movie that can be read");
    // Only the first video track takes pictures; further ones stay as recorded.
    MovVideoTrack video = tracks.video.front();
    m_video = m_movie->trackById(video.trackId);
    MovPictureFacts picture;
    if (!m_video || !probeMovFirstPicture(*m_movie, *m_video, video, picture))
        return refuseMovie(why, "it is not a movie that can be read");
    const MovClipCodes codes = movClipCodes(video, picture, tracks);
    if (codes.codec != m_params.codec || codes.quality != m_params.quality)
        return refuseMovie(why, "it holds codec " + std::to_string(codes.codec) + " quality " +
                               std::to_string(codes.quality) + ", the insert codec " +
                               std::to_string(m_params.codec) + " quality " + std::to_string(m_params.quality));
    if (rasterOf(codes.resolution) != rasterOf(m_params.effectiveResolution()) || codes.frameRate != m_params.frameRate)
        return refuseMovie(why, "its raster " + std::to_string(codes.resolution) + " at rate " +
                               std::to_string(codes.frameRate) + " is not the insert's " +
                               std::to_string(m_params.effectiveResolution()) + " at " +
                               std::to_string(m_params.frameRate));
    m_startTimecode = codes.startTimecode;

    const mp4::SampleTable& pictures = m_video->samples;
    // Clamped, because a plain cast would wrap: 0x100000001 samples would count as one frame.
    m_frameCount = uint32_t(std::min<uint64_t>(pictures.sampleCount(), std::numeric_limits<uint32_t>::max()));
    // "rb+" opens an existing file for update without truncating it, so a movie that may not be
    // written is refused here and not at the first frame.
    m_file = std::fopen(movie.c_str(), "rb+");
    if (!m_file)
        return refuseMovie(why, "it cannot be opened for writing");
    // A track without a sync table has only sync samples, so dependent pictures show as a table
    // that lists fewer samples than the track has, say 20 of 240. XDCAM skips this test because
    // its pictures are coded again.
    if (m_params.codec == TsyCodec::XDCAM) {
        m_xdcam = std::make_unique<XDCAMMOVInsertWriter>(m_params);
        if (!m_xdcam->open(*m_movie, *m_video, m_file, why))
            return false;
    } else if (pictures.hasSyncTable() && pictures.syncSamples().size() != pictures.sampleCount()) {
        // A long-GOP picture is coded from its neighbours: replacing one alone breaks the others.
        return refuseMovie(why, "its pictures depend on one another");
    }
    if (tracks.hasCaptions) {
        const mp4::Track* captions = m_movie->trackById(uint32_t(tracks.captionTrack));
        // The new reason is built from the text in why before refuseMovie() overwrites it.
        if (!captions || !m_captions.open(*m_movie, *captions, m_file, why))
            return refuseMovie(why, "its caption track cannot be rewritten: " + *why);
        // The step between the first two caption samples gives their rate: at a time scale of
        // 30000, decode times 0 and 1001 give a step of 1001. If either time is missing, the step
        // is 0.
        const auto first = captions->samples.decodeTime(1), second = captions->samples.decodeTime(2);
        m_captionRate = captionPacketRateCode(int32_t(captions->timeScale),
                                              first && second ? int32_t(*second - *first) : 0);
        m_hasCaptions = true;
    }

    // Counts channels across the tracks, in track order: two stereo tracks start at buffer
    // channels 0 and 2.
    uint32_t channel = 0;
    for (const MovAudioTrack& sound : tracks.audio) {
        const mp4::Track* track = m_movie->trackById(sound.trackId);
        // writeTrackSound() divides by pcmFrameSize and steps by it, so it must not be zero and
        // must agree with the sample description.
        if (sound.entry.isAac || !track || track->pcmFrameSize == 0 ||
            track->pcmFrameSize != uint32_t(sound.entry.frameBytes()))
            return refuseMovie(why, "sound track " + std::to_string(sound.trackId) + " is not PCM, which alone is "
                                                                                "overwritten in place");
        const auto channels = uint32_t(sound.entry.channels);
        m_sound.push_back({track, channel, channels, track->pcmFrameSize / channels, sound.entry.bigEndian});
        channel += channels;
    }
    return true;
}

void TessarayMOVInsertWriter::close()
{
    // The coder was opened on the movie, its video track and m_file, so it has to finish before
    // any of them goes.
    if (m_xdcam)
        m_xdcam->finish();
    m_xdcam.reset();
    // m_captions is not reset, so this flag alone keeps it from being used until describe() opens
    // it again.
    m_hasCaptions = false;
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_open = false;
    m_sound.clear();
    m_video = nullptr;
    m_movie.reset();
    m_reader.reset();
    m_input.close();
    m_wavs.close();
    m_frameCount = 0;
    m_frame = 0;
    m_picture = {};
}

void TessarayMOVInsertWriter::getFileList(std::vector<WriterFileEntry>& files)
{
    files.clear();
    files.push_back({m_path, m_params.wrapper == TsyWrapper::MOVWav ? TsyMediaFileType::Folder : TsyMediaFileType::MOV});
}

bool TessarayMOVInsertWriter::writeFrame(uint32_t, const std::shared_ptr<TessarayFrameBuffer>& video,
                                         const std::shared_ptr<TessarayAudioFrameBuffer>& audio,
                                         const TessarayTimecode&, int32_t&)
{
    if (!m_open || m_frame >= m_frameCount)
        return false;
    bool ok = true;
    // A frame without a picture leaves the recorded captions alone too, yet still advances
    // m_frame.
    if (video && video->data() && video->usedLength() > 0) {
        if (m_xdcam) {
            ok = m_xdcam->addPicture(video->data(), std::min(video->usedLength(), video->size()));
        } else if (!writePicture(*video)) {
            return false;
        }
        // The call stands before && so that it runs even after a failure; the sound and the flush
        // below follow the same pattern.
        ok = writeCaptions(*video) && ok;
    }
    if (audio)
        ok = writeSound(*audio) && ok;
    // fwrite only fills a buffer, so an error may not show before the flush; flushing here reports
    // it with the frame it belongs to.
    ok = std::fflush(m_file) == 0 && ok;
    ++m_frame;
    return ok;
}

bool TessarayMOVInsertWriter::writePicture(const TessarayFrameBuffer& video)
{
    // The sample tables count from 1, so frame 0 is sample 1.
    const auto sample = m_video->samples.locate(uint64_t{m_frame} + 1);
    const uint64_t length = std::min(video.usedLength(), video.size());
    if (!sample || length > sample->size) {
        TSY_LOG("MOV insert: the picture of frame %u (%llu bytes) does not fit its sample in '%s'", m_frame,
                static_cast<unsigned long long>(length), m_path.c_str());
        return false;
    }
    // The whole sample is written, so no old bytes stay behind a shorter picture: 900,000 bytes in
    // a sample of 1,000,000 are followed by 100,000 zeros, and the size table still holds.
    m_picture.assign(sample->size, 0);
    std::memcpy(m_picture.data(), video.data(), length);
    return writeAt(sample->offset, m_picture.data(), m_picture.size());
}

bool TessarayMOVInsertWriter::writeCaptions(const TessarayFrameBuffer& video)
{
    // A take's caption samples run one a frame, and every inserted frame brings its own.
    if (!m_hasCaptions || m_frame >= m_captions.sampleCount())
        return true;
    // The frame number passed on keeps only its low 16 bits: frame 65536 gives 0.
    return m_captions.replace(m_frame, {captionSample(video.metadata(), m_captionRate, uint16_t(m_frame))});
}

// Positions the file for each write, because the caption rewriter and the XDCAM coder work on the
// same handle. A short write counts as a failure.
bool TessarayMOVInsertWriter::writeAt(int64_t offset, const uint8_t* data, size_t size)
{
    return fseeko(m_file, offset, SEEK_SET) == 0 && std::fwrite(data, 1, size, m_file) == size;
}

bool TessarayMOVInsertWriter::writeSound(const TessarayAudioFrameBuffer& audio)
{
    // Each frame's sound goes where its frame's sound lies, whatever earlier frames brought.
    const bool interlaced = isInterlacedRaster(m_params.effectiveResolution(), m_params.frameRate);
    // The start cannot be a fixed multiple of the frame number: at 48 kHz and 29.97 frames a
    // second a frame has 1601.6 samples on average, and only five frames together make a whole
    // number, 8008.
    const auto firstSample = uint64_t(getAudioSamplesBeforeFrame(m_frame, m_params.frameRate, interlaced));
    bool ok = m_wavs.write(audio, firstSample, m_params);
    if (m_sound.empty())
        return ok;
    if (!isUsableSound(audio))
        return false;
    for (const SoundTrack& sound : m_sound) {
        // A track the buffer does not fill, or with a channel the insert keeps, stays as it is.
        bool recorded = sound.firstChannel + sound.channels <= audio.channelCount();
        // The channels of a track are interleaved in its samples, so one of them cannot be left
        // out: a stereo track is written only if both are recorded.
        for (uint32_t c = 0; recorded && c < sound.channels; ++c)
            recorded = insertRecordsChannel(m_params, sound.firstChannel + c);
        if (recorded) {
            const std::vector<uint8_t> samples =
                packChannels(audio, sound.firstChannel, sound.channels, sound.bytesPerSample, sound.bigEndian);
            ok = writeTrackSound(sound, firstSample, samples) && ok;
        }
    }
    return ok;
}

// Writes one contiguous run per chunk. With 6-byte frames, 9,612 bytes to store and 6,000 left in
// the chunk, the first pass writes 6,000 bytes and moves on 1,000 samples, and the second writes
// the other 3,612 into the next chunk. If the track ends first, what fitted stays written and the
// result is false.
bool TessarayMOVInsertWriter::writeTrackSound(const SoundTrack& sound, uint64_t firstSample,
                                              const std::vector<uint8_t>& samples)
{
    const uint32_t frameBytes = sound.track->pcmFrameSize;
    uint64_t sampleId = firstSample + 1;
    size_t done = 0;
    // The samples run on chunk after chunk; a track that ends first keeps its length.
    while (done < samples.size()) {
        const auto at = sound.track->samples.locate(sampleId);
        if (!at)
            return false;
        const size_t run = size_t(std::min<uint64_t>(samples.size() - done, at->bytesLeftInChunk));
        // A run shorter than one frame would leave sampleId where it is, and an empty one would
        // repeat the loop without end.
        if (run < frameBytes || !writeAt(at->offset, samples.data() + done, run))
            return false;
        done += run;
        sampleId += run / frameBytes;
    }
    return true;
}
