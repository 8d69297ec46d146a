/*
 * Copies ProRes takes one after another into new files in which every video sample has the same
 * size, filling up shorter frames with zeros. run() first adds up the frames of all takes for the
 * progress, then hands each take to rewrapFile(), which reads, pads and writes frame by frame.
 * stop(), togglePause() and cancelCurrent() only set flags and wake the thread, which looks at
 * them between takes and between frames. A take that fails is discarded and the next one follows,
 * but a failed write ends the whole run.
 */
#include "library/RewraperThread.h"

#include "base/TessarayDbg.h"
#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "encode/ProResGlue.h"
#include "library/RewrapOutputName.h"
#include "readers/TessarayMOVReader.h"
#include "utils/DriveMap.h"
#include "utils/FrameGeometry.h"
#include "utils/FrameRate.h"
#include "writers/MediaFileWriterFactory.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The record of the copy: the take's own video standard, codec, wrapping and sound, one
// segment as long as the take, constant sample size, nothing burnt in, no side files.
TessarayEncoderParams copyParams(TessarayMOVReader& reader)
{
    int32_t codec = -1;
    int32_t quality = -1;
    reader.getCodecInfo(codec, quality);
    const TessarayFramerate_t rate = reader.getFrameRate();
    return TessarayEncoderParams{
            .resolution = reader.getResolution(),
            .frameRate = rate,
            .scaleMode = 0,
            .scaledResolution = reader.getResolution(),
            .codec = codec,
            .quality = quality,
            .pixelFormat = reader.getPixelFormat(),
            .wrapper = reader.getWrappingFormat(),
            .numAudioChannels = reader.getNumAudioChannels(),
            .dropFrame = reader.isDropFrame(),
            .burnInTimecodeSource = 1,
            .segmentMode = 1,
            .segmentDuration = int32_t(reader.getNumFrames()),
            .segmentLimit = 0,
            .generateXML = 0,
            .writeKML = 0,
            .KMLInterval = 1000,
            .CBR = true,
            .letterbox = false,
            .useMxfClipFolders = true,
            .closedCaptions = reader.hasCaptions() ? 1 : 0,
            .CCLine = 21,
            .maxH264Duration = TessarayTimecode(8, 0, 0, 0, false, getTimecodeBase(rate, reader.isInterlaced())),
            .isTopFirst = true,
            .hdrMatrixConst = true,
    };
}

// The size every video sample of the copy has: the ProRes frame size of the take's quality at
// the frame size of its resolution code; 0 for a quality without a ProRes profile.
int32_t constantSampleSize(int32_t quality, TessarayResolution_t resolution)
{
    if (quality < TsyProResQuality::Proxy || quality > TsyProResQuality::P4444)
        return 0;
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, resolution);
    // Stays 0 if no size is filled in, and the caller refuses any size that is not above 0.
    int32_t size = 0;
    proResFrameSize(proResProfileOfQuality(quality), 0, width, height, &size, nullptr);
    return size;
}

// Memory from alignedMalloc() has to go back through alignedFree(), so the default delete of
// unique_ptr will not do.
struct AlignedFree {
    void operator()(uint8_t* block) const { alignedFree(block); }
};

// Removes what the writer made of a copy that failed; its files were all new (an output name
// that existed is refused before the writer opens).
void discardCopy(TessarayMediaFileWriter& writer)
{
    // The list is taken while the writer is still open, and the writer is closed before its files
    // are removed.
    std::vector<WriterFileEntry> files;
    writer.getFileList(files);
    writer.close();
    // An entry that cannot be removed does not keep the others from being tried.
    std::error_code ignored;
    for (const WriterFileEntry& file : files) {
        if (file.type == TsyMediaFileType::Folder)
            std::filesystem::remove_all(file.path, ignored);
        else
            std::filesystem::remove(file.path, ignored);
    }
}

bool pathExists(const std::string& native)
{
    // The link itself is looked at, not its target, so a link pointing nowhere also counts as
    // existing and its name is not used for output.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(native, error));
}

} // namespace

RewraperThread::RewraperThread(const QStringList& files, const QString& outputFolder, QObject* parent)
    : QThread(parent), m_outputFolder(outputFolder.toStdString())
{
    for (const QString& file : files)
        m_files.push_back(file.toStdString());
}

void RewraperThread::stop()
{
    // The flag is set before the wake, since the waiting thread tests the flags again as soon as
    // it wakes. A take in progress ends before its next frame.
    m_stopped = true;
    m_wake.set();
}

bool RewraperThread::togglePause()
{
    // Reading and storing are two steps, so this relies on one toggle at a time. The result is the
    // new state, true for paused.
    const bool paused = !m_paused.load();
    m_paused = paused;
    m_wake.set();
    return paused;
}

void RewraperThread::cancelCurrent()
{
    {
        // The lock is released before the wake, so the woken thread can read the request at once.
        // A paused take can thus be cancelled without being resumed.
        std::lock_guard<TessarayLock> hold(m_lock);
        m_cancelCurrentRequested = true;
    }
    m_wake.set();
}

bool RewraperThread::cancelRequested()
{
    std::lock_guard<TessarayLock> hold(m_lock);
    return m_cancelCurrentRequested;
}

// Between frames `untilCancelled` is true and a cancel request ends the wait. Between takes it is
// false, as there is no take to cancel: the request wakes the thread, which goes back to waiting.
void RewraperThread::waitWhilePaused(bool untilCancelled)
{
    // The event keeps a change made between the look at the flags and the wait.
    while (m_paused && !m_stopped && !(untilCancelled && cancelRequested()))
        m_wake.wait(TSY_INFINITE);
}

void RewraperThread::run()
{
    // A take that cannot be opened adds nothing here, and rewrapFile() adds nothing to `done` for
    // it either, so the two counts stay in step.
    uint32_t total = 0;
    for (const std::string& file : m_files) {
        TessarayMOVReader reader;
        if (reader.open(nativePath(file)))
            total += reader.getNumFrames();
    }
    uint32_t done = 0;
    while (!m_files.empty() && !m_stopped) {
        waitWhilePaused(false);
        // The pause may have ended because of stop(); no further take is announced then.
        if (m_stopped)
            break;
        const std::string source = m_files.front();
        emit currentFileChanged(QString::fromStdString(source));
        {
            std::lock_guard<TessarayLock> hold(m_lock);
            // A request left over from the previous take must not cancel this one.
            m_cancelCurrentRequested = false;
        }
        const Outcome outcome = rewrapFile(source, done, total);
        m_files.pop_front();
        // The takes still queued are not tried after a failed write.
        if (outcome == Outcome::RunEnds)
            return;
        // By now `done` holds all frames of this take, even if it failed or was cancelled halfway.
        // With takes of 100 and 300 frames, the first one ends at 100 / 400 = 0.25.
        emit progressChanged(total ? std::min(1.0, double(done) / total) : 0.0);
    }
}

RewraperThread::Outcome RewraperThread::rewrapFile(const std::string& source, uint32_t& done, uint32_t total)
{
    const QString failed = QStringLiteral("failed to rewrap ") + QString::fromStdString(source);
    TessarayMOVReader reader;
    if (!reader.open(nativePath(source))) {
        emit sendError(failed);
        return Outcome::Failed;
    }
    const uint32_t frames = reader.getNumFrames();
    // Whatever ends this take early, its frames count as done for the progress of the run.
    struct CountDone {
        uint32_t& done;
        uint32_t frames;
        ~CountDone() { done += frames; }
    } countDone{done, frames};
    // The constant sample size is worked out from a ProRes profile, so other codecs are refused.
    if (reader.getCodec() != TsyCodec::ProRes) {
        emit sendError(failed);
        return Outcome::Failed;
    }

    const TessarayEncoderParams params = copyParams(reader);
    const int32_t sampleSize = constantSampleSize(params.quality, params.resolution);
    const std::string output = rewrapOutputName(source, m_outputFolder);
    const std::string nativeOutput = nativePath(output);
    // Up to the opening of the writer nothing has been created, so these refusals have no copy to
    // discard.
    if (sampleSize <= 0) {
        TSY_LOG("Rewrap: %s: ProRes quality %d at resolution %d has no constant frame size", source.c_str(),
                params.quality, params.resolution);
        emit sendError(failed);
        return Outcome::Failed;
    }
    if (pathExists(nativeOutput)) {
        TSY_LOG("Rewrap: %s exists and is left as it is", output.c_str());
        emit sendError(failed);
        return Outcome::Failed;
    }
    const std::shared_ptr<TessarayMediaFileWriter> writer = createWriterFromParams(params);
    if (!writer || !writer->open(nativeOutput, params)) {
        TSY_LOG("Rewrap: %s cannot be written", output.c_str());
        emit sendError(failed);
        return Outcome::Failed;
    }

    // One buffer of the constant size serves every frame; the filler after each sample is zero.
    const std::unique_ptr<uint8_t, AlignedFree> block(static_cast<uint8_t*>(alignedMalloc(size_t(sampleSize), 16)));
    if (!block) {
        discardCopy(*writer);
        emit sendError(failed);
        return Outcome::Failed;
    }
    // Wraps the memory of `block`, which is declared first and so is freed after this local handle
    // is gone.
    const auto copy = std::make_shared<TessarayVideoFrameBuffer>(block.get(), 1, uint32_t(sampleSize), nullptr, false,
                                                                 nullptr);
    // The used length is the full constant size and is set once; it does not follow the length of
    // each picture.
    copy->setUsedLength(uint64_t(sampleSize));

    uint32_t written = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        waitWhilePaused(true);
        // Tested after the wait, which stop and cancel also end. Leaving the loop here keeps the
        // frames written so far as a shorter copy, unlike the failures below, which remove it.
        if (m_stopped || cancelRequested())
            break;
        TessarayFrameBuffer* picture = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        TessarayTimecode timecode;
        const bool read = reader.readFrame(i, &picture, &audio, &timecode, false, false);
        // Both buffers get their holders before anything is checked, so they go back to the reader
        // on every way out of this pass. The reader is declared before them and is still alive
        // then.
        const std::unique_ptr<TessarayFrameBuffer, std::function<void(TessarayFrameBuffer*)>> heldPicture(
                picture, [&reader](TessarayFrameBuffer* buffer) { reader.releaseVideoFrame(buffer); });
        const std::shared_ptr<TessarayAudioFrameBuffer> sound(
                audio, [&reader](TessarayAudioFrameBuffer* buffer) { reader.releaseAudioFrame(buffer); });
        // A copy without one of its frames, or with a picture cut to fit, is no copy.
        if (!read || !picture || picture->usedLength() > uint64_t(sampleSize)) {
            TSY_LOG("Rewrap: %s: frame %u %s", source.c_str(), i,
                    read && picture ? "is larger than the constant frame size" : "cannot be read");
            discardCopy(*writer);
            emit sendError(failed);
            return Outcome::Failed;
        }
        // The check above keeps `length` within the block, so the subtraction cannot wrap around.
        // A picture of 90 bytes in a block of 100 is followed by 10 zeros, which also wipe what a
        // longer earlier frame left there.
        const size_t length = size_t(picture->usedLength());
        std::memcpy(block.get(), picture->data(), length);
        std::memset(block.get() + length, 0, size_t(sampleSize) - length);
        // The buffer is reused, so the metadata and the encoding details are replaced for each
        // frame along with the picture.
        copy->copyMetadataFrom(*picture);
        copy->encodedInfo() = picture->encodedInfo();
        int32_t bytes = 0;
        // On failure even the frames already written are removed, and RunEnds makes run() return.
        if (!writer->writeFrame(i, copy, sound, timecode, bytes)) {
            discardCopy(*writer);
            emit sendError(QStringLiteral("Failed to write file: ") + QString::fromStdString(source)
                           + QStringLiteral("\n. Ensure you have enough space on destination storage."));
            return Outcome::RunEnds;
        }
        ++written;
        // `done` still counts only the earlier takes, as countDone adds this one on return. With
        // 100 frames done of 400 and i = 49, this reports 150 / 400 = 0.375.
        emit progressChanged(total ? std::min(1.0, double(done + i + 1) / total) : 0.0);
    }
    // Reached after the last frame and also after a stop or cancel.
    writer->close();
    // A take cancelled before its first frame has no copy to tell of.
    if (written > 0)
        emit fileRewraped(QString::fromStdString(output), QString::fromStdString(source));
    // A cancelled or stopped take counts as Done as well; run() goes on to the next one unless
    // m_stopped is set.
    return Outcome::Done;
}
