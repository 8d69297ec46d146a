#include "writers/TessarayAriWriter.h"

#include "base/CreateDeepDir.h"
#include "base/TessarayDbg.h"
#include "buffers/PagePool.h"
#include "video/ArriRawLinks.h"
#include "video/ByteIo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr uint32_t kWidth = kArriRawWidth;
constexpr uint32_t kLines = kArriRawHeight;

// Thousandths of a frame a second of frame-rate codes 0 to 7.
constexpr uint32_t kRates[] = {23976, 24000, 25000, 29970, 30000, 50000, 59940, 60000};

struct PoolBlock {
    void operator()(uint8_t* block) const { pagePoolFree(block); }
};

} // namespace

static_assert(kWidth * kLines * 12 / 8 == TessarayAriWriter::kImageBytes);

bool TessarayAriWriter::supportsInput(bool tiled, TessarayQuality quality)
{
    return !tiled && quality == kUncompressedQuality;
}

bool TessarayAriWriter::open(const std::string& path, const TessarayEncoderParams& params)
{
    m_frameCounter = 0;
    m_header.fill(0);
    uint8_t* h = m_header.data();
    std::memcpy(h, "ARRI", 4);
    byteio::storeLe32(h + 4, 0x12345678);
    byteio::storeLe32(h + 8, kHeaderSize);
    byteio::storeLe32(h + 12, 3);
    byteio::storeLe32(h + 20, kWidth);
    byteio::storeLe32(h + 24, kLines);
    byteio::storeLe32(h + 68, kHeaderSize);
    byteio::storeLe32(h + 72, kImageBytes);
    if (params.frameRate >= 0 && params.frameRate < TessarayFramerate_t(std::size(kRates)))
        byteio::storeLe32(h + 432, kRates[params.frameRate]);
    m_folder = path;
    if (createDeepDir(m_folder) != TSY_OK)
        TSY_LOG("ARRIRAW: cannot make the folder '%s'", m_folder.c_str());
    return true;
}

void TessarayAriWriter::close()
{
    m_frameCounter = 0;
}

void TessarayAriWriter::getFileList(std::vector<WriterFileEntry>& files)
{
    files.clear();
    files.push_back({m_folder, TsyMediaFileType::ARRIRAWFolder});
}

bool TessarayAriWriter::writeFrame(uint32_t, const std::shared_ptr<TessarayFrameBuffer>& video,
                                   const std::shared_ptr<TessarayAudioFrameBuffer>&, const TessarayTimecode&, int32_t&)
{
    if (!video || !video->data())
        return false;
    char name[40];
    std::snprintf(name, sizeof name, "/Tessaray_ARI_%u.ari", m_frameCounter++);
    const std::string path = m_folder + name;
    if (std::min(video->usedLength(), video->size()) < kPictureBytes) {
        TSY_LOG("ARRIRAW: the picture of '%s' is shorter than a frame", path.c_str());
        return false;
    }
    std::unique_ptr<uint8_t, PoolBlock> block(static_cast<uint8_t*>(pagePoolAlloc(kImageBytes, false)));
    if (!block)
        return false;
    // "x": frames of an earlier take in the folder are never replaced.
    FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file) {
        TSY_LOG("ARRIRAW: cannot create '%s'", path.c_str());
        return false;
    }
    unpackLinksToRaw(video->data(), video->data() + kPictureBytes / 2, block.get());
    bool ok = std::fwrite(m_header.data(), 1, m_header.size(), file) == m_header.size() &&
              std::fwrite(block.get(), 1, kImageBytes, file) == kImageBytes;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}
