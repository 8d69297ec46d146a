// An OP-Atom track file opened by the clip reader: its header partition, Avid header metadata,
// index segment and essence element, then every frame read through the parser the file's label
// chooses, and frames sought and read again, which must come back the same.

#include "FuzzSupport.h"

#include "readers/mxf_reader/OPAtomClipReader.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kMostFrames = 256;

std::vector<uint8_t> firstFrame(const OPAtomContentPackage& package)
{
    return {package.GetEssenceDataIBytes(0), package.GetEssenceDataIBytes(0) + package.GetEssenceDataISize(0)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput("track.mxf", data, size);
    std::unique_ptr<OPAtomClipReader> reader;
    const auto [result, name] = OPAtomClipReader::Open({path}, reader);
    FUZZ_CHECK(OPAtomClipReader::ErrorToString(result) != nullptr);
    if (result != OP_ATOM_SUCCESS) {
        FUZZ_CHECK(!reader && name == path);
        return 0;
    }
    reader->SetFrameRate({30000, 1001});
    std::vector<std::vector<uint8_t>> frames;
    while (int(frames.size()) < kMostFrames) {
        const OPAtomContentPackage* package = reader->Read();
        if (!package)
            break;
        frames.push_back(firstFrame(*package));
    }
    reader->GetDuration();
    for (size_t f = frames.size(); f-- > 0;) {
        FUZZ_CHECK(reader->Seek(int64_t(f)));
        const OPAtomContentPackage* package = reader->Read();
        FUZZ_CHECK(package && firstFrame(*package) == frames[f]);
    }
    return 0;
}
