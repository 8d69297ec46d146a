/*
 * Reads a folder of MXF files as one clip by scanning each file, keeping it according to its role
 * and serving frames from the kept files. open() passes the scans to take(), which gathers length,
 * timecode and channels, and publishes the picture's facts once the set is complete. readFrame()
 * then reads or decodes the picture, attaches the ancillary packets and interleaves the sound.
 * Long-GOP decoding keeps its place between calls, so m_decodedCount and m_readIndex must stay in
 * step with the decoder's own state.
 */
#include "readers/TessarayOP1AFolderReader.h"

#include "base/TessarayDbg.h"
#include "readers/AncPacketsFromSt436.h"
#include "readers/PcmInterleaver.h"
#include "utils/AudioCadence.h"
#include "utils/FileHelpers.h"
#include "video/Mpeg2Decoder.h"
#include "video/Mpeg2SliceJobs.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* kSource = "readers/TessarayOP1AFolderReader";
// A long-GOP request that is not the next picture restarts decoding this many pictures back.
constexpr uint32_t kLongGopRestart = 15;

// The width of the decoder's pictures: 1440-sample lines come out 1920 wide.
int32_t decodedWidth(const Mpeg2Headers& headers)
{
    return headers.horizontal_size_value == 1440 ? 1920 : int32_t(headers.horizontal_size_value);
}

// Two field codestreams stored second field first are put back in order: the first field's
// codestream ends where the picture's first five bytes occur again.
void swapFieldCodestreams(uint8_t* picture, size_t size)
{
    constexpr size_t kMarker = 5;
    // Ten bytes are the least that can hold the marker twice without overlap.
    if (size <= 2 * kMarker - 1)
        return;
    // The search starts behind the marker itself, so its first hit is the second codestream. With
    // 600 bytes of A before 400 of B it stops at 600, and the rotation gives B, then A. If the
    // marker does not recur, the search returns the end and the rotation changes nothing.
    const uint8_t* second = std::search(picture + kMarker, picture + size, picture, picture + kMarker);
    std::rotate(picture, const_cast<uint8_t*>(second), picture + size);
}

} // namespace

TessarayOP1AFolderReader::TessarayOP1AFolderReader(bool) {}

TessarayOP1AFolderReader::~TessarayOP1AFolderReader()
{
    close();
}

// Empties everything that take() adds to, since files and channel counts would otherwise pile up
// over two opens. The decoder object stays, so a later long-GOP clip needs only its open().
void TessarayOP1AFolderReader::close()
{
    if (m_mpeg && m_mpegOpen)
        m_mpeg->close();
    m_mpegOpen = m_mpegFlushed = false;
    m_decodedCount = m_readIndex = 0;
    m_facts = {};
    m_numFrames = 0;
    m_bytesPerSample = 0;
    m_picture = {};
    m_videoFiles.clear();
    m_soundFiles.clear();
    m_data = {};
}

bool TessarayOP1AFolderReader::open(const std::string& path)
{
    close();
    std::error_code error;
    // With an error code passed, a path that is missing or cannot be queried answers false instead
    // of throwing.
    if (!std::filesystem::is_directory(path, error))
        return false;
    std::vector<std::string> names;
    listFilesInDir(path, "*.mxf", names);
    // The sound files' channels follow one another in name order, whatever order the file
    // system lists them in.
    std::sort(names.begin(), names.end());
    // A clip needs at least a picture file and a sound file, so a smaller folder is refused before
    // any file is opened.
    if (names.size() < 2) {
        DbgPrint("OP1AFolderReader: %s holds fewer than two MXF files\n", 1, 0, kSource, __LINE__, path.c_str());
        return false;
    }
    for (const std::string& name : names) {
        Member member{mxf::MxfFile::openRead(name), {}};
        // A file that cannot be opened or scanned is only passed over, whereas a file that take()
        // refuses ends the whole open.
        if (!member.file || !scanFolderMember(*member.file, &member.scan)) {
            DbgPrint("OP1AFolderReader: %s is not used\n", 1, 0, kSource, __LINE__, name.c_str());
            continue;
        }
        if (!take(std::move(member))) {
            close();
            return false;
        }
    }
    // The frame rate code is needed to work out each frame's samples, so a negative one is refused
    // along with a wrong set of files.
    if (m_videoFiles.size() != 1 || m_soundFiles.empty() || m_picture.frameRate < 0) {
        DbgPrint("OP1AFolderReader: %s holds %zu picture files and %zu sound files\n", 1, 0, kSource, __LINE__, path.c_str(),
                 m_videoFiles.size(), m_soundFiles.size());
        close();
        return false;
    }
    if (m_picture.longGop && !openDecoder()) {
        DbgPrint("OP1AFolderReader: the first picture of %s cannot be decoded\n", 1, 0, kSource, __LINE__, path.c_str());
        close();
        return false;
    }
    // Set only after all the checks, because readFrame() goes by isOpen. Channel count and start
    // timecode are already in the record from take().
    m_facts.isOpen = true;
    m_facts.codec = m_picture.codec;
    m_facts.quality = m_picture.quality;
    m_facts.resolution = m_picture.resolution;
    m_facts.frameRate = m_picture.frameRate;
    m_facts.pixelFormat = m_picture.pixelFormat;
    m_facts.interlaced = m_picture.interlaced;
    return true;
}

// Resizes the caller's vector instead of making a new one, so m_coded keeps its allocation from
// picture to picture. After a false return the content of `bytes` must not be used.
bool TessarayOP1AFolderReader::readElement(const Member& member, int64_t position, std::vector<uint8_t>& bytes)
{
    uint64_t length;
    if (!seekMemberElement(*member.file, position, member.scan.itemType, &length))
        return false;
    bytes.resize(length);
    return member.file->readExact(bytes.data(), bytes.size());
}

// Takes ownership of the member and keeps it by role; false makes open() give up the folder. Files
// arrive in name order, which is therefore also the order of the sound channels.
bool TessarayOP1AFolderReader::take(Member member)
{
    const FolderMemberScan& scan = member.scan;
    // The clip's length and timecode come from the files scanned up to the picture file.
    if (m_videoFiles.empty()) {
        // A later file overwrites an earlier value, so the picture file's own duration wins where
        // it states one. A negative duration becomes 0, and readFrame() then refuses every index.
        if (scan.duration)
            m_numFrames = uint32_t(std::clamp<int64_t>(*scan.duration, 0, UINT32_MAX));
        if (scan.timecode) {
            m_facts.dropFrame = scan.timecode->dropFrame;
            const auto frames = uint32_t(std::clamp<int64_t>(scan.timecode->frames, 0, UINT32_MAX));
            m_facts.startTimecode = TessarayTimecode(frames, m_facts.dropFrame, scan.timecode->base);
        }
    }
    switch (scan.role) {
    case FolderMemberRole::Picture:
        // A second picture file is stored only so that open() can count it and refuse the folder;
        // it must not replace the first one's description.
        if (m_videoFiles.empty())
            m_picture = scan.picture;
        m_videoFiles.push_back(std::move(member));
        return true;
    case FolderMemberRole::Sound:
        // Sound files are interleaved sample by sample, so they must share one width.
        if (!m_soundFiles.empty() && scan.bytesPerSample != m_bytesPerSample) {
            DbgPrint("OP1AFolderReader: sound files of %u and %u bytes a sample cannot be interleaved\n", 1, 0, kSource,
                     __LINE__, m_bytesPerSample, scan.bytesPerSample);
            return false;
        }
        m_bytesPerSample = scan.bytesPerSample;
        // Channels add up over the files: one stereo and two mono files give four.
        m_facts.audioChannels += int32_t(scan.channelCount);
        m_soundFiles.push_back(std::move(member));
        return true;
    case FolderMemberRole::Data:
        m_data = std::move(member);
        return true;
    case FolderMemberRole::Unused:
        return true;
    }
    return true;
}

// Decodes nothing for output: it opens the decoder on the first element to learn the real picture
// size. m_readIndex stays 0, so decodeLongGop() reads that element again as its first picture.
bool TessarayOP1AFolderReader::openDecoder()
{
    const Member& picture = m_videoFiles.front();
    if (picture.scan.positions.empty() || !readElement(picture, picture.scan.positions.front(), m_coded))
        return false;
    if (!m_mpeg) {
        m_mpeg = std::make_unique<Mpeg2Decoder>();
        m_mpeg->init(decodeSlicesParallel);
    }
    // m_mpegOpen follows only a successful open, as close() uses it to decide whether the decoder
    // has to be closed.
    if (!m_mpeg->open(m_coded.data(), uint32_t(m_coded.size())))
        return false;
    m_mpegOpen = true;
    // The picture block holds what the decoder gives out: the stream's own size counts.
    const Mpeg2Headers& headers = m_mpeg->headers;
    m_picture.width = decodedWidth(headers);
    m_picture.height = int32_t(headers.vertical_size_value);
    return m_picture.width > 0 && m_picture.height > 0;
}

bool TessarayOP1AFolderReader::readFrame(uint32_t frameIndex, TessarayFrameBuffer** video, TessarayAudioFrameBuffer** audio,
                                         TessarayTimecode* timecode, bool, bool)
{
    // Cleared before the checks, so a refused call leaves no stale pointer in `audio` either.
    if (audio)
        *audio = nullptr;
    if (!video || !m_facts.isOpen || frameIndex >= m_numFrames)
        return false;
    TessarayFrameBuffer* picture = m_picture.longGop ? decodeLongGop(frameIndex) : readIntraPicture(frameIndex);
    if (!picture)
        return false;
    attachAncillary(frameIndex, *picture);
    if (timecode)
        *timecode = frameTimecode(m_facts.startTimecode, frameIndex);
    // Sound that was asked for is part of the frame: if it cannot be read, the picture goes back
    // to the pool and the call fails. `video` is therefore written last.
    if (audio && m_facts.audioChannels > 0) {
        *audio = readAudio(frameIndex);
        if (!*audio) {
            releaseVideoFrame(picture);
            return false;
        }
    }
    *video = picture;
    return true;
}

TessarayFrameBuffer* TessarayOP1AFolderReader::readPictureElement(int64_t position)
{
    const Member& member = m_videoFiles.front();
    mxf::MxfFile& file = *member.file;
    uint64_t length;
    if (!seekMemberElement(file, position, member.scan.itemType, &length))
        return nullptr;
    // The block has the element's size and the file is read straight into it, so a stored picture
    // is not copied on its way out.
    TessarayFrameBuffer* picture = newVideoBuffer(uint32_t(length));
    if (!picture)
        return nullptr;
    if (!file.readExact(picture->data(), length)) {
        releaseVideoFrame(picture);
        return nullptr;
    }
    picture->setUsedLength(length);
    return picture;
}

TessarayFrameBuffer* TessarayOP1AFolderReader::readIntraPicture(uint32_t frame)
{
    TessarayFrameBuffer* picture = readPictureElement(m_videoFiles.front().scan.elementPosition(frame));
    if (picture && m_picture.swapFields)
        swapFieldCodestreams(picture->data(), picture->usedLength());
    return picture;
}

// m_decodedCount is the index of the picture that comes out next, m_readIndex that of the element
// that goes in next. The second runs ahead, because the decoder holds an anchor back until a later
// one arrives. A result of 0 means that a picture came out, and -1 that decoding failed.
TessarayFrameBuffer* TessarayOP1AFolderReader::decodeLongGop(uint32_t frame)
{
    const Member& source = m_videoFiles.front();
    const std::vector<int64_t>& positions = source.scan.positions;
    // Only the next picture in order continues. Any other request starts again: frame 100 restarts
    // at 85 and frame 10 at 0. Asking for the frame just delivered also restarts, since the count
    // has moved past it.
    if (frame != m_decodedCount) {
        m_decodedCount = m_readIndex = frame > kLongGopRestart ? frame - kLongGopRestart : 0;
        m_mpeg->reset();
        m_mpegFlushed = false;
    }
    while (frame >= m_decodedCount && m_readIndex < positions.size()) {
        if (!readElement(source, positions[m_readIndex], m_coded))
            return nullptr;
        ++m_readIndex;
        // Pictures before the one asked for need not be reconstructed unless they are anchors.
        const bool skip = frame != m_decodedCount && frame != m_decodedCount + 1;
        // For frame 100, `skip` is true while the count is 85 to 98 and false at 99 and 100.
        const int result = m_mpeg->decodeFrame(m_coded.data(), uint32_t(m_coded.size()), skip);
        if (result == -1)
            return nullptr;
        if (result == 0)
            ++m_decodedCount;
    }
    // The decoder holds the last anchor picture until it is flushed at the end of the essence.
    if (frame >= m_decodedCount) {
        // The decoder is flushed once; a restart clears the flag again. A flush that gives out no
        // picture fails the request.
        if (m_mpegFlushed || m_mpeg->decodeFrame(nullptr, 0, false) != 0)
            return nullptr;
        m_mpegFlushed = true;
        ++m_decodedCount;
    }
    // A sequence header of another size later in the stream would not fit the picture block.
    const Mpeg2Headers& headers = m_mpeg->headers;
    // The picture that the decoder now offers must be the requested one, which holds only if the
    // count stands exactly one past it.
    if (frame + 1 != m_decodedCount || decodedWidth(headers) != m_picture.width ||
        int32_t(headers.vertical_size_value) != m_picture.height)
        return nullptr;
    const uint32_t pitch = uint32_t(m_picture.width) * 2;
    TessarayFrameBuffer* picture = newVideoBuffer(pitch * uint32_t(m_picture.height));
    if (!picture)
        return nullptr;
    m_mpeg->getPictureUYVY(picture->data(), int(pitch));
    picture->setUsedLength(picture->size());
    return picture;
}

void TessarayOP1AFolderReader::attachAncillary(uint32_t frame, TessarayFrameBuffer& picture)
{
    // A data file with fewer elements than the clip has frames leaves the later pictures without
    // packets.
    if (!hasCaptions() || frame >= m_data.scan.positions.size())
        return;
    std::vector<uint8_t> element;
    // A data element that cannot be read leaves the picture without packets.
    if (!readElement(m_data, m_data.scan.positions[frame], element))
        return;
    attachAncPacketsSt436(element, picture);
}

TessarayAudioFrameBuffer* TessarayOP1AFolderReader::readAudio(uint32_t frame)
{
    // The count may change from frame to frame: at 48 kHz and 30000/1001 frames a second, a frame
    // averages 1601.6 samples. The start is therefore asked for and not multiplied out.
    const uint32_t samples = getAudioSamplesForFrame(frame, m_picture.frameRate, m_picture.interlaced);
    const uint64_t firstSample = uint64_t(getAudioSamplesBeforeFrame(frame, m_picture.frameRate, m_picture.interlaced));
    // Sized up front, so the bytes that the runs are built from stay where they are until
    // interleaving.
    std::vector<std::vector<uint8_t>> sound(m_soundFiles.size());
    std::vector<PcmRun> runs;
    for (size_t i = 0; i < m_soundFiles.size(); ++i) {
        const Member& member = m_soundFiles[i];
        const uint64_t sampleBytes = uint64_t(m_bytesPerSample) * member.scan.channelCount;
        if (member.scan.soundPerFrame) {
            // A frame's element short of the frame's samples leaves silence after them.
            if (!readElement(member, member.scan.elementPosition(frame), sound[i]))
                return nullptr;
        } else {
            // In a stereo file of three-byte samples a step is 6 bytes. At 1920 samples a frame,
            // frame 10 starts at sample 19200, which is byte 115200 of the sound, and takes 11520
            // bytes.
            const uint64_t offset = firstSample * sampleBytes;
            // The frame's samples must lie whole inside the file's one element.
            if (offset + samples * sampleBytes > member.scan.soundLength)
                return nullptr;
            sound[i].resize(samples * sampleBytes);
            if (!member.file->seek(member.scan.soundStart + int64_t(offset)) ||
                !member.file->readExact(sound[i].data(), sound[i].size()))
                return nullptr;
        }
        runs.push_back({sound[i], size_t(sampleBytes)});
    }
    TessarayAudioFrameBuffer* buffer = newAudioBuffer(uint32_t(m_facts.audioChannels), samples, m_bytesPerSample);
    if (buffer)
        interleavePcm(runs, samples, buffer->data());
    return buffer;
}
