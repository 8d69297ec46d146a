#pragma once
// A window of up to 20 decoded pictures of a long-GOP stream, numbered by frame index, for
// the readers that decode a whole GOP at a time. All picture memory is taken in one block
// when the window is made. The reader resets the window at every GOP start.

#include <cstdint>
#include <vector>

// What the window needs of a long-GOP decoder.
class DecodedPictureSource {
public:
    // Set when the decoder has parsed a GOP header (which carries a time code) since the
    // reader last cleared the flag.
    virtual bool gopHeaderSeen() const = 0;
    // Writes the picture decoded last into `destination`, lines `lineBytes` apart.
    virtual void writeLastPicture(uint8_t* destination, int32_t lineBytes) = 0;

protected:
    ~DecodedPictureSource() = default;
};

class DecodedFrameWindow {
public:
    static constexpr int kSlots = 20;

    DecodedFrameWindow(int32_t lines, int32_t lineBytes);
    ~DecodedFrameWindow();
    DecodedFrameWindow(const DecodedFrameWindow&) = delete;
    DecodedFrameWindow& operator=(const DecodedFrameWindow&) = delete;

    void reset(uint32_t index);
    // Stores the decoder's last picture as frame `next`. A full window refuses it (false) and
    // writes nothing: the reader must reset the window first.
    bool decodeNext(DecodedPictureSource& decoder);
    // Serves the last pictures at the end of the stream.
    void markComplete() { m_ready = true; }
    bool isReady() const { return m_ready && m_next != m_first; }
    bool contains(uint32_t index, bool needReady) const;
    // Copies frame `index` out, lines x lineBytes bytes without gaps; false when the window
    // does not hold it.
    bool copyOut(uint32_t index, uint8_t* destination) const;

private:
    std::vector<uint8_t*> m_slots;
    uint32_t m_first = 0;
    uint32_t m_next = 0;
    int32_t m_lines;
    int32_t m_lineBytes;
    bool m_ready = false;
};
