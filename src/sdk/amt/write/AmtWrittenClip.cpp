/*
 * Collects a clip's description and track requests, then opens all its media files together when
 * the first sample arrives. Until then createTrack only notes numbers; writeSample triggers layOut
 * once, which builds the tracks, links their metadata and starts the files, and after that samples
 * go straight to the track found by number. close runs finish, which completes the files, writes
 * the XML and AAF companions and runs the check-in if the clip has one. m_laidOut separates these
 * phases, and a failed layout is remembered in m_failure.
 */
#include "sdk/amt/write/AmtWrittenClip.h"

#include "base/CreateDeepDir.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/UmidService.h"
#include "sdk/amt/write/AmtPictureTracks.h"
#include "utils/TessarayTimecode.h"
#include "writers/opatom/OPAtomAAFWriter.h"
#include "writers/opatom/OPAtomPCMTrack.h"
#include "writers/opatom/TessarayWriterFileSet.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSoundBytesPerSample = 3;

// The last name of a folder path, either separator, trailing ones ignored.
std::string lastName(std::string folder)
{
    // "/media/clip//" gives "clip", while a path of separators alone gives an empty name, which
    // create refuses.
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    const size_t cut = folder.find_last_of("/\\");
    return cut == std::string::npos ? folder : folder.substr(cut + 1);
}

bool sameFolder(const std::string& a, const std::string& b)
{
    // The added slash makes "a/b" and "a/b/" normalise to the same path. Only the text is
    // compared, so a link to the same folder counts as a different one.
    return fs::path(a + "/").lexically_normal() == fs::path(b + "/").lexically_normal();
}

// A temporary beside `path` renamed over it: a failed write leaves no half file in its place.
bool saveText(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
        // Flushing brings out a write error while the stream can still be tested; the enclosing
        // scope then closes the file before it is renamed.
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

// A rename, or a copy and removal where the two paths are on different volumes.
bool moveFile(const std::string& from, const std::string& to)
{
    std::error_code error;
    fs::rename(from, to, error);
    if (!error)
        return true;
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, error))
        return false;
    // The copy is complete at this point, so a source that cannot be removed does not turn the
    // move into a failure.
    fs::remove(from, error);
    return true;
}

OP1ATimecode startTimecodeOf(const AmtDescription& description)
{
    TessarayTimecode timecode;
    timecode.fromString(description.timecode);
    OP1ATimecode start;
    start.hours = timecode.hours;
    start.minutes = timecode.minutes;
    start.seconds = timecode.seconds;
    start.frames = timecode.frames;
    start.dropFrame = timecode.dropFrame ? 1 : 0;
    return start;
}

} // namespace

int32_t AmtWrittenClip::create(const AmtClipPlace& place, std::shared_ptr<AmtWrittenClip>& clip)
{
    std::shared_ptr<AmtWrittenClip> made(new AmtWrittenClip);
    made->m_place = place;
    if (!parseAmtDescription(place.attributes.c_str(), made->m_description)
        || !amtEditRate(made->m_description.framesPerSecond, made->m_editRate))
        return kAmtErrorBadDescription;
    if (!amtWritesPictures(made->m_description))
        return kAmtErrorUnsupportedFormat;
    // The clip's name becomes the files' names: it must not lead out of the folders.
    made->m_clipName = lastName(place.companionFolder);
    if (made->m_clipName.empty() || made->m_clipName == "." || made->m_clipName == "..")
        return kAmtErrorCannotCreate;
    // Folders are made last, after every check on the description and the name, so a refused clip
    // creates nothing on disk.
    if (createDeepDir(place.companionFolder) != 0 || createDeepDir(place.mediaFolder) != 0)
        return kAmtErrorCannotCreate;
    clip = std::move(made);
    return 0;
}

// Only records the request; no track object or file exists before layOut. The picture is accepted
// once, and a sound number once if it is at least 1. Numbers may come in any order and with gaps.
int32_t AmtWrittenClip::createTrack(int32_t kind, int32_t number)
{
    if (m_laidOut)
        return kAmtErrorBadTrack;
    if (kind == kAmtPictureTrack && number == 0 && !m_pictureAsked) {
        m_pictureAsked = true;
        return 0;
    }
    if (kind == kAmtSoundTrack && number >= 1
        && std::find(m_soundsAsked.begin(), m_soundsAsked.end(), number) == m_soundsAsked.end()) {
        m_soundsAsked.push_back(number);
        return 0;
    }
    return kAmtErrorBadTrack;
}

OPAtomTrackParams AmtWrittenClip::trackParams(int32_t trackNumber, int32_t trackIndex) const
{
    OPAtomTrackParams params;
    params.trackNumber = trackNumber;
    params.trackIndex = trackIndex;
    params.editRate = m_editRate;
    params.startTimecode = startTimecodeOf(m_description);
    params.path = m_place.mediaFolder + "/" + m_clipName;
    params.clipName = m_clipName;
    return params;
}

// Works on local containers and moves them into the members only at the end, so a layout that
// fails part way leaves m_tracks and m_byNumber as they were.
int32_t AmtWrittenClip::layOut(const uint8_t* firstPicture, int32_t size)
{
    std::vector<std::shared_ptr<OPAtomTrack>> tracks;
    std::map<int32_t, OPAtomTrack*> byNumber;
    if (m_pictureAsked) {
        std::shared_ptr<OPAtomTrack> picture;
        if (const int32_t result = makeAmtPictureTrack(m_description, trackParams(1, 1), firstPicture, size, picture))
            return result;
        byNumber[0] = picture.get();
        tracks.push_back(std::move(picture));
    }
    std::vector<int32_t> sounds = m_soundsAsked;
    std::sort(sounds.begin(), sounds.end());
    for (size_t i = 0; i < sounds.size(); ++i) {
        // Files are numbered by position, while the caller's own number stays the map key. With a
        // picture and sounds 3 and 1 asked for, sound 1 gets track number 2 and index 1, and sound
        // 3 gets track number 3 and index 2, yet samples for it still arrive as track 3.
        OPAtomTrackParams params = trackParams(int32_t(tracks.size()) + 1, int32_t(i) + 1);
        params.essenceType = kPcmEssenceType;
        auto sound = OPAtomPCMTrack::create(params, kSoundBytesPerSample);
        // The map holds plain pointers; the shared pointers in the track list own the objects, and
        // moving that list does not move the tracks.
        byNumber[sounds[i]] = sound.get();
        tracks.push_back(std::move(sound));
    }
    if (tracks.empty())
        return kAmtErrorBadTrack;

    // One material and one tape identifier serve all the tracks, which ties the separate files
    // together as one clip.
    const std::optional<mxf::Umid> material = mxf::UmidService::instance().requestUmid();
    const std::optional<mxf::Umid> tape = mxf::UmidService::instance().requestUmid();
    if (!material || !tape)
        return kAmtErrorCannotCreate;
    const mxf::Timestamp created = mxf::timestampNow();
    const mxf::Ul pattern = tracks.size() == 1 ? mxf::kOpAtomSingleTrack : mxf::kOpAtomMultiTrack;
    std::vector<mxf::Track*> materialTracks, tapeTracks;
    for (const auto& track : tracks) {
        if (!track->createMetadata(created, *material, *tape, pattern, m_description.tapeName))
            return kAmtErrorCannotCreate;
        materialTracks.push_back(track->materialTrack());
        tapeTracks.push_back(track->tapeTrack());
    }
    // This needs a pass of its own: each track is given the material and tape tracks of all, and
    // these are complete only once createMetadata has run for every track. Files are started after
    // that, when the metadata is whole.
    for (const auto& track : tracks) {
        if (!track->addClipTracks(materialTracks, tapeTracks))
            return kAmtErrorCannotCreate;
    }
    for (const auto& track : tracks) {
        if (!track->startFile())
            return kAmtErrorCannotCreate;
    }
    m_tracks = std::move(tracks);
    m_byNumber = std::move(byNumber);
    return 0;
}

OPAtomTrack* AmtWrittenClip::trackOf(int32_t track) const
{
    const auto found = m_byNumber.find(track);
    return found == m_byNumber.end() ? nullptr : found->second;
}

int32_t AmtWrittenClip::writeSample(int32_t track, const uint8_t* data, int32_t size)
{
    // A layout that failed is not tried again; its code answers each further write.
    if (m_failure)
        return m_failure;
    if (!data || size <= 0)
        return kAmtErrorBadSample;
    if (!m_laidOut) {
        // The picture's format may be told by its first sample only.
        if (m_pictureAsked && track != 0)
            return kAmtErrorBadSample;
        // A clip without a picture is laid out by its first sound sample, with no picture data to
        // pass on.
        if (const int32_t result = layOut(track == 0 ? data : nullptr, size)) {
            m_failure = result;
            return result;
        }
        m_laidOut = true;
    }
    OPAtomTrack* file = trackOf(track);
    if (!file || std::find(m_closed.begin(), m_closed.end(), track) != m_closed.end())
        return kAmtErrorBadTrack;
    // A sound buffer must hold whole 3-byte samples: 4800 bytes are 1600 samples, 4801 bytes are
    // refused.
    if (track != 0 && size % int32_t(kSoundBytesPerSample) != 0)
        return kAmtErrorBadSample;
    return file->writeData(data, uint32_t(size)) ? 0 : kAmtErrorWriteFailed;
}

// Marks the track as taking no more samples; its file is completed later, in finish. The request
// lists are consulted instead of m_byNumber, so a track can be closed before anything was laid
// out. A second close of the same track is refused.
int32_t AmtWrittenClip::closeTrack(int32_t track)
{
    const bool asked = (track == 0 && m_pictureAsked)
                       || std::find(m_soundsAsked.begin(), m_soundsAsked.end(), track) != m_soundsAsked.end();
    if (!asked || std::find(m_closed.begin(), m_closed.end(), track) != m_closed.end())
        return kAmtErrorBadTrack;
    m_closed.push_back(track);
    return 0;
}

int32_t AmtWrittenClip::fileSpecification(int32_t kind, int32_t index, const char** path) const
{
    // Index 0 belongs to the picture kind alone. A valid pair still gets kAmtErrorBadTrack before
    // the layout and after closing, because trackOf then finds nothing.
    if (!path || (kind == kAmtPictureTrack) != (index == 0))
        return kAmtErrorBadTrack;
    const OPAtomTrack* file = trackOf(index);
    if (!file)
        return kAmtErrorBadTrack;
    *path = file->path().c_str();
    return 0;
}

int32_t AmtWrittenClip::writeCompanions()
{
    const std::string companions = m_place.companionFolder + "/" + m_clipName;
    if (!saveText(companions + ".XML", m_place.attributes))
        return kAmtErrorWriteFailed;
    // The AAF file refers to the media beside it: it is built in the media folder and then
    // moved to the companions.
    const std::string aafPath = companions + ".AAF";
    const bool beside = sameFolder(m_place.companionFolder, m_place.mediaFolder);
    const std::string buildPath = beside ? aafPath : m_place.mediaFolder + "/" + m_clipName + ".AAF";
    // An AAF of that name already in the media folder is not replaced, since it may belong to
    // something else.
    if (!beside && fs::exists(buildPath))
        return kAmtErrorCannotCreate;
    OPAtomAAFWriter aaf(buildPath);
    if (!aaf.update(m_tracks, m_description.tapeName, 0) || !aaf.save())
        return kAmtErrorWriteFailed;
    if (!beside && !moveFile(buildPath, aafPath))
        return kAmtErrorWriteFailed;
    if (!m_place.checkIn)
        return 0;
    // The XML and AAF are already in place here, so this error concerns the check-in alone.
    if (!m_place.runCheckIn)
        return kAmtErrorCheckInNotConfigured;
    AmtCheckInRequest request = *m_place.checkIn;
    request.aafPath = aafPath;
    return m_place.runCheckIn(request);
}

int32_t AmtWrittenClip::close()
{
    try {
        return finish();
    } catch (const std::exception&) {
        return kAmtErrorWriteFailed;
    }
}

int32_t AmtWrittenClip::finish()
{
    // A clip that never got a sample closes with 0 and writes no companions; one whose layout
    // failed repeats that error. A repeated close also ends here, as m_laidOut is cleared below.
    if (!m_laidOut)
        return m_failure;
    bool complete = true;
    for (const auto& track : m_tracks)
        complete = track->setDurations() && complete;
    for (const auto& track : m_tracks)
        complete = track->completeFile() && complete;
    const int32_t companions = writeCompanions();
    m_laidOut = false;
    m_tracks.clear();
    m_byNumber.clear();
    return complete ? companions : kAmtErrorWriteFailed;
}
