#pragma once
// The texts and numbers of the Identification sets that every MXF file written by the
// system carries, and the creator named in AS-02 bundles. One instance for the process.

#include <array>
#include <cstdint>
#include <string>

namespace mxf_ident {

struct Version {
    uint16_t major, minor, patch, build, release;
};

extern const std::string companyName;       // CompanyName; AS-02 "Creator" and "ShimName"
extern const std::string productName;       // the product word twice, one blank between
extern const std::string secondProductName; // second set of OP-Atom files
extern const std::string secondVersion;     // its VersionString

// "1.801.20164", formatted from its three numbers each time it is asked for.
std::string versionString();

extern const std::array<uint8_t, 16> productUid;       // main set, bytes in file order
extern const std::array<uint8_t, 16> secondProductUid; // OP-Atom second set
extern const Version productVersion;                   // OP1a and AS-02 sets
extern const Version toolkitVersion;
extern const Version secondProductVersion; // OP-Atom second set
extern const Version secondToolkitVersion;

} // namespace mxf_ident
