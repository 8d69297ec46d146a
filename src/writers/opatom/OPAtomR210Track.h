#pragma once
// Uncompressed 10-bit RGB picture tracks: frames of four-byte big-endian pixels stored as
// little-endian words with the samples two bits up.

#include "video/TessarayCSC.h"
#include "writers/opatom/OPAtomUNCOMPTrack.h"

#include <memory>
#include <vector>

class OPAtomR210Track : public OPAtomUNCOMPTrack {
public:
    static std::shared_ptr<OPAtomR210Track> create(const OPAtomTrackParams& params);
    explicit OPAtomR210Track(const OPAtomTrackParams& params);

    // `data` is one frame of the track's raster; false when `size` is short of it.
    bool writeData(const uint8_t* data, uint32_t size) override;

protected:
    mxf::Key essenceElementKey() const override;
    std::optional<mxf::Ul> essenceContainerLabel() const override;
    mxf::GenericDescriptor* createDescriptor() override;
    void fillDescriptor(mxf::GenericDescriptor* descriptor) override;
    void finishDescriptor() override;

private:
    // Made once; operator new aligns it to 16 bytes, as the converter's vector steps want.
    std::vector<uint8_t> m_convertBuffer;
    TessarayCSC m_converter;
};
