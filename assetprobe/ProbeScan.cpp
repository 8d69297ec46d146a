#include "ProbeScan.h"

#include "playback/ClipThumbnail.h"
#include "readers/MediaReaderFactory.h"
#include "readers/ReaderCreatorList.h"
#include "readers/TessarayMXFReader.h"
#include "utils/TessarayTimecode.h"

#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace {

// Without the "m4v" creators; the first creator, the OP-Atom reader of folders under ".aaf",
// becomes one for ".aaf" files under the same code, so that folders are first tried by the
// toolkit's OP-Atom reader. A folder the toolkit's reader refuses (one without an AAF, which the
// player opens) then goes to the OP-Atom reader after the last ".aaf" row, before the other
// folder readers.
MediaReaderFactory::Creators makeProbeCreators()
{
    MediaReaderFactory::Creators creators = makeReaderCreators();
    std::erase_if(creators, [](const auto& creator) { return creator->extension() == "m4v"; });
    using OPAtomFiles = MediaReaderFactory::ReaderCreator<TessarayMXFReader, TsyWrapper::AvidMXF, false>;
    if (creators.empty())
        return creators;
    const std::shared_ptr<MediaReaderFactory::AbstractReaderCreator> folders = creators.front();
    creators.front() = std::make_shared<OPAtomFiles>("aaf");
    const auto afterAaf = std::find_if(creators.begin(), creators.end(),
                                       [](const auto& creator) { return creator->extension() != "aaf"; });
    creators.insert(afterAaf, folders);
    return creators;
}

} // namespace

const MediaReaderFactory& probeReaderFactory()
{
    static const MediaReaderFactory factory(makeProbeCreators());
    return factory;
}

uint32_t startTimecodeFramesOf(const TessarayTimecode& timecode) { return timecode.toFrames(timecode.tcBase); }

bool assetprobeScanFile(const std::string& path, FileScanResult& record, QImage& image, bool skipThumbnail)
{
    // The UTF-8 bytes of the path name the file as they stand: a name in any script is found.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    const std::shared_ptr<TessarayMediaFileReader> reader = probeReaderFactory().findAppropriateReader(path).reader;
    if (!reader)
        return false;
    reader->getCodecInfo(record.codec, record.quality);
    bool interlaced = false;
    reader->getVideoFormat(record.resolution, record.fps, record.pixelFormat, interlaced);
    record.interlaced = interlaced ? 1 : 0;
    TessarayTimecode start(0, 0, 0, 0, false, 30);
    bool dropFrame = false;
    record.hasTimecode = reader->getStartTimecode(dropFrame, start) ? 1 : 0;
    record.dropframe = dropFrame ? 1 : 0;
    record.startTimecodeFrames = startTimecodeFramesOf(start);
    record.durationFrames = reader->getNumFrames();
    record.videoChannels = uint32_t(std::max(0, reader->getNumVideoChannels()));
    record.audioChannels = uint32_t(std::max(0, reader->getNumAudioChannels()));
    record.wrapper = reader->getWrappingFormat();
    image = QImage();
    if (skipThumbnail)
        return true;
    try {
        image = makeThumbnailFromReader(reader);
    } catch (...) {
        // A reader or decoder that throws costs the thumbnail only.
        image = QImage();
    }
    return true;
}
