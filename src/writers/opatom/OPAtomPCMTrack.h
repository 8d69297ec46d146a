#pragma once
// PCM sound tracks: one channel per file, 48 kHz, the edit unit one sample.

#include "writers/opatom/OPAtomTrack.h"

#include <memory>

class OPAtomPCMTrack : public OPAtomTrack {
public:
    // `bytesPerSample` is 2, 3 or 4.
    static std::shared_ptr<OPAtomPCMTrack> create(const OPAtomTrackParams& params, uint32_t bytesPerSample);
    OPAtomPCMTrack(const OPAtomTrackParams& params, uint32_t bytesPerSample);

    // `data` holds whole samples of the one channel.
    bool writeData(const uint8_t* data, uint32_t size) override;

protected:
    bool isPicture() const override { return false; }
    mxf::Key essenceElementKey() const override;
    std::optional<mxf::Ul> essenceContainerLabel() const override;
    mxf::GenericDescriptor* createDescriptor() override;
    void fillDescriptor(mxf::GenericDescriptor* descriptor) override;
    void finishDescriptor() override;

private:
    const uint32_t m_bytesPerSample;
};
