#pragma once
// One encoder slot of a recording channel. The slot owns the encode manager that does the
// work, builds the file names of each new file set from the templates, and decides how a low
// or removed disk affects its recording, by write mode: single, redundant (a primary and a
// secondary copy) or rollover (the primary drive, then the secondary, "_pt1" and "_pt2").
//
// The record thread runs open, segmentBreak, close, queueFrame, the disk events and
// removeClosedEncodeMgr; enable, disable and reset run while no take is running. The counters
// and the file lists have their own locks, for the result callbacks and the getters.

#include "capture/FileNameTemplate.h"
#include "capture/RecFrame.h"
#include "capture/RecordParams.h"
#include "capture/TessarayEncodeMgr.h"

#include "base/TessarayCritSec.h"
#include "base/TessarayResult.h"
#include "writers/TessarayMediaFileWriter.h"

#include <cstdint>
#include <atomic>
#include <list>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

class TessarayAllocator;
class TessarayEncodeResultHandler;
class TessarayFrameBuffer;

namespace Capture {

// Error codes the slot reports through its owner (the interface's texts for them).
namespace SlotError {
constexpr int kLowDisk = 257;
constexpr int kDiskRemoved = 258;
constexpr int kFileExists = 29;
constexpr int kFileNotOpened = 30;
constexpr int kEncoderStopped = 770;
} // namespace SlotError

// What a slot needs of the channel's capture manager.
class EncoderOwner {
public:
    virtual ~EncoderOwner() = default;
    virtual int64_t getChannel() const = 0;
    // Handed to every encode manager the slot creates.
    virtual TessarayEncodeResultHandler* resultHandler() = 0;
    // The channel settings that take part in naming a frame's files (read on the record thread).
    virtual FrameNaming frameNaming() const = 0;
    // The capture manager's signals; `master` is true for encoder 0.
    virtual void emitRecordFilenameChanged(int64_t index) = 0;
    virtual void emitEncoderError(int code, bool master) = 0;
    virtual void emitWriterError(int code, bool master, bool primary, const std::string& file) = 0;
    virtual void emitRolledOverChanged() = 0;
};

class Encoder {
public:
    struct Counters {
        int32_t queuedEncodes = 0;
        int32_t queuedWrites = 0;
        int32_t maxWritesPerFrame = 0;
        int32_t numWrites = 0;
        uint32_t dataRate = 0;
    };

    // `callerData` is kept for the caller and not used.
    Encoder(void* callerData, int64_t index, std::string name, EncoderOwner& owner);
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Refused (logged, nothing changed) while the slot is open.
    void enable(const RecordParams& params);
    void disable();
    // Not enabled, counters and flags cleared, current file lists and names emptied.
    void reset();

    // Builds the file names for `frame` and opens the encode manager on them.
    TessarayResult open(const RecordParams& params, const RecFrame& frame);
    // Closes the current files and opens the next segment's, named for `frame`. `params` hold
    // the templates (the channel's record parameters of this encoder, with the frame's
    // overrides), not the expanded names of recordParams(). After a lost disk in redundant
    // mode with segmented recording, the next segments go to the surviving disk only.
    TessarayResult segmentBreak(const RecordParams& params, const RecFrame& frame);
    void close();
    // Hands the frame, at the encoder's picture size and timecode offset, to the encode
    // manager. Converted pictures are kept in the frame for the other slots of that size.
    TessarayResult queueFrame(RecFrame& frame);
    // The encode manager reported closed: its entry leaves the closing list; the notice of one
    // not in the list (one that failed to open) removes nothing. Call it on the
    // record thread, never from the closed notice itself: the entry may be the manager's last
    // reference, and destroying it waits for the thread that sends the notice.
    void removeClosedEncodeMgr(const TessarayEncodeMgr* manager);
    // Hands the master slot's file name to the encode manager when this slot's record settings
    // ask to follow it (any thread).
    void followMasterFileName(const std::string& name);

    void lowDiskOnPrimary();
    void lowDiskOnSecondary();
    void primaryDiskRemoved();
    void secondaryDiskRemoved();

    void setFileLists(const std::vector<WriterFileEntry>& primary, const std::vector<WriterFileEntry>& secondary);
    void clearFileLists();
    void getFileLists(std::vector<WriterFileEntry>& primary, std::vector<WriterFileEntry>& secondary) const;
    void getKeptFileLists(std::vector<WriterFileEntry>& primary, std::vector<WriterFileEntry>& secondary) const;
    void setCurrentFileNames(const std::string& primary, const std::string& secondary);
    std::string currentPrimaryFileName() const;
    std::string currentSecondaryFileName() const;

    Counters counters() const;
    // Runs `change` on the counters under the counter lock.
    template <class Change>
    void updateCounters(Change change)
    {
        std::lock_guard hold(m_counterLock);
        change(m_counters);
    }

    // An encode manager that reports open, or one still closing.
    bool isOpen() const;
    bool isEnabled() const { return m_enabled; }
    bool rolledOver() const { return m_rolledOver; }
    int64_t index() const { return m_index; }
    const std::string& name() const { return m_name; }
    void* callerData() const { return m_callerData; }
    // The record parameters of the current files (record thread).
    const RecordParams& recordParams() const { return m_params; }
    // The open encode manager, for pause and seek (record thread); null when there is none.
    TessarayEncodeMgr* encodeMgr() const { return m_encodeMgr.get(); }
    // Frames queued for the encoder and not yet taken by it (any thread).
    size_t framesWaitingToEncode() const;

private:
    enum class LostDisk { None, Primary, Secondary };

    void buildFileNames(RecordParams& params, const RecFrame& frame);
    TessarayResult openEncodeMgr(const RecordParams& params);
    void closeEncodeMgr(bool atStop);
    TessarayResult startRollover(const RecFrame& frame);
    bool createEncodeMgr(const RecordParams& params);
    // Sets the encode manager and returns the one it replaces: under the lock, since other
    // threads read it for the queue count.
    std::shared_ptr<TessarayEncodeMgr> replaceEncodeMgr(std::shared_ptr<TessarayEncodeMgr> manager);
    // Refuses paths that would leave their folder or overwrite an existing recording.
    TessarayResult checkTargets(const RecordParams& params);
    void reportOpen(TessarayResult result);
    // The picture at the encoder's output size: the input's, or a conversion shared through
    // the frame by every slot of that size; null when it cannot be made.
    std::shared_ptr<TessarayFrameBuffer> pictureFor(RecFrame& frame);
    void stopAfterDiskEvent(int code, bool primary, const std::string& file);
    // In redundant mode with segmented recording: later segments use the surviving disk only.
    void failOver(LostDisk lost);
    void applyFailover(RecordParams& params) const;
    bool master() const { return m_index == 0; }

    EncoderOwner& m_owner;
    void* m_callerData;
    const int64_t m_index;
    const std::string m_name;
    std::string m_logPrefix;

    RecordParams m_params;
    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_followsMaster{false}; // the enabled settings' followMasterFileName

    mutable TessarayCritSec m_counterLock;
    Counters m_counters;

    mutable TessarayCritSec m_nameLock;
    std::vector<WriterFileEntry> m_primaryFiles, m_secondaryFiles;
    std::vector<WriterFileEntry> m_keptPrimaryFiles, m_keptSecondaryFiles;
    std::string m_primaryFileName, m_secondaryFileName;

    bool m_rolloverPending = false;
    std::atomic<bool> m_rolledOver{false};

    LostDisk m_lostDisk = LostDisk::None;
    std::shared_ptr<TessarayAllocator> m_allocator; // of converted pictures

    mutable TessarayCritSec m_encodeMgrLock; // guards writes here and reads from other threads
    std::shared_ptr<TessarayEncodeMgr> m_encodeMgr;
    // Encode managers told to close whose closed notice has not come yet; each is kept alive
    // until then, so that its thread is never waited for on the record thread.
    std::list<std::shared_ptr<TessarayEncodeMgr>> m_closing;
};

} // namespace Capture
