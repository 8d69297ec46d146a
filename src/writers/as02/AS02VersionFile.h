#pragma once
// The version file of an AS-02 bundle: an OP1b file with external essence and no essence of its
// own. Its material package has a timecode track and one track per essence component, each
// clip referring to the component's file package; copies of those packages carry a network
// locator with the component's path inside the bundle.

#include "mxf/MxfSetClasses.h"
#include "writers/op1a/OP1AWriter.h"

#include <string>
#include <vector>

struct AS02Component {
    const mxf::SourcePackage* filePackage = nullptr;
    std::string bundlePath; // inside the bundle, "/" between folders
};

struct AS02VersionInfo {
    std::string name; // of the material package
    mxf::Rational editRate{};
    int64_t duration = 0;
    OP1ATimecode startTimecode;
};

// Writes the version file at `path`; false (with the file as far as it got) when the MXF layer
// fails. `materialPackageUid` gets the material package's UMID.
bool writeAS02VersionFile(const std::string& path, const AS02VersionInfo& info,
                          const std::vector<AS02Component>& components, mxf::Umid* materialPackageUid);
