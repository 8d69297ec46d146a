#include "writers/opatom/OPAtomClipWriter.h"

#include "mxf/AvidLabels.h"
#include "mxf/MxfIdentifiers.h"
#include "mxf/MxfOpLabels.h"
#include "mxf/UmidService.h"
#include "utils/PathHelpers.h"
#include "writers/op1a/OP1AWriter.h"
#include "writers/opatom/OPAtomFileNames.h"
#include "writers/opatom/OPAtomPCMTrack.h"
#include "writers/opatom/OPAtomTrackFactory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The most sound a frame carries in one track: 48 kHz at 23.976 frames a second, 4 bytes a sample.
constexpr uint32_t kMostSoundBytesPerFrame = 2002 * 4;

bool audioLayoutIsPcm(const TessarayWriterFileSet& fileSet)
{
    if (fileSet.audioTrackCount == 0)
        return true;
    return fileSet.audioTrackCount > 0 && fileSet.audioEssenceType == kPcmEssenceType &&
           fileSet.audioBytesPerSample >= 2 && fileSet.audioBytesPerSample <= 4;
}

// The clip and file names come from name templates: one that holds a separator or ".." would
// put the files, or what the AAF file and an editor take for them, outside the folder.
bool namesStayInFolder(const std::string& basePath, const TessarayWriterFileSet& fileSet)
{
    return isSafeNameComponent(fileSet.clipName) && isSafeNameComponent(getFileName(basePath));
}

OPAtomTrackParams commonParams(const std::string& basePath, const TessarayWriterFileSet& fileSet)
{
    OPAtomTrackParams params;
    params.editRate = fileSet.editRate;
    params.startTimecode = fileSet.startTimecode;
    params.editWhileCapture = fileSet.editWhileCapture;
    params.path = basePath;
    params.clipName = fileSet.clipName;
    return params;
}

} // namespace

OPAtomClipWriter::~OPAtomClipWriter()
{
    close();
}

bool OPAtomClipWriter::open(const std::string& basePath, const TessarayWriterFileSet& fileSet)
{
    if (m_state != State::New)
        return false;
    m_state = State::Failed;
    if (!build(basePath, fileSet) || !startFiles())
        return false;
    m_state = State::Open;
    m_refreshInterval = std::max(1, int32_t(roundRational(fileSet.editRate)));
    // The clip's files are named from the start; with edit-while-capture the first frame does it.
    if (!m_editWhileCapture)
        writeAaf(0);
    return true;
}

bool OPAtomClipWriter::build(const std::string& basePath, const TessarayWriterFileSet& fileSet)
{
    m_editWhileCapture = fileSet.editWhileCapture != 0;
    m_aafPath = opAtomAafPath(basePath);
    m_aafWriter = std::make_unique<OPAtomAAFWriter>(m_aafPath);
    m_tapeName = fileSet.tapeName;
    if (!namesStayInFolder(basePath, fileSet) || !audioLayoutIsPcm(fileSet) ||
        (fileSet.essenceTypes.empty() && fileSet.audioTrackCount == 0))
        return false;
    return buildTracks(basePath, fileSet) && createMetadata(fileSet.tapeName);
}

bool OPAtomClipWriter::buildTracks(const std::string& basePath, const TessarayWriterFileSet& fileSet)
{
    const auto videoCount = int32_t(fileSet.essenceTypes.size());
    m_videoTracks.assign(size_t(videoCount), nullptr);
    m_audioTracks.assign(size_t(fileSet.audioTrackCount), nullptr);
    for (int32_t i = 0; i < videoCount; ++i) {
        OPAtomTrackParams params = commonParams(basePath, fileSet);
        params.essenceType = fileSet.essenceTypes[size_t(i)];
        params.trackNumber = i + 1;
        params.trackIndex = i + 1;
        params.storedWidth = fileSet.storedWidth;
        params.storedHeight = fileSet.storedHeight;
        params.componentDepth = fileSet.componentDepth;
        params.wideScreen = fileSet.wideScreen;
        params.constantFrameSize = fileSet.constantFrameSize;
        params.interlaced = fileSet.interlaced;
        params.colour = fileSet.colour;
        m_videoTracks[size_t(i)] = createOPAtomPictureTrack(params, fileSet);
        if (!m_videoTracks[size_t(i)])
            return false;
    }
    for (int32_t i = 0; i < fileSet.audioTrackCount; ++i) {
        OPAtomTrackParams params = commonParams(basePath, fileSet);
        params.essenceType = fileSet.audioEssenceType;
        params.trackNumber = videoCount + i + 1;
        params.trackIndex = i + 1;
        m_audioTracks[size_t(i)] = OPAtomPCMTrack::create(params, uint32_t(fileSet.audioBytesPerSample));
    }
    return true;
}

bool OPAtomClipWriter::createMetadata(const std::string& tapeName)
{
    // Every file of the clip carries one creation time and the clip's two UMIDs.
    const mxf::Timestamp created = mxf::timestampNow();
    const std::optional<mxf::Umid> materialUmid = mxf::UmidService::instance().requestUmid();
    const std::optional<mxf::Umid> tapeUmid = mxf::UmidService::instance().requestUmid();
    if (!materialUmid || !tapeUmid)
        return false;
    const std::vector<std::shared_ptr<OPAtomTrack>> tracks = allTracks();
    const mxf::Ul& pattern = tracks.size() == 1 ? mxf::kOpAtomSingleTrack : mxf::kOpAtomMultiTrack;
    std::vector<mxf::Track*> materialTracks;
    std::vector<mxf::Track*> tapeTracks;
    for (const auto& track : tracks) {
        if (!track->createMetadata(created, *materialUmid, *tapeUmid, pattern, tapeName))
            return false;
        materialTracks.push_back(track->materialTrack());
        tapeTracks.push_back(track->tapeTrack());
    }
    // Every track file describes all tracks of the clip.
    for (const auto& track : tracks) {
        if (!track->addClipTracks(materialTracks, tapeTracks))
            return false;
    }
    return true;
}

bool OPAtomClipWriter::startFiles()
{
    const std::vector<std::shared_ptr<OPAtomTrack>> tracks = allTracks();
    std::vector<std::string> madeHere;
    std::error_code error;
    for (const auto& track : tracks) {
        if (!std::filesystem::exists(track->path(), error))
            madeHere.push_back(track->path());
    }
    bool started = true;
    for (const auto& track : tracks)
        started = track->startFile() && started;
    if (!started) {
        // Files with a header and no essence are no clip: nothing recorded is lost with them.
        for (const std::string& path : madeHere)
            std::filesystem::remove(path, error);
    }
    return started;
}

std::vector<std::shared_ptr<OPAtomTrack>> OPAtomClipWriter::allTracks() const
{
    std::vector<std::shared_ptr<OPAtomTrack>> tracks(m_videoTracks);
    tracks.insert(tracks.end(), m_audioTracks.begin(), m_audioTracks.end());
    return tracks;
}

void OPAtomClipWriter::writeAaf(int32_t knownFrameCount)
{
    // A failed rebuild or save leaves the AAF file saved last; the track files go on.
    if (m_aafWriter->update(allTracks(), m_tapeName, knownFrameCount))
        m_aafWriter->save();
}

void OPAtomClipWriter::refresh()
{
    const std::vector<std::shared_ptr<OPAtomTrack>> tracks = allTracks();
    // Each file carries the others' tracks: every duration is set before any file is rewritten.
    for (const auto& track : tracks)
        track->setDurations();
    bool refreshed = true;
    for (const auto& track : tracks)
        refreshed = track->refreshFile() && refreshed;
    if (refreshed)
        writeAaf(0);
}

bool OPAtomClipWriter::reserveFrameRoom(uint32_t index, uint32_t size)
{
    bool room = m_videoTracks[index]->reserveRoom(size);
    for (const auto& track : m_audioTracks)
        room = room && track->reserveRoom(kMostSoundBytesPerFrame);
    return room;
}

bool OPAtomClipWriter::writeVideo(uint32_t index, const uint8_t* data, uint32_t size)
{
    if (m_state != State::Open || index >= m_videoTracks.size())
        return false;
    // Every track holds the frames before this one whole, unless a write failed since.
    if (!m_writeFailed)
        forEachTrack([](OPAtomTrack& track) { track.markWholeFrames(); });
    if (m_editWhileCapture && m_frameCounter % kAafRewriteInterval == 0)
        writeAaf(m_frameCounter);
    else if (!m_editWhileCapture && !m_writeFailed && m_frameCounter > 0 && m_frameCounter % m_refreshInterval == 0)
        refresh();
    // A refused frame counts too.
    ++m_frameCounter;
    if (m_writeFailed)
        return false;
    if (!reserveFrameRoom(index, size) || !m_videoTracks[index]->writeData(data, size)) {
        m_writeFailed = true;
        return false;
    }
    return true;
}

bool OPAtomClipWriter::writeAudio(uint32_t index, const uint8_t* data, uint32_t size)
{
    if (m_state != State::Open || index >= m_audioTracks.size() || m_writeFailed)
        return false;
    if (!m_audioTracks[index]->writeData(data, size)) {
        m_writeFailed = true;
        return false;
    }
    return true;
}

void OPAtomClipWriter::close()
{
    if (m_state != State::Open)
        return;
    const std::vector<std::shared_ptr<OPAtomTrack>> tracks = allTracks();
    // After a failed write the tracks end together, with the frames that all of them hold.
    if (m_writeFailed) {
        for (const auto& track : tracks)
            track->cutToWholeFrames();
    }
    for (const auto& track : tracks)
        track->setDurations();
    for (const auto& track : tracks)
        track->completeFile();
    writeAaf(0);
    m_aafWriter.reset();
    m_state = State::Closed;
}

std::vector<std::string> OPAtomClipWriter::pathsOf(const std::vector<std::shared_ptr<OPAtomTrack>>& tracks) const
{
    std::vector<std::string> paths;
    if (namesAreKnown()) {
        for (const auto& track : tracks)
            paths.push_back(track->path());
    }
    return paths;
}

std::vector<std::string> OPAtomClipWriter::getVideoFileNames() const
{
    return pathsOf(m_videoTracks);
}

std::vector<std::string> OPAtomClipWriter::getAudioFileNames() const
{
    return pathsOf(m_audioTracks);
}

std::string OPAtomClipWriter::getAAFPath() const
{
    return namesAreKnown() ? m_aafPath : std::string();
}
