#pragma once
// The KML track stage: writes the GPS receiver's latest position, with the frame's capture
// time, into a KML file beside the recording on the first frame and then every interval frames.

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
    KmlWriter(std::string path, int32_t interval);
    // Completes the file.
    ~KmlWriter() override;

    // Opens the file; true once the file object exists, even when the file could not be made
    // (the recording then goes on without a track).
    bool init() override;
    void process() override;

private:
    const std::string m_path;
    const int32_t m_interval;
    std::unique_ptr<KmlFile> m_file;
};
