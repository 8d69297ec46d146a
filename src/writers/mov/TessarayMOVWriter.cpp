#include "writers/mov/TessarayMOVWriter.h"

#include "base/FourCC.h"
#include "base/TessarayDbg.h"
#include "decode/captions/CaptionPacket.h"
#include "encode/h264/AacEncoder.h"
#include "encode/h264/H264FrameQueries.h"
#include "utils/AudioCadence.h"
#include "utils/CachedFileReader.h"
#include "utils/CachedFileWriter.h"
#include "utils/InputFile.h"
#include "utils/WaveWriter.h"
#include "video/Mpeg2StreamAnalysis.h"
#include "writers/CaptionSamples.h"
#include "writers/mov/Moov.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include <sys/statvfs.h>

namespace {

uint32_t unixNow() { return uint32_t(std::time(nullptr)); }

bool isH264Codec(TessarayCodec codec) { return codec == TsyCodec::H264Cpu || codec == TsyCodec::H264Gpu; }

// The last component of a folder path, either separator accepted.
std::string lastComponent(const std::string& path)
{
    std::string trimmed = path;
    while (!trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\'))
        trimmed.pop_back();
    const size_t at = trimmed.find_last_of("/\\");
    return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}

// The channels of repackChannels with the stored sample size and byte order known when
// compiled, so that each sample is a few moves.
template <uint32_t OutBytes, bool BigEndian>
void repackSamples(const uint8_t* in, uint32_t samples, size_t frameBytes, uint32_t inBytes, uint32_t count,
                   uint8_t* out)
{
    for (uint32_t s = 0; s < samples; ++s, in += frameBytes) {
        const uint8_t* value = in;
        for (uint32_t c = 0; c < count; ++c, value += inBytes, out += OutBytes) {
            for (uint32_t b = 0; b < OutBytes; ++b)
                out[b] = BigEndian ? value[OutBytes - 1 - b] : value[b];
        }
    }
}

// Little-endian samples stored at their input size: each sample frame's channels are one run of
// `RunBytes` bytes, moved at once.
template <size_t RunBytes>
void copyRuns(const uint8_t* in, uint32_t samples, size_t frameBytes, uint8_t* out)
{
    for (uint32_t s = 0; s < samples; ++s, in += frameBytes, out += RunBytes)
        std::memcpy(out, in, RunBytes);
}

// Copies `count` channels from `first` of every interleaved little-endian sample frame, keeping
// the top `outBytes` bytes (1 to 3) of each value, big-endian when asked.
void repackChannels(const uint8_t* in, uint32_t samples, uint32_t inChannels, uint32_t inBytes, uint32_t first,
                    uint32_t count, uint32_t outBytes, bool bigEndian, uint8_t* out)
{
    // The low bytes dropped (32-bit input stored as 24) are skipped at the start.
    const uint8_t* start = in + size_t(first) * inBytes + (inBytes - outBytes);
    const size_t frameBytes = size_t(inChannels) * inBytes;
    if (!bigEndian && inBytes == outBytes) {
        // The usual stereo and mono tracks of 16- and 24-bit sound.
        switch (size_t(count) * outBytes) {
        case 2: return copyRuns<2>(start, samples, frameBytes, out);
        case 3: return copyRuns<3>(start, samples, frameBytes, out);
        case 4: return copyRuns<4>(start, samples, frameBytes, out);
        case 6: return copyRuns<6>(start, samples, frameBytes, out);
        default: break;
        }
    }
    using Repack = void (*)(const uint8_t*, uint32_t, size_t, uint32_t, uint32_t, uint8_t*);
    constexpr Repack kRepacks[2][3] = {
        {repackSamples<1, false>, repackSamples<2, false>, repackSamples<3, false>},
        {repackSamples<1, true>, repackSamples<2, true>, repackSamples<3, true>},
    };
    if (outBytes >= 1 && outBytes <= 3)
        kRepacks[bigEndian][outBytes - 1](start, samples, frameBytes, inBytes, count, out);
}

WaveStartTime waveStart(const TessarayTimecode& timecode)
{
    WaveStartTime start;
    start.hours = timecode.hours;
    start.minutes = timecode.minutes;
    start.seconds = timecode.seconds;
    start.frameRate = timecode.tcBase;
    start.frames = timecode.irig ? timecode.milliseconds * timecode.tcBase / 1000 : timecode.frames;
    return start;
}

} // namespace

TessarayMOVWriter::TessarayMOVWriter(bool hasTimecodeTrack)
    : m_hasTimecodeTrack(hasTimecodeTrack), m_audioScratch(kAudioScratchBytes)
{
}

TessarayMOVWriter::~TessarayMOVWriter() { close(); }

std::string TessarayMOVWriter::whyCannotRecord(const TessarayEncoderParams& params) const
{
    const MovTiming timing = movTiming(params);
    if (!timing.valid())
        return "frame rate " + std::to_string(params.frameRate) + " has no QuickTime timing";
    if (!isMovieWrapper(params.wrapper))
        return "wrapping format " + std::to_string(params.wrapper) + " is not a QuickTime or MP4 format";
    // H.264 tracks need the decoder configuration of the first picture; every other codec is
    // known to have a track (or not) from the settings alone.
    if (!isH264Codec(params.codec) && videoTrackParams(params, timing, movFrameLimit(params, timing), 0).fourCC == 0)
        return "codec " + std::to_string(params.codec) + " quality " + std::to_string(params.quality) +
               " has no QuickTime track";
    return {};
}

bool TessarayMOVWriter::open(const std::string& path, const TessarayEncoderParams& params)
{
    close();
    m_params = params;
    m_timing = movTiming(params);
    m_frameLimit = movFrameLimit(params, m_timing, m_longestTakeSeconds);
    if (const std::string why = whyCannotRecord(params); !why.empty()) {
        TSY_LOG("MovWriter: %s", why.c_str());
        return false;
    }
    m_folder.clear();
    m_moviePath = path;
    if (params.wrapper == TsyWrapper::MOVWav) {
        m_baseName = lastComponent(path);
        if (m_baseName.empty() || m_baseName == "." || m_baseName == "..") {
            TSY_LOG("MovWriter: %s names no take folder", path.c_str());
            return false;
        }
        m_moviePath = path + "/" + m_baseName + "V0.mov";
    }
    // A movie is only ever made new: a file that holds anything (an earlier take, or the take
    // an insert was meant to change) is never written over.
    std::error_code error;
    if (std::filesystem::is_regular_file(m_moviePath, error) && std::filesystem::file_size(m_moviePath, error) > 0) {
        TSY_LOG("MovWriter: %s exists and is left as it is: a movie is only recorded into a new file",
                m_moviePath.c_str());
        return false;
    }
    if (params.wrapper == TsyWrapper::MOVWav) {
        m_folder = path;
        m_createdFolder = std::filesystem::create_directories(path, error);
        if (error) {
            TSY_LOG("MovWriter: cannot make the take folder %s: %s", path.c_str(), error.message().c_str());
            return false;
        }
    }
    const bool existed = std::filesystem::exists(m_moviePath, error);
    m_file = std::fopen(m_moviePath.c_str(), "wb+");
    if (!m_file) {
        TSY_LOG("MovWriter: cannot create %s: %s", m_moviePath.c_str(), std::strerror(errno));
        discardCreatedFiles();
        return false;
    }
    if (!existed)
        m_createdFiles.push_back(m_moviePath);
    // The cached writer buffers; with an unbuffered stream a failed write leaves no bytes behind
    // that a later seek would have to write out first.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    m_output = std::make_unique<CachedFileWriter>(m_file);
    m_creationTime = unixNow();
    m_movie = makeMoov(*m_output, {m_timing.timeScale, m_creationTime, m_creationTime});
    m_cdpFrameRate = captionPacketRateCode(m_timing.timeScale, m_timing.frameDuration);
    m_captionCounter = 0;
    m_limitLogged = false;
    return true;
}

void TessarayMOVWriter::discardCreatedFiles()
{
    std::error_code ignored;
    for (const std::string& created : m_createdFiles)
        std::filesystem::remove(created, ignored);
    // The folder goes only when nothing else is in it.
    if (m_createdFolder)
        std::filesystem::remove(m_folder, ignored);
    m_createdFiles.clear();
    m_createdFolder = false;
}

bool TessarayMOVWriter::setUpTracks(const TessarayFrameBuffer& first, const TessarayAudioFrameBuffer* audio,
                                    const TessarayTimecode& timecode)
{
    const EncodedPictureInfo& info = first.encodedInfo();
    TrakParams video = videoTrackParams(m_params, m_timing, m_frameLimit, uint32_t(first.usedLength()), info);
    if (video.fourCC == 0) {
        TSY_LOG("MovWriter: codec %d quality %d has no QuickTime track%s", m_params.codec, m_params.quality,
                isH264Codec(m_params.codec) ? " (the first H.264 picture carries no decoder configuration)" : "");
        return false;
    }
    // Every track is set up for the same frames, which the writer refuses to exceed, so no
    // table runs out of room before the take ends.
    m_frameLimit = framesTheVolumeHolds(video.frameSize, audio);
    video.frameLimit = m_frameLimit;
    if (m_params.codec == TsyCodec::XDCAM) {
        m_mpeg2 = std::make_unique<Mpeg2IndexState>();
        initMpeg2IndexState(*m_mpeg2, 0);
    }
    video.creationTime = video.modificationTime = m_creationTime;
    if (!m_movie->addTrack(video)) {
        TSY_LOG("MovWriter: the video track of %s cannot be made", m_moviePath.c_str());
        return false;
    }
    bool ok = !audio || setUpSound(*audio, timecode);
    m_firstTimecode = timecode;
    if (m_hasTimecodeTrack) {
        TessarayTimecode first = timecode;
        TrakParams tc = timecodeTrackParams(m_params, m_timing, m_frameLimit, first.isDropFrame());
        tc.creationTime = tc.modificationTime = m_creationTime;
        ok = m_movie->addTrack(tc) && ok;
        if (m_params.closedCaptions != 0) {
            TrakParams cc = captionTrackParams(video);
            cc.creationTime = cc.modificationTime = m_creationTime;
            ok = m_movie->addTrack(cc) && ok;
        }
    }
    if (!ok)
        return false;
    if (!m_movie->start(m_hasTimecodeTrack ? fourCC("qt  ") : fourCC("mp42"))) {
        TSY_LOG("MovWriter: the head of %s cannot be written", m_moviePath.c_str());
        return false;
    }
    return true;
}

uint32_t TessarayMOVWriter::framesTheVolumeHolds(uint32_t pictureBytes, const TessarayAudioFrameBuffer* audio) const
{
    struct statvfs volume {};
    if (fstatvfs(fileno(m_file), &volume) != 0 || volume.f_blocks == 0)
        return m_frameLimit;
    // The least a frame takes: its picture when every picture has one size, and its sound as
    // stored (coded sound may take next to nothing), at the fewest samples of the rate's cadence.
    uint64_t frameBytes = pictureBytes;
    const MovTiming pcm = movTiming(m_params, true);
    if (audio && !usesAacSound(m_params) && pcm.valid()) {
        const SoundLayout layout = soundLayout(TessarayWrapper(m_params.wrapper), audio->channelCount());
        uint64_t channels = 0;
        for (uint32_t i = 0; i < layout.tracks; ++i)
            channels += layout.channels(i);
        const uint64_t samples = uint64_t(48000) * uint32_t(pcm.frameDuration) / uint32_t(pcm.timeScale);
        frameBytes += samples * std::min<uint64_t>(channels, audio->channelCount()) * std::min(audio->bytesPerSample(), 3u);
    }
    const uint64_t volumeBytes = uint64_t(volume.f_blocks) * volume.f_frsize;
    return uint32_t(std::min<uint64_t>(m_frameLimit, volumeBytes / std::max<uint64_t>(frameBytes, 1) + 1));
}

bool TessarayMOVWriter::setUpSound(const TessarayAudioFrameBuffer& audio, const TessarayTimecode& timecode)
{
    m_inputChannels = audio.channelCount();
    m_inputBytes = audio.bytesPerSample();
    if (m_inputBytes < 2 || m_inputBytes > 4 || m_inputChannels == 0 || m_inputChannels > 32) {
        TSY_LOG("MovWriter: sound of %u channels of %u bytes cannot be recorded", m_inputChannels, m_inputBytes);
        return false;
    }
    m_storedBytes = std::min(m_inputBytes, 3u);
    m_sound = soundLayout(TessarayWrapper(m_params.wrapper), m_inputChannels);
    const bool aac = usesAacSound(m_params);
    // AAC encoders take little-endian samples.
    m_bigEndian = m_params.bigEndianType && !m_sound.wavFiles && !aac;
    for (uint32_t i = 0; i < m_sound.tracks; ++i) {
        if (aac) {
            const uint32_t rate = aacBitRate(m_params.quality);
            const uint32_t channels = m_sound.channels(i);
            m_aacEncoders.push_back(newAacEncoder(i));
            if (!m_aacEncoders.back())
                return false;
            m_aacDescriptors.push_back(aacDescriptor(channels, rate)); // moving a vector keeps its bytes in place
            TrakParams track = aacTrackParams(m_timing, m_frameLimit, channels, rate, m_aacDescriptors.back());
            track.soundDescriptionVersion = m_hasTimecodeTrack ? 1 : 0;
            track.creationTime = track.modificationTime = m_creationTime;
            if (!m_movie->addTrack(track))
                return false;
            continue;
        }
        if (m_sound.wavFiles) {
            auto wav = std::make_unique<WaveWriter>();
            const std::string path = m_folder + "/" + m_baseName + "_A" + std::to_string(i) + ".wav";
            std::error_code error;
            const bool existed = std::filesystem::exists(path, error);
            if (!wav->open(path, int(m_storedBytes), waveStart(timecode))) {
                TSY_LOG("MovWriter: cannot create %s", path.c_str());
                return false;
            }
            if (!existed)
                m_createdFiles.push_back(path);
            m_wavWriters.push_back(std::move(wav));
            continue;
        }
        TessarayEncoderParams params = m_params;
        params.bigEndianType = m_bigEndian;
        TrakParams pcm = pcmTrackParams(params, movTiming(m_params, true), m_frameLimit, m_inputBytes, m_sound.channels(i),
                                        m_sound.label(i));
        pcm.soundDescriptionVersion = m_hasTimecodeTrack ? 1 : 0;
        pcm.creationTime = pcm.modificationTime = m_creationTime;
        if (!m_movie->addTrack(pcm))
            return false;
    }
    return true;
}

bool TessarayMOVWriter::writeSound(const TessarayAudioFrameBuffer& audio, int64_t& bytes)
{
    if (audio.channelCount() != m_inputChannels || audio.bytesPerSample() != m_inputBytes) {
        TSY_LOG("MovWriter: %s: sound of %u channels of %u bytes does not match the first frame's %u of %u",
                m_moviePath.c_str(), audio.channelCount(), audio.bytesPerSample(), m_inputChannels, m_inputBytes);
        return false;
    }
    const uint64_t inputBytes = uint64_t(audio.sampleCount()) * m_inputChannels * m_inputBytes;
    // The widest track (5.1) sets the room the scratch buffer must have.
    const uint64_t widest = std::max(m_sound.channelsPerTrack, m_sound.stereoAnd51 ? 6u : 0u);
    if (!audio.data() || inputBytes > audio.size() ||
        uint64_t(audio.sampleCount()) * widest * m_storedBytes > m_audioScratch.size()) {
        TSY_LOG("MovWriter: %s: %u sound samples do not fit the frame", m_moviePath.c_str(), audio.sampleCount());
        return false;
    }
    bool ok = true;
    for (uint32_t i = 0; i < m_sound.tracks; ++i) {
        const uint64_t trackBytes = uint64_t(audio.sampleCount()) * m_sound.channels(i) * m_storedBytes;
        repackChannels(audio.data(), audio.sampleCount(), m_inputChannels, m_inputBytes, m_sound.firstChannel(i),
                       m_sound.channels(i), m_storedBytes, m_bigEndian, m_audioScratch.data());
        if (trackBytes == 0)
            continue;
        if (i < m_aacEncoders.size()) {
            const embedded_encoder::PcmBlock block{m_audioScratch.data(), int32_t(trackBytes)};
            ok = m_aacEncoders[i]->encode(&block) == 1 && ok;
            ok = drainAac(i, bytes) && ok;
            continue;
        }
        const bool written = m_sound.wavFiles ? m_wavWriters[i]->write(m_audioScratch.data(), uint32_t(trackBytes))
                                              : m_movie->addFrame(m_audioScratch.data(), uint32_t(trackBytes), i);
        ok = written && ok;
        bytes += int64_t(trackBytes);
    }
    return ok;
}

std::unique_ptr<embedded_encoder::aac_encoder> TessarayMOVWriter::newAacEncoder(uint32_t track) const
{
    auto encoder = std::make_unique<embedded_encoder::aac_encoder>(
        int32_t(m_sound.channels(track)), int32_t(aacBitRate(m_params.quality)), int32_t(m_storedBytes));
    if (encoder->isReady())
        return encoder;
    TSY_LOG("MovWriter: no AAC encoder for the sound of %s", m_moviePath.c_str());
    return nullptr;
}

bool TessarayMOVWriter::restartAac(uint32_t audioPosition, bool cut)
{
    bool ok = true;
    for (uint32_t i = 0; i < m_aacEncoders.size(); ++i) {
        m_aacEncoders[i] = newAacEncoder(i);
        if (!m_aacEncoders[i]) {
            // Without an encoder the track would get no more sound: the movie stops here.
            releaseFile();
            return false;
        }
        // The kept access units end up to 1023 sample frames before the cut; that much silence
        // first keeps the sound that follows in step with the pictures.
        const Trak* track = m_movie->audioTrack(i);
        const uint64_t kept = uint64_t(track->samplesReceived()) * track->tables().sampleDuration;
        const uint64_t silence = cut && audioPosition > kept ? audioPosition - kept : 0;
        const uint64_t bytes = silence * m_sound.channels(i) * m_storedBytes;
        if (bytes == 0)
            continue;
        if (bytes > m_audioScratch.size()) {
            ok = false;
            continue;
        }
        std::memset(m_audioScratch.data(), 0, size_t(bytes));
        const embedded_encoder::PcmBlock block{m_audioScratch.data(), int32_t(bytes)};
        ok = m_aacEncoders[i]->encode(&block) == 1 && ok;
    }
    return ok;
}

bool TessarayMOVWriter::drainAac(size_t track, int64_t& bytes)
{
    bool ok = true;
    int32_t size = 0;
    while (const auto* packet = static_cast<const uint8_t*>(m_aacEncoders[track]->getOutput(size))) {
        if (size <= 0)
            break;
        // The movie stores raw access units; the description carries what the ADTS header says.
        const int header = getAdtsHeaderSize(packet, size);
        if (header <= 0 || header >= size) {
            ok = false;
            continue;
        }
        ok = m_movie->addFrame(packet + header, uint32_t(size - header), track) && ok;
        bytes += size;
    }
    return ok;
}

bool TessarayMOVWriter::writeFrame(uint32_t /*frameId*/, const std::shared_ptr<TessarayFrameBuffer>& video,
                                   const std::shared_ptr<TessarayAudioFrameBuffer>& audio,
                                   const TessarayTimecode& timecode, int32_t& bytesWritten)
{
    if (!m_movie || !video || !video->data() || video->usedLength() == 0 || video->usedLength() > video->size() ||
        video->usedLength() > std::numeric_limits<int32_t>::max())
        return false;
    if (!m_tracksReady) {
        if (!setUpTracks(*video, audio.get(), timecode)) {
            // Nothing was recorded: what the writer made for the take goes again.
            releaseFile();
            discardCreatedFiles();
            return false;
        }
        m_tracksReady = true;
        m_createdFiles.clear();
        m_createdFolder = false;
        m_room = std::make_unique<DiskRoom>(fileno(m_file));
        m_dataEnd = m_output->size();
    }
    if (m_movie->frameCount() >= m_frameLimit) {
        if (!m_limitLogged)
            TSY_LOG("MovWriter: %s is set up for %u frames (the segment length, the longest take or what its "
                    "volume holds, the least of them); later frames are refused",
                    m_moviePath.c_str(), m_frameLimit);
        m_limitLogged = true;
        return false;
    }

    const auto videoLength = uint32_t(video->usedLength());
    if (!reserveFrameRoom(videoLength, audio.get()))
        return false;
    // Long-GOP tracks take the key-frame flag and composition offset that the encoder recorded
    // (intra codecs leave them at key frame, offset 0) and a dependency byte read from the picture.
    uint8_t dependency = 0;
    if (m_mpeg2) {
        analyseMpeg2Frame(*m_mpeg2, video->data(), videoLength);
        dependency = sampleDependencyFlags(*m_mpeg2);
    } else if (isH264Codec(m_params.codec)) {
        dependency = getH264SampleDependency(video->data(), videoLength);
    }
    const EncodedPictureInfo& info = video->encodedInfo();
    bool ok = m_movie->addVideoFrame(video->data(), videoLength, info.keyFrame, info.compositionOffset, dependency);
    int64_t bytes = videoLength;
    if (audio && m_inputChannels)
        ok = writeSound(*audio, bytes) && ok;
    if (m_hasTimecodeTrack) {
        uint32_t frames = timecode.toFrames();
        if (timecodeHalfRate(m_timing))
            frames >>= 1;
        const uint8_t sample[4] = {uint8_t(frames >> 24), uint8_t(frames >> 16), uint8_t(frames >> 8), uint8_t(frames)};
        ok = m_movie->addTimecodeFrame(sample) && ok;
        if (m_params.closedCaptions != 0) {
            const std::vector<uint8_t> caption = captionSample(video->metadata(), m_cdpFrameRate, m_captionCounter++);
            ok = m_movie->addCaptionFrame(caption.data(), uint32_t(caption.size())) && ok;
        }
    }
    // Once a write has failed the tables stay as last refreshed until close: they describe
    // only data that reached the disk.
    if (!m_output->failed())
        ok = m_movie->updateHeaders(unixNow(), false) && ok;
    // The sound side files reach the disk once a second too, each time before the movie's
    // tables can: a kill leaves them the sound of every frame those tables hold.
    if (!m_wavWriters.empty() && m_movie->frameCount() % m_movie->refreshInterval() == 0) {
        for (auto& wav : m_wavWriters)
            ok = wav->refresh() && ok;
    }
    ok = !m_output->failed() && ok;
    bytesWritten = int32_t(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
    return ok;
}

bool TessarayMOVWriter::reserveFrameRoom(uint32_t videoLength, const TessarayAudioFrameBuffer* audio)
{
    // The sample tables have their room at the front of the file; what follows the media data
    // at the close (the last sound an AAC encoder holds back, a caption) fits in the margin.
    constexpr int64_t kMarginBytes = 1 << 20;
    int64_t bytes = int64_t(videoLength);
    if (audio)
        bytes += int64_t(audio->sampleCount()) * m_inputChannels * 4;
    if (m_room->reserveTo(m_dataEnd + bytes + kMarginBytes)) {
        m_dataEnd += bytes;
        return true;
    }
    if (!m_roomLogged)
        TSY_LOG("MovWriter: %s: the disk is full; the frame is refused and the movie keeps the frames before it",
                m_moviePath.c_str());
    m_roomLogged = true;
    return false;
}

bool TessarayMOVWriter::seekToFrame(uint32_t frameOffset)
{
    if (!m_tracksReady || !m_movie || m_output->failed() || frameOffset > m_movie->frameCount())
        return false;
    // An AAC encoder holds back up to two blocks of sound. It is flushed so that every sample
    // it took is in the track when the track is cut, and a new one continues after the cut.
    bool ok = true;
    int64_t unused = 0;
    for (size_t i = 0; i < m_aacEncoders.size(); ++i) {
        m_aacEncoders[i]->flush();
        ok = drainAac(i, unused) && ok;
    }
    // The tables in the file must describe every committed chunk before they are read back.
    ok = m_movie->updateHeaders(unixNow(), true) && ok;
    ok = m_output->flush() && ok;
    InputFile input;
    if (!ok || !input.open(m_moviePath)) {
        TSY_LOG("MovWriter: %s cannot be read back to cut it at frame %u", m_moviePath.c_str(), frameOffset);
        restartAac(0, false);
        return false;
    }
    CachedFileReader reader(input);
    const uint32_t frame = m_movie->getCutFrame(frameOffset, reader);
    const auto audio = uint32_t(soundPositionOf(frame));
    const bool cut = m_movie->cutAtFrame(frame, audio, reader);
    if (!cut)
        TSY_LOG("MovWriter: %s cannot be cut at frame %u", m_moviePath.c_str(), frame);
    ok = restartAac(audio, cut) && cut;
    m_limitLogged = false;
    return m_output && m_output->flush() && ok;
}

uint64_t TessarayMOVWriter::soundPositionOf(uint32_t frame) const
{
    const bool interlaced = isInterlacedRaster(m_params.effectiveResolution(), m_params.frameRate);
    return uint64_t(getAudioSamplesBeforeFrame(frame, m_params.frameRate, interlaced));
}

bool TessarayMOVWriter::setInsertFrameInfo(const TessarayTimecode& insertPoint)
{
    const uint32_t insert = insertPoint.toFrames();
    const uint32_t first = m_firstTimecode.toFrames();
    if (!m_tracksReady || insert < first)
        return false;
    return seekToFrame(insert - first);
}

void TessarayMOVWriter::close()
{
    if (!m_file)
        return;
    if (!m_tracksReady) {
        // No frame was recorded: the file holds no movie, and what the writer made goes again.
        releaseFile();
        discardCreatedFiles();
        return;
    }
    bool ok = true;
    int64_t unused = 0;
    for (size_t i = 0; i < m_aacEncoders.size() && m_movie && m_movie->started(); ++i) {
        m_aacEncoders[i]->flush();
        ok = drainAac(i, unused) && ok;
    }
    // After a failed write the movie still closes, with the frames that reached the disk.
    if (m_movie && m_movie->started())
        ok = m_movie->finishAt(unixNow(), [this](uint32_t frame) { return soundPositionOf(frame); }) && ok;
    for (auto& wav : m_wavWriters)
        ok = wav->close() && ok;
    ok = m_output->flush() && ok;
    if (m_room)
        m_room->release(m_output->size());
    if (!ok)
        TSY_LOG("MovWriter: %s could not be completed; it holds the %u frames that reached the disk",
                m_moviePath.c_str(), m_movie ? m_movie->frameCount() : 0u);
    releaseFile();
}

void TessarayMOVWriter::releaseFile()
{
    m_movie.reset();
    m_output.reset();
    m_room.reset();
    m_roomLogged = false;
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_wavWriters.clear();
    m_aacEncoders.clear();
    m_aacDescriptors.clear();
    m_mpeg2.reset();
    m_tracksReady = false;
    m_inputChannels = 0;
    m_sound = {};
}

void TessarayMOVWriter::getFileList(std::vector<WriterFileEntry>& files)
{
    files.clear();
    if (!m_file)
        return;
    if (!m_folder.empty())
        files.push_back({m_folder, TsyMediaFileType::Folder});
    files.push_back({m_moviePath, TsyMediaFileType::MOV});
}
