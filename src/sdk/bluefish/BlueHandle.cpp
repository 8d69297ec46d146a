// The C form of the card operations: a handle is a card object.

#include "sdk/bluefish/BlueVelvet.h"

namespace {

// The cast undoes the conversion to void* in bfcFactory, so the handle must be that very pointer;
// no other pointer can be detected here. Null stays null, which is what onCard tests for.
BlueVelvet4* cardOf(BfcHandle handle)
{
    return static_cast<BlueVelvet4*>(handle);
}

// Runs `op` on the handle's card object; BLUE_INVALID_ARG for a null handle or address.
template <typename Op>
int onCard(BfcHandle handle, const void* address, Op op)
{
    // Calls without an output address pass the handle a second time, so the test comes down to the
    // handle. The operation runs only when both are non-null and may therefore dereference that
    // address; further pointers, such as overlapped or memory, reach the card object untested.
    auto* card = cardOf(handle);
    return card && address ? op(*card) : BLUE_INVALID_ARG;
}

// The handle is only tested for null: the callers compute the value from the mode and formats
// alone, so the card need not be attached. A value of 0 marks an invalid mode or format; it is
// still stored, and the result is BLUE_FAIL.
int geometry(BfcHandle handle, uint32_t* out, uint32_t value)
{
    if (!handle || !out)
        return BLUE_INVALID_ARG;
    *out = value;
    return value ? BLUE_OK : BLUE_FAIL;
}

} // namespace

BfcHandle bfcFactory()
{
    // The caller owns the object and gives it up with bfcDestroy.
    return BlueVelvetFactory4();
}

void bfcDestroy(BfcHandle handle)
{
    BlueVelvetDestroy(cardOf(handle));
}

BlueVelvet4* bfcCardObject(BfcHandle handle)
{
    return cardOf(handle);
}

const char* bfcGetVersion()
{
    // GetVersion returns a temporary string; the static copy keeps the returned characters valid
    // after this call.
    static const std::string version = BlueVelvet4::GetVersion();
    return version.c_str();
}

int bfcEnumerate(BfcHandle handle, int32_t* count)
{
    return onCard(handle, count, [&](BlueVelvet4& card) { return card.Enumerate(*count); });
}

int bfcAttach(BfcHandle handle, int32_t cardId)
{
    return onCard(handle, handle, [&](BlueVelvet4& card) { return card.Attach(cardId, 0); });
}

int bfcDetach(BfcHandle handle)
{
    return onCard(handle, handle, [](BlueVelvet4& card) { return card.Detach(); });
}

int bfcQueryCardType(BfcHandle handle, int32_t* cardType, int32_t cardId)
{
    return onCard(handle, cardType, [&](BlueVelvet4& card) {
        *cardType = card.QueryCardType(cardId);
        // An unknown card gives -1, which is stored as well, so the caller sees both the -1 and
        // BLUE_NO_CARD.
        return *cardType < 0 ? BLUE_NO_CARD : BLUE_OK;
    });
}

int bfcSetCardProperty32(BfcHandle handle, int32_t property, uint32_t value)
{
    return onCard(handle, handle, [&](BlueVelvet4& card) {
        // A new VARIANT already has the type VT_UI4; with another type SetCardProperty returns
        // BLUE_INVALID_ARG.
        VARIANT v;
        v.ulVal = value;
        return card.SetCardProperty(property, v);
    });
}

int bfcQueryCardProperty32(BfcHandle handle, int32_t property, uint32_t* value)
{
    return onCard(handle, value, [&](BlueVelvet4& card) {
        VARIANT v;
        // Some queries take an argument in the value: for bpInputLinkType the caller stores
        // connector id 202 and gets the link type of SDI input A back in the same place. The
        // caller must therefore set *value before the call.
        v.ulVal = *value;
        // The result is held back until the value is copied out, so *value is assigned on failure
        // too.
        const int result = card.QueryCardProperty(property, v);
        *value = v.ulVal;
        return result;
    });
}

int bfcWaitVideoInputSync(BfcHandle handle, uint32_t updateFormat, uint32_t* fieldCount)
{
    // The count is passed on by reference, so its address must stay valid for as long as the call
    // blocks.
    return onCard(handle, fieldCount, [&](BlueVelvet4& card) { return card.WaitVideoInputSync(updateFormat, *fieldCount); });
}

int bfcWaitVideoOutputSync(BfcHandle handle, uint32_t updateFormat, uint32_t* fieldCount)
{
    return onCard(handle, fieldCount, [&](BlueVelvet4& card) { return card.WaitVideoOutputSync(updateFormat, *fieldCount); });
}

int bfcVideoCaptureStart(BfcHandle handle)
{
    return onCard(handle, handle, [](BlueVelvet4& card) { return card.VideoCaptureStart(); });
}

int bfcVideoCaptureStop(BfcHandle handle)
{
    return onCard(handle, handle, [](BlueVelvet4& card) { return card.VideoCaptureStop(); });
}

int bfcRenderBufferCapture(BfcHandle handle, uint32_t tag)
{
    return onCard(handle, handle, [&](BlueVelvet4& card) { return card.RenderBufferCapture(tag); });
}

int bfcGetCaptureVideoFrameInfoEx(BfcHandle handle, OVERLAPPED* overlapped, BlueCaptureFrameInfo* info,
                                  int32_t reserved, uint32_t* fifoFrames)
{
    return onCard(handle, info, [&](BlueVelvet4& card) {
        return card.GetCaptureVideoFrameInfoEx(overlapped, *info, reserved, fifoFrames);
    });
}

int bfcVideoPlaybackStop(BfcHandle handle, int32_t wait, int32_t flush)
{
    return onCard(handle, handle, [&](BlueVelvet4& card) { return card.VideoPlaybackStop(wait, flush); });
}

int bfcRenderBufferUpdate(BfcHandle handle, uint32_t tag)
{
    return onCard(handle, handle, [&](BlueVelvet4& card) { return card.RenderBufferUpdate(tag); });
}

int bfcSystemBufferReadAsync(BfcHandle handle, void* memory, uint32_t bytes, OVERLAPPED* overlapped, uint32_t tag,
                             uint32_t offset)
{
    // A result above 0 is no error: without overlapped it is the number of bytes transferred. With
    // it, 0 means the transfer has started, and memory must stay valid until it completes.
    return onCard(handle, handle,
                  [&](BlueVelvet4& card) { return card.SystemBufferReadAsync(memory, bytes, overlapped, tag, offset); });
}

int bfcSystemBufferWriteAsync(BfcHandle handle, void* memory, uint32_t bytes, OVERLAPPED* overlapped, uint32_t tag,
                              uint32_t offset)
{
    return onCard(handle, handle,
                  [&](BlueVelvet4& card) { return card.SystemBufferWriteAsync(memory, bytes, overlapped, tag, offset); });
}

int bfcGetWindowsDriverHandle(BfcHandle handle, HANDLE* driver)
{
    // The driver handle belongs to the card object: the caller does not free it and must not use
    // it after bfcDestroy.
    return onCard(handle, driver, [&](BlueVelvet4& card) {
        *driver = card.GetWindowsDriverHandle();
        return BLUE_OK;
    });
}

int bfcGetPixelsPerLine(BfcHandle handle, uint32_t videoMode, uint32_t* pixels)
{
    return geometry(handle, pixels, BlueVelvetLinePixels(videoMode));
}

int bfcGetLinesPerFrame(BfcHandle handle, uint32_t videoMode, uint32_t updateFormat, uint32_t* lines)
{
    return geometry(handle, lines, BlueVelvetFrameLines(videoMode, updateFormat));
}

int bfcGetBytesPerLine(BfcHandle handle, uint32_t videoMode, uint32_t memoryFormat, uint32_t* bytes)
{
    return geometry(handle, bytes, BlueVelvetLineBytes(videoMode, memoryFormat));
}

int bfcGetBytesPerFrame(BfcHandle handle, uint32_t videoMode, uint32_t memoryFormat, uint32_t updateFormat,
                        uint32_t* bytes)
{
    return geometry(handle, bytes, BlueVelvetFrameBytes(videoMode, memoryFormat, updateFormat));
}

int bfcGetGoldenValue(BfcHandle handle, uint32_t videoMode, uint32_t memoryFormat, uint32_t updateFormat,
                      uint32_t* golden)
{
    return geometry(handle, golden, BlueVelvetGolden(videoMode, memoryFormat, updateFormat));
}
