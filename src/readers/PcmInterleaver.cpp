#include "readers/PcmInterleaver.h"

#include "readers/PcmInterleaverPlan.h"
#include "readers/x86/PcmColumnTables.h"
#include "readers/x86/PcmInterleaverKernels.h"
#include "video/VideoSimd.h"

#include <algorithm>
#include <bit>
#include <cstring>

PcmBlockFill::PcmBlockFill(std::span<uint8_t> block, size_t frameBytes)
    : m_block(block.first(frameBytes ? block.size() / frameBytes * frameBytes : 0)), m_frameBytes(frameBytes ? frameBytes : 1)
{
}

size_t PcmBlockFill::append(std::span<const uint8_t> bytes)
{
    const size_t frames = std::min(bytes.size(), m_block.size() - m_filled) / m_frameBytes;
    std::memcpy(m_block.data() + m_filled, bytes.data(), frames * m_frameBytes);
    m_filled += frames * m_frameBytes;
    return frames;
}

size_t PcmBlockFill::finish()
{
    std::memset(m_block.data() + m_filled, 0, m_block.size() - m_filled);
    return framesFilled();
}

namespace {

// Copies `frames` frames of N bytes from `in` (back to back) to every `stride`-th byte of `out`;
// N known when compiled turns each copy into a few moves instead of a call.
template <size_t N>
void copyColumn(const uint8_t* in, size_t frames, uint8_t* out, size_t stride)
{
    for (size_t frame = 0; frame < frames; ++frame)
        std::memcpy(out + frame * stride, in + frame * N, N);
}

void copyColumn(const uint8_t* in, size_t frames, size_t frameBytes, uint8_t* out, size_t stride)
{
    switch (frameBytes) {
    case 2: return copyColumn<2>(in, frames, out, stride);
    case 3: return copyColumn<3>(in, frames, out, stride);
    case 4: return copyColumn<4>(in, frames, out, stride);
    case 6: return copyColumn<6>(in, frames, out, stride);
    case 8: return copyColumn<8>(in, frames, out, stride);
    case 12: return copyColumn<12>(in, frames, out, stride);
    case 16: return copyColumn<16>(in, frames, out, stride);
    case 24: return copyColumn<24>(in, frames, out, stride);
    default:
        for (size_t frame = 0; frame < frames; ++frame)
            std::memcpy(out + frame * stride, in + frame * frameBytes, frameBytes);
    }
}

// Two or more sources whose frames are all of one size from 2 to 4 bytes, for the transposing
// forms, with the frames those may write; false for other layouts (a lone source is a copy).
bool columnsOf(std::span<const PcmRun> sources, size_t count, PcmColumns& columns)
{
    constexpr size_t kOverrun = 16; // bytes a form may read past a source's frames or write past its own
    if (sources.size() < 2 || sources.size() > PcmColumns::kMaxSources)
        return false;
    const size_t bytes = sources.front().frameBytes;
    if (bytes < pcm::kMinSampleBytes || bytes > pcm::kMaxSampleBytes)
        return false;
    const size_t stride = bytes * sources.size(), past = (kOverrun + stride - 1) / stride;
    columns.sourceCount = sources.size();
    columns.frameBytes = bytes;
    columns.frames = count > past ? count - past : 0;
    for (size_t index = 0; index < sources.size(); ++index) {
        if (sources[index].frameBytes != bytes)
            return false;
        const size_t size = sources[index].data.size();
        columns.sources[index] = sources[index].data.data();
        columns.frames = std::min(columns.frames, size > kOverrun ? (size - kOverrun) / bytes : 0);
    }
    for (size_t index = sources.size(); index % 4; ++index)
        columns.sources[index] = columns.sources[index - 1];
    return true;
}

// Writes the leading frames every source holds with the widest vector form the processor has;
// answers how many, which the scalar form then continues from.
size_t interleaveVectorFrames(std::span<const PcmRun> sources, size_t count, uint8_t* destination)
{
    const SimdLevel level = videoSimdLevel();
    if (level == SimdLevel::Scalar)
        return 0;
    if (PcmColumns columns; columnsOf(sources, count, columns))
        return level == SimdLevel::Avx2 ? pcm::avx2::transpose(columns, destination) : pcm::sse41::transpose(columns, destination);
    PcmGatherPlan plan;
    planPcmGather(sources, count, level == SimdLevel::Avx2 ? 2 : 1, plan);
    if (level == SimdLevel::Avx2)
        pcm::avx2::gather(plan, destination);
    else
        pcm::sse41::gather(plan, destination);
    return plan.groups * plan.groupFrames;
}

} // namespace

size_t interleavePcm(std::span<const PcmRun> sources, size_t count, uint8_t* destination)
{
    if (count == 0)
        return 0; // nothing to write, and `destination` may be null
    size_t stride = 0;
    for (const PcmRun& source : sources)
        stride += source.frameBytes;
    const size_t done = interleaveVectorFrames(sources, count, destination);
    size_t given = count;
    size_t column = 0;
    // Source by source: each fills its column of every frame left, silence past what it holds.
    for (const PcmRun& source : sources) {
        const size_t held = std::min(count, source.frameBytes ? source.data.size() / source.frameBytes : 0);
        given = std::min(given, held);
        const size_t from = std::min(done, held);
        copyColumn(source.data.data() + from * source.frameBytes, held - from, source.frameBytes,
                   destination + from * stride + column, stride);
        for (size_t frame = held; frame < count; ++frame)
            std::memset(destination + frame * stride + column, 0, source.frameBytes);
        column += source.frameBytes;
    }
    return given;
}

// Room for a picture's frames (at most 1602 at 48 kHz) plus one access unit decoded with the
// doubled rate (2048 frames) that arrives while the track is still short of them.
constexpr size_t kRingFrames = 4096;

PcmInterleaver::PcmInterleaver(std::vector<size_t> frameBytes)
{
    for (const size_t size : frameBytes) {
        Ring ring;
        ring.frameBytes = std::max<size_t>(size, 1);
        ring.bytes.assign(std::bit_ceil(ring.frameBytes * kRingFrames), 0);
        m_tracks.push_back(std::move(ring));
    }
}

bool PcmInterleaver::push(size_t track, std::span<const uint8_t> bytes)
{
    if (track >= m_tracks.size())
        return false;
    Ring& ring = m_tracks[track];
    const size_t skipped = std::min(ring.toSkip, bytes.size());
    ring.toSkip -= skipped;
    bytes = bytes.subspan(skipped);
    const size_t room = ring.bytes.size() - ring.held;
    const size_t kept = std::min(room, bytes.size());
    size_t writeAt = (ring.readAt + ring.held) % ring.bytes.size();
    for (size_t done = 0; done < kept;) {
        const size_t part = std::min(kept - done, ring.bytes.size() - writeAt);
        std::memcpy(ring.bytes.data() + writeAt, bytes.data() + done, part);
        done += part;
        writeAt = (writeAt + part) % ring.bytes.size();
    }
    ring.held += kept;
    return kept == bytes.size();
}

int64_t PcmInterleaver::available() const
{
    if (m_tracks.empty())
        return 0;
    const Ring& first = m_tracks.front();
    return int64_t(first.held / first.frameBytes) - int64_t((first.toSkip + first.frameBytes - 1) / first.frameBytes);
}

size_t PcmInterleaver::interleave(uint8_t* destination, size_t count)
{
    size_t given = count;
    for (const Ring& ring : m_tracks)
        given = std::min(given, ring.held / ring.frameBytes);
    for (size_t frame = 0; frame < count; ++frame) {
        for (Ring& ring : m_tracks) {
            if (ring.held >= ring.frameBytes) {
                // A ring's size is a multiple of its frame size times a power of two only when
                // the frame size is, so a frame may wrap: copy it byte run by byte run.
                for (size_t done = 0; done < ring.frameBytes;) {
                    const size_t part = std::min(ring.frameBytes - done, ring.bytes.size() - ring.readAt);
                    std::memcpy(destination + done, ring.bytes.data() + ring.readAt, part);
                    done += part;
                    ring.readAt = (ring.readAt + part) % ring.bytes.size();
                }
                ring.held -= ring.frameBytes;
            } else {
                std::memset(destination, 0, ring.frameBytes);
            }
            destination += ring.frameBytes;
        }
    }
    return given;
}

void PcmInterleaver::skip(size_t frames)
{
    for (Ring& ring : m_tracks) {
        ring.readAt = 0;
        ring.held = 0;
        ring.toSkip = frames * ring.frameBytes;
    }
}
