#pragma once
// The AS-02 writer: one bundle folder per take (see AS02Bundle), made with the first frame,
// whose picture and sound layout and start timecode it fixes. Sound is carried as one 24-bit
// stereo component per channel pair of the first frame's sound.

#include "writers/TessarayMediaFileWriter.h"
#include "writers/as02/AS02Bundle.h"

#include <memory>
#include <string>
#include <vector>

namespace TsyMediaFileType {
constexpr TessarayMediaFileType AS02Bundle = 13;
constexpr TessarayMediaFileType AS02Version = 14;
} // namespace TsyMediaFileType

class TessarayAS02Writer final : public TessarayMediaFileWriter {
public:
    TessarayAS02Writer() = default;
    ~TessarayAS02Writer() override { close(); }

    // Finishes a bundle still open, then keeps the path and settings; false, with nothing
    // made, for a folder name that cannot name the bundle's files, a codec, quality or raster
    // without an OP1a picture track, an unknown frame rate, or VBI lines to record (the reason
    // is logged).
    bool open(const std::string& path, const TessarayEncoderParams& params) override;
    void close() override;
    // After the first frame: the version file, the bundle folder, the picture component and the
    // sound components (the version file is written at close).
    void getFileList(std::vector<WriterFileEntry>& files) override;
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

private:
    bool startBundle(const TessarayAudioFrameBuffer* audio, const TessarayTimecode& timecode);
    bool writeSound(const TessarayAudioFrameBuffer& audio, int32_t& bytesWritten);

    std::string m_path;
    TessarayEncoderParams m_params;
    OP1ATrackInfo m_picture;
    mxf::Rational m_editRate{};
    std::unique_ptr<AS02Bundle> m_bundle;
    bool m_failed = false;
    bool m_roomLogged = false;
    // One frame of one pair as 24-bit stereo.
    std::vector<uint8_t> m_pair;
};
