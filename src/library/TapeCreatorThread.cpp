/*
 * Makes a tape by sending one black picture and one block of silence through an encoder and a file
 * writer, once per frame. The job reserves the target, opens the writer and then the encoder,
 * feeds pictures, flushes the encoder and closes both. Pictures whose packet is outstanding wait
 * in a queue with their sound; writing takes from its front, which keeps the frames in order. The
 * thread runs one job and turns its outcome into signals.
 */
#include "library/TapeCreatorThread.h"

#include "base/TessarayDbg.h"
#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayCachedAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "encode/EncoderFactory.h"
#include "library/MediaJobErrors.h"
#include "library/TapeTarget.h"
#include "system/TessarayFileMgr.h"
#include "utils/AudioCadence.h"
#include "utils/FrameGeometry.h"
#include "utils/PixelValues.h"
#include "writers/MediaFileWriterFactory.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

const char* const kDirectoryExists = "directory exists";
const char* const kFileExists = "file exists";

// 2002 samples of 3 bytes: the most sound one frame carries at 48 kHz.
constexpr uint32_t kBytesPerSample = 3;
// 48000 × 1001 / 24000 = 2002 samples at 23.98 frames a second; at 3 bytes each that is 6006 bytes
// a channel, or 48048 for 8 channels.
constexpr uint32_t kSilentBytesPerChannel = 2002 * kBytesPerSample;
constexpr uint64_t kEncodedCacheLimit = 4;
// The most pictures an encoder may still hold when it is flushed.
constexpr int kDrainPasses = 128;

// Memory from alignedMalloc has to go back through alignedFree; the default deleter would not
// match it.
struct AlignedBlock {
    void operator()(uint8_t* block) const { alignedFree(block); }
};
using Block = std::unique_ptr<uint8_t, AlignedBlock>;

Block alignedBlock(size_t size)
{
    return Block(static_cast<uint8_t*>(alignedMalloc(size, kAlignedBlockAlignment)));
}

// The one picture of every frame: black, line by line, in the pixel format.
struct BlackPicture {
    BlackPicture(const TapeCreatorParams& params)
    {
        int32_t width = 0;
        int32_t height = 0;
        // Outside this range width and height stay 0, and no line is filled.
        if (params.resolution >= 0 && params.resolution <= 16)
            getFrameGeometryForRate(params.frameRate, width, height, interlaced, params.resolution);
        const int32_t pitch = width > 0 ? getPitch(params.pixelFormat, width) : 0;
        block = alignedBlock(size_t(pitch) * size_t(height));
        for (int32_t line = 0; block && line < height; ++line)
            fillBlack(block.get() + size_t(line) * size_t(pitch), size_t(pitch), params.pixelFormat);
        frame = std::make_shared<TessarayVideoFrameBuffer>(block.get(), uint32_t(height), uint32_t(pitch), nullptr,
                                                           false, nullptr);
        // The lines were written through the raw block, not through the buffer, so the used length
        // is set here.
        frame->setUsedLength(frame->size());
    }

    bool interlaced = false;
    // Declared before the frame, so that it is freed after this struct has let go of the buffer
    // built on it.
    Block block;
    std::shared_ptr<TessarayVideoFrameBuffer> frame;
};

// A picture handed to the encoder whose packet has not been written yet, with its sound.
struct PendingFrame {
    uint32_t index = 0;
    // Receives the packet; a used length of 0 means that none has come out yet.
    std::shared_ptr<TessarayFrameBuffer> video;
    // Null when the tape has no sound channels.
    std::shared_ptr<TessarayAudioFrameBuffer> audio;
};

enum class Outcome { Made, Cancelled, Failed };

class TapeJob {
public:
    TapeJob(const TapeCreatorParams& params, const std::atomic<bool>& cancel,
            std::function<void(double)> progress)
        : m_params(params)
        , m_cancel(cancel)
        , m_progress(std::move(progress))
        , m_wrapper(tapeWrapper(params))
        , m_folder(isFolderWrapping(m_wrapper))
        , m_path(tapeTargetPath(params.filePath, m_wrapper))
    {
    }

    // The outcome; `error` or `madeFile` say more.
    Outcome run();
    QString error;
    QString madeFile;

private:
    Outcome fail(const char* text)
    {
        error = QString::fromLatin1(text);
        return Outcome::Failed;
    }
    // A failure after the writer opened: the part written stays, closed.
    Outcome abandon()
    {
        closeWriter();
        return fail(kWriteFailed);
    }
    bool reserveTarget();
    bool writeFront();
    bool drain();
    std::vector<WriterFileEntry> closeWriter();
    // Removes the listed files and the target this job created; nothing else.
    void deleteTape(const std::vector<WriterFileEntry>& files) const;

    // Both references are only borrowed: the record and the flag must outlive the job.
    const TapeCreatorParams& m_params;
    const std::atomic<bool>& m_cancel;
    std::function<void(double)> m_progress;
    // Members are initialised in declaration order, and the two below are computed from this one,
    // so it must stay above them.
    const TessarayWrapper m_wrapper;
    const bool m_folder;
    const std::string m_path;

    AlignedAllocator m_inner; // outlives every encoded buffer below
    std::shared_ptr<TessarayCachedAllocator> m_encodedAllocator;
    // One block serves the sound of every frame, sized for the longest frame.
    Block m_silence;
    std::deque<PendingFrame> m_pending;
    // The timecode of the next frame to be written, not of the next picture to be encoded.
    TessarayTimecode m_timecode;
    uint32_t m_written = 0;
    std::shared_ptr<TessarayMediaFileWriter> m_writer;
    std::shared_ptr<TessarayVideoEncoder> m_encoder; // released before the buffers it fills
};

bool TapeJob::reserveTarget()
{
    switch (reserveTapeTarget(m_path, m_folder)) {
    case TapeTargetReservation::Reserved: return true;
    // A directory standing where a single file should go is reported as an existing file.
    case TapeTargetReservation::DirectoryExists: fail(m_folder ? kDirectoryExists : kFileExists); return false;
    case TapeTargetReservation::FileExists: fail(kFileExists); return false;
    case TapeTargetReservation::Failed: fail(kWriteFailed); return false;
    }
    return false;
}

// The file list has to be taken before the writer is released. Either pointer may be empty, so
// this also serves after a failed open; a second call finds nothing to close and returns an empty
// list.
std::vector<WriterFileEntry> TapeJob::closeWriter()
{
    std::vector<WriterFileEntry> files;
    if (m_encoder) {
        m_encoder->close();
        m_encoder.reset();
    }
    if (m_writer) {
        m_writer->getFileList(files);
        m_writer->close();
        m_writer.reset();
    }
    return files;
}

// Call it only after reserveTarget has succeeded: the target path is deleted without asking who
// made it.
void TapeJob::deleteTape(const std::vector<WriterFileEntry>& files) const
{
    for (const WriterFileEntry& file : files)
        if (TessarayFileMgr::fileExists(file.path))
            TessarayFileMgr::deleteFile(file.path);
    if (m_folder && TessarayFileMgr::dirExists(m_path))
        TessarayFileMgr::deleteFolderWithProgress(m_path);
    else if (!m_folder)
        TessarayFileMgr::deleteFile(m_path);
}

// The queue must not be empty. A failed write leaves the frame, the timecode and the count as they
// were; the entry is popped last because `front` refers to it inside the queue.
bool TapeJob::writeFront()
{
    const PendingFrame& front = m_pending.front();
    int32_t bytes = 0;
    if (!m_writer->writeFrame(front.index, front.video, front.audio, m_timecode, bytes)) {
        TSY_LOG("TapeCreator: %s: frame %u was not written", m_path.c_str(), front.index);
        return false;
    }
    m_timecode.incrementFrame(m_timecode.tcBase);
    ++m_written;
    m_pending.pop_front();
    return true;
}

Outcome TapeJob::run()
{
    BlackPicture picture(m_params);
    const uint32_t frameCount = tapeFrameCount(m_params);
    const TessarayEncoderParams block = tapeEncoderParams(m_params, frameCount);

    // reserveTarget has set the error already. Nothing is removed here, since an existing target
    // is not the job's own.
    if (!reserveTarget())
        return Outcome::Failed;

    m_writer = createWriterFromParams(block);
    if (!m_writer || !m_writer->open(m_path, block)) {
        TSY_LOG("TapeCreator: no writer opens %s for wrapping format %d", m_path.c_str(), m_wrapper);
        closeWriter();
        // The reserved target goes again, the folder only when nothing is left in it.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        return fail(kWriteFailed);
    }
    m_encoder = createEncoderFromParams(block);
    if (!m_encoder || !m_encoder->open(false)) {
        TSY_LOG("TapeCreator: no encoder for codec %d quality %d", m_params.codec, m_params.quality);
        // The writer has opened and may have made files, so the whole tape goes, not just the
        // reserved target.
        deleteTape(closeWriter());
        return fail(kWriteFailed);
    }

    m_encodedAllocator = std::make_shared<TessarayCachedAllocator>(&m_inner, kEncodedCacheLimit, "cached allocator");
    const uint32_t channels = uint32_t(std::max(m_params.audioChannelCount, 0));
    m_silence = alignedBlock(size_t(channels) * kSilentBytesPerChannel);
    if (m_silence)
        std::memset(m_silence.get(), 0, size_t(channels) * kSilentBytesPerChannel);
    m_timecode = m_params.startTimecode;

    for (uint32_t i = 0; i < frameCount && !m_cancel.load(); ++i) {
        // The count varies with the index: at 29.97 frames a second, 48 kHz sound has 1601.6
        // samples a frame, which whole counts can meet only on average.
        const uint32_t samples = getAudioSamplesForFrame(i, m_params.frameRate, picture.interlaced);
        PendingFrame frame{i, std::make_shared<TessarayFrameBuffer>(nullptr, 0, nullptr, true, m_encodedAllocator),
                           nullptr};
        if (channels != 0)
            frame.audio = std::make_shared<TessarayAudioFrameBuffer>(m_silence.get(), channels, samples,
                                                                     kBytesPerSample, nullptr, 0, false, nullptr);
        // The copy in the queue shares the video buffer with `frame`, so a packet encoded into it
        // below is the one writeFront finds. It is queued before the encode call because a packet
        // may be ready at once.
        m_pending.push_back(frame);
        uint32_t encodedSize = 0;
        const int result = m_encoder->encode(picture.frame, *frame.video, encodedSize, int32_t(i),
                                             m_timecode.toString(), 0);
        if (result == 0)
            return abandon();
        // 0 has failed and 1 has a packet ready; other results leave the picture queued. What is
        // written is the front of the queue, which can be an older picture than `i`.
        if (result != 1)
            continue; // the encoder holds the picture
        // A packet that came out empty would leave a frame out of the tape.
        if (m_pending.front().video->usedLength() == 0 || !writeFront())
            return abandon();
        // Stays below 1.0: the last of 100 frames gives at most 0.99.
        m_progress(double(i) / double(frameCount));
    }

    // A cancelled tape is deleted below, so flushing it would be wasted work.
    if (!m_cancel.load() && !drain())
        return abandon();

    const std::vector<WriterFileEntry> files = closeWriter();
    // The flag is read again, so a cancel that arrives during the flush still removes the tape.
    // The files are closed by then.
    if (m_cancel.load()) {
        deleteTape(files);
        return Outcome::Cancelled;
    }
    // Catches the frames drain dropped or left queued, which it does not report as a failure
    // itself.
    if (m_written != frameCount) {
        TSY_LOG("TapeCreator: %s holds %u of %u frames", m_path.c_str(), m_written, frameCount);
        return fail(kWriteFailed);
    }
    if (files.empty())
        return fail(kWriteFailed);
    madeFile = QString::fromStdString(files.front().path);
    return Outcome::Made;
}

bool TapeJob::drain()
{
    TessarayFrameBuffer none(nullptr, 0, nullptr, true, m_encodedAllocator);
    uint32_t encodedSize = 0;
    // The call without a picture is the flush; `none` only fills the output argument, and the
    // packets are looked for in the queued buffers.
    m_encoder->encodeRaw(nullptr, none, encodedSize, 0, std::string(), 0);
    // Each pass takes one entry off the queue or returns, so the loop ends; entries beyond 128
    // stay queued and make the count in run fall short.
    for (int pass = 0; pass < kDrainPasses && !m_pending.empty(); ++pass) {
        const PendingFrame& front = m_pending.front();
        if (front.video->usedLength() == 0 || !front.video->isValid()) {
            m_pending.pop_front(); // no picture came out for it
            continue;
        }
        if (!writeFront())
            return false;
    }
    return true;
}

} // namespace

TapeCreatorThread::TapeCreatorThread(const TapeCreatorParams& params, QObject* parent)
    : QThread(parent), m_params(params)
{
}

void TapeCreatorThread::run()
{
    // A cancel before the start leaves no trace: no target is reserved and no signal sent.
    if (m_cancel.load())
        return;
    TapeJob job(m_params, m_cancel, [this](double progress) { emit progressChanged(progress); });
    switch (job.run()) {
    case Outcome::Made: emit fileMade(job.madeFile); break;
    case Outcome::Failed: emit sendError(job.error); break;
    // No signal of its own: a listener learns of a cancelled job only from the thread's end.
    case Outcome::Cancelled: break;
    }
}
