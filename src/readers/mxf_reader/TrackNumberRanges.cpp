/*
 * Collects numbers into ascending ranges and prints them as compact text. The order add() keeps
 * lets it decide each case in one pass and lets write() print without sorting.
 */
#include "readers/mxf_reader/TrackNumberRanges.h"

void TrackNumberRanges::add(int64_t n)
{
    for (size_t i = 0; i < m_ranges.size(); ++i) {
        Range& range = m_ranges[i];
        if (n >= range.first && n <= range.last)
            return;
        // No merge is needed here: a range ending at n - 1 comes earlier and would have taken n.
        if (n == range.first - 1) {
            range.first = n;
            return;
        }
        if (n == range.last + 1) {
            range.last = n;
            // Adding 3 to 1-2 and 4 closes the gap and leaves 1-4.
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

void TrackNumberRanges::write(char letter, std::string& text) const
{
    // Room is checked before a range, not for its digits, so the text can run over; clipText cuts
    // it.
    for (size_t i = 0; i < m_ranges.size() && text.size() + 3 < kMaxText; ++i) {
        text += i == 0 ? letter : ',';
        text += std::to_string(m_ranges[i].first);
        if (m_ranges[i].last != m_ranges[i].first) {
            text += '-';
            text += std::to_string(m_ranges[i].last);
        }
    }
}

std::string TrackNumberRanges::clipText(const TrackNumberRanges& pictures, const TrackNumberRanges& sound)
{
    std::string text;
    pictures.write('V', text);
    if (!pictures.empty() && !sound.empty())
        text += ' ';
    sound.write('A', text);
    return text.substr(0, kMaxText);
}
