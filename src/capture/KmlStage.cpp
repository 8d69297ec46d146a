/*
 * Derives the track's path from the take's primary path and feeds the track file while frames
 * pass. takeOpened makes the file, process counts frames in the file's own counter and adds a
 * point once the count reaches the interval, and takeClosed releases the file. Between takes there
 * is no file, and process returns at once.
 */
#include "capture/KmlStage.h"

#include "base/CreateDeepDir.h"
#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "utils/GpsPosition.h"
#include "utils/PathHelpers.h"
#include "writers/KmlTrackWriter.h"

#include <algorithm>

std::string kmlPathFor(const std::string& primaryPath)
{
    std::string path = primaryPath;
    // Trailing separators would leave an empty file name: "/media/Take01/" becomes "/media/Take01"
    // here. The size check keeps a lone "/" from being emptied.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    // Only the file name decides, so a dot in a parent folder's name never cuts the path short.
    const std::string name = getFileName(path);
    if (name.find('.') != std::string::npos)
        return removeFileExtension(path) + ".kml";
    const TessarayResult created = createDeepDir(path);
    // A folder that already exists counts as success. After another failure the path is still
    // returned, and opening the file shows whether it can be used.
    if (created < 0 && created != TSY_E_FILE_ALREADY_EXISTS)
        TSY_LOG("KML: cannot create the folder %s, result = 0x%08X", path.c_str(), unsigned(created));
    return path + "/" + name + ".kml";
}

// An interval of zero or less becomes 1.
TessarayEncodeMgrImpl::KmlWriter::KmlWriter(int32_t interval)
    : Processor(EncodeStage::KmlBusy, EncodeStage::KmlDone), m_interval(std::max(interval, 1))
{
}

TessarayEncodeMgrImpl::KmlWriter::~KmlWriter() = default;

void TessarayEncodeMgrImpl::KmlWriter::takeOpened(const RecordParams& params)
{
    const std::string path = kmlPathFor(params.primaryPath);
    m_file = std::make_unique<KmlFile>(path, m_interval);
    if (!m_file->isOpen())
        TSY_LOG("KML: cannot create %s; the recording goes on without a track", path.c_str());
}

void TessarayEncodeMgrImpl::KmlWriter::takeClosed()
{
    m_file.reset();
}

void TessarayEncodeMgrImpl::KmlWriter::process()
{
    if (!m_file)
        return;
    int32_t& counter = m_file->frameCounter();
    ++counter;
    if (counter < m_interval)
        return;
    const GpsPosition position = gpsPosition();
    const SystemTime& time = currentFrame()->frame->captureTime();
    m_file->addPoint({position.longitude, position.latitude, position.altitude, uint16_t(time.year),
                      uint16_t(time.month), uint16_t(time.day), uint16_t(time.hour), uint16_t(time.minute),
                      uint16_t(time.second)});
}
