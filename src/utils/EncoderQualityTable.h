#pragma once
// Which quality codes each codec offers for an input format (resolution and rate) and input
// pixel format. The encode settings show a codec's qualities in the table's order; an empty
// answer means the codec offers nothing for that input. Built once, after the input-format
// catalogue it consults, and read without locks afterwards.

#include "utils/InputParamsDB.h"

#include <boost/multi_index/composite_key.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index_container.hpp>

#include <vector>

struct EncoderQuality {
    TessarayCodec codec;
    int32_t quality;
    TessarayResolution_t resolution;
    TessarayFramerate_t frameRate;
    TessarayPixelFormat_t pixelFormat;
};

// Facts about the machine that add optional rows; both are false where the hardware is absent.
struct QualityMachineFacts {
    bool h264AboveSdOnCpu = false; // the processor encodes H.264 beyond standard definition
    bool cudaEncoding = false; // a CUDA GPU is there for JPEG 2000 in high definition
};

class EncoderQualityTable {
public:
    // Empties the table, then adds every codec's rows.
    void build(const InputParamsDB& formats, const QualityMachineFacts& facts);

    // Adds the row unless the same row is already present; the first stays.
    bool add(const EncoderQuality& row);

    size_t size() const { return m_rows.size(); }
    // The qualities of the codec for this input, in the order they were added.
    std::vector<int32_t> qualitiesFor(TessarayCodec codec, TessarayResolution_t resolution, TessarayFramerate_t rate,
                                      TessarayPixelFormat_t pixelFormat) const;

private:
    struct ByInput {};
    // Rows of equal input stay in the order they were added: an ordered non-unique index
    // inserts each after its equals.
    boost::multi_index_container<
        EncoderQuality,
        boost::multi_index::indexed_by<
            boost::multi_index::sequenced<>,
            boost::multi_index::ordered_unique<boost::multi_index::composite_key<
                EncoderQuality, boost::multi_index::member<EncoderQuality, int32_t, &EncoderQuality::codec>,
                boost::multi_index::member<EncoderQuality, int32_t, &EncoderQuality::quality>,
                boost::multi_index::member<EncoderQuality, int32_t, &EncoderQuality::resolution>,
                boost::multi_index::member<EncoderQuality, int32_t, &EncoderQuality::frameRate>,
                boost::multi_index::member<EncoderQuality, int32_t, &EncoderQuality::pixelFormat>>>,
            boost::multi_index::ordered_non_unique<
                boost::multi_index::tag<ByInput>,
                boost::multi_index::composite_key<
                    EncoderQuality, boost::multi_index::member<EncoderQuality, int32_t, &EncoderQuality::codec>,
                    boost::multi_index::member<EncoderQuality, int32_t, &EncoderQuality::resolution>,
                    boost::multi_index::member<EncoderQuality, int32_t, &EncoderQuality::frameRate>,
                    boost::multi_index::member<EncoderQuality, int32_t, &EncoderQuality::pixelFormat>>>>>
        m_rows;
};

// Start-up builds the input-format catalogue and then the process-wide quality table with the
// machine's facts, between the log lines "Initializing InputParamsDB..." and "InputParamsDB
// initialized". False when the table was already built (by an earlier call or a use before
// start-up, which builds it without the optional rows).
bool buildEncoderTables(const QualityMachineFacts& facts);

// The process-wide table; built on first use when start-up has not built it.
const EncoderQualityTable& encoderQualityTable();

std::vector<int32_t> qualitiesFor(TessarayCodec codec, TessarayResolution_t resolution, TessarayFramerate_t rate,
                                  TessarayPixelFormat_t pixelFormat);
