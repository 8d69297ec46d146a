#include "encode/h264/Yadif.h"

#include "base/TessarayDbg.h"

#include <cstring>
#include <string>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
}

Yadif::Yadif(int32_t width, int32_t height, int32_t pitch, bool topFieldFirst)
    : m_width(width), m_height(height), m_pitch(pitch), m_topFieldFirst(topFieldFirst),
      m_output(size_t(pitch) * size_t(height))
{
    m_frame = av_frame_alloc();
    if (!m_frame || !build()) {
        TSY_LOG("Yadif: no deinterlacer for %dx%d\n", width, height);
        release();
    }
}

Yadif::~Yadif()
{
    release();
    av_frame_free(&m_frame);
}

bool Yadif::build()
{
    m_graph = avfilter_graph_alloc();
    if (!m_graph)
        return false;
    const std::string source = "video_size=" + std::to_string(m_width) + "x" + std::to_string(m_height)
                               + ":pix_fmt=uyvy422:time_base=1/25:pixel_aspect=1/1";
    // The filter works on planes: the packed pictures are converted on the way in and out.
    const std::string chain = "format=yuv422p,yadif=mode=send_frame:parity=" + std::string(m_topFieldFirst ? "tff" : "bff")
                              + ":deint=all,format=uyvy422";
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    bool built = outputs && inputs
                 && avfilter_graph_create_filter(&m_source, avfilter_get_by_name("buffer"), "in", source.c_str(),
                                                 nullptr, m_graph) >= 0
                 && avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("buffersink"), "out", nullptr,
                                                 nullptr, m_graph) >= 0;
    if (built) {
        outputs->name = av_strdup("in");
        outputs->filter_ctx = m_source;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = m_sink;
        built = avfilter_graph_parse_ptr(m_graph, chain.c_str(), &inputs, &outputs, nullptr) >= 0
                && avfilter_graph_config(m_graph, nullptr) >= 0;
    }
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    return built;
}

void Yadif::release()
{
    avfilter_graph_free(&m_graph);
    m_source = m_sink = nullptr;
}

void Yadif::reset()
{
    release();
    if (!build())
        release();
    m_flushing = m_ended = m_outputReady = false;
    m_pts = 0;
}

bool Yadif::receive()
{
    if (av_buffersink_get_frame(m_sink, m_frame) < 0)
        return false;
    for (int32_t y = 0; y < m_height; ++y)
        std::memcpy(m_output.data() + size_t(y) * size_t(m_pitch), m_frame->data[0] + size_t(y) * size_t(m_frame->linesize[0]),
                    size_t(m_width) * 2);
    av_frame_unref(m_frame);
    m_outputReady = true;
    return true;
}

int Yadif::push(const uint8_t* picture)
{
    if (m_flushing)
        return 2;
    if (!m_graph || !picture)
        return 0;
    AVFrame* in = av_frame_alloc();
    if (!in)
        return 0;
    in->format = AV_PIX_FMT_UYVY422;
    in->width = m_width;
    in->height = m_height;
    in->pts = m_pts++;
    in->interlaced_frame = 1;
    in->top_field_first = m_topFieldFirst;
    int result = 0;
    if (av_frame_get_buffer(in, 0) >= 0) {
        for (int32_t y = 0; y < m_height; ++y)
            std::memcpy(in->data[0] + size_t(y) * size_t(in->linesize[0]), picture + size_t(y) * size_t(m_pitch),
                        size_t(m_width) * 2);
        if (av_buffersrc_add_frame(m_source, in) >= 0 && receive())
            result = 1;
    }
    av_frame_free(&in);
    return result;
}

const uint8_t* Yadif::takeOutput()
{
    if (!m_outputReady && m_flushing && m_graph) {
        // The end of the stream lets the filter give the last picture it holds.
        if (!m_ended)
            m_ended = av_buffersrc_add_frame(m_source, nullptr) >= 0;
        if (m_ended)
            receive();
    }
    if (!m_outputReady)
        return nullptr;
    m_outputReady = false;
    return m_output.data();
}
