/*
 * Cuts a clip to a frame range on a worker thread, in one of two ways chosen by whether a
 * destination was given. The copy reads the source frame by frame, lends each frame to a writer
 * set up from the source's own format, and deletes its output on failure or cancellation. The
 * in-place way edits the tables of a temporary copy and renames it over the source. Both check the
 * range against the opened clip before they write, and report through signals; the constant
 * members need no lock, and the atomic cancel flag is the one thing the owner changes during a
 * run.
 */
#include "library/TrimThread.h"

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayAudioRoutingData.h"
#include "encode/ProResGlue.h"
#include "encode/TessarayEncoderParams.h"
#include "library/MediaJobErrors.h"
#include "mp4/MovTrim.h"
#include "readers/MediaReaderFactory.h"
#include "readers/TessarayMOVReader.h"
#include "utils/DriveMap.h"
#include "utils/FrameGeometry.h"
#include "utils/MediaCodeTexts.h"
#include "utils/PathHelpers.h"
#include "writers/MediaFileWriterFactory.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <unistd.h>

namespace {

const QString kOpenInputFailed = QStringLiteral("failed to open input file");
const QString kOpenWriterFailed = QStringLiteral("failed to open writer");
const QString kUnsupportedWrapper = QStringLiteral("unsupported feature for that wrapping format");
const QString kOutsideClip = QStringLiteral("in and out points are outside the clip");
const QString kSourceTarget = QStringLiteral("cannot trim to source file");
const QString kTargetExists = QStringLiteral("output file already exists");

// Decides two things: whether a copy reads through the raw QuickTime reader, and whether an
// in-place trim is allowed at all. MOVWav is not in the list, so an in-place trim refuses it.
bool isMovFamily(TessarayWrapper wrapper)
{
    return wrapper == TsyWrapper::MOV || wrapper == TsyWrapper::MOVMono || wrapper == TsyWrapper::MOV2And51 ||
           wrapper == TsyWrapper::MOVDiscrete;
}

std::string trimmed(const QString& path)
{
    std::string text = nativePath(path.toStdString());
    trimString(text);
    return text;
}

// One frame read from the reader, given back to it when done with.
class ReadFrame {
public:
    // The reader must outlive this object and still be open when it is destroyed, since the
    // destructor hands the buffers back to it.
    explicit ReadFrame(TessarayMediaFileReader& reader) : m_reader(reader) {}
    ~ReadFrame()
    {
        m_reader.releaseVideoFrame(video);
        m_reader.releaseAudioFrame(audio);
    }
    ReadFrame(const ReadFrame&) = delete;
    ReadFrame& operator=(const ReadFrame&) = delete;

    // A read that succeeds but brings no picture counts as failed, so callers may use video
    // without a test; audio may still be null.
    bool read(uint32_t index) { return m_reader.readFrame(index, &video, &audio, &timecode, false, false) && video; }

    TessarayFrameBuffer* video = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    TessarayTimecode timecode;

private:
    TessarayMediaFileReader& m_reader;
};

// A buffer the writer holds only while it writes: the frame stays the reader's.
template <class Buffer>
std::shared_ptr<Buffer> lent(Buffer* buffer)
{
    // The deleter does nothing, because ReadFrame gives the buffer back. The pointer is therefore
    // good only until that ReadFrame ends, in the copy loop at the end of the same pass. A null
    // buffer gives an empty pointer.
    return buffer ? std::shared_ptr<Buffer>(buffer, [](Buffer*) {}) : nullptr;
}

// The record parameters of a copy of the clip, from its reader and its first frame.
TessarayEncoderParams copyParams(TessarayMediaFileReader& reader, const ReadFrame& first, bool cbr, uint32_t frames)
{
    // Format, codec and quality come from the reader, while channel count, drop-frame flag and
    // captions are judged from the one frame passed in. A clip whose first frame has no audio is
    // thus written with 0 channels and no routing.
    TessarayEncoderParams params;
    params.resolution = reader.getResolution();
    params.frameRate = reader.getFrameRate();
    params.pixelFormat = reader.getPixelFormat();
    params.wrapper = reader.getWrappingFormat();
    int32_t codec = -1, quality = -1;
    reader.getCodecInfo(codec, quality);
    params.codec = codec;
    params.quality = quality;
    params.scaleMode = 0;
    params.scaledResolution = params.resolution;
    const uint32_t channels = first.audio ? first.audio->channelCount() : 0;
    params.numAudioChannels = int32_t(channels);
    if (channels > 0)
        makeDefaultAudioRouting(params.audioRouting, uint16_t(channels), 16);
    params.dropFrame = first.timecode.dropFrame;
    params.closedCaptions = first.video->metadata().ancillaryLength > 0 ? 1 : 0;
    params.CCLine = 21;
    params.CBR = cbr;
    params.segmentMode = 1;
    // The segment length is the length of the whole cut, counted in frames.
    params.segmentDuration = int32_t(frames);
    params.burnInTimecodeSource = 1;
    params.useMxfClipFolders = true;
    params.isTopFirst = true;
    params.hdrMatrixConst = true;
    params.letterbox = false;
    params.KMLInterval = 0;
    params.maxH264Duration = TessarayTimecode(0, 0, 0, 0, false, 30);
    return params;
}

// The constant frame size of a ProRes quality at the clip's picture size; 0 when there is none.
uint32_t constantProResSize(const TessarayEncoderParams& params)
{
    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometryForRate(params.frameRate, width, height, interlaced, params.resolution);
    int32_t maximum = 0;
    proResFrameSize(proResProfileOfQuality(params.quality), 0, width, height, &maximum, nullptr);
    return maximum > 0 ? uint32_t(maximum) : 0;
}

bool sameFile(const std::string& a, const std::string& b)
{
    // The first test sees through links but needs both files to exist. For a destination not yet
    // there, the resolved paths are compared instead.
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error))
        return true;
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

} // namespace

TrimThread::TrimThread(const QString& sourcePath, const QString& destinationPath, bool cbr, uint32_t inFrame,
                       uint32_t outFrame, QObject* parent)
    : QThread(parent)
    , m_sourcePath(sourcePath)
    , m_destinationPath(destinationPath)
    , m_cbr(cbr)
    , m_inFrame(inFrame)
    , m_outFrame(outFrame)
{
}

std::shared_ptr<TessarayMediaFileReader> TrimThread::openSource(const std::string& source)
{
    // The error is sent here, so callers just return on an empty pointer and must not send a
    // second one.
    std::shared_ptr<TessarayMediaFileReader> reader = MediaReaderFactory::instance().findAppropriateReader(source).reader;
    if (!reader)
        emit sendError(kOpenInputFailed);
    return reader;
}

void TrimThread::run()
{
    if (m_destinationPath.isEmpty())
        trimInPlace();
    else
        copyToNewFile();
}

void TrimThread::copyToNewFile()
{
    const std::string source = trimmed(m_sourcePath);
    std::shared_ptr<TessarayMediaFileReader> reader = openSource(source);
    if (!reader)
        return;
    // Taken from the reader the factory chose, since the wrapper decides whether that reader is
    // replaced below and which extension the new file gets.
    const TessarayWrapper wrapper = reader->getWrappingFormat();
    if (isMovFamily(wrapper)) {
        // Raw mode: long-GOP pictures leave the reader as stored.
        reader = std::make_shared<TessarayMOVReader>(true);
        if (!reader->open(source)) {
            emit sendError(kOpenInputFailed);
            return;
        }
    }
    // Both points are included, so the last valid out point is the frame count less one, and an
    // empty clip fails for any range. In 10 and out 19 give 19 - 10 + 1 = 10 frames.
    if (m_inFrame > m_outFrame || m_outFrame >= reader->getNumFrames()) {
        emit sendError(kOutsideClip);
        return;
    }
    const uint32_t frames = m_outFrame - m_inFrame + 1;

    std::string destination = trimmed(m_destinationPath);
    const std::string extension = wrapperToFileExtension(wrapper);
    if (QString::fromStdString(getFileExtension(destination)).compare(QString::fromStdString(extension),
                                                                      Qt::CaseInsensitive) != 0)
        destination += "." + extension;
    // The name is checked as it will be written, with the extension it may have been given.
    if (sameFile(destination, source)) {
        emit sendError(kSourceTarget);
        return;
    }
    // This test also protects the cleanup at the end, which removes the destination by name: a
    // file that was there before must not reach it.
    if (std::filesystem::exists(destination)) {
        emit sendError(kTargetExists);
        return;
    }

    TessarayEncoderParams params;
    // Declared before the frame that is built over it, so that it is freed after that frame on
    // every return.
    std::unique_ptr<void, void (*)(void*)> constantBlock(nullptr, alignedFree);
    std::shared_ptr<TessarayFrameBuffer> constantFrame;
    {
        // The inner scope gives frame 0 back to the reader before the copy loop starts. The
        // parameters come from frame 0 even when the in point lies later.
        ReadFrame first(*reader);
        if (!first.read(0)) {
            emit sendError(kOpenInputFailed);
            return;
        }
        params = copyParams(*reader, first, m_cbr, frames);
    }
    const bool proRes = params.codec == TsyCodec::ProRes;
    if (proRes && m_cbr) {
        const uint32_t size = constantProResSize(params);
        // A size of 0, meaning no constant size is known, takes the same way out as a failed
        // allocation.
        constantBlock.reset(size ? alignedMalloc(size, 16) : nullptr);
        if (!constantBlock) {
            emit sendError(kOpenWriterFailed);
            return;
        }
        constantFrame = std::make_shared<TessarayFrameBuffer>(constantBlock.get(), size, nullptr, false, nullptr);
        // The used length stays at the full size for the whole run, so each packet written is
        // equally long, whatever its picture needs.
        constantFrame->setUsedLength(size);
    }

    std::shared_ptr<TessarayMediaFileWriter> writer = createWriterFromParams(params);
    if (!writer || !writer->open(destination, params)) {
        emit sendError(kOpenWriterFailed);
        return;
    }
    bool written = true;
    // Cancellation is looked at between frames, so a frame already begun is finished first.
    for (uint32_t i = m_inFrame; i <= m_outFrame && written && !m_cancel; ++i) {
        ReadFrame frame(*reader);
        written = frame.read(i);
        std::shared_ptr<TessarayFrameBuffer> video;
        if (written && constantFrame) {
            const uint64_t length = frame.video->usedLength();
            written = length <= constantFrame->size();
            if (written) {
                std::memcpy(constantFrame->data(), frame.video->data(), length);
                // The one block serves all frames, so the tail must be cleared each time or bytes
                // of a longer earlier frame would remain. With a size of 1000 and a picture of
                // 700, the last 300 bytes become 0.
                std::memset(constantFrame->data() + length, 0, constantFrame->size() - length);
                constantFrame->copyMetadataFrom(*frame.video);
                video = constantFrame;
            }
        } else if (written) {
            if (proRes) {
                // The frame header states the frame's size; it must lie within what was read.
                const uint64_t length = frame.video->usedLength();
                // The size is read with the highest byte first: 00 01 00 00 gives 65536. Fewer
                // than 4 bytes give 0, which the next test rejects. When the stated size is
                // smaller than what was read, the used length is cut to it and the surplus is not
                // written.
                const uint32_t stated = length >= 4 ? uint32_t(frame.video->data()[0]) << 24 |
                                                          uint32_t(frame.video->data()[1]) << 16 |
                                                          uint32_t(frame.video->data()[2]) << 8 | frame.video->data()[3]
                                                    : 0;
                written = stated >= 8 && stated <= length;
                if (written)
                    frame.video->setUsedLength(stated);
            }
            video = lent(frame.video);
        }
        int32_t bytes = 0;
        // Frames are numbered from 0 in the new file but keep their source timecode, so the cut
        // starts at the timecode of its in point. After a failed read the writer is not called.
        written = written && writer->writeFrame(i - m_inFrame, video, lent(frame.audio), frame.timecode, bytes);
        // The value is that of the frame's index, not of the frames done: 10 frames report 0.0 to
        // 0.9. The end is told by fileMade, not by 1.0.
        if (written)
            emit progressChanged(double(i - m_inFrame) / double(frames));
    }
    // Read once, so that a cancel() arriving during the closing below cannot change the outcome
    // half-way.
    const bool cancelled = m_cancel;
    std::vector<WriterFileEntry> files;
    writer->close();
    // The list must be fetched before the writer is let go; it names the files to delete, which
    // need not be just the destination.
    writer->getFileList(files);
    writer.reset();
    reader->close();
    if (!written || cancelled) {
        std::error_code error;
        std::filesystem::remove(destination, error);
        for (const WriterFileEntry& file : files)
            std::filesystem::remove(nativePath(file.path), error);
        // A cancelled copy ends without sendError and without fileMade; the owner learns of it
        // from the thread finishing.
        if (!written)
            emit sendError(QString::fromLatin1(kWriteFailed));
        return;
    }
    emit fileMade(QString::fromStdString(destination));
}

void TrimThread::trimInPlace()
{
    const std::string source = trimmed(m_sourcePath);
    std::shared_ptr<TessarayMediaFileReader> reader = openSource(source);
    if (!reader)
        return;
    if (!isMovFamily(reader->getWrappingFormat())) {
        emit sendError(kUnsupportedWrapper);
        return;
    }
    const uint32_t clipFrames = reader->getNumFrames();
    // The reader is closed before the edit, as the file under this name is about to be replaced.
    reader->close();
    reader.reset();
    if (m_inFrame > m_outFrame || m_outFrame >= clipFrames) {
        emit sendError(kOutsideClip);
        return;
    }
    const uint32_t frames = m_outFrame - m_inFrame + 1;
    // A range that covers the whole clip leaves the file untouched and still reports fileMade.
    if (frames != clipFrames) {
        // The edit is made on a copy in the source's folder, which replaces the source only once
        // it is complete: the source is never half edited.
        const QString sourceName = QString::fromStdString(source);
        // The copy must be on the same file system as the source, because rename cannot move a
        // file to another one.
        QTemporaryFile copy(QFileInfo(sourceName).absolutePath() + "/.trim-XXXXXX.mov");
        bool ok = copy.open();
        copy.close();
        const std::string copyPath = copy.fileName().toStdString();
        std::error_code error;
        // The temporary file already exists and is empty, hence the overwrite option.
        ok = ok && std::filesystem::copy_file(source, copyPath, std::filesystem::copy_options::overwrite_existing, error);
        MovEditState state;
        ok = ok && parseMovFile(state, copyPath);
        FILE* stream = ok ? std::fopen(copyPath.c_str(), "rb+") : nullptr;
        // The head goes first, so the length is then counted from the new start: for frames 10 to
        // 19 of 100, 10 frames are cut from the front and then 10 are kept. An in point of 0 needs
        // no head cut.
        ok = stream && (m_inFrame == 0 || trimMovHead(state, stream, m_inFrame)) &&
             trimMovLength(state, stream, frames);
        // The data is forced to disk before the rename, so the source's name does not pass to a
        // file whose contents are still in memory. Testing ok last keeps an earlier failure.
        if (stream)
            ok = std::fflush(stream) == 0 && fsync(fileno(stream)) == 0 && ok;
        // Closing happens after a failed edit too, so the stream is not leaked, and a failed close
        // also stops the rename.
        if (stream)
            ok = std::fclose(stream) == 0 && ok;
        // The copy takes over the source's permissions before its name; the rename comes last and
        // runs only when every step before it succeeded.
        ok = ok && QFile::setPermissions(copy.fileName(), QFile::permissions(sourceName)) &&
             std::rename(copyPath.c_str(), source.c_str()) == 0;
        // On return the temporary file object deletes the copy, and the source keeps its contents.
        if (!ok) {
            emit sendError(QString::fromLatin1(kWriteFailed));
            return;
        }
        // The copy now bears the source's name, so the temporary file object must no longer remove
        // anything.
        copy.setAutoRemove(false);
    }
    emit fileMade(QString::fromStdString(source));
}
