#pragma once
// The KML track stage: writes the GPS receiver's latest position, with the frame's capture
// time, into a KML file beside each take on its first frame and then every interval frames.

#include "capture/ProcessingChain.h"

#include <memory>
#include <string>

class KmlFile;

// The KML file of a recording: the primary path with the extension "kml". A path whose file
// name has no extension names a folder: it is created, and the track goes inside it under the
// folder's own name ("/media/Take01" gives "/media/Take01/Take01.kml").
std::string kmlPathFor(const std::string& primaryPath);

class TessarayEncodeMgrImpl::KmlWriter final : public Processor {
public:
    explicit KmlWriter(int32_t interval);
    // Completes the file of a take still open.
    ~KmlWriter() override;

    bool init() override { return true; }
    // Each take has its own file, named after the take's primary file (see kmlPathFor): a file
    // that cannot be made is logged and the take goes on without a track.
    void takeOpened(const RecordParams& params) override;
    // Completes the take's file.
    void takeClosed() override;
    void process() override;

private:
    const int32_t m_interval;
    std::unique_ptr<KmlFile> m_file;
};
