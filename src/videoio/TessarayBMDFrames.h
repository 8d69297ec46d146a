#pragma once
// Our own memory handed to the DeckLink card as card frames: a video frame over one buffer, a
// stereo frame over two, a view of one half of another frame, and a timecode over a timecode
// value. The card may AddRef and Release them, but never ends their life: the creator (the
// DeckLink output) keeps each object while the card may use it and deletes it itself. None of
// them owns the picture memory.

#include "sdk/decklink/DeckLinkAPI.h"

#include "utils/TessarayTimecode.h"

#include <atomic>

class TessarayBMDTimecode final : public IDeckLinkTimecode {
public:
    TessarayBMDTimecode() = default;
    // The value whole; the drop flag reported is the value's.
    explicit TessarayBMDTimecode(const TessarayTimecodeValue& value);
    // Hours, minutes, seconds and frames of `other`, the rest zero; drop frame only when its
    // flags are exactly the drop-frame flag.
    explicit TessarayBMDTimecode(IDeckLinkTimecode* other);
    // Copies the value and the drop flag, never the count.
    TessarayBMDTimecode& operator=(const TessarayBMDTimecode& other);
    TessarayBMDTimecode(const TessarayBMDTimecode& other) : m_value(other.m_value), m_dropFrame(other.m_dropFrame) {}
    ~TessarayBMDTimecode() = default;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return ULONG(++m_refs); }
    ULONG Release() override { return ULONG(--m_refs); }
    BMDTimecodeBCD GetBCD() override;
    HRESULT GetComponents(uint8_t* hours, uint8_t* minutes, uint8_t* seconds, uint8_t* frames) override;
    // No text form: an empty text.
    HRESULT GetString(std::string* text) override;
    BMDTimecodeFlags GetFlags() override;
    HRESULT GetTimecodeUserBits(BMDTimecodeUserBits* userBits) override;

    const TessarayTimecodeValue& value() const { return m_value; }

private:
    TessarayTimecodeValue m_value;
    bool m_dropFrame = false;
    std::atomic<int32_t> m_refs{1};
};

class TessarayBMDVideoFrame : public IDeckLinkMutableVideoFrame {
public:
    TessarayBMDVideoFrame(void* data, int32_t width, int32_t height, int32_t rowBytes, BMDPixelFormat pixelFormat,
                          BMDFrameFlags flags);
    virtual ~TessarayBMDVideoFrame() = default;
    TessarayBMDVideoFrame(const TessarayBMDVideoFrame&) = delete;
    TessarayBMDVideoFrame& operator=(const TessarayBMDVideoFrame&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    // Count nothing: the creator owns the object.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    long GetWidth() override { return m_width; }
    long GetHeight() override { return m_height; }
    long GetRowBytes() override { return m_rowBytes; }
    BMDPixelFormat GetPixelFormat() override { return m_pixelFormat; }
    BMDFrameFlags GetFlags() override { return m_flags; }
    HRESULT GetBytes(void** buffer) override;
    // The embedded timecode, whatever the format, without an added reference.
    HRESULT GetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode** timecode) override;
    // None.
    HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) override;
    HRESULT SetFlags(BMDFrameFlags flags) override;
    HRESULT SetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode* timecode) override;
    HRESULT SetTimecodeFromComponents(BMDTimecodeFormat format, uint8_t hours, uint8_t minutes, uint8_t seconds,
                                      uint8_t frames, BMDTimecodeFlags flags) override;
    // Ignored.
    HRESULT SetAncillaryData(IDeckLinkVideoFrameAncillary* ancillary) override;
    HRESULT SetTimecodeUserBits(BMDTimecodeFormat format, BMDTimecodeUserBits userBits) override;

    const TessarayBMDTimecode& timecode() const { return m_timecode; }

private:
    void* m_data;
    BMDPixelFormat m_pixelFormat;
    int32_t m_width;
    int32_t m_height;
    int32_t m_rowBytes;
    BMDFrameFlags m_flags;
    TessarayBMDTimecode m_timecode;
};

// A 3D output frame: the base part is the left eye. The output allocates and frees both eyes'
// memory.
class TessarayBMDStereoVideoFrame final : public TessarayBMDVideoFrame, public IDeckLinkVideoFrame3DExtensions {
public:
    TessarayBMDStereoVideoFrame(void* leftData, void* rightData, int32_t width, int32_t height, int32_t rowBytes,
                                BMDPixelFormat pixelFormat, BMDFrameFlags flags);

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // Left only.
    BMD3DPackingFormat Get3DPackingFormat() override { return bmdVideo3DPackingLeftOnly; }
    // The embedded right eye, without an added reference.
    HRESULT GetFrameForRightEye(IDeckLinkVideoFrame** rightEye) override;

private:
    TessarayBMDVideoFrame m_right;
};

// One image of a frame that holds two, one above the other (the left eye on top): the top
// half, or with `secondHalf` the bottom one. It holds a reference to the frame (and to an
// attached right-eye frame) until its owner deletes it.
class TessarayVideoOutFrame final : public IDeckLinkMutableVideoFrame, public IDeckLinkVideoFrame3DExtensions {
public:
    TessarayVideoOutFrame(IDeckLinkMutableVideoFrame* frame, bool halfHeight, bool secondHalf);
    ~TessarayVideoOutFrame();
    TessarayVideoOutFrame(const TessarayVideoOutFrame&) = delete;
    TessarayVideoOutFrame& operator=(const TessarayVideoOutFrame&) = delete;

    // Only the 3D extensions are answered.
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return ULONG(++m_refs); }
    ULONG Release() override { return ULONG(--m_refs); }
    long GetWidth() override { return m_frame->GetWidth(); }
    long GetHeight() override;
    long GetRowBytes() override { return m_frame->GetRowBytes(); }
    BMDPixelFormat GetPixelFormat() override { return m_frame->GetPixelFormat(); }
    BMDFrameFlags GetFlags() override { return m_frame->GetFlags(); }
    HRESULT GetBytes(void** buffer) override;
    HRESULT GetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode** timecode) override;
    HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) override;
    HRESULT SetFlags(BMDFrameFlags flags) override { return m_frame->SetFlags(flags); }
    HRESULT SetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode* timecode) override;
    HRESULT SetTimecodeFromComponents(BMDTimecodeFormat format, uint8_t hours, uint8_t minutes, uint8_t seconds,
                                      uint8_t frames, BMDTimecodeFlags flags) override;
    HRESULT SetAncillaryData(IDeckLinkVideoFrameAncillary* ancillary) override;
    HRESULT SetTimecodeUserBits(BMDTimecodeFormat format, BMDTimecodeUserBits userBits) override;
    // 'righ' for the second half, 'left' otherwise.
    BMD3DPackingFormat Get3DPackingFormat() override;
    // S_FALSE for the second half and when no right eye is attached.
    HRESULT GetFrameForRightEye(IDeckLinkVideoFrame** rightEye) override;

    // Attaches a right-eye frame, holding a reference to it (and letting go of an earlier one).
    void setRightEyeFrame(IDeckLinkVideoFrame* frame);

private:
    IDeckLinkMutableVideoFrame* m_frame;
    IDeckLinkVideoFrame* m_rightEye = nullptr;
    uint64_t m_halfSize;
    bool m_halfHeight;
    bool m_secondHalf;
    std::atomic<int32_t> m_refs{0};
};
