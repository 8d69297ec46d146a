/*
 * Turns a track list into short text such as "V1 A1-4", at most 255 characters long. The tracks'
 * own material numbers go into one NumberSet for pictures and one for sound; if one track cannot
 * be named that way, both sets are refilled by counting. The sets join neighbouring numbers into
 * ranges as they are added.
 */
#include "readers/MxfTracksString.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr size_t kMaxRanges = 64;
constexpr size_t kMaxText = 255;

struct Range {
    int64_t first;
    int64_t last;
};

// Sorted, disjoint ranges; numbers beyond kMaxRanges ranges are left out.
class NumberSet {
public:
    void add(int64_t n)
    {
        for (size_t i = 0; i < m_ranges.size(); ++i) {
            Range& range = m_ranges[i];
            if (n >= range.first && n <= range.last)
                return;
            // No merge with the range before is needed: had it ended at n - 1, the previous pass
            // would have taken n.
            if (n == range.first - 1) {
                range.first = n;
                return;
            }
            if (n == range.last + 1) {
                range.last = n;
                // Filling a one-number gap joins two ranges: adding 3 to 1-2 and 4 leaves 1-4.
                if (i + 1 < m_ranges.size() && m_ranges[i + 1].first == n + 1) {
                    range.last = m_ranges[i + 1].last;
                    m_ranges.erase(m_ranges.begin() + std::ptrdiff_t(i + 1));
                }
                return;
            }
            if (n < range.first - 1) {
                if (m_ranges.size() < kMaxRanges)
                    m_ranges.insert(m_ranges.begin() + std::ptrdiff_t(i), Range{n, n});
                return;
            }
        }
        if (m_ranges.size() < kMaxRanges)
            m_ranges.push_back({n, n});
    }
    bool empty() const { return m_ranges.empty(); }
    void clear() { m_ranges.clear(); }

    // Appends "<letter>a,b-c" while more than 3 characters of room are left.
    void write(char letter, std::string& text) const
    {
        for (size_t i = 0; i < m_ranges.size() && text.size() + 3 < kMaxText; ++i) {
            text += i == 0 ? letter : ',';
            text += std::to_string(m_ranges[i].first);
            if (m_ranges[i].last != m_ranges[i].first)
                text += "-" + std::to_string(m_ranges[i].last);
        }
    }

private:
    std::vector<Range> m_ranges;
};

} // namespace

std::string create_tracks_string(const std::vector<MXFTrack>& tracks)
{
    NumberSet pictures;
    NumberSet sound;
    bool counted = false;
    for (const MXFTrack& track : tracks) {
        // A missing number, or sound that is not exactly one channel, makes all the numbers
        // unusable, so the two schemes never mix.
        if (track.materialTrackNumber == 0 || (!track.isVideo && track.audio.channelCount != 1)) {
            counted = true;
            break;
        }
        (track.isVideo ? pictures : sound).add(track.materialTrackNumber);
    }
    if (counted) {
        pictures.clear();
        sound.clear();
        int64_t picture = 0;
        int64_t channel = 0;
        for (const MXFTrack& track : tracks) {
            if (track.isVideo) {
                pictures.add(++picture);
                continue;
            }
            // Counting gives each channel its own number: a picture and one four-channel sound
            // track become "V1 A1-4".
            for (uint32_t i = 0; i < track.audio.channelCount; ++i)
                sound.add(++channel);
        }
    }
    std::string text;
    pictures.write('V', text);
    if (!pictures.empty() && !sound.empty())
        text += ' ';
    sound.write('A', text);
    // write checks the room only before each range, so the last one may run over and is cut here.
    return text.substr(0, kMaxText);
}
