// Decoding 1080p H.264 (libx264, B-frames, an IDR picture every 6, from a moving noisy picture)
// into 8-bit 4:2:2 (Cb Y Cr Y) through the system's H.264 decoder interface, next to
// libavcodec's decoder called directly on the same Annex B access units with the same slice
// threads, each picture packed into the same 8-bit 4:2:2 rows by libswscale. The third
// benchmark times both in each iteration and reports libavcodec's time over ours ("ratio").

#include "../tests/decode/H264TestStream.h"
#include "decode/H264DecoderChoice.h"
#include "PeerPacker.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Decodes a whole short H.264 clip in each iteration, through the decoder interface and through
// libavcodec, and counts the pictures that come out. The clip is made once, on first use, and
// shared by all the benchmarks. Both sides follow the same path: flush what the last pass left,
// feed the access units in order, pack each picture as it appears, then drain those still held for
// reordering. Decoders stay open across iterations, so opening them is not timed.
constexpr int kFrames = 24;

const H264TestStream& stream()
{
    static const H264TestStream made = makeH264TestStream(1920, 1080, false, kFrames, false);
    return made;
}

// Pictures delivered, -1 on a failure.
int decodeOurs(h264base& decoder, std::vector<uint8_t>& picture)
{
    // Every picture goes into the same buffer, over the one before, with rows of two bytes a
    // pixel: 1920 * 2 = 3840 bytes.
    const H264TestStream& s = stream();
    int pictures = 0;
    // Each pass starts again at the first access unit, so the state left from the previous drain
    // has to go first.
    decoder.flush();
    for (const auto& sample : s.annexB) {
        const int result = decoder.decode(sample.data(), int(sample.size()));
        if (result == h264base::kFailed)
            return -1;
        if (result == h264base::kPictureReady)
            pictures += decoder.getFrame(picture.data(), s.width * 2);
    }
    // With B-frames the decoder gives pictures later than it takes their data, so the last ones
    // come only on empty input. A failure here also ends the loop, and the caller sees it as a
    // count below kFrames.
    while (decoder.decode(nullptr, 0) == h264base::kPictureReady)
        pictures += decoder.getFrame(picture.data(), s.width * 2);
    return pictures;
}

// Owns its context, packet and frame through raw pointers that the destructor frees, so it must
// not be copied. A null context after construction means the decoder did not open, and users have
// to check it before calling decode.
struct Libavcodec {
    AVCodecContext* context = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    PeerPacker packer{PeerPacker::TwoVuy, stream().width, stream().height};

    Libavcodec()
    {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
        context = avcodec_alloc_context3(codec);
        context->thread_type = FF_THREAD_SLICE;
        if (avcodec_open2(context, codec, nullptr) < 0)
            avcodec_free_context(&context);
    }
    ~Libavcodec()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }

    // Takes every picture that is ready and stops at the first nonzero result, be it a need for
    // more input, the end of the stream or an error. A picture that cannot be packed is left out
    // of the count.
    int receive()
    {
        int pictures = 0;
        while (avcodec_receive_frame(context, frame) == 0) {
            if (packer.pack(frame))
                ++pictures;
            av_frame_unref(frame);
        }
        return pictures;
    }

    int decode()
    {
        int pictures = 0;
        // The null packet that ends a pass puts the decoder into draining, where it refuses
        // further packets until it is flushed.
        avcodec_flush_buffers(context);
        for (const auto& sample : stream().annexB) {
            av_new_packet(packet, int(sample.size()));
            std::copy(sample.begin(), sample.end(), packet->data);
            avcodec_send_packet(context, packet);
            // The decoder keeps its own reference to the data it still needs, so ours can go at
            // once and the packet is free for the next sample.
            av_packet_unref(packet);
            // Emptying the decoder after each packet ensures that the next send is not turned away
            // because output is waiting.
            pictures += receive();
        }
        avcodec_send_packet(context, nullptr);
        return pictures + receive();
    }
};

// Gives null if init refuses the stream. The first access unit serves as both data arguments of
// init.
std::unique_ptr<h264base> openOurs()
{
    const H264TestStream& s = stream();
    auto decoder = createH264Decoder(true);
    const auto& first = s.annexB.front();
    if (!decoder->init(first.data(), int(first.size()), s.width, s.height, first.data(), int(first.size())))
        return nullptr;
    return decoder;
}

void BM_OurDecoder(benchmark::State& state)
{
    auto decoder = openOurs();
    std::vector<uint8_t> picture(stream().pictureSize());
    if (!decoder) {
        state.SkipWithError("the stream does not open");
        return;
    }
    for (auto _ : state)
        if (decodeOurs(*decoder, picture) != kFrames) {
            state.SkipWithError("a picture is missing");
            break;
        }
    // An iteration is a whole clip, so the rate counts pictures: 10 iterations in 1.2 s are 240
    // pictures, or 200 fps.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}

void BM_Libavcodec(benchmark::State& state)
{
    Libavcodec peer;
    if (!peer.context || stream().annexB.empty()) {
        state.SkipWithError("libavcodec's decoder does not open");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(peer.decode());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}

void BM_OursOverLibavcodec(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    auto decoder = openOurs();
    Libavcodec peer;
    std::vector<uint8_t> picture(stream().pictureSize());
    if (!decoder || !peer.context) {
        state.SkipWithError("a decoder does not open");
        return;
    }
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool oursDecoded = decodeOurs(*decoder, picture) == kFrames;
        // This one reading ends our time and starts libavcodec's. Alternating the two within an
        // iteration spreads changes in the machine's speed over both sums.
        const auto middle = Clock::now();
        const bool theirsDecoded = peer.decode() == kFrames;
        theirs += Clock::now() - middle;
        ours += middle - start;
        if (!oursDecoded || !theirsDecoded) {
            state.SkipWithError("a decoder did not give every picture");
            break;
        }
    }
    // Guards the division when no iteration has run. The ratio is of the summed times: 90 ms of
    // theirs against 60 ms of ours gives 1.5, and above 1 ours is faster.
    if (ours.count() > 0)
        state.counters["ratio"] = double(theirs.count()) / double(ours.count());
}

} // namespace

// Wall time is used because the processor time of the calling thread would miss work done on
// decoder threads; the fps rates are divided by it too.
BENCHMARK(BM_OurDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Libavcodec)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OursOverLibavcodec)->Unit(benchmark::kMillisecond)->UseRealTime();
