// The per-file work of the write manager: opening the file, writing one frame, closing it and
// saving its take in the clip database.

#include "capture/TessarayWriteMgrImpl.h"

#include "base/CreateDeepDir.h"
#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TimecodeSource.h"
#include "capture/CaptureResults.h"
#include "capture/CaptureSystem.h"
#include "capture/SidecarXml.h"
#include "capture/TakeRows.h"
#include "capture/TessarayEncodeResultHandler.h"
#include "utils/PathHelpers.h"
#include "utils/TakeJournal.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <unistd.h>

namespace {

// The trigger timer's timecode key.
constexpr int32_t kTriggerTimerKey = 4;

// The frame count of a timecode at its own base; 0 for IRIG values.
int64_t framesAtOwnBase(const TessarayTimecode& timecode)
{
    return timecode.isIrig() ? 0 : int64_t(timecode.toFrames(timecode.tcBase));
}

// The system's text for the last error, or `otherwise` when no error was set.
std::string errnoText(const char* otherwise)
{
    return errno != 0 ? std::strerror(errno) : otherwise;
}

// The step follows the kind of the value: one millisecond for IRIG, one frame duration for
// continuous seconds, one frame at the value's own base for the rest.
void advanceOneFrame(TessarayTimecode& timecode)
{
    if (timecode.isIrig())
        timecode.addMilliseconds(1);
    else if (timecode.timeMode)
        timecode.addSeconds(timecode.frameDuration);
    else
        timecode.incrementFrame(timecode.tcBase);
}

} // namespace

TessarayWriteMgrImpl::Writer::Writer(TessarayWriteMgrImpl& owner_, std::string path_, const TYDbTakeInfo& take_,
                                     std::shared_ptr<TessarayMediaFileWriter> mediaWriter_, bool useDatabase_)
    : owner(owner_)
    , path(std::move(path_))
    , take(take_)
    , mediaWriter(std::move(mediaWriter_))
    , useDatabase(useDatabase_)
{
}

// Opens in a fixed order: folder, IRIG database, media file. Each refusal goes through refuseOpen,
// which drops a database that is already open and keeps the reason.
TessarayResult TessarayWriteMgrImpl::Writer::openFile()
{
    const char* prefix = owner.m_logPrefix.c_str();
    std::string trimmed = path;
    trimString(trimmed);
    const std::string folder = getDirectory(trimmed);
    TessarayResult created = TSY_OK;
    // A folder that appears between the check and the creation is no failure. Other creation
    // errors are not final here either: the access test below decides, and the creation's code is
    // returned only when that test fails.
    if (!folder.empty() && !isExistingFolder(folder)) {
        TSY_LOG("%screating deep path %s", prefix, folder.c_str());
        created = createDeepDir(folder);
        if (created == TSY_E_FILE_ALREADY_EXISTS)
            TSY_LOG("%spath %s already created", prefix, folder.c_str());
    }
    // A bare file name has no folder part, and access() on an empty path would fail, so the
    // current directory is tested instead.
    const std::string where = folder.empty() ? "." : folder;
    if (::access(where.c_str(), W_OK) != 0)
        return refuseOpen(created < 0 && created != TSY_E_FILE_ALREADY_EXISTS ? created : TSY_E_FAIL,
                          "the folder " + where + " takes no file: " + std::strerror(errno));
    // openIrigDatabase has already stored the reason through refuseOpen, so only the code is
    // returned here.
    if (owner.m_params.encoderParams.generateXML == TsyXmlMode::Doze && openIrigDatabase(trimmed) < 0)
        return TSY_E_FAIL;
    isOpen = true;
    if (!mediaWriter)
        return refuseOpen(TSY_E_FAIL, "no writer for wrapping format " +
                                          std::to_string(owner.m_params.encoderParams.wrapper));
    // Cleared so that an error left by an earlier call is not taken for the writer's. If it is
    // still 0 after a failed open, errnoText falls back to the general text.
    errno = 0;
    if (!mediaWriter->open(trimmed, owner.m_params.encoderParams)) {
        const TessarayResult result = errno == ENAMETOOLONG ? TSY_E_PATH_TOO_LONG : TSY_E_FAIL;
        return refuseOpen(result, errnoText("the writer refused it"));
    }
    return TSY_OK;
}

TessarayResult TessarayWriteMgrImpl::Writer::openIrigDatabase(const std::string& file)
{
    std::string databasePath = file;
    // The database takes the media file's name with another extension, so take.mov gets take.db in
    // the same folder.
    replaceFileExtension(databasePath, "db");
    irigDb = FrameToIrigDB::create();
    if (irigDb->open(databasePath, FrameToIrigDB::kWrite))
        return TSY_OK;
    TSY_LOG("%scannot create frame to IRIG database %s", owner.m_logPrefix.c_str(), databasePath.c_str());
    return refuseOpen(TSY_E_FAIL, "the frame to IRIG database " + databasePath + " did not open");
}

TessarayResult TessarayWriteMgrImpl::Writer::refuseOpen(TessarayResult result, std::string reason)
{
    // Closed on the thread that opened it.
    irigDb.reset();
    // The result is handed back unchanged, so that a caller can store the reason and return in one
    // statement.
    openFailure = std::move(reason);
    return result;
}

void TessarayWriteMgrImpl::Writer::onWriteJob(void* arg)
{
    // The result is stored before the event is set, so whoever waits on doneEvent finds it
    // complete. A file that is not open reports TSY_OK and so does not count as a failed write.
    auto* writer = static_cast<Writer*>(arg);
    writer->writeResult = writer->isOpen ? writer->writeOne() : TSY_OK;
    writer->doneEvent.set();
}

// The media file is written first and the take's record follows. A failed write returns before any
// timecode, mark or count changes, so the record covers only frames the file took. currentFrame
// must be set beforehand.
TessarayResult TessarayWriteMgrImpl::Writer::writeOne()
{
    const char* prefix = owner.m_logPrefix.c_str();
    const TessarayFrame& frame = *currentFrame;
    const auto frameId = uint32_t(frame.frameId());
    const TessarayTimecode frameTimecode = frame.getTimecode();
    // The file gets the converted timecode, while the start, end and trigger marks below keep the
    // frame's own. The conversion is logged for frame 0 only, not for every frame.
    const TessarayTimecode output = owner.outputTimecode(frameTimecode, frameId == 0);

    int32_t bytesWritten = 0;
    if (!mediaWriter->writeFrame(frameId, frame.encodedBuffer(), frame.audioBuffer(), output, bytesWritten)) {
        TSY_LOG("%sFailed to write frame %u", prefix, frameId);
        return TSY_E_FAIL;
    }

    const bool hasTriggerTimer = frame.timecodes().count(kTriggerTimerKey) != 0;
    const TessarayTimecode triggerTimer = frame.getTimecode(kTriggerTimerKey);
    // Tests the count of written frames, not the frame id: if frame 0 fails, the next frame that
    // succeeds starts the take.
    if (framesWritten == 0) {
        startTimecode = frameTimecode;
        TSY_LOG("%sStart TC = %s", prefix, startTimecode.toString().c_str());
        // Copied before it is cleared, so that the duration counts from zero but keeps the first
        // frame's drop flag.
        durationTimecode = frameTimecode;
        durationTimecode.clear();
        // A take that begins on an end trigger would otherwise have an end mark without a start.
        // Start and end then both lie on this first frame, as the end marks are set further down.
        if (hasTriggerTimer && (triggerTimer.triggerEnd1 || triggerTimer.triggerEnd2)) {
            triggerStartTimecode = frameTimecode;
            triggerTimerIn = triggerTimer;
            triggerStartSet = triggerTimerInSet = true;
        }
        take.startTimecodeFrames = framesAtOwnBase(startTimecode);
        take.dropframe = startTimecode.dropFrame;
        mediaWriter->getFileList(files);
        // The first file the media writer lists replaces the requested path. This has to come
        // before the journal and the row, since closeFile removes the journal and writes the row
        // again under the same path.
        if (!files.empty()) {
            path = files.front().path;
            take.name = getFileName(path);
        }
        // An insert changes a take that was whole before it; a new take is marked as being
        // recorded until its files close, so that a kill leaves it listed for recovery.
        if (!owner.m_params.insertRecording) {
            journaled = writeTakeJournal(path);
            if (!journaled)
                TSY_LOG("%scannot make the journal of %s: an interruption of this take is not listed for recovery",
                        prefix, path.c_str());
        }
        // This early row is written before the take's end and duration are known; closeFile writes
        // it again with the final values. A refusal does not fail the frame, which is already in
        // the file.
        if (useDatabase && addTakeToDatabase() < 0)
            TSY_LOG("%sthe clip database refused the first row of %s; it is kept and written later", prefix,
                    path.c_str());
    }
    // Overwritten with each frame, so the last one written stands at close.
    take.endTimecodeFrames = framesAtOwnBase(output);
    endTimecode = frameTimecode;
    // The duration counts written frames rather than end less start, so a jump in the source
    // timecode does not change it: three frames at base 25 give 00:00:00:03, stored as 3 at close.
    advanceOneFrame(durationTimecode);
    if (hasTriggerTimer) {
        // A later trigger replaces an earlier one, so the take keeps its last start and its last
        // end. A mark whose trigger never came stays unset.
        if (triggerTimer.triggerStart) {
            triggerStartTimecode = frameTimecode;
            triggerTimerIn = triggerTimer;
            triggerStartSet = triggerTimerInSet = true;
        }
        if (triggerTimer.triggerEnd1 || triggerTimer.triggerEnd2) {
            triggerEndTimecode = frameTimecode;
            triggerTimerOut = triggerTimer;
            triggerEndSet = triggerTimerOutSet = true;
        }
    }
    // Raised last, because the first-frame block above depends on it still being 0.
    ++framesWritten;
    return TSY_OK;
}

void TessarayWriteMgrImpl::Writer::keepIrigTime(const TessarayFrame& frame)
{
    // endTimecodeFrames serves as the frame's position in the file's timecode, so this must follow
    // a successful writeOne of the same frame; before that it still holds the previous frame's
    // value.
    if (irigDb && frame.timeOfDayKey() != TimecodeSourceNone)
        irigDb->insert(uint32_t(frame.frameId()), uint32_t(take.endTimecodeFrames),
                       frame.getTimecode(frame.timeOfDayKey()));
}

// Finishes the files before describing them: media file, journal, IRIG database, drive flush, then
// the take's row and the XML. It also copes with a Writer that has no media writer or took no
// frame.
void TessarayWriteMgrImpl::Writer::closeFile()
{
    const char* prefix = owner.m_logPrefix.c_str();
    const auto started = std::chrono::steady_clock::now();
    if (mediaWriter)
        mediaWriter->close();
    // Removed only after the media writer has closed, so that an interruption during the close
    // still leaves the take listed for recovery.
    if (journaled)
        removeTakeJournal(path);
    journaled = false;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    TSY_LOG("%sclosing %s took %d ms", prefix, path.c_str(), int(took.count()));
    // Closed before the flush, so that the drive takes its rows with the file.
    irigDb.reset();

    // Every file of the recording is flushed to its own drive, the secondary as well.
    if (owner.m_flushDrive.load() && captureSystem().flushDrive(path) < 0)
        TSY_LOG("%sflushing the drive of %s failed", prefix, path.c_str());
    // framesAtOwnBase gives 0 for IRIG, so a take of 500 IRIG frames has advanced by 500
    // milliseconds but stores a duration of 0.
    take.durationFrames = framesAtOwnBase(durationTimecode);
    isOpen = false;
    // Only successful writes are counted, so a file whose every write failed ends here too.
    if (framesWritten == 0) {
        // A file that took no frame is no take: it is neither saved nor described.
        TSY_LOG("%s%s holds no frame, no take is recorded", prefix, path.c_str());
        return;
    }
    if (take.durationFrames == 0)
        TSY_LOG("%s%s took %llu frames, but its timecodes (%s) count none: its row keeps a duration of 0 frames "
                "until the next start reads the file",
                prefix, path.c_str(), static_cast<unsigned long long>(framesWritten),
                durationTimecode.isIrig() ? "IRIG times of day" : durationTimecode.toString().c_str());
    if (useDatabase) {
        // Second write of the row, now with the end and duration. The handler hears of the take
        // only when this one succeeds, whatever became of the first.
        if (addTakeToDatabase() < 0)
            TSY_LOG("%sthe clip database refused the row of %s with its %lld frames; %s", prefix, path.c_str(),
                    static_cast<long long>(take.durationFrames),
                    take.id > 0 ? "its row keeps the 0 frames of its first frame until the row is written"
                                : "it has no row until the row is written");
        else
            owner.m_handler->takeAdded(owner.m_encoderIndex, take.id);
    }
    // An insert gets no description: the start and trigger marks here come only from the frames it
    // wrote, not from the whole take.
    if (!owner.m_params.insertRecording)
        writeSidecar();
}

void TessarayWriteMgrImpl::Writer::writeSidecar()
{
    // An unset mark is passed as no value, which keeps it apart from a real mark at 00:00:00:00.
    auto mark = [](bool taken, const TessarayTimecode& timecode) {
        return taken ? std::optional<TessarayTimecode>(timecode) : std::nullopt;
    };
    const SidecarSource source{path,
                               take,
                               startTimecode,
                               endTimecode,
                               durationTimecode,
                               mark(triggerStartSet, triggerStartTimecode),
                               mark(triggerEndSet, triggerEndTimecode),
                               mark(triggerTimerInSet, triggerTimerIn),
                               mark(triggerTimerOutSet, triggerTimerOut),
                               files,
                               owner.m_params.customMetadata,
                               owner.m_params.encoderParams};
    if (!writeSidecarXml(source))
        TSY_LOG("%scannot write the XML description of %s", owner.m_logPrefix.c_str(), path.c_str());
}

// Called at the first frame and again at close. Without a clip database it fails without a writer
// error.
TessarayResult TessarayWriteMgrImpl::Writer::addTakeToDatabase()
{
    TessarayTakeDatabase* database = captureSystem().takeDatabase();
    if (!database)
        return TSY_E_FAIL;
    // The thumbnail comes from whichever frame is current at the call; with none, the image is
    // empty.
    TakeRow row{path, take, currentFrame ? currentFrame->thumbnail() : QImage()};
    const TakeRowWrite written = writeTakeRow(*database, row);
    if (written == TakeRowWrite::Written) {
        // Copied back so that the take's id is there for the second write and for takeAdded.
        take = row.take;
        return TSY_OK;
    }
    // Unlike the refusal below, no row is kept for later here, so this is only logged.
    if (written == TakeRowWrite::OnNoDrive) {
        TSY_LOG("%s%s lies on no drive of the clip database: it has no row", owner.m_logPrefix.c_str(), path.c_str());
        return TSY_E_FAIL;
    }
    // The row is kept and written later: the strip says so once for the file.
    if (!rowRefusalShown) {
        // The flag spans both calls for the file, so a refusal at the first frame and another at
        // close show one error. The comparison with the first Writer tells the handler whether the
        // primary file is meant.
        rowRefusalShown = true;
        owner.m_handler->writerError(owner.m_encoderIndex, this == owner.m_writers.front().get(),
                                     TSY_E_TAKE_ROW_REFUSED, path);
    }
    return TSY_E_FAIL;
}

// The length becomes the distance from the take's start, and writeOne counts on from there. At
// base 25, a start of 01:00:00:00 (90000 frames) and a seek to 01:00:10:00 (90250) leave 250; the
// next frame makes it 251.
void TessarayWriteMgrImpl::Writer::seekTo(const TessarayTimecode& timecode)
{
    durationTimecode = timecode;
    if (timecode.timeMode) {
        // Continuous seconds are subtracted directly: a start at 10.0 and a seek to 14.5 leave
        // 4.5.
        durationTimecode.timeSeconds = timecode.timeSeconds - startTimecode.timeSeconds;
        return;
    }
    // The start is counted at the seek timecode's base, so that both sides of the subtraction are
    // in the same frames.
    const uint32_t start = startTimecode.toFrames(timecode.tcBase);
    if (start != 0)
        durationTimecode.subtractFrames(start, timecode.tcBase);
}
