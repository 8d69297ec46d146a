#pragma once
// What the toolkit encoders (DVCPRO, IMX, Avid JFIF) share: a copy of the recording's settings,
// an instance slot of the class's callback table, the toolkit stream made from two descriptions
// at construction, the raster of the effective resolution and a work buffer. The stream exists
// from construction; open only marks the encoder open, and close ends the stream.

#include "encode/AmtSlotTable.h"
#include "encode/TessarayEncoderParams.h"
#include "encode/TessarayVideoEncoder.h"
#include "sdk/amt/AmtToolkit.h"

#include <string>
#include <vector>

class AmtToolkitEncoder : public TessarayVideoEncoder {
public:
    ~AmtToolkitEncoder() override;

    // Refuses the asynchronous mode; the stream needs no opening.
    bool open(bool async) override;
    void close() override;
    void computeGeometry() override { m_opened = false; }

    // -1 when every slot of the class was busy.
    int32_t slot() const { return m_slot; }
    bool hasStream() const { return m_stream.id != 0; }
    int32_t rasterWidth() const { return m_rasterWidth; }
    int32_t rasterHeight() const { return m_rasterHeight; }
    int32_t vbiLines() const { return m_vbiLines; }

protected:
    // `logName` begins the class's log lines ("DVC", "IMX", "JFIF").
    AmtToolkitEncoder(const TessarayEncoderParams& params, AmtSlots& slotTable, const char* logName);

    // Makes the stream from m_compressedXml and m_uncompressedXml and logs the outcome.
    void createStream();
    // Hands one uncompressed sample to the toolkit and answers whether its coded sample is now
    // in `output`; failures are logged with `failureFormat` (frame number, code, toolkit text)
    // or as a sample that never came.
    bool processSample(const void* data, int32_t size, TessarayFrameBuffer& output, int32_t frameNumber,
                       const char* failureFormat);
    // The elements of a built description common to DVC and JFIF.
    struct Raster {
        std::string signalStandard{};
        std::string storedHeight{};
        std::string storedWidth{};
        std::string bufferFieldOrder{}; // left out when empty
        std::string colorSpace{};
        std::string componentDataFormat{};
        std::string rasterGeometry{};
        std::string compressionType{};
    };
    std::string describe(bool compressed, const Raster& raster) const;

    TessarayEncoderParams m_params;
    AmtSlots& m_slots;
    const char* m_logName;
    int32_t m_slot = -1;
    AmtDataStream m_stream;
    std::string m_compressedXml, m_uncompressedXml;
    int32_t m_rasterWidth = 0, m_rasterHeight = 0;
    bool m_rasterInterlaced = false;
    int32_t m_frameBytes = 0;
    std::vector<uint8_t> m_scratch;
    int32_t m_vbiLines = 0;
};
