// An AS-02 bundle manifest as the media deleter reads it before deleting a bundle's members:
// every member it lists must lie below the manifest's own folder.

#include "FuzzSupport.h"

#include "library/MediaDeleterFiles.h"

#include <algorithm>

namespace {

bool below(const std::string& member, const std::string& folder)
{
    if (member.rfind(folder, 0) != 0)
        return false;
    const std::string rest = member.substr(folder.size());
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = rest.find_first_of("/\\", start);
        if (rest.substr(start, end == std::string::npos ? std::string::npos : end - start) == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("manifest.xml", data, size);
    BundleMembers members;
    if (!readBundleMembers(path, members))
        return 0;
    const std::string folder = path.substr(0, path.find_last_of('/')) + "\\";
    for (const auto* list : {&members.files, &members.folders}) {
        FUZZ_CHECK(std::all_of(list->begin(), list->end(), [&](const std::string& m) { return below(m, folder); }));
    }
    return 0;
}
