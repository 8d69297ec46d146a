// The OP1a folder reader and the AS-02 reader on a folder of two arbitrary member files: the
// input is four bytes of the first file's length, the first file, then the second. The folder
// is opened and every frame read, past the end and out of order too; then the first file is
// taken as the version file of a bundle whose media folder holds both.

#include "FuzzSupport.h"

#include "mxf/MxfFile.h"
#include "readers/TessarayAS02Reader.h"
#include "readers/TessarayOP1AFolderReader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// Reads `frame`; what it hands out lies within the files and goes back to the reader.
void readOne(TessarayMediaFileReader& reader, uint32_t frame, size_t inputSize)
{
    TessarayFrameBuffer* picture = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    TessarayTimecode timecode;
    if (!reader.readFrame(frame, &picture, &audio, &timecode, false, false)) {
        FUZZ_CHECK(!picture && !audio);
        return;
    }
    FUZZ_CHECK(picture != nullptr);
    reader.releaseVideoFrame(picture);
    if (audio)
        FUZZ_CHECK(audio->size() <= size_t{2002} * 64 * 4 + inputSize);
    reader.releaseAudioFrame(audio);
}

void readAll(TessarayMediaFileReader& reader, size_t inputSize)
{
    const uint32_t frames = std::min<uint32_t>(reader.getNumFrames(), 512);
    for (uint32_t frame = 0; frame <= frames; ++frame)
        readOne(reader, frame, inputSize);
    for (uint32_t frame : {3u, 0u, 40u, 2u, UINT32_MAX})
        readOne(reader, frame, inputSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const size_t first = std::min<size_t>(size - 4, size_t(data[0]) << 24 | size_t(data[1]) << 16 | size_t(data[2]) << 8 | data[3]);
    const std::string media = fuzzFolder() + "/media";
    std::filesystem::create_directories(media);
    const std::string version = writeFuzzInput("version.mxf", data + 4, first);
    std::filesystem::copy_file(version, media + "/a.mxf", std::filesystem::copy_options::overwrite_existing);
    writeFuzzInput("media/b.mxf", data + 4 + first, size - 4 - first);

    auto memory = mxf::MxfFile::openMemory(std::vector<uint8_t>(data + 4, data + 4 + first));
    TessarayAS02Reader::isVersionFile(*memory);

    TessarayOP1AFolderReader folder;
    if (folder.open(media))
        readAll(folder, size);
    TessarayAS02Reader bundle;
    if (bundle.open(version))
        readAll(bundle, size);
    return 0;
}
