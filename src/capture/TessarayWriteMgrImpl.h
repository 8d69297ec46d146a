#pragma once
// The write manager (TessarayWriteMgr.h): its writer thread, frame queue and one Writer record
// per file. The per-file work (open, write, close, take record) is in WriteMgrWriter.cpp.

#include "capture/RecordParams.h"
#include "capture/TessarayWriteMgr.h"

#include "base/TessarayCritSec.h"
#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"
#include "library/FrameToIrigDB.h"
#include "writers/TessarayMediaFileWriter.h"

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

class TessarayEncodeResultHandler;

class TessarayWriteMgrImpl final : public TessarayWriteMgr {
public:
    TessarayWriteMgrImpl(TessarayEncodeResultHandler* handler, int64_t channel, int64_t encoderIndex,
                         const RecordParams& params);
    // Callers close first; a thread still running is waited for.
    ~TessarayWriteMgrImpl() override;

    TessarayResult open() override;
    TessarayResult close(bool flushDrive) override;
    TessarayResult writeFrame(std::shared_ptr<TessarayFrame> frame) override;
    TessarayResult closePrimary() override;
    TessarayResult closeSecondary() override;
    TessarayResult seek(const TessarayTimecode& timecode) override;
    TessarayResult setMasterFileName(const std::string& name) override;

private:
    // One file: its media writer, timecodes and take record.
    struct Writer {
        Writer(TessarayWriteMgrImpl& owner, std::string path, const TYDbTakeInfo& take,
               std::shared_ptr<TessarayMediaFileWriter> mediaWriter, bool useDatabase);

        // On failure, `openFailure` says why.
        TessarayResult openFile();
        // The frame-to-IRIG database beside the file, which the archive XML mode asks for. It
        // is opened, written and closed on the writer thread: its connection is that thread's.
        TessarayResult openIrigDatabase(const std::string& file);
        // Adds the row of a frame written to the file, when the frame has an IRIG time of day.
        void keepIrigTime(const TessarayFrame& frame);
        TessarayResult refuseOpen(TessarayResult result, std::string reason);
        TessarayResult writeOne();
        void closeFile();
        // Writes the take's row (writeTakeRow); a refusal is shown as a writer error.
        TessarayResult addTakeToDatabase();
        // The XML description of the closed file that the encoder's XML mode asks for.
        void writeSidecar();
        // Sets the length written from a seek to `timecode`.
        void seekTo(const TessarayTimecode& timecode);
        static void onWriteJob(void* writer);

        TessarayWriteMgrImpl& owner;
        std::string path;
        TYDbTakeInfo take;
        std::shared_ptr<TessarayMediaFileWriter> mediaWriter;
        std::shared_ptr<TessarayFrame> currentFrame;
        TessarayEvent doneEvent;
        TessarayResult writeResult = TSY_OK;
        uint64_t framesWritten = 0;
        TessarayTimecode startTimecode;
        TessarayTimecode endTimecode;
        TessarayTimecode durationTimecode;
        bool triggerStartSet = false;
        bool triggerEndSet = false;
        TessarayTimecode triggerStartTimecode;
        TessarayTimecode triggerEndTimecode;
        bool triggerTimerInSet = false;
        bool triggerTimerOutSet = false;
        TessarayTimecode triggerTimerIn;
        TessarayTimecode triggerTimerOut;
        bool isOpen = false;
        bool rowRefusalShown = false; // on the strip, for a row the clip database refused
        bool journaled = false;       // the take's journal lies beside it until its files close
        std::string openFailure;
        const bool useDatabase;
        std::unique_ptr<FrameToIrigDB> irigDb; // only in the archive XML mode, while the file is open
        std::vector<WriterFileEntry> files;
    };

    enum EventIndex : size_t { kSeek, kFrame, kClosePrimary, kCloseSecondary, kStop, kEventCount };

    static uint32_t threadEntry(void* self);
    void run();
    TessarayResult openFiles();
    // Reports the file that did not open as a writer error.
    TessarayResult reportOpenFailure(const Writer& writer, bool primary, TessarayResult result);
    void handleEvent(size_t index);
    void writeQueued();
    void reportFrame(uint32_t frameId, const std::shared_ptr<TessarayFrame>& frame);
    void closeFiles();
    void updateDataRate(uint32_t size);
    // The timecode written for a frame: an IRIG time of day becomes SMPTE timecode.
    TessarayTimecode outputTimecode(const TessarayTimecode& frameTimecode, bool logConversion) const;

    TessarayEncodeResultHandler* const m_handler;
    const int64_t m_encoderIndex;
    const RecordParams m_params;
    const std::string m_name; // the writer thread's
    const std::string m_logPrefix; // "WriteMgr[channel:encoder]: "
    std::atomic<bool> m_flushDrive{false};

    TessarayThreadHandle m_thread;
    TessarayEvent m_started;
    TessarayEvent m_events[kEventCount];
    bool m_stopFlag = false;
    bool m_running = false; // guarded by m_queueLock
    TessarayResult m_openResult = TSY_OK;

    TessarayCritSec m_queueLock;
    std::deque<std::shared_ptr<TessarayFrame>> m_frameQueue;

    TessarayCritSec m_seekLock;
    TessarayTimecode m_seekTimecode;
    TessarayCritSec m_nameLock;
    std::string m_masterFileName;

    std::vector<std::shared_ptr<Writer>> m_writers; // 0 primary, 1 secondary
    std::deque<uint32_t> m_frameSizes; // of the last frames written, for the data rate
};
