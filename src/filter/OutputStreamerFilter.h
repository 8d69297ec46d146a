#pragma once
// The sink at the end of an output graph: it opens, runs, stops and closes one card output
// together with the node and hands every frame pushed into it to that output. For DeckLink
// outputs (vendor 2) each picture is copied into a device frame of the output (RGB pictures of an
// output opened as 10-bit 4:2:2 are converted into it instead), and the output is primed with
// three black frames, each with its frame's worth of silence, when it starts running.

#include "filter/TessaraySinkFilter.h"
#include "utils/MediaCodes.h"
#include "videoio/TessarayOutputStreamer.h"

class TessarayFrameBuffer;
class TessarayVideoFrameBuffer;

struct OutputStreamerFilterSettings : TessarayFilterSettings {
    explicit OutputStreamerFilterSettings(const TessarayOutputStreamerSettings& output)
        : settings(output), pictureFormat(output.pixelFormat)
    {
    }
    OutputStreamerFilterSettings(const TessarayOutputStreamerSettings& output, TessarayPixelFormat_t pictures)
        : settings(output), pictureFormat(pictures)
    {
    }
    TessarayOutputStreamerSettings settings; // copied whole
    // The format of the pictures pushed in; another than the output's only for RGB pictures of a
    // DeckLink output opened as 10-bit 4:2:2.
    TessarayPixelFormat_t pictureFormat;
};

// The deleter of shared references to device frames: gives the frame back to its output.
struct OutputDeleter {
    TessarayOutputStreamer* streamer;
    void operator()(TessarayVideoFrameBuffer* frame) const { streamer->freeVideoFrame(frame); }
};

class OutputStreamerFilter : public TessaraySinkFilter {
public:
    // Neither the streamer nor the callback is owned; both must outlive the node.
    OutputStreamerFilter(TessarayOutputStreamer* streamer, TessarayOutputStreamerCallback* callback, std::string name);

    // Open first; then the output is opened with the settings (and the black frame prepared).
    bool open(const TessarayFilterSettings* settings) override;
    bool close() override;
    bool run() override;
    bool stop() override;
    // Whatever the state, the frame (or its copy in a device frame) goes to the output; true.
    bool push(std::shared_ptr<TessarayFrame> frame) override;

private:
    // A device frame of the output, given back when the last reference goes; null when none.
    std::shared_ptr<TessarayVideoFrameBuffer> deviceFrame();
    // Writes the picture into the device frame as the output takes it, black when it cannot.
    void writePicture(const TessarayFrameBuffer& picture, TessarayVideoFrameBuffer& device);

    TessarayOutputStreamer* m_streamer;
    TessarayOutputStreamerCallback* m_callback;
    const bool m_copyToDeviceFrames;
    std::shared_ptr<TessarayFrame> m_blackFrame;
    TessarayOutputStreamerSettings m_output;       // the record the output was opened with
    TessarayPixelFormat_t m_pictureFormat = 0;     // of the pictures pushed in
    bool m_noDeviceFrame = false;  // logged once a run of refusals
    bool m_pictureRefused = false; // likewise
};

std::shared_ptr<TessarayFilter> createOutputStreamerFilter(TessarayOutputStreamer* streamer,
                                                           TessarayOutputStreamerCallback* callback, std::string name);
