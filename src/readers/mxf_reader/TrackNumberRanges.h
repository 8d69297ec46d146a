#pragma once
// Track numbers gathered as sorted, disjoint ranges and written in the short form the clip
// texts use: "V1-3,5" for pictures 1, 2, 3 and 5.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TrackNumberRanges {
public:
    // Room for this many ranges; a number that would need one more is left out.
    static constexpr size_t kMaxRanges = 64;
    // The longest text write() makes, as the clip records hold it.
    static constexpr size_t kMaxText = 255;

    // A number just below or above a range extends it (merging it with the next range when
    // they then touch), one inside a range changes nothing, any other starts a range of its own.
    void add(int64_t n);
    bool empty() const { return m_ranges.empty(); }
    void clear() { m_ranges.clear(); }

    // Appends `letter` and the ranges ("a", "a-b", separated by ",") while more than 3
    // characters of room are left below kMaxText.
    void write(char letter, std::string& text) const;

    // "V..." for the pictures, then, when both are there, a space and "A..." for the sound;
    // at most kMaxText characters.
    static std::string clipText(const TrackNumberRanges& pictures, const TrackNumberRanges& sound);

private:
    struct Range {
        int64_t first;
        int64_t last;
    };
    std::vector<Range> m_ranges;
};
