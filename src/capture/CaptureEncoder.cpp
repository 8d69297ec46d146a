/*
 * Runs one recording slot: it works out the file names, opens an encode manager on them, feeds it
 * frames and reacts to disk trouble. enable() comes first, then open(), then queueFrame() per
 * frame, with segmentBreak() closing one manager and opening the next. A closed manager moves to
 * m_closing and stays there until removeClosedEncodeMgr() gets its notice, so several can be
 * finishing while a new one records. m_params keeps the write mode of the take, even where the
 * manager is opened with a simpler one, because the disk handlers decide by it. m_encodeMgrLock
 * covers changes of the manager and the closing list, and m_nameLock the names and file lists.
 */
#include "capture/CaptureEncoder.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayCachedAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "capture/CaptureResults.h"
#include "capture/EncodeBufferAllocator.h"
#include "utils/FrameGeometry.h"
#include "utils/PathHelpers.h"
#include "video/ConvertFrame.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace Capture {

namespace {

// Converted pictures kept for reuse per slot: a frame or two in flight per encoder.
constexpr uint64_t kCachedPictures = 4;
constexpr int32_t kConvertStripes = 8;

struct Geometry {
    int32_t width = 0;
    int32_t height = 0;
};

// The interlaced flag is required by the call but not used here, since only the picture size
// matters for scaling.
Geometry geometryOf(TessarayResolution_t resolution)
{
    Geometry geometry;
    bool interlaced = false;
    getFrameGeometry(geometry.width, geometry.height, interlaced, resolution);
    return geometry;
}

// Trimming goes first, so that characters it removes from the end cannot hide a trailing separator
// from normalizePath.
std::string trimmedPath(std::string path)
{
    trimString(path);
    normalizePath(path, {.stripTrailingSeparators = true});
    return path;
}

// The drive letter of a path for the log ("?" when it has none, as native paths do not).
char driveOf(const std::string& path)
{
    const std::string letter = getDriveLetter(path);
    return letter.empty() ? '?' : letter[0];
}

// The sign is kept apart in recTCOffsetNegative, so an offset of all zeros means none whatever the
// sign says.
bool hasOffset(const TessarayTimecodeValue& offset)
{
    return offset.hours != 0 || offset.minutes != 0 || offset.seconds != 0 || offset.frames != 0;
}

// A folder of that name counts as existing too, and any failure of stat reads as not existing.
bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

// The owner is held by reference and must outlive the slot. The log prefix is built once from the
// owner's channel number: channel 1 with index 2 gives "Encoder[1:2]: ".
Encoder::Encoder(void* callerData, int64_t index, std::string name, EncoderOwner& owner)
    : m_owner(owner)
    , m_callerData(callerData)
    , m_index(index)
    , m_name(std::move(name))
    , m_allocator(std::make_shared<TessarayCachedAllocator>(&TessarayEncBufAllocImpl::instance(), kCachedPictures,
                                                            "Encoder picture"))
{
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "Encoder[%d:%d]: ", int(owner.getChannel()), int(index));
    m_logPrefix = prefix;
}

Encoder::~Encoder() = default;

bool Encoder::isOpen() const
{
    std::lock_guard hold(m_encodeMgrLock);
    // Closing managers count as open, so after close() the slot refuses enable() and disable()
    // until the last closed notice has arrived.
    return (m_encodeMgr && m_encodeMgr->isOpen()) || !m_closing.empty();
}

bool Encoder::createEncodeMgr(const RecordParams& params)
{
    // The manager replaced here, if there was one, is dropped at the end of this statement, after
    // replaceEncodeMgr has released the lock.
    replaceEncodeMgr(::createEncodeMgr(m_owner.getChannel(), params, m_owner.resultHandler(), m_index, m_name));
    return m_encodeMgr != nullptr;
}

std::shared_ptr<TessarayEncodeMgr> Encoder::replaceEncodeMgr(std::shared_ptr<TessarayEncodeMgr> manager)
{
    std::lock_guard hold(m_encodeMgrLock);
    // After the swap the parameter holds the old manager, which goes back to the caller. It is
    // therefore released by the caller and not under the lock, where waiting for its thread could
    // block that thread's own calls into this slot.
    m_encodeMgr.swap(manager);
    return manager;
}

size_t Encoder::framesWaitingToEncode() const
{
    std::lock_guard hold(m_encodeMgrLock);
    // Counts the current manager alone; frames still queued in closing ones are not included.
    return m_encodeMgr ? m_encodeMgr->queuedFrames() : 0;
}

void Encoder::enable(const RecordParams& params)
{
    if (isOpen()) {
        TSY_LOG("%scannot enable while opened", m_logPrefix.c_str());
        return;
    }
    // A failure here is not final: openEncodeMgr tries again when it finds no manager.
    createEncodeMgr(params);
    m_followsMaster = params.followMasterFileName;
    m_enabled = true;
}

void Encoder::disable()
{
    if (isOpen()) {
        TSY_LOG("%scannot disable while opened", m_logPrefix.c_str());
        return;
    }
    replaceEncodeMgr(nullptr);
    m_enabled = false;
}

// Clears what open() leaves as it is. Without this, a rollover or a lost disk of the last take
// would carry over, and primary disk events would be ignored as if the new take had rolled over
// already. The kept file lists are left, so the last take's files can still be asked for.
void Encoder::reset()
{
    m_enabled = false;
    updateCounters([](Counters& counters) { counters = Counters{}; });
    m_rolloverPending = false;
    m_rolledOver = false;
    m_lostDisk = LostDisk::None;
    {
        std::lock_guard hold(m_nameLock);
        m_primaryFiles.clear();
        m_secondaryFiles.clear();
        m_primaryFileName.clear();
        m_secondaryFileName.clear();
    }
    // Sent after m_nameLock is released, since a listener that asks for the names takes that lock.
    m_owner.emitRecordFilenameChanged(m_index);
}

TessarayResult Encoder::open(const RecordParams& params, const RecFrame& frame)
{
    if (!m_enabled) {
        TSY_LOG("%sencoder must be enabled before opening", m_logPrefix.c_str());
        return TSY_E_FAIL;
    }
    if (isOpen()) {
        TSY_LOG("%sencode mgr already open in open()", m_logPrefix.c_str());
        return TSY_OK;
    }
    m_params = params;
    if (m_params.writeMode == TsyWriteMode::Rollover) {
        // Both parts are named up front, before the tokens are expanded: take.mov becomes
        // take_pt1.mov on the primary disk and take_pt2.mov on the secondary. The "_pt2" name then
        // waits in m_params until startRollover needs it.
        m_params.primaryPath = trimmedPath(m_params.primaryPath);
        m_params.secondaryPath = trimmedPath(m_params.secondaryPath);
        insertBeforeExtension(m_params.primaryPath, "_pt1");
        insertBeforeExtension(m_params.secondaryPath, "_pt2");
    }
    buildFileNames(m_params, frame);
    setCurrentFileNames(m_params.primaryPath, m_params.secondaryPath);

    // A copy is changed for the opening, while m_params stays in Rollover mode. Otherwise a full
    // primary disk would be handled as in Single mode and end the take.
    RecordParams opened = m_params;
    if (opened.writeMode == TsyWriteMode::Rollover)
        opened.writeMode = TsyWriteMode::Single; // the "_pt1" files until a rollover
    const TessarayResult result = openEncodeMgr(opened);
    reportOpen(result);
    return result;
}

TessarayResult Encoder::segmentBreak(const RecordParams& params, const RecFrame& frame)
{
    if (!m_enabled) {
        TSY_LOG("%sencoder must be enabled before sending seg break", m_logPrefix.c_str());
        return TSY_E_FAIL;
    }
    TSY_LOG("%sclosing current segment", m_logPrefix.c_str());
    // The old manager moves to m_closing and finishes its files there while the new segment opens,
    // so there is no isOpen() check here: it would still say yes.
    closeEncodeMgr(false);

    RecordParams next = params;
    // Runs before the names are built, so after a lost disk the survivor already sits in the
    // primary place and is the one path that gets expanded and checked. The parameters come in
    // fresh for each segment, which is why the failover is applied again every time.
    applyFailover(next);
    buildFileNames(next, frame);
    m_params = next;
    setCurrentFileNames(next.primaryPath, next.secondaryPath);
    TSY_LOG("%sopening new segment pri=%s sec=%s", m_logPrefix.c_str(), next.primaryPath.c_str(),
            next.secondaryPath.c_str());
    // A rollover recording writes one disk at a time, segment by segment as well: the primary
    // until the take has rolled over, the secondary from then on.
    RecordParams opened = next;
    if (opened.writeMode == TsyWriteMode::Rollover) {
        if (m_rolledOver) {
            opened.primaryPath = opened.secondaryPath;
            opened.primaryTake = opened.secondaryTake;
        }
        opened.writeMode = TsyWriteMode::Single;
    }
    const TessarayResult result = openEncodeMgr(opened);
    reportOpen(result);
    return result;
}

// A failed opening gives an encoder error and a good one a file name notice. A target refused in
// checkTargets has already sent its own writer error, so that case reports twice.
void Encoder::reportOpen(TessarayResult result)
{
    if (result < 0)
        m_owner.emitEncoderError(SlotError::kEncoderStopped, master());
    else
        m_owner.emitRecordFilenameChanged(m_index);
}

void Encoder::buildFileNames(RecordParams& params, const RecFrame& frame)
{
    // Fetched once, so both paths and the tape name are expanded with the same local time setting.
    const FrameNaming naming = m_owner.frameNaming();
    auto expandPath = [&](std::string& path, const std::string& editSuffix, const std::string& segmentSuffix) {
        // The path is rewritten in place: frame tokens first, then the suffixes, which also get
        // the unexpanded path to work from. The take number comes last and so covers the finished
        // path, suffixes included.
        path = addSegmentSuffixes(expandFrameTokens(path, frame, params, naming.localTime), path, frame, editSuffix,
                                  segmentSuffix, naming);
        path = expandTakeNumber(path, frame.takeNumber);
    };
    expandPath(params.primaryPath, params.primaryEditListSuffix, params.primarySegmentSuffix);
    // In Single mode the secondary path keeps its tokens, as no file is made from it.
    const bool secondFileSet = params.writeMode != TsyWriteMode::Single;
    if (secondFileSet)
        expandPath(params.secondaryPath, params.secondaryEditListSuffix, params.secondarySegmentSuffix);
    TessarayEncoderParams& encoder = params.encoderParams;
    encoder.tapeName =
        expandTakeNumber(expandFrameTokens(encoder.tapeName, frame, params, naming.localTime), frame.takeNumber);

    // Taken from the finished path, so the take name matches the file on disk. The burn-in stages
    // read primaryTake.name for their file name block.
    params.primaryTake.name = getFileName(trimmedPath(params.primaryPath));
    if (secondFileSet)
        params.secondaryTake.name = getFileName(trimmedPath(params.secondaryPath));
}

TessarayResult Encoder::checkTargets(const RecordParams& params)
{
    // Checked once for both files, because one unsafe suffix refuses every path. Empty suffixes
    // add nothing and pass.
    const bool suffixesSafe = [&] {
        for (const std::string* suffix : {&params.primarySegmentSuffix, &params.primaryEditListSuffix,
                                          &params.secondarySegmentSuffix, &params.secondaryEditListSuffix}) {
            if (!suffix->empty() && !isSafeNameComponent(*suffix))
                return false;
        }
        return true;
    }();
    auto check = [&](const std::string& path, bool primary) {
        if (!suffixesSafe || !isSafeRecordPath(path)) {
            TSY_LOG("%srefused file name %s: it would leave its folder", m_logPrefix.c_str(), path.c_str());
            m_owner.emitWriterError(SlotError::kFileNotOpened, master(), primary, path);
            return TSY_E_FAIL;
        }
        // A new recording never overwrites an earlier one: only insert edits open existing files.
        if (!params.insertRecording && fileExists(trimmedPath(path))) {
            TSY_LOG("%sfile %s exists, not overwriting it", m_logPrefix.c_str(), path.c_str());
            m_owner.emitWriterError(SlotError::kFileExists, master(), primary, path);
            return TSY_E_FAIL;
        }
        // An insert changes a recording that is there; into a missing one it would make a new
        // take that holds only the insert.
        if (params.insertRecording && !fileExists(trimmedPath(path))) {
            TSY_LOG("%sinsert refused: %s does not exist", m_logPrefix.c_str(), path.c_str());
            m_owner.emitWriterError(SlotError::kFileNotOpened, master(), primary, path);
            return TSY_E_FAIL;
        }
        return TSY_OK;
    };
    if (check(params.primaryPath, true) < 0)
        return TSY_E_FAIL;
    // A rollover take arrives here in Single mode, so its "_pt2" file is checked when the rollover
    // starts and not when the take does.
    if (params.writeMode != TsyWriteMode::Single && check(params.secondaryPath, false) < 0)
        return TSY_E_FAIL;
    return TSY_OK;
}

TessarayResult Encoder::openEncodeMgr(const RecordParams& params)
{
    // The targets are checked before the manager is touched, so a refused name leaves it in place
    // for another try.
    if (const TessarayResult refused = checkTargets(params); refused < 0)
        return refused;
    if (!m_encodeMgr && !createEncodeMgr(params)) {
        TSY_LOG("%scannot create encode mgr: its encoder cannot be set up", m_logPrefix.c_str());
        return TSY_E_FAIL;
    }
    // queuedEncodes is left alone, since frames of a segment that is still closing may be counted
    // in it. maxWritesPerFrame stays 0 if the opening fails.
    updateCounters([](Counters& counters) {
        counters.maxWritesPerFrame = 0;
        counters.numWrites = 0;
    });
    const TessarayResult result = m_encodeMgr->open(params);
    if (result < 0) {
        TSY_LOG("%scannot open encode mgr", m_logPrefix.c_str());
        // A manager that failed to open is dropped rather than moved to m_closing, and the next
        // attempt builds a new one.
        replaceEncodeMgr(nullptr);
        return result;
    }
    // A redundant recording writes each frame to both disks, hence 2; every other mode writes one
    // file at a time.
    const int32_t writes = params.writeMode == TsyWriteMode::Redundant ? 2 : 1;
    updateCounters([writes](Counters& counters) { counters.maxWritesPerFrame = writes; });
    return result;
}

void Encoder::closeEncodeMgr(bool atStop)
{
    // With no manager this does nothing, so callers may come here when the slot is merely
    // finishing earlier files.
    if (!m_encodeMgr)
        return;
    m_encodeMgr->close(atStop);
    // Kept until its closed notice: dropping the last reference here would wait for its
    // thread to flush and close the files on the record thread.
    std::shared_ptr<TessarayEncodeMgr> closing = replaceEncodeMgr(nullptr);
    std::lock_guard hold(m_encodeMgrLock);
    m_closing.push_back(std::move(closing));
}

void Encoder::close()
{
    // A second close() while files are still being finished passes this test and then ends in
    // closeEncodeMgr without effect.
    if (isOpen())
        closeEncodeMgr(true);
    else
        TSY_LOG("%sencode mgr already closed in close()", m_logPrefix.c_str());
}

void Encoder::removeClosedEncodeMgr(const TessarayEncodeMgr* manager)
{
    // Released outside the lock: the last reference waits for the manager's thread.
    std::shared_ptr<TessarayEncodeMgr> closed;
    std::lock_guard hold(m_encodeMgrLock);
    // Every encode manager reports under the identity the slot holds. A notice of one that is
    // not closing here (one that failed to open never was) takes nothing: taking another would
    // count it closed, and drop it, before its files are.
    const auto entry = std::find_if(m_closing.begin(), m_closing.end(),
                                    [manager](const auto& closing) { return closing.get() == manager; });
    if (entry == m_closing.end()) {
        TSY_LOG("%sclosed notice of an encode mgr that was not closing", m_logPrefix.c_str());
        return;
    }
    // Locals are destroyed in reverse order, so the lock, declared after this pointer, is released
    // first and the manager goes after it. Swapping the two declarations would wait for the
    // manager's thread with the lock held.
    closed = std::move(*entry);
    m_closing.erase(entry);
}

void Encoder::followMasterFileName(const std::string& name)
{
    if (!m_enabled || !m_followsMaster)
        return;
    // A short take may be closing already when the master's first frame reaches its file.
    std::lock_guard hold(m_encodeMgrLock);
    if (m_encodeMgr)
        m_encodeMgr->setMasterFileName(name);
    else if (!m_closing.empty())
        m_closing.back()->setMasterFileName(name);
}

std::shared_ptr<TessarayFrameBuffer> Encoder::pictureFor(RecFrame& frame)
{
    const TessarayEncoderParams& encoder = m_params.encoderParams;
    const std::shared_ptr<TessarayFrameBuffer> input = frame.videoBuffer();
    // No output size, or scale mode 0, passes the input through unconverted. It may be null, which
    // queueFrame checks.
    if (encoder.scaledResolution == -1 || encoder.scaleMode == 0)
        return input;
    const Geometry from = geometryOf(encoder.resolution);
    const Geometry to = geometryOf(encoder.scaledResolution);
    if (from.width == to.width && from.height == to.height)
        return input;

    // Every slot of this output size shares the one conversion made for the frame.
    auto& cached = frame.encoderFrames[encoder.scaledResolution];
    // The lookup has already made an empty entry, so both the entry and its picture are tested. A
    // failed conversion leaves the entry empty, and the next slot of this size tries again.
    if (cached && cached->videoBuffer())
        return cached->videoBuffer();

    const int32_t inputPitch = getPitch(encoder.pixelFormat, from.width);
    const int32_t pitch = getPitch(encoder.pixelFormat, to.width);
    // Computed in 64 bits, with a negative pitch or height counted as 0 instead of wrapping to a
    // huge number. For example, a pitch of 3840 over 1080 lines needs 4147200 bytes. ConvertFrame
    // gets bare pointers without lengths, so the input must be known to hold that much before the
    // call.
    const uint64_t inputBytes = uint64_t(std::max(inputPitch, 0)) * uint64_t(std::max(from.height, 0));
    const uint64_t bytes = uint64_t(std::max(pitch, 0)) * uint64_t(std::max(to.height, 0));
    if (!input || !input->data() || input->size() < inputBytes || bytes == 0) {
        TSY_LOG("%spicture of %llu bytes cannot be converted", m_logPrefix.c_str(),
                static_cast<unsigned long long>(input ? input->size() : 0));
        return nullptr;
    }
    void* block = m_allocator->alloc(bytes);
    if (!block) {
        TSY_LOG("%sno memory for a converted picture of %llu bytes", m_logPrefix.c_str(),
                static_cast<unsigned long long>(bytes));
        return nullptr;
    }
    // The buffer takes the block together with the allocator it came from, so the failure return
    // below has no release of its own.
    auto output = std::make_shared<TessarayVideoFrameBuffer>(block, uint32_t(to.height), uint32_t(pitch), nullptr,
                                                             true, m_allocator);
    if (!ConvertFrame(input->data(), output->data(), encoder.pixelFormat, encoder.pixelFormat, encoder.resolution,
                      encoder.scaledResolution, encoder.scaleMode, kConvertStripes)) {
        TSY_LOG("%sno conversion from resolution %d to %d", m_logPrefix.c_str(), encoder.resolution,
                encoder.scaledResolution);
        return nullptr;
    }
    output->copyMetadataFrom(*input);
    output->setUsedLength(output->size());
    // Copies the plain frame part and gives it the scaled picture, leaving the incoming frame's
    // own picture as it was for slots that record at full size.
    cached = std::make_shared<TessarayFrame>(static_cast<const TessarayFrame&>(frame));
    cached->setVideoBuffer(output);
    return output;
}

TessarayResult Encoder::queueFrame(RecFrame& frame)
{
    if (!m_encodeMgr)
        return m_closing.empty() ? TSY_E_FAIL : TSY_OK; // frames arriving while closing are dropped
    // The disk handlers just set the flag; the switch happens here, between two frames, so this
    // frame becomes the first in the second file and none is split or lost between them. The flag
    // is cleared first, so a failed rollover is not tried again on the next frame.
    if (m_rolloverPending) {
        m_rolloverPending = false;
        if (startRollover(frame) < 0 || !m_encodeMgr)
            return m_closing.empty() ? TSY_E_FAIL : TSY_OK;
    }
    auto picture = pictureFor(frame);
    if (!picture)
        return TSY_E_FAIL;

    const TessarayEncoderParams& encoder = m_params.encoderParams;
    // Each slot gets its own copy, because the routing, time of day source and timecode set below
    // differ from slot to slot while the incoming frame is shared.
    auto copy = std::make_shared<TessarayFrame>(static_cast<const TessarayFrame&>(frame));
    copy->setVideoBuffer(std::move(picture));
    // An empty routing keeps the one the frame came with.
    if (!encoder.audioRouting.empty())
        copy->audioRouting() = encoder.audioRouting;
    copy->setTimeOfDayKey(encoder.burnInTimecodeSource);

    TessarayTimecode timecode = frame.getTimecode();
    // The offset itself has no sign: one hour with recTCOffsetNegative set turns 10:00:00:00 into
    // 09:00:00:00. The change goes into the copy, so other slots still see the original timecode.
    if (hasOffset(encoder.recTCOffset)) {
        if (encoder.recTCOffsetNegative)
            timecode.subtract(encoder.recTCOffset);
        else
            timecode.add(encoder.recTCOffset);
    }
    copy->setTimecode(copy->timecodeKey(), timecode);

    // Counted before it is queued: the encode thread may report the frame done before
    // queueFrame returns, and a full queue reports the drop through the result handler.
    updateCounters([](Counters& counters) { ++counters.queuedEncodes; });
    const TessarayResult result = m_encodeMgr->queueFrame(std::move(copy));
    if (result < 0) {
        TSY_LOG("%sFailed to queue encode request", m_logPrefix.c_str());
        // A full queue has its drop reported through the result handler, which settles the count
        // there. Taking it down here as well would count that frame twice.
        if (result != TSY_E_QUEUE_FULL)
            updateCounters([](Counters& counters) { --counters.queuedEncodes; });
    }
    return result;
}

TessarayResult Encoder::startRollover(const RecFrame& frame)
{
    TSY_LOG("%sStarting rollover", m_logPrefix.c_str());
    closeEncodeMgr(true);

    // Built field by field, so anything not listed keeps its default; a new RecordParams field
    // that the second file needs has to be added here. The secondary path was expanded when the
    // take or segment opened, so buildFileNames is not run again.
    RecordParams next;
    next.primaryTake = m_params.secondaryTake;
    next.writeMode = TsyWriteMode::Single;
    next.encoderParams = m_params.encoderParams;
    next.primaryPath = m_params.secondaryPath; // the "_pt2" file
    next.recordMode = m_params.recordMode;
    next.insertRecording = m_params.insertRecording;
    next.firstTakeNumber = m_params.firstTakeNumber;
    next.primarySegmentSuffix = m_params.primarySegmentSuffix;
    next.primaryEditListSuffix = m_params.primaryEditListSuffix;
    next.secondarySegmentSuffix = m_params.secondarySegmentSuffix;
    next.secondaryEditListSuffix = m_params.secondaryEditListSuffix;
    next.encoderParams.tapeName =
        expandFrameTokens(m_params.encoderParams.tapeName, frame, m_params, m_owner.frameNaming().localTime);

    const TessarayResult result = openEncodeMgr(next);
    if (result < 0) {
        // The take would otherwise end silently at the full disk.
        m_owner.emitEncoderError(SlotError::kEncoderStopped, master());
        return result;
    }
    // Set after the opening has succeeded. From then on events of the primary disk are ignored,
    // and m_params, still in Rollover mode, makes trouble on the secondary disk end the take.
    m_rolledOver = true;
    m_owner.emitRolledOverChanged();
    m_owner.emitRecordFilenameChanged(m_index);
    return result;
}

void Encoder::applyFailover(RecordParams& params) const
{
    // Does nothing outside Redundant mode, and leaves Single mode behind, so applying it twice is
    // harmless. If the primary disk is lost, the secondary path and take move into the primary
    // place; if the secondary is lost, the primary ones are already there and just the mode
    // changes.
    if (params.writeMode != TsyWriteMode::Redundant)
        return;
    if (m_lostDisk == LostDisk::Primary) {
        params.primaryPath = params.secondaryPath;
        params.primaryTake = params.secondaryTake;
        params.writeMode = TsyWriteMode::Single;
    } else if (m_lostDisk == LostDisk::Secondary) {
        params.writeMode = TsyWriteMode::Single;
    }
}

void Encoder::failOver(LostDisk lost)
{
    // Without segments no later file will be opened, so there is nothing to redirect and the
    // running recording keeps its parameters.
    if (m_owner.frameNaming().segmentMode == 0)
        return;
    const std::string& survivor = lost == LostDisk::Primary ? m_params.secondaryPath : m_params.primaryPath;
    TSY_LOG("%supcoming segments will be recorded to %s drive %c only", m_logPrefix.c_str(),
            lost == LostDisk::Primary ? "secondary" : "primary", driveOf(survivor));
    m_lostDisk = lost;
    applyFailover(m_params);
}

void Encoder::stopAfterDiskEvent(int code, bool primary, const std::string& file)
{
    m_owner.emitWriterError(code, master(), primary, file);
    // The slot stays enabled, and the closing manager keeps it open until its files are finished.
    closeEncodeMgr(true);
}

void Encoder::lowDiskOnPrimary()
{
    // After a rollover nothing is written to the primary disk any more, so its space no longer
    // matters.
    if (!isOpen() || m_rolledOver)
        return;
    const char drive = driveOf(m_params.primaryPath);
    switch (m_params.writeMode) {
    case TsyWriteMode::Redundant:
        TSY_LOG("%slow disk space on disk %c:, stopping primary record..", m_logPrefix.c_str(), drive);
        TSY_LOG("%sStopping primary record....", m_logPrefix.c_str());
        // isOpen() is also true when just closing managers are left, in which case there is no
        // current one to call. Stopping one side leaves the other file of the pair recording.
        if (m_encodeMgr)
            m_encodeMgr->stopPrimary();
        m_owner.emitWriterError(SlotError::kLowDisk, master(), true, "");
        break;
    case TsyWriteMode::Rollover:
        // Nothing is closed here; the next queueFrame() makes the switch, with a frame at hand for
        // the names.
        m_rolloverPending = true;
        break;
    default:
        TSY_LOG("%slow disk space on disk %c:, stopping record..", m_logPrefix.c_str(), drive);
        stopAfterDiskEvent(SlotError::kLowDisk, true, "");
        break;
    }
}

void Encoder::lowDiskOnSecondary()
{
    if (!isOpen())
        return;
    const char drive = driveOf(m_params.secondaryPath);
    switch (m_params.writeMode) {
    case TsyWriteMode::Redundant:
        TSY_LOG("%slow disk space on disk %c:, stopping redundant record..", m_logPrefix.c_str(), drive);
        TSY_LOG("%sStopping redundant record....", m_logPrefix.c_str());
        if (m_encodeMgr)
            m_encodeMgr->stopSecondary();
        m_owner.emitWriterError(SlotError::kLowDisk, master(), false, "");
        break;
    // There is no third disk to move on to, so the take ends.
    case TsyWriteMode::Rollover:
        TSY_LOG("%slow disk space on rollover disk %c:, stopping record..", m_logPrefix.c_str(), drive);
        stopAfterDiskEvent(SlotError::kLowDisk, false, "");
        break;
    // In Single mode the secondary disk is not written, so its state is of no interest.
    default:
        break;
    }
}

void Encoder::primaryDiskRemoved()
{
    if (!isOpen() || m_rolledOver)
        return;
    const char drive = driveOf(m_params.primaryPath);
    switch (m_params.writeMode) {
    case TsyWriteMode::Redundant:
        TSY_LOG("%sdisk %c: removed, stopping primary record..", m_logPrefix.c_str(), drive);
        if (m_encodeMgr)
            m_encodeMgr->stopPrimary();
        // Has to come before failOver(), which may overwrite primaryPath with the surviving disk's
        // path; the error would then name the wrong file.
        m_owner.emitWriterError(SlotError::kDiskRemoved, master(), true, m_params.primaryPath);
        failOver(LostDisk::Primary);
        break;
    case TsyWriteMode::Rollover:
        m_rolloverPending = true;
        break;
    default:
        TSY_LOG("%sdisk %c: removed, stopping record..", m_logPrefix.c_str(), drive);
        stopAfterDiskEvent(SlotError::kDiskRemoved, true, m_params.primaryPath);
        break;
    }
}

void Encoder::secondaryDiskRemoved()
{
    if (!isOpen())
        return;
    const char drive = driveOf(m_params.secondaryPath);
    switch (m_params.writeMode) {
    case TsyWriteMode::Redundant:
        TSY_LOG("%sdisk %c: removed, stopping redundant record..", m_logPrefix.c_str(), drive);
        if (m_encodeMgr)
            m_encodeMgr->stopSecondary();
        m_owner.emitWriterError(SlotError::kDiskRemoved, master(), false, m_params.secondaryPath);
        // Unlike low space, a removed disk is remembered in m_lostDisk, so later segments are
        // opened on the remaining disk alone.
        failOver(LostDisk::Secondary);
        break;
    case TsyWriteMode::Rollover:
        TSY_LOG("%srollover disk %c: removed, stopping record..", m_logPrefix.c_str(), drive);
        stopAfterDiskEvent(SlotError::kDiskRemoved, false, m_params.secondaryPath);
        break;
    default:
        break;
    }
}

void Encoder::setFileLists(const std::vector<WriterFileEntry>& primary, const std::vector<WriterFileEntry>& secondary)
{
    std::lock_guard hold(m_nameLock);
    m_primaryFiles = primary;
    m_secondaryFiles = secondary;
    // The kept lists are a second copy that clearFileLists() and reset() do not touch; they change
    // when the next lists arrive.
    m_keptPrimaryFiles = primary;
    m_keptSecondaryFiles = secondary;
}

void Encoder::clearFileLists()
{
    std::lock_guard hold(m_nameLock);
    m_primaryFiles.clear();
    m_secondaryFiles.clear();
}

void Encoder::getFileLists(std::vector<WriterFileEntry>& primary, std::vector<WriterFileEntry>& secondary) const
{
    // Both lists are copied under one hold of the lock, so they come from the same update.
    std::lock_guard hold(m_nameLock);
    primary = m_primaryFiles;
    secondary = m_secondaryFiles;
}

void Encoder::getKeptFileLists(std::vector<WriterFileEntry>& primary, std::vector<WriterFileEntry>& secondary) const
{
    std::lock_guard hold(m_nameLock);
    primary = m_keptPrimaryFiles;
    secondary = m_keptSecondaryFiles;
}

void Encoder::setCurrentFileNames(const std::string& primary, const std::string& secondary)
{
    std::lock_guard hold(m_nameLock);
    m_primaryFileName = primary;
    m_secondaryFileName = secondary;
}

std::string Encoder::currentPrimaryFileName() const
{
    // Returns a copy made under the lock, so the caller's string is unaffected by the next
    // segment's name.
    std::lock_guard hold(m_nameLock);
    return m_primaryFileName;
}

std::string Encoder::currentSecondaryFileName() const
{
    std::lock_guard hold(m_nameLock);
    return m_secondaryFileName;
}

Encoder::Counters Encoder::counters() const
{
    // The whole struct is copied at once, so the values belong to the same moment.
    std::lock_guard hold(m_counterLock);
    return m_counters;
}

} // namespace Capture
