#include "encode/h264/MfxSession.h"

#include "base/MfxDispatcher.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

static_assert(MfxSession::kNone == MFX_ERR_NONE && MfxSession::kPartialAcceleration == MFX_WRN_PARTIAL_ACCELERATION &&
              MfxSession::kDeviceBusy == MFX_WRN_DEVICE_BUSY && MfxSession::kMoreData == MFX_ERR_MORE_DATA);

class MfxEncodeSession final : public MfxSession {
public:
    explicit MfxEncodeSession(std::unique_ptr<MfxDispatcher> sdk) : m_sdk(std::move(sdk)) {}

    ~MfxEncodeSession() override
    {
        if (m_initialised)
            m_sdk->encodeClose(m_sdk->session());
    }

    int queryIOSurf(const MfxVideoParams& params, int& suggested) override
    {
        setParams(params);
        mfxFrameAllocRequest request{};
        const mfxStatus status = m_sdk->encodeQueryIOSurf(m_sdk->session(), &m_params, &request);
        suggested = request.NumFrameSuggested;
        return int(status);
    }

    bool allocSurfaces(int count) override
    {
        const mfxFrameInfo& info = m_params.mfx.FrameInfo;
        const size_t pitch = info.Width;
        const size_t bytes = pitch * info.Height * 3 / 2;
        m_surfaces.assign(size_t(count), mfxFrameSurface1{});
        m_frames.assign(size_t(count), std::vector<uint8_t>(bytes));
        for (size_t index = 0; index < m_surfaces.size(); ++index) {
            mfxFrameSurface1& surface = m_surfaces[index];
            surface.Info = info;
            surface.Data.Y = m_frames[index].data();
            surface.Data.UV = surface.Data.Y + pitch * info.Height;
            surface.Data.PitchLow = mfxU16(pitch);
        }
        m_tasks.assign(size_t(count), Task{});
        return count > 0;
    }

    int init(const MfxVideoParams& params) override
    {
        setParams(params);
        const mfxStatus status = m_sdk->encodeInit(m_sdk->session(), &m_params);
        m_initialised = status == MFX_ERR_NONE || status == MFX_WRN_PARTIAL_ACCELERATION;
        for (Task& task : m_tasks)
            task.buffer.resize(size_t(params.targetKbps) * 1000);
        return int(status);
    }

    bool surfaceLocked(int surface) const override { return m_surfaces[size_t(surface)].Data.Locked != 0; }

    void surfacePlanes(int surface, uint8_t*& luma, uint8_t*& chroma, int32_t& pitch) override
    {
        mfxFrameData& data = m_surfaces[size_t(surface)].Data;
        luma = data.Y;
        chroma = data.UV;
        pitch = data.PitchLow;
    }

    int encodeFrameAsync(int surface, uint64_t timestamp, int task) override
    {
        mfxFrameSurface1* picture = surface >= 0 ? &m_surfaces[size_t(surface)] : nullptr;
        if (picture)
            picture->Data.TimeStamp = timestamp;
        Task& work = m_tasks[size_t(task)];
        for (;;) {
            work.stream.Data = work.buffer.data();
            work.stream.MaxLength = mfxU32(work.buffer.size());
            const mfxStatus status =
                m_sdk->encodeFrameAsync(m_sdk->session(), nullptr, picture, &work.stream, &work.sync);
            if (status != MFX_ERR_NOT_ENOUGH_BUFFER)
                return int(status);
            // The encoder tells the size its pictures need; the task's buffer grows to it.
            mfxVideoParam current{};
            if (m_sdk->encodeGetVideoParam(m_sdk->session(), &current) != MFX_ERR_NONE)
                return int(status);
            const size_t needed = size_t(current.mfx.BufferSizeInKB) * std::max<size_t>(current.mfx.BRCParamMultiplier, 1) * 1000;
            if (needed <= work.buffer.size())
                return int(status);
            work.buffer.resize(needed);
        }
    }

    int syncOperation(int task, uint32_t waitMs, MfxTaskOutput& output) override
    {
        Task& work = m_tasks[size_t(task)];
        const mfxStatus status = m_sdk->syncOperation(m_sdk->session(), work.sync, waitMs);
        if (status != MFX_ERR_NONE)
            return int(status);
        const uint8_t* begin = work.stream.Data + work.stream.DataOffset;
        output.data.assign(begin, begin + work.stream.DataLength);
        output.timestamp = work.stream.TimeStamp;
        output.frameType = work.stream.FrameType;
        work.stream.DataOffset = work.stream.DataLength = 0;
        work.sync = nullptr;
        return 0;
    }

private:
    struct Task {
        std::vector<uint8_t> buffer;
        mfxBitstream stream{};
        mfxSyncPoint sync = nullptr;
    };

    void setParams(const MfxVideoParams& params)
    {
        m_params = mfxVideoParam{};
        mfxFrameInfo& frame = m_params.mfx.FrameInfo;
        frame.FourCC = MFX_FOURCC_NV12;
        frame.ChromaFormat = MFX_CHROMAFORMAT_YUV420;
        frame.PicStruct = params.picStruct;
        frame.Width = params.width;
        frame.Height = params.height;
        frame.CropW = params.cropW;
        frame.CropH = params.cropH;
        frame.FrameRateExtN = params.frameRateExtN;
        frame.FrameRateExtD = params.frameRateExtD;
        frame.AspectRatioW = params.aspectRatioW;
        frame.AspectRatioH = params.aspectRatioH;
        m_params.mfx.CodecId = MFX_CODEC_AVC;
        m_params.mfx.CodecProfile = params.codecProfile;
        m_params.mfx.CodecLevel = params.codecLevel;
        m_params.mfx.TargetUsage = params.targetUsage;
        m_params.mfx.GopPicSize = params.gopPicSize;
        m_params.mfx.GopRefDist = params.gopRefDist;
        m_params.mfx.GopOptFlag = params.gopOptFlag;
        m_params.mfx.RateControlMethod = params.rateControlMethod;
        m_params.mfx.TargetKbps = params.targetKbps;
        m_params.IOPattern = MFX_IOPATTERN_IN_SYSTEM_MEMORY;
        m_coding = mfxExtCodingOption{};
        m_coding.Header.BufferId = MFX_EXTBUFF_CODING_OPTION;
        m_coding.Header.BufferSz = sizeof m_coding;
        m_coding.FramePicture = MFX_CODINGOPTION_ON;
        m_coding.CAVLC = params.cavlc ? MFX_CODINGOPTION_ON : MFX_CODINGOPTION_OFF;
        m_coding.AUDelimiter = MFX_CODINGOPTION_OFF;
        m_coding.PicTimingSEI = MFX_CODINGOPTION_OFF;
        m_extensions[0] = &m_coding.Header;
        m_params.ExtParam = m_extensions;
        m_params.NumExtParam = 1;
    }

    std::unique_ptr<MfxDispatcher> m_sdk;
    mfxVideoParam m_params{};
    mfxExtCodingOption m_coding{};
    mfxExtBuffer* m_extensions[1] = {};
    std::vector<mfxFrameSurface1> m_surfaces;
    std::vector<std::vector<uint8_t>> m_frames;
    std::vector<Task> m_tasks;
    bool m_initialised = false;
};

} // namespace

std::unique_ptr<MfxSession> openMfxSessionFrom(const std::string& dispatcherFile)
{
    std::unique_ptr<MfxDispatcher> sdk = MfxDispatcher::open("h264encoder", MFX_IMPL_HARDWARE_ANY, dispatcherFile);
    if (!sdk)
        return nullptr;
    return std::make_unique<MfxEncodeSession>(std::move(sdk));
}

std::unique_ptr<MfxSession> openMfxSession() { return openMfxSessionFrom(kMfxDispatcherLibrary); }
