// Frames of a take that do not reach its file are reported: a writer that fails to write the
// first frame ends the take with a writer error that names the file (and a file that took no frame
// is not saved as a take), a take whose row the clip database refuses names its file in a writer
// error too, and a frame the encoder cannot take is reported dropped.

#include "CaptureMgrTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

#include <sys/resource.h>

using capturetest::ChannelRig;

namespace {

// Limits the size of the files this process writes while it lives; a write beyond the limit
// fails as on a full disk instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST(RecordWriteFailure, AWriterThatTakesNoFrameEndsTheTakeWithAWriterErrorAndNoTake)
{
    FakeTakeDatabase database(true);
    FakeCaptureSystem system(&database);
    ChannelRig channel;
    std::atomic<int> takes{0};
    QObject::connect(&channel.manager(), &TessarayCaptureMgr::takeAdded, [&](qint64, bool) { ++takes; });
    const CaptureLoadParams params = channel.loadParams("take.avi");
    const RecordParams record = params.recordParams.at(0);
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    {
        // A disk with room for the file's headers but not for one picture.
        FileSizeLimit limit(64 * 1024);
        channel.manager().record();
        ASSERT_TRUE(channel.feedUntil(CaptureState::IDLE)) << "the failed write ends the take";
    }
    EXPECT_EQ(channel.lastWriterError(), TsyCaptureError::WriteFailed);
    EXPECT_EQ(channel.lastWriterFile(), record.primaryPath);
    EXPECT_EQ(takes.load(), 0) << "the take did not succeed";
    EXPECT_TRUE(database.saved().empty());
}

// A take whose row the clip database refuses is recorded whole and names its file in a writer
// error, which the channel's strip shows.
TEST(RecordWriteFailure, ARowTheClipDatabaseRefusesIsAWriterErrorThatNamesTheTake)
{
    FakeTakeDatabase database(false);
    FakeCaptureSystem system(&database);
    ChannelRig channel;
    const CaptureLoadParams params = channel.loadParams("take.avi");
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    channel.feed(3);
    ASSERT_TRUE(channel.finishTake());

    EXPECT_EQ(channel.lastWriterError(), TsyCaptureError::TakeRowRefused);
    EXPECT_EQ(channel.lastWriterFile(), params.recordParams.at(0).primaryPath);
    EXPECT_GT(framesInFile(params.recordParams.at(0).primaryPath), 0);
}

TEST(RecordWriteFailure, AFrameTheEncoderCannotTakeIsReportedDropped)
{
    FakeCaptureSystem system;
    ChannelRig channel; // SD frames
    std::atomic<int> drops{0};
    QObject::connect(&channel.manager(), &TessarayCaptureMgr::captureError, [&](int code) {
        if (code == TsyCaptureError::DroppedFrames)
            ++drops;
    });
    CaptureLoadParams params = channel.loadParams();
    TessarayEncoderParams& encoder = params.recordParams[0].encoderParams;
    encoder.resolution = TsyResolution::HD1080p; // more than an SD frame holds: nothing to cut from
    encoder.scaleMode = 4;                        // the centre cut of 1080 lines to SD
    encoder.scaledResolution = TsyResolution::PAL;
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    channel.feed(4); // REC_CRASH, then 3 frames
    ASSERT_TRUE(channel.finishTake());
    EXPECT_EQ(drops.load(), 3);
}
