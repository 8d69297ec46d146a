/*
 * Drives a recording through an encode manager and collects what comes back, so a test can compare
 * the two. aviRecord builds the parameters, and recordAndClose opens a manager on them, feeds it
 * through queuePaced and waits for it to close. queuePaced takes its frames from inputFrame and
 * its speed from the handler, whose count of final reports tells how far the manager has come. The
 * two fakes stand in for the capture system and its clip database, and a test constructs the
 * database first because the system keeps only a pointer to it.
 */
#pragma once
// The record road's test rig: a result handler that keeps every report, a system with its own
// thread pool and an optional clip database, record parameters for an uncompressed AVI
// recording, and frames of bars and tone as an input would deliver them.

#include "../support/Waiting.h"
#include "../writers/MediaFixtures.h"

#include "base/TSYThreadPoolImpl.h"
#include "buffers/TessarayFrame.h"
#include "capture/CaptureSystem.h"
#include "capture/RecordParams.h"
#include "capture/TessarayEncodeMgr.h"
#include "capture/TessarayEncodeResultHandler.h"
#include "filter/TessarayAudioRoutingHelper.h"
#include "utils/AudioCadence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Reports may come in on other threads while the test polls, so the shared state is touched only
// under m_lock and the getters hand out copies. Each noted report is stored under its own name as
// text. A new report that ends a frame's way must also go into kFinalReports with the same
// spelling, or finished() misses it and queuePaced waits in vain.
class RecordingHandler final : public TessarayEncodeResultHandler {
public:
    // The reports that end a frame's way.
    static constexpr const char* kFinalReports[] = {"frameWritten",       "writeFailed",      "primaryWriteFailed",
                                                    "redundantWriteFailed", "encodeFailed",     "frameEncodeDropped",
                                                    "writeRequestFailed", "frameWriteDropped"};

    void frameEncoded(int64_t, uint32_t id) override { note("frameEncoded", id); }
    void encodeFailed(int64_t, uint32_t id) override { note("encodeFailed", id); }
    void frameEncodeDropped(int64_t, uint32_t id) override { note("frameEncodeDropped", id); }
    void frameQueuedForWrite(int64_t, uint32_t id) override { note("frameQueuedForWrite", id); }
    void writeRequestFailed(int64_t, uint32_t id) override { note("writeRequestFailed", id); }
    void frameWritten(int64_t, uint32_t id) override { note("frameWritten", id); }
    void writeFailed(int64_t, uint32_t id) override { note("writeFailed", id); }
    void primaryWriteFailed(int64_t, uint32_t id) override { note("primaryWriteFailed", id); }
    void redundantWriteFailed(int64_t, uint32_t id) override { note("redundantWriteFailed", id); }
    void frameWriteDropped(int64_t, uint32_t id) override { note("frameWriteDropped", id); }
    // This report carries no frame, so it is noted with id 0 and count() still sees it.
    void encodeMgrClosed(int64_t, TessarayEncodeMgr*) override { note("encodeMgrClosed", 0); }
    // The take id sits in the frame id's place and is cut to 32 bits; ids("takeAdded") returns the
    // take ids in order of arrival.
    void takeAdded(int64_t, int64_t takeId) override { note("takeAdded", uint32_t(takeId)); }
    void setNumWrites(int64_t, int32_t count) override { note("setNumWrites", uint32_t(count)); }
    void setDataRate(int64_t, uint32_t) override {}
    void fileListsReady(int64_t, const std::vector<WriterFileEntry>& primary,
                        const std::vector<WriterFileEntry>& secondary) override
    {
        std::lock_guard hold(m_lock);
        m_primaryFiles = primary;
        m_secondaryFiles = secondary;
    }
    void fileListsCleared(int64_t) override {}
    void recordFilenamesReady(int64_t, const std::string&, const std::string&) override {}
    void begunOpening(int64_t) override {}
    void endedOpening(int64_t) override {}
    void writerError(int64_t, bool, TessarayResult code, const std::string&) override
    {
        // ids("writerError") therefore yields result codes, not frame ids.
        note("writerError", uint32_t(code));
    }
    void begunClosing(int64_t) override {}
    void endedClosing(int64_t) override {}
    void fileOpenFailed(int64_t, TessarayResult code) override { note("fileOpenFailed", uint32_t(code)); }
    void masterFileNameChanged(const std::string& path) override
    {
        std::lock_guard hold(m_lock);
        m_masterFileName = path;
    }

    std::vector<uint32_t> ids(const std::string& report)
    {
        std::lock_guard hold(m_lock);
        // A report that never came gets an empty entry here, so the caller sees an empty list
        // instead of an error. The insertion changes the map, which is one more reason for the
        // lock.
        return m_reports[report];
    }
    // Takes no lock of its own: ids() does, and std::mutex must not be locked twice by one thread.
    size_t count(const std::string& report) { return ids(report).size(); }
    // Where the report on frame `id` came among all reports; -1 when it did not come.
    ptrdiff_t position(const std::string& report, uint32_t id)
    {
        std::lock_guard hold(m_lock);
        // Finds the first match of name and id together. After frameEncoded 0, frameEncoded 1,
        // frameWritten 0, the position of frameWritten for id 0 is 2. Comparing two positions
        // shows which report came first.
        const auto found = std::find(m_sequence.begin(), m_sequence.end(), std::make_pair(report, id));
        return found == m_sequence.end() ? -1 : found - m_sequence.begin();
    }
    // Frames whose way has ended, by any report.
    size_t finished()
    {
        std::lock_guard hold(m_lock);
        size_t total = 0;
        for (const char* report : kFinalReports)
            total += m_reports[report].size();
        return total;
    }
    std::vector<WriterFileEntry> primaryFiles()
    {
        std::lock_guard hold(m_lock);
        return m_primaryFiles;
    }
    std::string masterFileName()
    {
        std::lock_guard hold(m_lock);
        return m_masterFileName;
    }

private:
    // Both containers grow under one lock, so the lists by name and the overall sequence agree on
    // the order of reports.
    void note(const std::string& report, uint32_t id)
    {
        std::lock_guard hold(m_lock);
        m_reports[report].push_back(id);
        m_sequence.emplace_back(report, id);
    }

    std::mutex m_lock;
    std::map<std::string, std::vector<uint32_t>> m_reports;
    std::vector<std::pair<std::string, uint32_t>> m_sequence;
    std::vector<WriterFileEntry> m_primaryFiles;
    std::vector<WriterFileEntry> m_secondaryFiles;
    std::string m_masterFileName;
};

// A clip database that takes every row or, while it does not work, refuses each.
class FakeTakeDatabase final : public TessarayTakeDatabase {
public:
    explicit FakeTakeDatabase(bool works) : m_works(works) {}

    // May be switched in the middle of a test; the flag is atomic because the other calls can read
    // it on another thread.
    void setWorks(bool works) { m_works = works; }

    // Every file lies on drive E.
    std::string storedPath(const std::string& path) override { return "E:" + path; }
    int64_t getDriveId(char) override { return m_works ? 1 : 0; }
    int64_t addPath(const std::string&, int64_t) override { return m_works ? 7 : 0; }
    bool saveTake(TYDbTakeInfo& take) override
    {
        std::lock_guard hold(m_lock);
        if (!m_works)
            return false;
        // A row without an id gets the next number, 1 for the first and 2 for the second, and the
        // caller reads it back through the reference. A row that has an id replaces the one stored
        // under it. A refused row has returned above with its id unchanged.
        if (take.id == 0)
            take.id = int64_t(m_saved.size() + 1);
        m_saved[take.id] = take;
        return true;
    }
    // Does not look at m_works: the image is kept even while rows are refused, and also for an id
    // that has no row.
    bool setThumbnail(int64_t takeId, const QImage& image) override
    {
        std::lock_guard hold(m_lock);
        m_thumbnails[takeId] = image;
        return true;
    }
    void listTakesWithoutRow(const std::vector<std::string>& files) override
    {
        std::lock_guard hold(m_lock);
        // Each call replaces the list of the one before.
        m_unlisted = files;
    }

    std::map<int64_t, TYDbTakeInfo> saved()
    {
        std::lock_guard hold(m_lock);
        return m_saved;
    }
    std::map<int64_t, QImage> thumbnails()
    {
        std::lock_guard hold(m_lock);
        return m_thumbnails;
    }
    std::vector<std::string> unlisted()
    {
        std::lock_guard hold(m_lock);
        return m_unlisted;
    }

private:
    std::atomic<bool> m_works;
    std::mutex m_lock;
    std::map<int64_t, TYDbTakeInfo> m_saved;
    std::map<int64_t, QImage> m_thumbnails;
    std::vector<std::string> m_unlisted;
};

// Installed for the life of a test.
class FakeCaptureSystem final : public TessarayCaptureSystem {
public:
    explicit FakeCaptureSystem(TessarayTakeDatabase* database = nullptr) : m_database(database)
    {
        setCaptureSystem(this);
    }
    // The body runs before the members are destroyed, so the system is uninstalled while its
    // thread pool still exists.
    ~FakeCaptureSystem() override { setCaptureSystem(nullptr); }

    TSYThreadPool& threadPool() override { return m_pool; }
    TessarayResult flushDrive(const std::string&) override
    {
        ++m_flushes;
        return TSY_OK;
    }
    TessarayTakeDatabase* takeDatabase() override { return m_database; }
    int flushes() const { return m_flushes.load(); }

private:
    TSYThreadPoolImpl m_pool{4};
    // Not owned; null means a system without a clip database.
    TessarayTakeDatabase* m_database;
    std::atomic<int> m_flushes{0};
};

// An uncompressed v210 AVI recording with `channels` channels routed one to one.
inline RecordParams aviRecord(TessarayResolution_t resolution, TessarayFramerate_t rate, int32_t channels,
                              const std::string& primaryPath)
{
    RecordParams params;
    TessarayEncoderParams& encoder = params.encoderParams;
    encoder.resolution = resolution;
    encoder.frameRate = rate;
    encoder.codec = TsyCodec::Uncompressed;
    encoder.quality = 2000;
    encoder.pixelFormat = TsyPixelFormat::YUV10;
    encoder.wrapper = TsyWrapper::AVI;
    // With 0 channels the routing stays empty, and inputFrame then makes frames without sound.
    for (int32_t c = 0; c < channels; ++c)
        encoder.audioRouting.push_back({AudioRoutingSource::Digital, c});
    params.primaryPath = primaryPath;
    return params;
}

// What the recording was given, to compare with what the file holds.
struct QueuedMedia {
    std::vector<std::string> pictureMd5s;
    // One running digest over the sound of all frames, so frames must be added in the order they
    // are recorded; the pictures have a digest each.
    QCryptographicHash sound{QCryptographicHash::Md5};
};

// Frame `index` as an input delivers it: picture, sound of the frame's cadence, timecode and
// the routing of the recording.
inline std::shared_ptr<TessarayFrame> inputFrame(MediaFixtures& media, const RecordParams& params, uint32_t index,
                                                 QueuedMedia* queued = nullptr)
{
    const TessarayEncoderParams& encoder = params.encoderParams;
    const auto picture = media.picture(index);
    std::shared_ptr<TessarayAudioFrameBuffer> audio;
    if (!encoder.audioRouting.empty())
        audio = media.audio(getAudioSamplesForFrame(index, encoder.frameRate, false));
    if (queued) {
        queued->pictureMd5s.push_back(MediaFixtures::md5(picture->data(), picture->size()));
        if (audio)
            queued->sound.addData(reinterpret_cast<const char*>(audio->data()), int(audio->size()));
    }
    auto frame = std::make_shared<TessarayFrame>(1000 + index, picture, audio);
    frame->setTimecode(frame->timecodeKey(), TessarayTimecode(index, false, 25));
    frame->audioRouting() = encoder.audioRouting;
    return frame;
}

// Queues `count` frames, never more than a few at a time ahead of the written ones.
inline void queuePaced(TessarayEncodeMgr& manager, RecordingHandler& handler, MediaFixtures& media,
                       const RecordParams& params, uint32_t count, QueuedMedia* queued = nullptr)
{
    constexpr size_t kAhead = 6;
    for (uint32_t i = 0; i < count; ++i) {
        // Frames 0 to 5 pass at once; frame 6 waits until one has finished, as 6 - 0 is not below
        // 6. The subtraction is unsigned, so start with a handler that holds no final reports: a
        // finished count above i would wrap to a huge number and the wait could not succeed.
        ASSERT_TRUE(spinUntil([&] { return i - handler.finished() < kAhead; }));
        ASSERT_EQ(manager.queueFrame(inputFrame(media, params, i, queued)), TSY_OK) << i;
    }
}

// Records `count` frames through a new encode manager and closes it.
inline void recordAndClose(const RecordParams& params, RecordingHandler& handler, MediaFixtures& media,
                           uint32_t count)
{
    auto manager = createEncodeMgr(0, params, &handler, 0, "Uncomp");
    ASSERT_EQ(manager->open(params), TSY_OK);
    queuePaced(*manager, handler, media, params, count);
    manager->close(false);
    // Blocks until the manager has closed, so it is not destroyed halfway and the caller can go on
    // to the file and the reports.
    manager->waitClosed();
}
