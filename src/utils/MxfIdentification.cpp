#include "utils/MxfIdentification.h"

#include <cstdio>

namespace mxf_ident {

namespace {
const char* const kProductWord = "Orbelquin";
constexpr unsigned kVersionMajor = 1, kVersionMinor = 801, kVersionBuild = 20164;
} // namespace

const std::string companyName = "Tessaray";
const std::string productName = std::string(kProductWord) + " " + kProductWord;
const std::string secondProductName = "VOD Ederiz";
const std::string secondVersion = "1.0.0.0";

std::string versionString()
{
    char text[40];
    snprintf(text, sizeof text, "%u.%u.%u", kVersionMajor, kVersionMinor, kVersionBuild);
    return text;
}

const std::array<uint8_t, 16> productUid = {0xd5, 0x5f, 0x6a, 0x06, 0x5c, 0x9b, 0x48, 0x14,
                                            0x87, 0x00, 0x51, 0x22, 0xbb, 0xad, 0x1b, 0x30};
const std::array<uint8_t, 16> secondProductUid = {0xb9, 0xc2, 0x0e, 0x93, 0x3d, 0xb3, 0x97, 0xe6,
                                                  0x57, 0x09, 0xd3, 0x5a, 0x66, 0x62, 0x4a, 0x44};
const Version productVersion = {1, 8, 0, 0, 1};
const Version toolkitVersion = {1, 1, 0, 10, 1};
const Version secondProductVersion = {0, 0, 1, 0, 2};
const Version secondToolkitVersion = {1, 1, 6, 7740, 0};

} // namespace mxf_ident
