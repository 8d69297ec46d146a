#pragma once
// The deinterlacer of the H.264 encoder's SD presets: 8-bit 4:2:2 (Cb Y Cr Y) interlaced
// pictures in, progressive pictures of the same size out, one per picture, each built from the
// picture and its neighbours (FFmpeg's yadif filter in its frame-rate-keeping mode). The first
// output comes after the second picture; every later picture gives one.

#include <cstdint>
#include <vector>

struct AVFilterGraph;
struct AVFilterContext;
struct AVFrame;

class Yadif {
public:
    // `pitch`: bytes per line of the pictures given and returned.
    Yadif(int32_t width, int32_t height, int32_t pitch, bool topFieldFirst);
    ~Yadif();
    Yadif(const Yadif&) = delete;
    Yadif& operator=(const Yadif&) = delete;

    bool isReady() const { return m_graph != nullptr; }
    // Forgets every held picture; the next picture starts a new sequence.
    void reset();
    // From now on pictures are refused and takeOutput gives the held ones.
    void setFlushing() { m_flushing = true; }
    // 1 when a deinterlaced picture is ready, 0 when more input is needed, 2 when flushing (the
    // picture is dropped).
    int push(const uint8_t* picture);
    // The next deinterlaced picture (pitch bytes a line), or null; valid until the next call.
    const uint8_t* takeOutput();

private:
    bool build();
    void release();
    bool receive();

    int32_t m_width, m_height, m_pitch;
    bool m_topFieldFirst;
    bool m_flushing = false;
    bool m_ended = false; // the end of the stream was sent to the filter
    bool m_outputReady = false;
    int64_t m_pts = 0;
    AVFilterGraph* m_graph = nullptr;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
    AVFrame* m_frame = nullptr;
    std::vector<uint8_t> m_output;
};
