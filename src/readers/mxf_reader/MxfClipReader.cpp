#include "readers/mxf_reader/MxfClipReader.h"

#include "readers/mxf_reader/MxfPlayoutTimecode.h"
#include "readers/mxf_reader/MxfTracksString.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/Klv.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfEssenceContainerLabels.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/MxfSetClasses.h"
#include "mxf/PackageUtils.h"
#include "mxf/Partition.h"
#include "mxf/PartitionContents.h"
#include "mxf/PartitionDiscovery.h"
#include "mxf/ReadWindow.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <utility>

using namespace mxf;

namespace {

// Content-package sound item, AES3 element.
constexpr uint8_t kCpSoundItem = 0x06;
constexpr uint8_t kAes3ElementType = 0x10;
constexpr uint32_t kAes3Channels = 8;
constexpr uint32_t kAes3HeaderBytes = 4;
// A larger element than this is damage, not essence.
constexpr uint64_t kLargestElement = 0x7FFFF000;
// What is read first of a content package: the keys up to its first large element.
constexpr int64_t kHeadBytes = 16384;
// FrameLayout values.
constexpr uint8_t kSeparateFields = 1;
constexpr uint8_t kSegmentedFrame = 4;

uint32_t elementNumberOf(const Key& key)
{
    return uint32_t(key.bytes[12]) << 24 | uint32_t(key.bytes[13]) << 16 | uint32_t(key.bytes[14]) << 8 | key.bytes[15];
}

// A duration in frames of `from` as frames of `to`, rounded.
int64_t convertDuration(int64_t frames, Rational from, Rational to)
{
    if (frames < 0 || from == to || from.numerator <= 0 || from.denominator <= 0 || to.numerator <= 0 ||
        to.denominator <= 0)
        return frames;
    return int64_t(double(from.denominator) * to.numerator / (double(from.numerator) * to.denominator) * double(frames) +
                   0.5);
}

void describePicture(const GenericPictureEssenceDescriptor& picture, MXFTrack& track, EssenceTrack& essence)
{
    auto& video = track.video;
    if (picture.havePictureEssenceCoding())
        track.pictureEssenceCodingLabel = picture.getPictureEssenceCoding();
    if (picture.haveFrameLayout())
        video.frameLayout = picture.getFrameLayout();
    if (picture.haveAspectRatio())
        video.aspectRatio = picture.getAspectRatio();
    video.frameWidth = picture.haveStoredWidth() ? picture.getStoredWidth() : 0;
    video.frameHeight = picture.haveStoredHeight() ? picture.getStoredHeight() : 0;
    video.displayWidth = picture.haveDisplayWidth() ? picture.getDisplayWidth() : video.frameWidth;
    video.displayHeight = picture.haveDisplayHeight() ? picture.getDisplayHeight() : video.frameHeight;
    video.displayXOffset = picture.haveDisplayXOffset() ? uint32_t(std::max(0, picture.getDisplayXOffset())) : 0;
    video.displayYOffset = picture.haveDisplayYOffset() ? uint32_t(std::max(0, picture.getDisplayYOffset())) : 0;
    if (picture.haveImageStartOffset())
        essence.imageStartOffset = picture.getImageStartOffset();
    if (const auto* cdci = dynamic_cast<const CDCIEssenceDescriptor*>(&picture)) {
        if (cdci->haveComponentDepth())
            video.componentDepth = cdci->getComponentDepth();
        if (cdci->haveHorizontalSubsampling())
            video.horizSubsampling = cdci->getHorizontalSubsampling();
        if (cdci->haveVerticalSubsampling())
            video.vertSubsampling = cdci->getVerticalSubsampling();
    }
    // Separate fields and segmented frames state the lines of one field; the clip's are a frame's.
    if (video.frameLayout == kSeparateFields || video.frameLayout == kSegmentedFrame) {
        video.frameHeight *= 2;
        video.displayHeight *= 2;
    }
}

// False when the descriptor states no sound format this reader can hand out.
bool describeSound(const GenericSoundEssenceDescriptor& sound, MXFTrack& track)
{
    auto& audio = track.audio;
    audio.samplingRate = sound.getAudioSamplingRate();
    audio.channelCount = sound.getChannelCount();
    audio.bitsPerSample = sound.getQuantizationBits();
    if (audio.samplingRate.numerator <= 0 || audio.samplingRate.denominator <= 0 || audio.channelCount == 0 ||
        audio.channelCount > 0xffff || audio.bitsPerSample == 0 || audio.bitsPerSample > 32)
        return false;
    const auto* wave = dynamic_cast<const WaveAudioDescriptor*>(&sound);
    audio.blockAlign = wave && wave->haveBlockAlign() ? wave->getBlockAlign()
                                                      : uint16_t((audio.bitsPerSample + 7) / 8 * audio.channelCount);
    return true;
}

// Whether the essence container holds the whole clip in one element: this reader reads content
// packages of one edit unit each. The label's version byte is not compared.
bool isClipWrapped(const Ul& label)
{
    static constexpr Ul kClipWrapped[] = {kEcAvcClipWrapped, kEcAvcNalClipWrapped, kEcVc3ClipWrapped,
                                          kEcProResClipWrapped, kEcBwfClipWrapped, kEcAes3ClipWrapped};
    return std::any_of(std::begin(kClipWrapped), std::end(kClipWrapped), [&label](const Ul& clip) {
        for (size_t i = 0; i < sizeof clip.bytes; ++i) {
            if (i != 7 && clip.bytes[i] != label.bytes[i])
                return false;
        }
        return true;
    });
}

} // namespace

MxfClipReader::MxfClipReader() = default;

MxfClipReader::~MxfClipReader() = default;

bool MxfClipReader::fail(const std::string& message)
{
    m_error = message;
    return false;
}

void MxfClipReader::close()
{
    m_file.reset();
    m_clip = {};
    m_essenceTracks.clear();
    m_bodySid = 0;
    m_playoutTimecodeIndex = {};
    m_index.clear();
    m_pictureTrack = 0;
    m_pictureOffset = 0;
    m_window.clear();
}

std::optional<size_t> MxfClipReader::pictureTrack() const
{
    for (size_t i = 0; i < m_clip.tracks.size(); ++i)
        if (m_clip.tracks[i].isVideo)
            return i;
    return std::nullopt;
}

bool MxfClipReader::open(const std::string& path)
{
    close();
    m_error.clear();
    m_file = MxfFile::openRead(path);
    if (!m_file)
        return fail("cannot open the file");
    Partition header;
    if (!readHeaderPartition(*m_file, &header))
        return fail("no header partition pack");
    // The pattern and its registry version; the qualifiers may be any.
    if (!equalsPrefix(header.operationalPattern, kOp1aSingleTrack, 14))
        return fail("not an OP1a file");
    std::vector<Partition> partitions;
    if (!discoverPartitions(*m_file, &partitions))
        return fail("no readable partitions");
    // The newest header metadata that reads: footer first, then back to the header.
    bool described = false;
    for (auto partition = partitions.rbegin(); partition != partitions.rend() && !described; ++partition) {
        int64_t position;
        if (partition->headerByteCount == 0 || !findPartitionContent(*m_file, *partition, &position) ||
            !m_file->seek(position))
            continue;
        try {
            HeaderMetadata metadata(sharedBaselineModel());
            metadata.read(*m_file, partition->headerByteCount);
            described = describeTracks(metadata);
        } catch (const std::exception& error) {
            m_error = error.what();
        }
    }
    if (!described)
        return fail(m_error.empty() ? "no readable header metadata" : m_error);
    if (!m_index.build(*m_file, partitions, m_bodySid, m_clip.duration, &m_error))
        return false;
    if (m_index.packageCount() == 0)
        return fail("no complete content package");
    return true;
}

bool MxfClipReader::describeTracks(const HeaderMetadata& metadata)
{
    m_clip = {};
    m_essenceTracks.clear();
    ContentStorage* storage = metadata.preface()->getContentStorage();
    const auto containers = storage->haveEssenceContainerData() ? storage->getEssenceContainerData()
                                                                : std::vector<EssenceContainerData*>{};
    if (containers.empty())
        return fail("the file holds no essence");
    m_bodySid = containers.front()->getBodySID();
    MaterialPackage* material = materialPackageOf(metadata);
    if (!material)
        return fail("no material package");
    bool unknownDuration = false;
    for (GenericTrack* generic : material->getTracks()) {
        auto* track = dynamic_cast<Track*>(generic);
        if (!track || !track->haveSequence())
            continue;
        const DataKind kind = dataKindOf(track->getSequence()->getDataDefinition());
        if (kind != DataKind::Picture && kind != DataKind::Sound && kind != DataKind::Data)
            continue;
        MXFTrack clipTrack;
        EssenceTrack essence;
        clipTrack.isVideo = essence.isPicture = kind == DataKind::Picture ? 1 : 0;
        clipTrack.isData = essence.isData = kind == DataKind::Data ? 1 : 0;
        clipTrack.materialTrackID = track->getTrackID();
        clipTrack.materialTrackNumber = track->haveTrackNumber() ? track->getTrackNumber() : 0;
        const Rational editRate = track->getEditRate();
        if (clipTrack.isVideo)
            clipTrack.video.frameRate = editRate;
        auto* source = dynamic_cast<SourcePackage*>(referencedPackage(metadata, *track));
        GenericTrack* sourceTrack = referencedTrack(metadata, *track);
        if (!source || !sourceTrack)
            return fail("a material track refers to no file package track");
        essence.trackNumber = sourceTrack->haveTrackNumber() ? sourceTrack->getTrackNumber() : 0;
        GenericDescriptor* descriptor = trackDescriptor(*source, *sourceTrack);
        if (auto* file = dynamic_cast<FileDescriptor*>(descriptor); file && file->haveEssenceContainer())
            clipTrack.essenceContainerLabel = file->getEssenceContainer();
        if (isClipWrapped(clipTrack.essenceContainerLabel))
            return fail("its essence is clip-wrapped (one element holds the whole clip), and only frame-wrapped "
                        "essence is read");
        if (auto* picture = dynamic_cast<GenericPictureEssenceDescriptor*>(descriptor)) {
            describePicture(*picture, clipTrack, essence);
        } else if (auto* sound = dynamic_cast<GenericSoundEssenceDescriptor*>(descriptor)) {
            if (!describeSound(*sound, clipTrack))
                return fail("a sound descriptor states no usable format");
        } else if (!dynamic_cast<GenericDataEssenceDescriptor*>(descriptor) || kind != DataKind::Data) {
            return fail("a track has an unsupported file descriptor");
        }
        if (clipTrack.isVideo && essence.imageStartOffset > kLargestElement)
            return fail("a picture descriptor states an impossible image start offset");
        // The clip's duration: the shortest picture or sound track at the first picture's rate
        // (25 frames a second until a picture track is met).
        if (kind != DataKind::Data) {
            const int64_t duration = trackDuration(*track).value_or(-1);
            unknownDuration |= duration < 0;
            const bool firstPicture = clipTrack.isVideo && !m_clip.hasVideo;
            const Rational rate = m_clip.hasVideo || clipTrack.isVideo ? editRate : Rational{25, 1};
            if (firstPicture) {
                const int64_t converted = convertDuration(m_clip.duration, m_clip.frameRate, rate);
                m_clip.duration = m_clip.duration < 1 ? duration : std::min(duration, converted);
                m_clip.frameRate = rate;
                m_clip.hasVideo = 1;
            } else {
                const Rational target = m_clip.hasVideo ? m_clip.frameRate : rate;
                const int64_t converted = convertDuration(duration, editRate, target);
                if (m_clip.duration < 1 || converted < m_clip.duration) {
                    m_clip.duration = converted;
                    m_clip.frameRate = target;
                }
            }
        }
        m_clip.tracks.push_back(clipTrack);
        m_essenceTracks.push_back(essence);
    }
    if (unknownDuration)
        m_clip.duration = -1;
    if (m_clip.frameRate.numerator <= 0 || m_clip.frameRate.denominator <= 0)
        return fail("the clip states no frame rate");
    m_clip.tracksString = create_tracks_string(m_clip.tracks);
    return readTimecode(metadata);
}

bool MxfClipReader::readTimecode(const HeaderMetadata& metadata)
{
    const MaterialPackage* material = materialPackageOf(metadata);
    if (initialise_playout_timecode(m_playoutTimecodeIndex, *material) ||
        initialise_default_playout_timecode(m_playoutTimecodeIndex, m_clip.frameRate, m_clip.duration))
        return true;
    return fail("the clip has no playout timecode");
}

bool MxfClipReader::readFrame(uint32_t frame, MXFReaderListener& listener)
{
    if (!readPackage(frame, listener))
        return false;
    if (m_clip.duration < 0)
        m_clip.minDuration = std::max<int64_t>(m_clip.minDuration, int64_t(frame) + 1);
    return true;
}

// The picture the listener was asked for before its package was read, and the buffer it gave
// then, taken back unless it was handed over.
struct MxfClipReader::AheadPicture {
    MXFReaderListener& listener;
    uint32_t track = 0;
    bool asked = false;
    bool accepted = false;
    uint8_t* bytes = nullptr;
    // Where the picture's stored bytes start in the file, and what the read put into the
    // buffer: the picture and the rest of the package.
    int64_t start = 0;
    size_t held = 0;

    ~AheadPicture()
    {
        if (bytes)
            listener.deallocate_buffer(track, &bytes);
    }
};

void MxfClipReader::readPackageStart(uint32_t frame, int64_t at, int64_t end, AheadPicture& ahead)
{
    const int64_t pictureStart = at + m_pictureOffset;
    const int64_t rest = end - pictureStart;
    if (m_pictureOffset > 0 && rest > 0 && uint64_t(rest) <= kLargestElement) {
        ahead.asked = true;
        ahead.accepted = ahead.listener.accept_frame(ahead.track, frame) != 0;
        uint8_t* buffer = nullptr;
        if (ahead.accepted && ahead.listener.allocate_buffer(ahead.track, &buffer, uint32_t(rest)) && buffer) {
            ahead.bytes = buffer;
            ahead.start = pictureStart;
            ahead.held = m_window.fillSplit(*m_file, at, m_pictureOffset, buffer, size_t(rest));
            if (pictureStartsAt(at, pictureStart))
                return;
            // Laid out otherwise than the last package: read on from the head the window holds.
            ahead.listener.deallocate_buffer(ahead.track, &ahead.bytes);
            ahead.held = 0;
            return;
        }
    }
    m_window.fill(*m_file, at, std::min<int64_t>(end - at, kHeadBytes));
}

bool MxfClipReader::pictureStartsAt(int64_t at, int64_t pictureStart)
{
    Key key;
    uint8_t llen;
    uint64_t length;
    for (bool first = true; at < pictureStart; first = false) {
        size_t available = 0;
        const uint8_t* kl = m_window.at(*m_file, at, pictureStart, &available);
        if (!decodeKl(kl, available, &key, &llen, &length) || (first && key != m_index.startKey()) ||
            (!first && m_index.endsPackage(key)))
            return false;
        const int64_t value = at + 16 + llen;
        if (const auto index = elementTrack(key); index && *index == m_pictureTrack)
            return value + m_essenceTracks[*index].imageStartOffset == pictureStart;
        if (length > uint64_t(pictureStart - value))
            return false;
        at = value + int64_t(length);
    }
    return false;
}

std::optional<uint32_t> MxfClipReader::elementTrack(const Key& key) const
{
    if (!isGcEssenceElement(key))
        return std::nullopt;
    const uint32_t number = elementNumberOf(key);
    const auto essence = std::find_if(m_essenceTracks.begin(), m_essenceTracks.end(),
                                      [&](const EssenceTrack& track) { return track.trackNumber == number; });
    if (essence == m_essenceTracks.end())
        return std::nullopt;
    return uint32_t(essence - m_essenceTracks.begin());
}

bool MxfClipReader::readPackage(uint32_t frame, MXFReaderListener& listener)
{
    if (!m_file || frame >= m_index.packageCount())
        return false;
    int64_t at = m_index.packageStart(frame);
    // The next package's start ends this one.
    const int64_t end = m_index.packageEnd(frame);
    // Where the last package's picture started, this one is read in one request: its head into
    // the window, the picture and the rest of the package straight into the listener's buffer.
    // Otherwise the first read takes the package's head: the keys up to its first large
    // element, whose value then goes straight to the listener's buffer with the rest of the
    // package behind it.
    AheadPicture ahead{listener, m_pictureTrack};
    readPackageStart(frame, at, end, ahead);
    const int64_t packageStart = at;
    bool pictureLearned = false;
    Key key;
    uint8_t llen;
    uint64_t length;
    for (bool first = true; at < end; first = false) {
        size_t available = 0;
        // Before a picture read ahead, the window holds the head up to it.
        const int64_t limit = ahead.bytes && at < ahead.start ? ahead.start : end;
        const uint8_t* kl = m_window.at(*m_file, at, limit, &available);
        if (!decodeKl(kl, available, &key, &llen, &length))
            return !first;
        // An index entry that does not lead to a content package fails its frame.
        if (first && key != m_index.startKey())
            return false;
        if (!first && m_index.endsPackage(key))
            return true;
        const int64_t value = at + 16 + llen;
        // Against the size the file had at open: what is read is what the index counted.
        if (value > m_index.fileSize() || length > uint64_t(m_index.fileSize() - value))
            return false;
        at = value + int64_t(length);
        const auto index = elementTrack(key);
        if (!index)
            continue;
        const bool askedAhead = ahead.asked && *index == ahead.track;
        const bool readAheadPicture = askedAhead && ahead.bytes;
        if (!(askedAhead ? ahead.accepted : listener.accept_frame(*index, frame) != 0))
            continue;
        const EssenceTrack& essence = m_essenceTracks[*index];
        const uint32_t skipped = essence.isPicture ? essence.imageStartOffset : 0;
        if (length > kLargestElement || length <= skipped)
            return false;
        uint32_t size = uint32_t(length - skipped);
        const bool aes3 = key.bytes[12] == kCpSoundItem && key.bytes[14] == kAes3ElementType;
        // Where the window holds the rest of the package, nothing after this element reads the
        // file again, so the element stays where it is until the next read.
        if (const uint8_t* held = essence.isPicture || aes3 ? nullptr : m_window.held(value, std::max(uint64_t(end - value), length));
            held && listener.receive_held(*index, held + skipped, size, frame))
            continue;
        uint8_t* buffer = nullptr;
        bool delivered = false;
        if (readAheadPicture) {
            // Already in place; the rest of the package goes into the window before the
            // buffer is handed over.
            delivered = ahead.held >= size;
            if (!delivered)
                return false;
            buffer = std::exchange(ahead.bytes, nullptr);
            m_window.assign(at, buffer + size, ahead.held - size);
        } else {
            if (!listener.allocate_buffer(*index, &buffer, size) || !buffer)
                return false;
            delivered = m_window.copy(*m_file, value + skipped, buffer, size, end);
        }
        if (delivered && aes3) {
            const MXFTrack& track = m_clip.tracks[*index];
            const auto pcm = convertAes3ToPcm({buffer, size}, track.audio.channelCount, track.audio.bitsPerSample);
            delivered = pcm.has_value();
            size = pcm.value_or(0);
        }
        // An element that cannot be read whole goes back to the listener undelivered.
        if (!delivered) {
            listener.deallocate_buffer(*index, &buffer);
            return false;
        }
        // The next package is read ahead from where this one's first picture starts.
        if (essence.isPicture && !pictureLearned) {
            pictureLearned = true;
            const int64_t offset = value + skipped - packageStart;
            m_pictureTrack = *index;
            m_pictureOffset = offset <= kHeadBytes ? offset : 0;
        }
        if (!listener.receive_frame(*index, buffer, size, frame))
            return false;
    }
    return true;
}

std::optional<uint32_t> convertAes3ToPcm(std::span<uint8_t> element, uint32_t channels, uint32_t bitsPerSample)
{
    const uint32_t bytes = (bitsPerSample + 7) / 8;
    if (element.size() < kAes3HeaderBytes || bytes < 1 || bytes > 3 || channels == 0 || channels > kAes3Channels)
        return std::nullopt;
    const uint32_t samples = uint32_t(element[1]) | uint32_t(element[2]) << 8;
    if (samples != (element.size() - kAes3HeaderBytes) / (kAes3Channels * 4))
        return std::nullopt;
    uint32_t out = 0;
    for (uint32_t sample = 0; sample < samples; ++sample) {
        const uint8_t* subframes = element.data() + kAes3HeaderBytes + size_t(sample) * kAes3Channels * 4;
        for (uint32_t channel = 0; channel < channels; ++channel) {
            const uint8_t* word = subframes + channel * 4;
            const uint32_t value = (uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16 |
                                    uint32_t(word[3]) << 24) >> 4;
            // Written behind the reading position: the output never overtakes the input.
            for (uint32_t byte = 0; byte < bytes; ++byte)
                element[out++] = uint8_t(value >> (8 * (3 - bytes + byte)));
        }
    }
    return out;
}
