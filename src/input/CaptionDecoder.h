#pragma once
// The caption state an input source keeps: one text per caption channel and the channel
// being shown (none at first). The DeckLink source resets it at every start and shows the
// current channel's text with frames that carry caption packets; the decoding that fills the
// channels comes with the caption library.

#include <string>
#include <vector>

class CaptionDecoder {
public:
    void reset()
    {
        m_channels.clear();
        m_current = -1;
    }
    // Empty while no channel is current.
    std::string currentText() const
    {
        return m_current >= 0 && size_t(m_current) < m_channels.size() ? m_channels[size_t(m_current)] : std::string();
    }

private:
    std::vector<std::string> m_channels;
    int m_current = -1;
};
