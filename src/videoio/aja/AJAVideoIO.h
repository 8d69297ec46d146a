#pragma once
// One AJA card. It keeps the scanner's description of the card and its lookup tables from
// program codes to card video formats, takes the card for this program alone when it opens,
// and builds one input source per SDI input (at most four) with output streamers on the
// channels after them, or in the 4K configuration one 4K input over four links (and one 4K
// output on cards with eight outputs). Sources and streamers reach the card through the
// AJACardOwner face. The tables are built in the constructor and only read afterwards.

#include "sdk/ntv2/NTV2.h"
#include "videoio/AJACardOwner.h"
#include "videoio/TessarayVideoIODevice.h"
#include "videoio/aja/AJAFormatTables.h"

#include <memory>

class TessarayMediaAllocator;

class AJAVideoIO final : public TessarayVideoIODevice, public AJACardOwner {
public:
    static constexpr uint32_t kApplicationSignature = 0x74737931; // 'tsy1'

    AJAVideoIO(const NTV2DeviceInfo& info, const NTV2VideoFormatSet& formats, bool fourK);
    // Stops and closes the sources and streamers, gives the card back and closes it.
    ~AJAVideoIO() override;

    bool open() override;
    int vendorType() const override { return kVendorAja; }
    int model() const override { return kModelAja; }
    bool supportsRouting() const override { return false; }
    bool supportsVideoInput(TessarayVideoInput input) const override;
    bool supportsAudioInput(TessarayAudioInput input) const override;
    bool supportsResolution(TessarayVideoInput input, TessarayResolution_t resolution) const override;
    bool supportsFrameRate(TessarayVideoInput input, TessarayResolution_t resolution,
                           TessarayFramerate_t rate) const override;
    bool supportsPixelFormat(TessarayVideoInput input, TessarayResolution_t resolution, TessarayFramerate_t rate,
                             TessarayPixelFormat_t format) const override;
    bool supportsSyncSource(TessaraySyncSource source) const override;

    CNTV2Card& card() override { return m_card; }
    const std::map<uint32_t, AJAFormatInfo>& formatInfo() const override { return m_tables.formatInfo; }
    uint32_t getAJAVideoFormat(int32_t resolution, int32_t frameRate, bool psf) const override;
    bool is4KMode() const override { return m_4K; }

    const AJAFormatTables& tables() const { return m_tables; }

private:
    void closeDevice();

    const bool m_4K;
    CNTV2Card m_card;
    const NTV2DeviceInfo m_info;
    uint32_t m_processId = 0;
    NTV2TaskMode m_savedTaskMode = kNTV2TaskModeStandard;
    bool m_streamAcquired = false;
    bool m_taskModeChanged = false;
    bool m_sdiAudio = false;
    bool m_aesAudio = false;
    bool m_analogAudio = false;
    const AJAFormatTables m_tables;
    std::shared_ptr<TessarayMediaAllocator> m_videoAllocator;
    std::shared_ptr<TessarayMediaAllocator> m_audioAllocator;
};
