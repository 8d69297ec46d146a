/*
 * Keeps the known pairs of resolution and rate in a container with several indexes, by insertion
 * order, by pair and by resolution. build fills it from kCatalogue, and inputParamsDB does that
 * once for the shared instance that the free functions query. Rates are looked up by the code a
 * row lists, so interlaced material is found under its field-rate code.
 */
#include "utils/InputParamsDB.h"

#include <tuple>

namespace {

// Interlaced formats carry their field-rate code with the timing of their frames. NTSC
// progressive at 23.98 counts timecode at 30.
constexpr InputParams kCatalogue[] = {
    {7, 0, 4096, 2160, false, 24, 24000, 1001, true},
    {7, 1, 4096, 2160, false, 24, 24000, 1000, false},
    {7, 2, 4096, 2160, false, 25, 25000, 1000, false},
    {7, 3, 4096, 2160, false, 30, 30000, 1001, true},
    {7, 5, 4096, 2160, false, 50, 50000, 1000, false},
    {7, 6, 4096, 2160, false, 60, 60000, 1001, true},
    {16, 0, 3840, 2160, false, 24, 24000, 1001, true},
    {16, 1, 3840, 2160, false, 24, 24000, 1000, false},
    {16, 2, 3840, 2160, false, 25, 25000, 1000, false},
    {16, 3, 3840, 2160, false, 30, 30000, 1001, true},
    {16, 5, 3840, 2160, false, 50, 50000, 1000, false},
    {16, 6, 3840, 2160, false, 60, 60000, 1001, true},
    {6, 0, 2048, 1080, false, 24, 24000, 1001, true},
    {6, 1, 2048, 1080, false, 24, 24000, 1000, false},
    {6, 2, 2048, 1080, false, 25, 25000, 1000, false},
    {6, 3, 2048, 1080, false, 30, 30000, 1001, true},
    {6, 4, 2048, 1080, false, 30, 30000, 1000, false},
    {6, 5, 2048, 1080, false, 50, 50000, 1000, false},
    {6, 6, 2048, 1080, false, 60, 60000, 1001, true},
    {6, 7, 2048, 1080, false, 60, 60000, 1000, false},
    {5, 0, 1920, 1080, false, 24, 24000, 1001, true},
    {5, 1, 1920, 1080, false, 24, 24000, 1000, false},
    {5, 2, 1920, 1080, false, 25, 25000, 1000, false},
    {5, 3, 1920, 1080, false, 30, 30000, 1001, true},
    {5, 4, 1920, 1080, false, 30, 30000, 1000, false},
    {5, 5, 1920, 1080, false, 50, 50000, 1000, false},
    {5, 6, 1920, 1080, false, 60, 60000, 1001, true},
    {5, 7, 1920, 1080, false, 60, 60000, 1000, false},
    {4, 5, 1920, 1080, true, 25, 25000, 1000, false},
    {4, 6, 1920, 1080, true, 30, 30000, 1001, true},
    {4, 7, 1920, 1080, true, 30, 30000, 1000, false},
    {3, 0, 1280, 720, false, 24, 24000, 1001, true},
    {3, 1, 1280, 720, false, 24, 24000, 1000, false},
    {3, 2, 1280, 720, false, 25, 25000, 1000, false},
    {3, 3, 1280, 720, false, 30, 30000, 1001, true},
    {3, 4, 1280, 720, false, 30, 30000, 1000, false},
    {3, 5, 1280, 720, false, 50, 50000, 1000, false},
    {3, 6, 1280, 720, false, 60, 60000, 1001, true},
    {3, 7, 1280, 720, false, 60, 60000, 1000, false},
    {8, 2, 720, 576, false, 25, 25000, 1000, false},
    {1, 5, 720, 576, true, 25, 25000, 1000, false},
    {2, 0, 720, 486, false, 30, 24000, 1001, true},
    {2, 3, 720, 486, false, 30, 30000, 1001, true},
    {0, 6, 720, 486, true, 30, 30000, 1001, true},
};

} // namespace

// Clearing first lets build run again without meeting the rows of an earlier run.
void InputParamsDB::build()
{
    m_records.clear();
    for (const InputParams& params : kCatalogue)
        add(params);
}

// push_back also returns a flag, which is false when an index refuses the record; the container is
// then unchanged.
bool InputParamsDB::add(const InputParams& params)
{
    return m_records.push_back(params).second;
}

bool InputParamsDB::has(TessarayResolution_t resolution, TessarayFramerate_t rate) const
{
    return find(resolution, rate).has_value();
}

std::optional<InputParams> InputParamsDB::find(TessarayResolution_t resolution, TessarayFramerate_t rate) const
{
    const auto& byPair = m_records.get<ByPair>();
    // Both parts of the key must match one row: (4, 5) finds 1920 x 1080 interlaced at 25 frames,
    // while (4, 2) finds nothing, as does (7, 4), a pair the catalogue leaves out.
    const auto found = byPair.find(std::make_tuple(resolution, rate));
    if (found == byPair.end())
        return std::nullopt;
    // Returns a copy, so the result does not depend on the container afterwards.
    return *found;
}

std::vector<TessarayFramerate_t> InputParamsDB::frameRatesOf(TessarayResolution_t resolution) const
{
    std::vector<TessarayFramerate_t> rates;
    // A resolution without rows gives an empty range and so an empty vector. Resolution 4 yields
    // the codes 5, 6 and 7, resolution 8 only 2.
    const auto [first, last] = m_records.get<ByResolution>().equal_range(resolution);
    for (auto it = first; it != last; ++it)
        rates.push_back(it->frameRate);
    return rates;
}

std::vector<InputParams> InputParamsDB::records() const
{
    // Iterating the container itself follows the index push_back appends to, so after build the
    // records come in catalogue order.
    return {m_records.begin(), m_records.end()};
}

const InputParamsDB& inputParamsDB()
{
    // Built on the first call; the language makes other threads that arrive meanwhile wait. The
    // lambda is needed because build changes the object, which is const from then on, so callers
    // can only query it.
    static const InputParamsDB db = [] {
        InputParamsDB built;
        built.build();
        return built;
    }();
    return db;
}

// The free functions share one instance, so the first call to one of them pays for building it.
bool hasInputParams(TessarayResolution_t resolution, TessarayFramerate_t rate)
{
    return inputParamsDB().has(resolution, rate);
}

std::optional<InputParams> findInputParams(TessarayResolution_t resolution, TessarayFramerate_t rate)
{
    return inputParamsDB().find(resolution, rate);
}

std::vector<TessarayFramerate_t> frameRatesOf(TessarayResolution_t resolution)
{
    return inputParamsDB().frameRatesOf(resolution);
}
