#pragma once
// The catalogue of the video formats the system records: one record per (resolution, rate)
// pair a channel may run at, with its picture size, scan and exact timing. The process-wide
// catalogue is filled once and read without locks afterwards; the settings, the encoders and
// the quality table build on it.

#include "utils/MediaCodes.h"

#include <boost/multi_index/composite_key.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index_container.hpp>

#include <optional>
#include <vector>

struct InputParams {
    TessarayResolution_t resolution;
    TessarayFramerate_t frameRate;
    int32_t width;
    int32_t height;
    bool interlaced;
    int32_t timecodeBase; // whole frames per second used for timecode
    int32_t rateNumerator; // frames (not fields) per second = numerator / denominator
    int32_t rateDenominator; // 1000 or 1001
    bool fractional; // the denominator is 1001
};

class InputParamsDB {
public:
    // Empties the catalogue, then adds every supported format, grouped by resolution.
    void build();

    // Adds the record unless its (resolution, rate) pair is already present; the first stays.
    bool add(const InputParams& params);

    size_t size() const { return m_records.size(); }
    bool has(TessarayResolution_t resolution, TessarayFramerate_t rate) const;
    // The record of the pair; none when absent (callers then use zero timing).
    std::optional<InputParams> find(TessarayResolution_t resolution, TessarayFramerate_t rate) const;
    // The rate codes of one resolution, in the order they were added.
    std::vector<TessarayFramerate_t> frameRatesOf(TessarayResolution_t resolution) const;
    // Every record, in the order it was added.
    std::vector<InputParams> records() const;

private:
    struct ByResolution {};
    struct ByPair {};
    // Records with equal resolution stay in the order they were added: an ordered
    // non-unique index inserts each after its equals.
    boost::multi_index_container<
        InputParams,
        boost::multi_index::indexed_by<
            boost::multi_index::sequenced<>,
            boost::multi_index::ordered_non_unique<
                boost::multi_index::tag<ByResolution>,
                boost::multi_index::member<InputParams, TessarayResolution_t, &InputParams::resolution>>,
            boost::multi_index::ordered_unique<
                boost::multi_index::tag<ByPair>,
                boost::multi_index::composite_key<
                    InputParams,
                    boost::multi_index::member<InputParams, TessarayResolution_t, &InputParams::resolution>,
                    boost::multi_index::member<InputParams, TessarayFramerate_t, &InputParams::frameRate>>>>>
        m_records;
};

// The process-wide catalogue, built on first use.
const InputParamsDB& inputParamsDB();

bool hasInputParams(TessarayResolution_t resolution, TessarayFramerate_t rate);
std::optional<InputParams> findInputParams(TessarayResolution_t resolution, TessarayFramerate_t rate);
std::vector<TessarayFramerate_t> frameRatesOf(TessarayResolution_t resolution);
