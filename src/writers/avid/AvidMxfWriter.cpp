/*
 * Records one clip through the media toolkit, from its description to the finished files in the
 * clip's folder. Opening builds the description, a temporary folder, the toolkit clip and its
 * tracks, in that order, and undoes the toolkit part when a step fails. Each frame then goes to
 * track 0 as a picture and to tracks 1 and up as sound. Closing ends the tracks before the file,
 * and only then moves the AAF and XML out of the temporary folder. m_open guards writing and
 * closing, while the toolkit handle's id tells whether files can be listed.
 */
#include "writers/avid/AvidMxfWriter.h"

#include "base/CreateDeepDir.h"
#include "base/TessarayDbg.h"
#include "base/TessarayMutex.h"
#include "sdk/amt/write/AmtWriteToolkit.h"
#include "utils/AmtMediaAttributes.h"
#include "utils/RunTimeFiles.h"
#include "writers/avid/AvidMxfXml.h"
#include "writers/opatom/OPAtomClipDescription.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kEncoderIndexCount = 15;
// Frames the asset service takes at a time.
constexpr const char* kInterplayBatch = "128";

// Writers are numbered 0 to 14 in turn across the process.
int32_t nextEncoderIndex()
{
    static TessarayMutex mutex;
    static int32_t counter = 0;
    // The counter is shared by writers made on different threads, so reading and advancing it must
    // happen under one lock.
    std::lock_guard lock(mutex);
    // After index 14 the counter stands at 15, and the next writer starts again at 0.
    const int32_t index = counter == kEncoderIndexCount ? 0 : counter;
    counter = index + 1;
    return index;
}

std::string afterLastSeparator(const std::string& path)
{
    // Both kinds of separator count, so "media/Clip1" and "media\Clip1" both give "Clip1". A path
    // that ends in a separator gives an empty name.
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A new folder "avmxf…" in the system's temporary folder, with a separator at its end; empty
// when none can be made.
std::string createTempRoot()
{
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error)
        return "";
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string,
    // and afterwards it holds the real folder name.
    std::string pattern = (base / "avmxfXXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return "";
    return pattern + "/";
}

// HRESULT of the last system error (facility Win32), as the log lines show failures.
uint32_t lastErrorResult()
{
    // ENOENT, which is 2, becomes 0x80070002; an errno of 0 stays 0.
    return errno == 0 ? 0 : 0x80070000u | (uint32_t(errno) & 0xffffu);
}

// Moves a file without replacing one already at `to`, copying across volumes, and returns
// only once the copy is on the disk.
bool moveWrittenThrough(const std::string& from, const std::string& to)
{
    // A hard link fails when the target name exists, whereas a rename would silently replace it.
    // Once the second name is there, dropping the first completes the move without copying data.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    // Only a target on another volume is worth a copy. Other errors, an existing target among
    // them, leave the source where it is and errno set for the caller's log line.
    if (errno != EXDEV)
        return false;
    std::error_code error;
    if (!fs::copy_file(from, to, fs::copy_options::none, error)) {
        // The filesystem library reports through its own error object, so the code is put into
        // errno, where lastErrorResult looks for it.
        errno = error.value();
        return false;
    }
    // The copy is reopened just to flush it. The source is deleted only after fsync succeeds, so a
    // failed flush leaves the original in place.
    const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        return false;
    ::unlink(from.c_str());
    return true;
}

int32_t timecodeFrames(const TessarayTimecode& tc)
{
    // With an IRIG timecode the frame number comes from the milliseconds: 500 ms at a base of 25
    // is 12, the fraction being cut off.
    return tc.irig ? tc.milliseconds * tc.tcBase / 1000 : tc.frames;
}

} // namespace

AvidMxfWriter::AvidMxfWriter(const std::string& clipPath, const TessarayEncoderParams& params)
    : m_clipPath(clipPath)
    , m_clipName(afterLastSeparator(clipPath))
    , m_aafName(m_clipName + ".AAF")
    , m_xmlName(m_clipName + ".XML")
    , m_encoderIndex(nextEncoderIndex())
    , m_params(params)
    , m_audioBuffer(std::make_unique<AmtSoundBlock>())
{
    TSY_LOG("MXF Writer: file=%s clip=%s, encoder index=%d", clipPath.c_str(), clipPath.c_str(), m_encoderIndex);
}

AvidMxfWriter::~AvidMxfWriter() = default;

std::string AvidMxfWriter::CreateAvidMxfXml(const TessarayTimecode& start)
{
    // Besides returning the text, this sets m_descriptionMode and m_description, which createClip
    // reads. It must therefore run before the clip is created.
    const AvidMxfXml xml = buildAvidMxfXml(m_params, start);
    m_descriptionMode = xml.descriptionMode;
    // Text read for an earlier clip must not be passed on with this one.
    m_description.clear();
    if (!xml.descriptionFile.empty()) {
        std::string relative = xml.descriptionFile;
        // The table of description files spells its names with backslashes, which are not
        // separators on this platform.
        std::replace(relative.begin(), relative.end(), '\\', '/');
        char* text = nullptr;
        // A file that cannot be read leaves m_description empty, and the clip is then created
        // without a description.
        if (readAmtMediaAttributes(runTimeFile(relative), &text) == 1 && text) {
            m_description = text;
            // The reader hands over a malloc'ed buffer, which is released here once its text has
            // been copied.
            std::free(text);
        }
    }
    return xml.text;
}

int32_t AvidMxfWriter::createClip(const std::string& xml)
{
    // The toolkit gets a null pointer, not an empty string, when there is no uncompressed
    // description.
    const char* description = m_descriptionMode == 1 && !m_description.empty() ? m_description.c_str() : nullptr;
    if (!m_params.ewcEnabled)
        return CreateAmtFileOnSharedStorage(&m_toolkitFile, m_toolkitFolder.c_str(), xml.c_str(), description, nullptr,
                                            nullptr, m_destFolder.c_str());
    // The password is never part of the settings: the check-in reads it from its own store.
    const bool credentials = m_params.useCredentials;
    // With useCredentials off, the address and user arguments are null, whatever the settings
    // hold.
    return CreateAmtInterplayClip(&m_toolkitFile, m_toolkitFolder.c_str(), xml.c_str(), description, nullptr, nullptr,
                                  credentials ? m_params.interplayUrl.c_str() : nullptr,
                                  credentials ? m_params.interplayUri.c_str() : nullptr,
                                  credentials ? m_params.interplayUsername.c_str() : nullptr, nullptr,
                                  m_destFolder.c_str(), kInterplayBatch);
}

int32_t AvidMxfWriter::createTracks()
{
    // Toolkit calls return 0 for success, so a nonzero result enters the failure branch. The clip
    // already exists at this point and has to be closed here, because the caller only removes
    // folders.
    if (const int32_t result = CreateAmtTrack(m_toolkitFile, kAmtPictureTrack, 0)) {
        TSY_LOG("MXF Writer: failed to create amt video track = %d", result);
        CloseAmtFile(&m_toolkitFile);
        m_toolkitFile = AmtDataStream{};
        return result;
    }
    // Track 0 is the picture, so sound tracks count from 1. AddMediaBuf, GetFileList and
    // CloseFiles rely on the same numbering.
    for (uint32_t n = 1; n <= soundTracks(); ++n) {
        if (const int32_t result = CreateAmtTrack(m_toolkitFile, kAmtSoundTrack, int32_t(n))) {
            TSY_LOG("MXF Writer: failed to create amt audio track %i = %d", int(n), result);
            for (uint32_t track = 0; track <= soundTracks(); ++track)
                CloseAmtTrack(m_toolkitFile, int32_t(track));
            CloseAmtFile(&m_toolkitFile);
            // GetFileList takes a nonzero id as a live clip, so the handle of a closed one must
            // not stay behind.
            m_toolkitFile = AmtDataStream{};
            return result;
        }
    }
    return 0;
}

int32_t AvidMxfWriter::OpenFiles(const TessarayTimecode& start)
{
    // A second open is refused before any member changes, so the recording in progress is not
    // disturbed.
    if (m_open) {
        TSY_LOG("MXF Writer: OpenFiles called in open state");
        return -1;
    }
    TSY_LOG("Starting MXF Timecode %d:%d:%d:%d\n", start.hours, start.minutes, start.seconds, timecodeFrames(start));
    m_startTimecode = start;
    m_toolkitFile = AmtDataStream{};
    const std::string xml = CreateAvidMxfXml(start);
    // A description shorter than five characters counts as failed, and nothing has been created on
    // disk yet.
    if (xml.size() < 5) {
        TSY_LOG("MXF Writer: CreateAvidMxfXml failed, destXml=%s", xml.c_str());
        return -1;
    }
    m_tempRoot = createTempRoot();
    if (m_tempRoot.empty()) {
        TSY_LOG("MXF Writer: Cannot create temp directory for AAF files, will store them in clip dir");
        // In this fallback the companions are built in a subfolder of the clip's own folder and
        // are still moved up from there on closing.
        m_tempRoot = m_clipPath + "/";
    }
    // The toolkit gets a folder named after the clip inside the temporary root, and moveCompanion
    // later looks for the AAF and XML there.
    m_toolkitFolder = m_tempRoot + m_clipName;
    m_destFolder = m_clipPath;
    if (!isExistingFolder(m_destFolder))
        createDeepDir(m_destFolder);
    if (const int32_t result = createClip(xml)) {
        TSY_LOG("MXF Writer: [%s] failed to create amt session error = %d, <%s>", m_clipPath.c_str(), result,
                GetAmtErrorString(result));
        TSY_LOG("AvidMxfXml=%s", xml.c_str());
        m_toolkitFile = AmtDataStream{};
        removeTemporaryFolders();
        return result;
    }
    // createTracks has already closed the toolkit clip when it fails, so only the folders remain
    // to be removed.
    if (const int32_t result = createTracks()) {
        removeTemporaryFolders();
        return result;
    }
    // Set last, so that after a failed open CloseFiles refuses to run and OpenFiles can be called
    // again.
    m_open = true;
    return 0;
}

int32_t AvidMxfWriter::AddMediaBuf(int32_t frameIndex, const uint8_t* video, int32_t videoSize, const uint8_t* audio,
                                   uint32_t audioSize, uint32_t bytesPerSample, uint32_t audioChannels,
                                   int32_t& outSize)
{
    outSize = 0;
    if (!m_open) {
        TSY_LOG("MXF Writer: AddMediaBuf for frame %d called in closed state", frameIndex);
        return -1;
    }
    // Sound that cannot be split into the clip's tracks is refused before anything of the frame
    // is written.
    const bool withAudio = soundTracks() > 0 && audio && audioSize > 0;
    // check() fills this in with the samples per channel, and it stays 0 for a frame without
    // sound.
    uint32_t samples = 0;
    const char* reason = nullptr;
    if (withAudio && !AmtSoundBlock::check(audioSize, bytesPerSample, audioChannels, soundTracks(), samples, reason)) {
        TSY_LOG("MXF Writer: audio of frame %d refused (%u channels of %u bytes, %u bytes, %u tracks): %s", frameIndex,
                audioChannels, bytesPerSample, audioSize, soundTracks(), reason);
        return -1;
    }
    if (video) {
        // JFIF at the high rates is recorded at half the frame rate.
        const bool skipped = isJfifHalfRate(m_params) && frameIndex % 2 != 0;
        if (!skipped) {
            if (const int32_t result = WriteAmtTrackSample(m_toolkitFile, 0, video, videoSize)) {
                TSY_LOG("MXF Writer: failed to write amt video track sample %d, hr =  0x%08X [%s]", frameIndex,
                        uint32_t(result), GetAmtErrorString(result));
                return result;
            }
        }
    }
    if (!withAudio)
        return 0;
    for (uint32_t n = 0; n < soundTracks(); ++n) {
        // The converted samples sit in one buffer that the next channel overwrites, so each track
        // has to be written before the loop goes on.
        const uint8_t* samples24 = m_audioBuffer->channel(audio, bytesPerSample, audioChannels, n, samples);
        // Channel n goes to track n + 1, and 1600 samples make 4800 bytes. A failure here leaves
        // the picture and the earlier sound tracks of this frame written.
        if (const int32_t result = WriteAmtTrackSample(m_toolkitFile, int32_t(n) + 1, samples24, int32_t(samples * 3))) {
            TSY_LOG("MXF Writer: failed to write amt audio track %d sample %d, hr = 0x%08X", int(n), frameIndex,
                    uint32_t(result));
            return result;
        }
    }
    return 0;
}

int32_t AvidMxfWriter::GetFileList(std::vector<WriterFileEntry>& files)
{
    // Without a clip the caller's list is left untouched; it is cleared only past this point.
    if (m_toolkitFile.id == 0)
        return -1;
    files.clear();
    if (m_fileList.empty()) {
        // The AAF is listed at its final place beside the media, although it arrives there only
        // when CloseFiles moves it.
        std::vector<WriterFileEntry> list = {{m_clipPath + "/" + m_aafName, TsyMediaFileType::OPAtomAAF},
                                             {m_clipPath, TsyMediaFileType::OPAtomFolder}};
        for (uint32_t track = 0; track <= soundTracks(); ++track) {
            const int32_t kind = track == 0 ? kAmtPictureTrack : kAmtSoundTrack;
            const char* path = nullptr;
            if (const int32_t result = GetAmtFileSpecification(m_toolkitFile, kind, int32_t(track), &path)) {
                TSY_LOG("AvidMxfWriter::%s GetAmtFileSpecification failure, hr=%d", "AvidMxfWriter::GetFileList",
                        result);
                return result;
            }
            list.push_back({path, track == 0 ? TsyMediaFileType::OPAtomVideo : TsyMediaFileType::OPAtomAudio});
        }
        // The list is kept only once complete, so a failed toolkit query is tried again on the
        // next call.
        m_fileList = std::move(list);
    }
    files = m_fileList;
    return 0;
}

void AvidMxfWriter::moveCompanion(const std::string& name) const
{
    const std::string from = m_toolkitFolder + "/" + name;
    const std::string to = m_clipPath + "/" + name;
    // Clears an older error, so that the log line shows the failure of this move.
    errno = 0;
    if (!moveWrittenThrough(from, to))
        TSY_LOG("MXF Writer: Failed to move %s to %s, hr=%08X", from.c_str(), m_clipPath.c_str(), lastErrorResult());
}

// Only empty folders go: where the companions were built in the clip's folder, its root keeps
// the media and stays.
void AvidMxfWriter::removeTemporaryFolders() const
{
    // The inner folder goes first, because rmdir removes only empty directories. A companion that
    // could not be moved therefore survives, together with both folders.
    for (const std::string& folder : {m_toolkitFolder, m_tempRoot}) {
        errno = 0;
        // A folder that does not exist is no failure and is not logged.
        if (::rmdir(folder.c_str()) != 0 && errno != ENOENT)
            TSY_LOG("MXF Writer: Failed to delete temp dir %s, hr=%08X", folder.c_str(), lastErrorResult());
    }
}

int32_t AvidMxfWriter::CloseFiles()
{
    if (!m_open) {
        TSY_LOG("MXF Writer: CloseFiles called in closed state");
        return -1;
    }
    m_open = false;
    for (uint32_t track = 0; track <= soundTracks(); ++track)
        CloseAmtTrack(m_toolkitFile, int32_t(track));
    // A failing close is logged, and the companions and folders are still dealt with.
    if (const int32_t result = CloseAmtFile(&m_toolkitFile))
        TSY_LOG("MXF Writer: Closed file [%s], hr=%d <%s>", m_clipPath.c_str(), result, GetAmtErrorString(result));
    m_toolkitFile = AmtDataStream{};
    m_fileList.clear();
    m_description.clear();
    // The companions are moved only after the toolkit file is closed, and the folders go last
    // because they must be empty by then.
    moveCompanion(m_aafName);
    moveCompanion(m_xmlName);
    removeTemporaryFolders();
    return 0;
}
