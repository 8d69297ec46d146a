/*
 * Wraps picture memory and timecode values in DeckLink interfaces so that they can be passed to
 * the card as frames. A plain frame reports one buffer and carries a single timecode by value; the
 * stereo frame is such a frame for the left eye, with a second one embedded for the right. The
 * half view stores no picture data: it forwards to an underlying frame and adjusts the height, the
 * start address and the 3D answers. No Release here deletes its own object, so a pointer handed
 * out is good only while the owner keeps that object.
 */
#include "videoio/TessarayBMDFrames.h"

namespace {

// Packs the two low decimal digits into one byte, tens in the high nibble: 59 gives 5 << 4 | 9 =
// 0x59. The second % 10 keeps the tens within four bits, so GetBCD can OR the fields together
// without overlap; 123 loses its hundreds and gives 0x23.
uint32_t bcdByte(int32_t value)
{
    const auto v = uint32_t(value) & 0xFF;
    return (v / 10 % 10) << 4 | v % 10;
}

// The shared refusal of the QueryInterface methods: it clears the caller's pointer so that a stale
// address is not taken for an interface.
HRESULT giveNothing(void** out)
{
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

} // namespace

// ---- TessarayBMDTimecode ----------------------------------------------------------------

TessarayBMDTimecode::TessarayBMDTimecode(const TessarayTimecodeValue& value)
    : m_value(value), m_dropFrame(value.dropFrame)
{
}

// Takes a snapshot and keeps no pointer or reference to `other`. Null gives a default timecode, so
// SetTimecode(nullptr) on a frame resets its timecode.
TessarayBMDTimecode::TessarayBMDTimecode(IDeckLinkTimecode* other)
{
    // Zeroed first because the result of GetComponents is not checked: a component it does not
    // write stays 0.
    uint8_t hours = 0, minutes = 0, seconds = 0, frames = 0;
    if (!other)
        return;
    other->GetComponents(&hours, &minutes, &seconds, &frames);
    m_value.hours = hours;
    m_value.minutes = minutes;
    m_value.seconds = seconds;
    m_value.frames = frames;
    m_dropFrame = other->GetFlags() == bmdTimecodeIsDropFrame;
}

// Leaves m_refs alone: references taken on this object stay counted while SetTimecode replaces the
// value under their holders.
TessarayBMDTimecode& TessarayBMDTimecode::operator=(const TessarayBMDTimecode& other)
{
    m_value = other.m_value;
    m_dropFrame = other.m_dropFrame;
    return *this;
}

HRESULT TessarayBMDTimecode::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (!(iid == IID_IDeckLinkTimecode))
        return giveNothing(out);
    AddRef();
    *out = static_cast<IDeckLinkTimecode*>(this);
    return S_OK;
}

// Hours take the top byte and frames the lowest: 10:20:30:12 becomes 0x10203012.
BMDTimecodeBCD TessarayBMDTimecode::GetBCD()
{
    return bcdByte(m_value.hours) << 24 | bcdByte(m_value.minutes) << 16 | bcdByte(m_value.seconds) << 8
        | bcdByte(m_value.frames);
}

HRESULT TessarayBMDTimecode::GetComponents(uint8_t* hours, uint8_t* minutes, uint8_t* seconds, uint8_t* frames)
{
    // All four pointers are checked before the first write, so a refused call changes nothing.
    if (!hours || !minutes || !seconds || !frames)
        return E_POINTER;
    *hours = uint8_t(m_value.hours);
    *minutes = uint8_t(m_value.minutes);
    *seconds = uint8_t(m_value.seconds);
    *frames = uint8_t(m_value.frames);
    return S_OK;
}

HRESULT TessarayBMDTimecode::GetString(std::string* text)
{
    if (!text)
        return E_POINTER;
    text->clear();
    return S_OK;
}

BMDTimecodeFlags TessarayBMDTimecode::GetFlags()
{
    return m_dropFrame ? bmdTimecodeIsDropFrame : bmdTimecodeFlagDefault;
}

HRESULT TessarayBMDTimecode::GetTimecodeUserBits(BMDTimecodeUserBits* userBits)
{
    if (!userBits)
        return E_POINTER;
    *userBits = 0;
    return S_OK;
}

// ---- TessarayBMDVideoFrame --------------------------------------------------------------

TessarayBMDVideoFrame::TessarayBMDVideoFrame(void* data, int32_t width, int32_t height, int32_t rowBytes,
                                             BMDPixelFormat pixelFormat, BMDFrameFlags flags)
    : m_data(data), m_pixelFormat(pixelFormat), m_width(width), m_height(height), m_rowBytes(rowBytes), m_flags(flags)
{
}

HRESULT TessarayBMDVideoFrame::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    // Both identifiers get the same address because the mutable interface derives from the plain
    // one. The cast below matters: a void pointer carries no type, so it must hold the address of
    // the interface itself.
    if (!(iid == IID_IDeckLinkVideoFrame) && !(iid == IID_IDeckLinkMutableVideoFrame))
        return giveNothing(out);
    AddRef();
    *out = static_cast<IDeckLinkMutableVideoFrame*>(this);
    return S_OK;
}

HRESULT TessarayBMDVideoFrame::GetBytes(void** buffer)
{
    if (!buffer)
        return E_POINTER;
    *buffer = m_data;
    return S_OK;
}

// Gives the address of the embedded object, so a holder sees the new value after a later
// SetTimecode, and the pointer dies with the frame.
HRESULT TessarayBMDVideoFrame::GetTimecode(BMDTimecodeFormat, IDeckLinkTimecode** timecode)
{
    if (!timecode)
        return E_POINTER;
    *timecode = &m_timecode;
    return S_OK;
}

HRESULT TessarayBMDVideoFrame::GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary)
{
    if (!ancillary)
        return E_POINTER;
    *ancillary = nullptr;
    return S_OK;
}

HRESULT TessarayBMDVideoFrame::SetFlags(BMDFrameFlags flags)
{
    m_flags = flags;
    return S_OK;
}

// The frame has one timecode for all formats, so setting it for one format replaces it for the
// others too.
HRESULT TessarayBMDVideoFrame::SetTimecode(BMDTimecodeFormat, IDeckLinkTimecode* timecode)
{
    m_timecode = TessarayBMDTimecode(timecode);
    return S_OK;
}

HRESULT TessarayBMDVideoFrame::SetTimecodeFromComponents(BMDTimecodeFormat, uint8_t hours, uint8_t minutes,
                                                         uint8_t seconds, uint8_t frames, BMDTimecodeFlags flags)
{
    TessarayTimecodeValue value;
    value.hours = hours;
    value.minutes = minutes;
    value.seconds = seconds;
    value.frames = frames;
    value.dropFrame = flags == bmdTimecodeIsDropFrame;
    m_timecode = TessarayBMDTimecode(value);
    return S_OK;
}

HRESULT TessarayBMDVideoFrame::SetAncillaryData(IDeckLinkVideoFrameAncillary*)
{
    return S_OK;
}

// The bits are dropped; the embedded timecode goes on reporting 0 for them.
HRESULT TessarayBMDVideoFrame::SetTimecodeUserBits(BMDTimecodeFormat, BMDTimecodeUserBits)
{
    return S_OK;
}

// ---- TessarayBMDStereoVideoFrame --------------------------------------------------------

TessarayBMDStereoVideoFrame::TessarayBMDStereoVideoFrame(void* leftData, void* rightData, int32_t width,
                                                         int32_t height, int32_t rowBytes, BMDPixelFormat pixelFormat,
                                                         BMDFrameFlags flags)
    : TessarayBMDVideoFrame(leftData, width, height, rowBytes, pixelFormat, flags),
      m_right(rightData, width, height, rowBytes, pixelFormat, flags)
{
}

// Answers the 3D interface here because the base part does not know it. The two interfaces sit at
// different addresses within the object, hence a separate cast for each.
HRESULT TessarayBMDStereoVideoFrame::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IDeckLinkVideoFrame3DExtensions) {
        AddRef();
        *out = static_cast<IDeckLinkVideoFrame3DExtensions*>(this);
        return S_OK;
    }
    return TessarayBMDVideoFrame::QueryInterface(iid, out);
}

// The right eye is a plain frame with its own flags and timecode: SetFlags and SetTimecode on the
// stereo frame reach the left eye alone.
HRESULT TessarayBMDStereoVideoFrame::GetFrameForRightEye(IDeckLinkVideoFrame** rightEye)
{
    if (!rightEye)
        return E_POINTER;
    *rightEye = &m_right;
    return S_OK;
}

// ---- TessarayVideoOutFrame --------------------------------------------------------------

TessarayVideoOutFrame::TessarayVideoOutFrame(IDeckLinkMutableVideoFrame* frame, bool halfHeight, bool secondHalf)
    : m_frame(frame), m_halfHeight(halfHeight), m_secondHalf(secondHalf)
{
    // Balanced by the Release in the destructor. `frame` is used at once and must not be null.
    m_frame->AddRef();
    // Widened before multiplying, so the product is formed in 64 bits. With 5120 bytes per row and
    // 2160 lines the whole is 11059200 bytes and the half 5529600, which is where row 1080 starts.
    m_halfSize = uint64_t(m_frame->GetRowBytes()) * uint64_t(m_frame->GetHeight());
    if (halfHeight)
        m_halfSize /= 2;
}

TessarayVideoOutFrame::~TessarayVideoOutFrame()
{
    if (m_rightEye)
        m_rightEye->Release();
    m_frame->Release();
}

HRESULT TessarayVideoOutFrame::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (!(iid == IID_IDeckLinkVideoFrame3DExtensions))
        return giveNothing(out);
    AddRef();
    *out = static_cast<IDeckLinkVideoFrame3DExtensions*>(this);
    return S_OK;
}

long TessarayVideoOutFrame::GetHeight()
{
    return m_halfHeight ? m_frame->GetHeight() / 2 : m_frame->GetHeight();
}

HRESULT TessarayVideoOutFrame::GetBytes(void** buffer)
{
    const HRESULT result = m_frame->GetBytes(buffer);
    // The pointer is moved only after a successful call, since a failed one may have left nothing
    // to offset.
    if (result == S_OK && m_secondHalf)
        *buffer = static_cast<uint8_t*>(*buffer) + m_halfSize;
    return result;
}

// Timecode calls go to the underlying frame, so two views of one frame share its timecode, and
// setting it through either changes both.
HRESULT TessarayVideoOutFrame::GetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode** timecode)
{
    return m_frame->GetTimecode(format, timecode);
}

HRESULT TessarayVideoOutFrame::GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary)
{
    return m_frame->GetAncillaryData(ancillary);
}

HRESULT TessarayVideoOutFrame::SetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode* timecode)
{
    return m_frame->SetTimecode(format, timecode);
}

HRESULT TessarayVideoOutFrame::SetTimecodeFromComponents(BMDTimecodeFormat format, uint8_t hours, uint8_t minutes,
                                                         uint8_t seconds, uint8_t frames, BMDTimecodeFlags flags)
{
    return m_frame->SetTimecodeFromComponents(format, hours, minutes, seconds, frames, flags);
}

HRESULT TessarayVideoOutFrame::SetAncillaryData(IDeckLinkVideoFrameAncillary* ancillary)
{
    return m_frame->SetAncillaryData(ancillary);
}

HRESULT TessarayVideoOutFrame::SetTimecodeUserBits(BMDTimecodeFormat format, BMDTimecodeUserBits userBits)
{
    return m_frame->SetTimecodeUserBits(format, userBits);
}

BMD3DPackingFormat TessarayVideoOutFrame::Get3DPackingFormat()
{
    return m_secondHalf ? bmdVideo3DPackingRightOnly : bmdVideo3DPackingLeftOnly;
}

// The bottom view is itself the right eye, so it offers no other, even with one attached. S_FALSE
// comes with a null pointer.
HRESULT TessarayVideoOutFrame::GetFrameForRightEye(IDeckLinkVideoFrame** rightEye)
{
    if (!rightEye)
        return E_POINTER;
    *rightEye = m_secondHalf ? nullptr : m_rightEye;
    return *rightEye ? S_OK : S_FALSE;
}

void TessarayVideoOutFrame::setRightEyeFrame(IDeckLinkVideoFrame* frame)
{
    // The new frame is referenced before the old one is released, so attaching the same frame
    // again cannot drop its last reference. Null just detaches.
    if (frame)
        frame->AddRef();
    if (m_rightEye)
        m_rightEye->Release();
    m_rightEye = frame;
}
