/*
 * Reads and writes the one preference entry that holds the mode text, and answers mode questions
 * by comparing that text. The isSyscfg functions go through syscfgIs and getSyscfg, so the default
 * is applied in one place.
 */
#include "utils/Syscfg.h"

#include "utils/Prefs.h"

namespace {

bool syscfgIs(const char* name)
{
    // The left side is a std::string, so this compares characters and not pointers.
    return getSyscfg() == name;
}

} // namespace

std::string getSyscfg()
{
    const std::string value = readPrefsString("syscfg");
    return value.empty() ? kSyscfgNormal : value;
}

void setSyscfg(const std::string& value)
{
    // An empty value is passed on as it is; getSyscfg turns it into the default when reading.
    writePrefsValue("syscfg", QString::fromStdString(value));
}

bool isSyscfg3GRgb() { return syscfgIs(kSyscfg3GRgb); }
bool isSyscfgSingle() { return syscfgIs(kSyscfgSingle); }
bool isSyscfg3d() { return syscfgIs(kSyscfg3d); }
bool isSyscfg4k() { return syscfgIs(kSyscfg4k); }
bool isSyscfgRaw() { return syscfgIs(kSyscfgRaw); }
bool isSyscfgDualLink() { return syscfgIs(kSyscfgDualLink); }
bool isSyscfgHighFps() { return syscfgIs(kSyscfgHighFps); }
bool isSyscfg8Inputs() { return syscfgIs(kSyscfg8Inputs); }
bool isSyscfg4i1oH264() { return syscfgIs(kSyscfg4i1oH264); }
bool isSyscfgThreeEncoders() { return syscfgIs(kSyscfgThreeEncoders); }
bool isSyscfg2i2o3gRgb() { return syscfgIs(kSyscfg2i2o3gRgb); }
bool isSyscfgOne4kOut() { return syscfgIs(kSyscfgOne4kOut); }
bool isSyscfg6i2o() { return syscfgIs(kSyscfg6i2o); }
bool isSyscfgUhd1i1o() { return syscfgIs(kSyscfgUhd1i1o); }
bool isSyscfgAja1ch() { return syscfgIs(kSyscfgAja1ch); }
bool isSyscfgAja4ch() { return syscfgIs(kSyscfgAja4ch); }
bool isSyscfgAja8ch() { return syscfgIs(kSyscfgAja8ch); }
