#pragma once
// Records the raw sensor signal of the dual-link camera input as a folder of ARRIRAW frame
// files, "Tessaray_ARI_<n>.ari" numbered from 0 at each open: a 4096-byte header and 2880 x
// 1620 samples of 12 bits (6998400 bytes). No sound, no timecode.
//
// The encoder hands over the picture as it came on the two links (ArriRawLinks.h), link A in
// the first half and link B in the second. A picture shorter than that, a file that cannot be
// made (or exists already) or a failed write fails the frame.

#include "writers/TessarayMediaFileWriter.h"

#include <array>
#include <string>
#include <vector>

class TessarayAriWriter final : public TessarayMediaFileWriter {
public:
    static constexpr uint32_t kHeaderSize = 4096;
    static constexpr uint32_t kImageBytes = 6998400;
    // What one frame of the encoder holds: two links of 1620 lines of 160 blocks of 16 bytes.
    static constexpr uint64_t kPictureBytes = uint64_t{2} * 1620 * 160 * 16;

    TessarayAriWriter() = default;
    ~TessarayAriWriter() override { close(); }

    // Only raw pictures (`tiled` clear, quality "uncomp").
    bool supportsInput(bool tiled, TessarayQuality quality) override;
    // Makes the folder with its missing parents; one that cannot be made shows as failing frames.
    bool open(const std::string& path, const TessarayEncoderParams& params) override;
    void close() override;
    void getFileList(std::vector<WriterFileEntry>& files) override;
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

private:
    std::string m_folder;
    uint32_t m_frameCounter = 0;
    std::array<uint8_t, kHeaderSize> m_header{};
};
