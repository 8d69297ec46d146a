/*
 * Runs the decoder interface on Intel's SDK, translating the bitstream descriptor each way and
 * passing status codes through as integers. decodeHeader() fills m_params, on which queryIOSurf(),
 * allocSurfaces() and init() build, so it must come first. decodeFrameAsync() then leaves a sync
 * point in m_sync for syncOperation() to wait on. The surfaces and their pixel memory belong to
 * the session object.
 */
#include "decode/MfxDecodeSession.h"

#include "base/MfxDispatcher.h"

#include <utility>
#include <vector>

namespace {

// Statuses are cast to int and compared with these constants, so the numbers must equal the SDK's.
static_assert(MfxDecodeSession::kNone == MFX_ERR_NONE &&
              MfxDecodeSession::kPartialAcceleration == MFX_WRN_PARTIAL_ACCELERATION &&
              MfxDecodeSession::kMoreData == MFX_ERR_MORE_DATA && MfxDecodeSession::kMoreSurface == MFX_ERR_MORE_SURFACE);

class MfxDecoder final : public MfxDecodeSession {
public:
    explicit MfxDecoder(std::unique_ptr<MfxDispatcher> sdk) : m_sdk(std::move(sdk)) {}

    ~MfxDecoder() override
    {
        // Closed here, before the members go, because the SDK may still be using the surfaces and
        // their pixels until then.
        if (m_initialised)
            m_sdk->decodeClose(m_sdk->session());
    }

    int decodeHeader(MfxBitstream& stream, MfxDecodeFrameInfo& info) override
    {
        // Starts from zeros so that nothing of an earlier stream's header remains.
        m_params = mfxVideoParam{};
        m_params.mfx.CodecId = MFX_CODEC_AVC;
        mfxBitstream bits = toSdk(stream);
        const mfxStatus status = m_sdk->decodeHeader(m_sdk->session(), &bits, &m_params);
        // Copies back how far the SDK read, whatever the status.
        fromSdk(bits, stream);
        const mfxFrameInfo& frame = m_params.mfx.FrameInfo;
        info.width = frame.Width;
        info.height = frame.Height;
        info.cropW = frame.CropW;
        info.cropH = frame.CropH;
        info.picStruct = frame.PicStruct;
        return int(status);
    }

    int queryIOSurf(const MfxDecodeFrameInfo&, int& suggested) override
    {
        m_params.IOPattern = MFX_IOPATTERN_OUT_SYSTEM_MEMORY;
        mfxFrameAllocRequest request{};
        const mfxStatus status = m_sdk->decodeQueryIOSurf(m_sdk->session(), &m_params, &request);
        suggested = request.NumFrameSuggested;
        return int(status);
    }

    bool allocSurfaces(int count, const MfxDecodeFrameInfo& info) override
    {
        const size_t pitch = info.width;
        // NV12 takes a full luma plane and a half-height plane of interleaved chroma: 1920 x 1088
        // needs 2,088,960 + 1,044,480 = 3,133,440 bytes, with UV starting at 2,088,960.
        const size_t bytes = pitch * info.height * 3 / 2;
        // The SDK is given pointers into this vector, and finished pictures are found by address,
        // so it must not be resized while decoding runs.
        m_surfaces.assign(size_t(count), mfxFrameSurface1{});
        m_frames.assign(size_t(count), std::vector<uint8_t>(bytes));
        for (size_t index = 0; index < m_surfaces.size(); ++index) {
            mfxFrameSurface1& surface = m_surfaces[index];
            surface.Info = m_params.mfx.FrameInfo;
            surface.Data.Y = m_frames[index].data();
            surface.Data.UV = surface.Data.Y + pitch * info.height;
            surface.Data.PitchLow = mfxU16(pitch);
        }
        return count > 0;
    }

    int init(const MfxDecodeFrameInfo&) override
    {
        m_params.IOPattern = MFX_IOPATTERN_OUT_SYSTEM_MEMORY;
        const mfxStatus status = m_sdk->decodeInit(m_sdk->session(), &m_params);
        // Partial acceleration is only a warning: the decoder is open and has to be closed later.
        m_initialised = status == MFX_ERR_NONE || status == MFX_WRN_PARTIAL_ACCELERATION;
        return int(status);
    }

    bool surfaceLocked(int surface) const override { return m_surfaces[size_t(surface)].Data.Locked != 0; }

    void surfacePlanes(int surface, const uint8_t*& luma, const uint8_t*& chroma, int32_t& pitch) const override
    {
        const mfxFrameData& data = m_surfaces[size_t(surface)].Data;
        luma = data.Y;
        chroma = data.UV;
        pitch = data.PitchLow;
    }

    int decodeFrameAsync(MfxBitstream* stream, int surface, int& output) override
    {
        mfxBitstream bits{};
        if (stream)
            bits = toSdk(*stream);
        mfxFrameSurface1* finished = nullptr;
        // Cleared so that a call which starts no work cannot leave syncOperation() waiting on an
        // earlier one.
        m_sync = nullptr;
        const mfxStatus status = m_sdk->decodeFrameAsync(m_sdk->session(), stream ? &bits : nullptr,
                                                         &m_surfaces[size_t(surface)], &finished, &m_sync);
        if (stream)
            fromSdk(bits, *stream);
        output = -1;
        // The finished surface may be another than the working one, since pictures come out in
        // display order; its address gives the index, and no picture leaves -1.
        for (size_t index = 0; finished && index < m_surfaces.size(); ++index)
            if (&m_surfaces[index] == finished)
                output = int(index);
        return int(status);
    }

    int syncOperation(uint32_t waitMs) override
    {
        // Without a sync point the answer is an error, not success.
        return m_sync ? int(m_sdk->syncOperation(m_sdk->session(), m_sync, waitMs)) : int(MFX_ERR_NULL_PTR);
    }

private:
    static mfxBitstream toSdk(const MfxBitstream& stream)
    {
        mfxBitstream bits{};
        bits.Data = stream.data;
        bits.DataOffset = stream.dataOffset;
        bits.DataLength = stream.dataLength;
        bits.MaxLength = stream.maxLength;
        return bits;
    }

    static void fromSdk(const mfxBitstream& bits, MfxBitstream& stream)
    {
        stream.dataOffset = bits.DataOffset;
        stream.dataLength = bits.DataLength;
    }

    std::unique_ptr<MfxDispatcher> m_sdk;
    mfxVideoParam m_params{};
    std::vector<mfxFrameSurface1> m_surfaces;
    std::vector<std::vector<uint8_t>> m_frames;
    mfxSyncPoint m_sync = nullptr;
    bool m_initialised = false;
};

} // namespace

std::unique_ptr<MfxDecodeSession> openMfxDecodeSessionFrom(const std::string& dispatcherFile)
{
    std::unique_ptr<MfxDispatcher> sdk = MfxDispatcher::open("h264decoder", MFX_IMPL_AUTO, dispatcherFile);
    if (!sdk)
        return nullptr;
    return std::make_unique<MfxDecoder>(std::move(sdk));
}

std::unique_ptr<MfxDecodeSession> openMfxDecodeSession() { return openMfxDecodeSessionFrom(kMfxDispatcherLibrary); }
