/*
 * Records a clip lazily: open only notes the path and settings, and the first writeFrame calls
 * openClip, which checks everything, makes the folder and creates m_clip. From then on each
 * frame's picture goes to video track 0 and its sound is split over the audio tracks by
 * writeSound. The sound layout kept from the first frame is what later frames are held to. close
 * finishes the clip, may ask for a check-in and resets the state for the next recording.
 */
#include "writers/opatom/TessarayOPAtomWriter.h"

#include "base/CreateDeepDir.h"
#include "base/TessarayDbg.h"
#include "sdk/amt/write/AmtWriteToolkit.h"
#include "utils/DriveMap.h"
#include "utils/PathHelpers.h"
#include "writers/PcmChannels.h"
#include "writers/opatom/OPAtomClipDescription.h"
#include "writers/opatom/OPAtomFileNames.h"
#include "writers/opatom/OPAtomTrackFactory.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// Looks at the first two characters only, so "E:" alone counts. The cast is needed because isalpha
// is undefined for negative char values.
bool hasDriveLetter(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

std::string trimmedCopy(std::string path)
{
    trimString(path);
    return path;
}

} // namespace

// An empty string means the settings can be recorded. openClip asks the same question again, since
// open accepts any settings.
std::string TessarayOPAtomWriter::whyCannotRecord(const TessarayEncoderParams& params) const
{
    if (hasOPAtomPictureTrack(opAtomPictureEssenceType(params)))
        return {};
    return "Avid MXF has no picture track for codec " + std::to_string(params.codec) + " quality " +
           std::to_string(params.quality) + " at resolution " + std::to_string(params.effectiveResolution()) +
           ", rate " + std::to_string(params.frameRate) + ", pixel format " + std::to_string(params.pixelFormat);
}

bool TessarayOPAtomWriter::open(const std::string& path, const TessarayEncoderParams& params)
{
    // Runs before the members change, because finishing a clip still in progress uses the old
    // settings for its check-in.
    close();
    m_path = path;
    m_clipPath = path;
    // Cleared so that onDriveLetter does not apply the previous recording's drive folder to this
    // path.
    m_networkPrefix.clear();
    m_params = params;
    const std::string trimmed = trimmedCopy(path);
    if (hasDriveLetter(trimmed)) {
        // An unbound letter leaves m_clipPath as given, and the letter still in it is how openClip
        // recognises the refusal.
        if (const std::optional<std::string> folder = driveFolder(trimmed[0])) {
            m_clipPath = nativePath(trimmed);
            m_networkPrefix = *folder;
        }
    }
    return true;
}

void TessarayOPAtomWriter::close()
{
    if (m_clip) {
        // Asked before closing, so that a clip whose opening failed is not offered for check-in.
        const bool finished = m_clip->isOpen();
        m_clip->close();
        if (finished && m_editWhileCapture)
            askForCheckIn();
        // Released after the check-in, which still asks the clip for its AAF path.
        m_clip.reset();
    }
    m_soundChannels = 0;
    m_soundSampleBytes = 0;
    m_lostSoundLogged = false;
}

// The asset service takes the clip under the recording's service settings, which also tell
// the program's check-in whose login it is.
void TessarayOPAtomWriter::askForCheckIn() const
{
    const std::string aaf = m_clip->getAAFPath();
    const AmtCheckIn checkIn = installedAmtCheckIn();
    // With no check-in installed the result is an error code as well. Either way a failure is just
    // logged and the closed clip stays on disk.
    const int32_t result =
        checkIn ? checkIn({aaf, m_params.interplayUrl, m_params.interplayUri, m_params.interplayUsername})
                : kAmtErrorCheckInNotConfigured;
    if (result != 0)
        TSY_LOG("OpAtom: '%s' is not checked in: %s", aaf.c_str(), GetAmtErrorString(result));
}

// Swaps the drive's folder for the letter the caller used. With E: bound to "/mnt/e",
// "/mnt/e/Clips/Take1.aaf" becomes "E:\Clips\Take1.aaf". Paths outside that folder come back
// unchanged.
std::string TessarayOPAtomWriter::onDriveLetter(const std::string& path) const
{
    if (m_networkPrefix.empty() || path.compare(0, m_networkPrefix.size(), m_networkPrefix) != 0)
        return path;
    std::string rest = path.substr(m_networkPrefix.size());
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return trimmedCopy(m_path).substr(0, 2) + rest;
}

void TessarayOPAtomWriter::getFileList(std::vector<WriterFileEntry>& files)
{
    if (!m_clip)
        return;
    files.clear();
    files.push_back({onDriveLetter(m_clip->getAAFPath()), TsyMediaFileType::OPAtomAAF});
    files.push_back({onDriveLetter(m_clipFolder), TsyMediaFileType::OPAtomFolder});
    for (const std::string& video : m_clip->getVideoFileNames())
        files.push_back({onDriveLetter(video), TsyMediaFileType::OPAtomVideo});
    for (const std::string& audio : m_clip->getAudioFileNames())
        files.push_back({onDriveLetter(audio), TsyMediaFileType::OPAtomAudio});
}

bool TessarayOPAtomWriter::openClip(const TessarayAudioFrameBuffer* audio, const TessarayTimecode* timecode)
{
    // After open has replaced a bound letter by its folder, a letter found here has no binding.
    std::string trimmed = trimmedCopy(m_clipPath);
    if (hasDriveLetter(trimmed)) {
        TSY_LOG("OpAtom: '%s' refused: the drive %c: is not bound to a folder", trimmed.c_str(), trimmed[0]);
        return false;
    }
    if (const std::string why = whyCannotRecord(m_params); !why.empty()) {
        TSY_LOG("OpAtom: '%s' refused: %s", trimmed.c_str(), why.c_str());
        return false;
    }
    const OPAtomClipPlace place = opAtomClipPlace(trimmed, m_params.useMxfClipFolders);
    const std::string& name = place.name;
    m_clipFolder = place.folder;
    // Missing sound is accepted and gives a clip without sound tracks; a negative channel count is
    // taken as 0. This and the other checks come before the folder is made, so a refused frame
    // leaves nothing on disk.
    if (audio && (!isUsableSound(*audio) || audio->channelCount() < uint32_t(std::max(m_params.numAudioChannels, 0)))) {
        TSY_LOG("OpAtom: '%s' refused: the first frame's sound (%u channels of %u bytes) cannot carry the %d "
                "recorded channels",
                trimmed.c_str(), audio->channelCount(), audio->bytesPerSample(), m_params.numAudioChannels);
        return false;
    }
    const std::optional<TessarayWriterFileSet> description =
        describeOPAtomClip(m_params, audio, timecode, name, m_editWhileCapture);
    if (!description) {
        TSY_LOG("OpAtom: '%s' refused: frame rate %d has no edit rate", trimmed.c_str(), m_params.frameRate);
        return false;
    }
    if (!isExistingFolder(m_clipFolder) && createDeepDir(m_clipFolder) != TSY_OK) {
        TSY_LOG("OpAtom: cannot make the folder '%s'", m_clipFolder.c_str());
        return false;
    }
    if (timecode) {
        TSY_LOG("Starting OpAtom TC %d:%d:%d%c%d", timecode->hours, timecode->minutes, timecode->seconds,
                timecode->dropFrame ? ';' : ':', timecode->frames);
    }
    // Without sound both values stay 0, which writeSound reads as a clip that has no sound tracks.
    if (audio) {
        m_soundChannels = audio->channelCount();
        m_soundSampleBytes = audio->bytesPerSample();
    }
    // The clip object stays after a failed open: the write manager closes the writer.
    m_clip = std::make_unique<OPAtomClipWriter>();
    return m_clip->open(place.basePath(), *description);
}

bool TessarayOPAtomWriter::writeFrame(uint32_t, const std::shared_ptr<TessarayFrameBuffer>& video,
                                      const std::shared_ptr<TessarayAudioFrameBuffer>& audio,
                                      const TessarayTimecode& timecode, int32_t& bytesWritten)
{
    if (!video)
        return false;
    // A refusal inside openClip leaves m_clip empty, so the next frame tries again. If the clip
    // object itself failed to open, it stays set and the check below turns away every further
    // frame.
    if (!m_clip && !openClip(audio.get(), &timecode))
        return false;
    if (!m_clip->isOpen())
        return false;
    bytesWritten = 0;
    if (video->data() && video->usedLength() > 0) {
        // The used length is capped at the buffer's size so that the write cannot read past its
        // end.
        const uint64_t length = std::min(video->usedLength(), video->size());
        if (!m_clip->writeVideo(0, video->data(), uint32_t(length)))
            return false;
        bytesWritten += int32_t(length);
    } else if (!mayLackPicture(m_params)) {
        return false;
    }
    // A frame without sound passes even when the clip has sound tracks.
    return !audio || m_params.numAudioChannels <= 0 || writeSound(*audio, bytesWritten);
}

bool TessarayOPAtomWriter::writeSound(const TessarayAudioFrameBuffer& audio, int32_t& bytesWritten)
{
    if (m_soundChannels == 0) {
        // The clip was made without sound tracks.
        if (!m_lostSoundLogged)
            TSY_LOG("OpAtom: '%s' has no sound tracks: its first frame came without sound", m_path.c_str());
        m_lostSoundLogged = true;
        return true;
    }
    if (!isUsableSound(audio) || audio.channelCount() != m_soundChannels ||
        audio.bytesPerSample() != m_soundSampleBytes)
        return false;
    // The track width can differ from the source width: 4-byte samples are packed into 3 bytes.
    const uint32_t width = opAtomTrackSampleBytes(m_soundSampleBytes);
    // The index c is both the source channel and the track number. It stays below m_soundChannels
    // because openClip refused a first frame with fewer channels than are recorded.
    for (uint32_t c = 0; c < uint32_t(m_params.numAudioChannels); ++c) {
        const std::vector<uint8_t> samples = packChannels(audio, c, 1, width);
        // A failure here leaves this frame's sound in the earlier tracks, and the frame is
        // reported as failed.
        if (!m_clip->writeAudio(c, samples.data(), uint32_t(samples.size())))
            return false;
        bytesWritten += int32_t(samples.size());
    }
    return true;
}
