#pragma once
// The Bluefish-shaped card library over the virtual card: card objects and the same operations
// as C functions on a handle, plus the frame geometry of the video modes and memory formats.
//
// Cards are the boards of maker "bluefish" in the active rig (sdk/vcard/Rig.h), numbered from 1
// in rig order. A card object is attached to one card; what it sets lives on the card (every
// object attached to the card sees it), except its default input and output channel, which each
// object chooses for itself and which direct the channel properties, waits and transfers.
// Every blocking call returns when the card object is detached or destroyed on another thread
// and when the board goes away.

#include "sdk/bluefish/BlueTypes.h"

#include <memory>
#include <string>

namespace bluefish {
class CardSession;
}

class BlueVelvet4 {
public:
    BlueVelvet4();
    BlueVelvet4(const BlueVelvet4&) = delete;
    BlueVelvet4& operator=(const BlueVelvet4&) = delete;
    ~BlueVelvet4();

    // ---- library and cards
    static std::string GetVersion();  // "Tessaray virtual 1.0"
    int Enumerate(int32_t& count);
    // 0 on success; `reserved` is 0.
    int Attach(int32_t cardId, int32_t reserved);
    int Detach();
    bool isAttached() const;

    // ---- identity (for the card number given; the attached card when 0)
    int32_t QueryCardType(int32_t cardId = 0);
    int32_t QueryHdSubType(int32_t cardId = 0);
    int32_t QueryFirmwareVersion(int32_t cardId = 0);
    int32_t VideoModeCount();
    uint32_t VideoModeAt(int32_t index);    // kBlueInvalidMode past the end
    int32_t MemoryFormatCount();
    uint32_t MemoryFormatAt(int32_t index); // kBlueInvalidMemoryFormat past the end
    // -1 when the card lacks the feature, else its value (the AES channel count for bfeAesAudio).
    int32_t QueryFeature(BlueFeature feature);

    // ---- properties: 0 on success; the query also reads the value it is given (links, connectors)
    int SetCardProperty(int32_t property, const VARIANT& value);
    int QueryCardProperty(int32_t property, VARIANT& value);

    // ---- timing: return at the next interrupt of the channel (one a frame), storing the card's
    // field count, which advances 2 a frame and jumps over ticks the card lost.
    int WaitVideoInputSync(uint32_t updateFormat, uint32_t& fieldCount);
    int WaitVideoOutputSync(uint32_t updateFormat, uint32_t& fieldCount);

    // ---- capture
    int VideoCaptureStart(); // the capture FIFO of the input channel
    int VideoCaptureStop();
    // Frame-store capture: the card captures the next frame into buffer (tag & 0xFFF).
    int RenderBufferCapture(uint32_t tag);
    // The oldest frame the FIFO captured: BLUE_OK and the record filled, BLUE_NO_FRAME when none
    // waits (bufferId -1). The completion object, when given, completes at once.
    int GetCaptureVideoFrameInfoEx(OVERLAPPED* overlapped, BlueCaptureFrameInfo& info, int32_t reserved,
                                    uint32_t* fifoFrames);

    // ---- playback
    int VideoPlaybackStop(int32_t wait, int32_t flush);
    // That buffer is output from the next frame on.
    int RenderBufferUpdate(uint32_t tag);

    // ---- transfers between host memory and card buffers by tag (image, HANC, VANC). With a
    // completion object the transfer runs on the library's workers and completes on it (0 when
    // started); without, it is done on return and the result is the bytes transferred (0 for a
    // VANC read of a frame without ancillary data). Negative on failure. Reads act on the input
    // channel; picture reads follow properties 65-67 when 67 (the host pitch) is set: 66 lines
    // of 65 bytes, each 67 bytes after the last, within `bytes`. Writes act on the output channel.
    int SystemBufferReadAsync(void* memory, uint32_t bytes, OVERLAPPED* overlapped, uint32_t tag, uint32_t offset = 0);
    int SystemBufferWriteAsync(void* memory, uint32_t bytes, OVERLAPPED* overlapped, uint32_t tag, uint32_t offset = 0);
    uint32_t cardBufferCount() const { return kBlueCardBuffers; }

    // The handle GetOverlappedResult takes for this card object's transfers.
    HANDLE GetWindowsDriverHandle() const;

private:
    std::unique_ptr<bluefish::CardSession> session_;
};

BlueVelvet4* BlueVelvetFactory4();
void BlueVelvetDestroy(BlueVelvet4* card);

// The frame-info call in its free form, as the input sources make it.
int GetVideo_CaptureFrameInfoEx(BlueVelvet4* card, OVERLAPPED* overlapped, BlueCaptureFrameInfo& info,
                                int32_t reserved, uint32_t* fifoFrames);

// ---- geometry of modes and memory formats (0 for an invalid mode or format) -----------------

uint32_t BlueVelvetLinePixels(uint32_t videoMode);
uint32_t BlueVelvetFrameLines(uint32_t videoMode, uint32_t updateFormat);
uint32_t BlueVelvetLineBytes(uint32_t videoMode, uint32_t memoryFormat);
// Bytes of one card frame picture (lines x line bytes).
uint32_t BlueVelvetFrameBytes(uint32_t videoMode, uint32_t memoryFormat, uint32_t updateFormat);
// The card buffer size of one picture: the frame bytes rounded up to 4096.
uint32_t BlueVelvetGolden(uint32_t videoMode, uint32_t memoryFormat, uint32_t updateFormat);
// The VANC area size of a frame; `field` is true for field updates.
uint32_t BlueVelvetVANCGoldenValue(uint32_t cardType, uint32_t videoMode, uint32_t memoryFormat, bool field);
// The picture size and rate of a mode; false for an invalid one.
bool BlueVelvetModeFormat(uint32_t videoMode, int& width, int& height, int64_t& rateNum, int64_t& rateDen,
                          bool& interlaced, bool& psf);

// ---- the C form: the same operations on a handle ----------------------------------------------

using BfcHandle = void*;

BfcHandle bfcFactory();
void bfcDestroy(BfcHandle handle);
const char* bfcGetVersion();
int bfcEnumerate(BfcHandle handle, int32_t* count);
int bfcAttach(BfcHandle handle, int32_t cardId);
int bfcDetach(BfcHandle handle);
int bfcQueryCardType(BfcHandle handle, int32_t* cardType, int32_t cardId);
int bfcSetCardProperty32(BfcHandle handle, int32_t property, uint32_t value);
int bfcQueryCardProperty32(BfcHandle handle, int32_t property, uint32_t* value); // *value is read in too
int bfcWaitVideoInputSync(BfcHandle handle, uint32_t updateFormat, uint32_t* fieldCount);
int bfcWaitVideoOutputSync(BfcHandle handle, uint32_t updateFormat, uint32_t* fieldCount);
int bfcVideoCaptureStart(BfcHandle handle);
int bfcVideoCaptureStop(BfcHandle handle);
int bfcRenderBufferCapture(BfcHandle handle, uint32_t tag);
int bfcGetCaptureVideoFrameInfoEx(BfcHandle handle, OVERLAPPED* overlapped, BlueCaptureFrameInfo* info,
                                  int32_t reserved, uint32_t* fifoFrames);
int bfcVideoPlaybackStop(BfcHandle handle, int32_t wait, int32_t flush);
int bfcRenderBufferUpdate(BfcHandle handle, uint32_t tag);
int bfcSystemBufferReadAsync(BfcHandle handle, void* memory, uint32_t bytes, OVERLAPPED* overlapped, uint32_t tag,
                             uint32_t offset);
int bfcSystemBufferWriteAsync(BfcHandle handle, void* memory, uint32_t bytes, OVERLAPPED* overlapped, uint32_t tag,
                              uint32_t offset);
int bfcGetWindowsDriverHandle(BfcHandle handle, HANDLE* driver);
int bfcGetPixelsPerLine(BfcHandle handle, uint32_t videoMode, uint32_t* pixels);
int bfcGetLinesPerFrame(BfcHandle handle, uint32_t videoMode, uint32_t updateFormat, uint32_t* lines);
int bfcGetBytesPerLine(BfcHandle handle, uint32_t videoMode, uint32_t memoryFormat, uint32_t* bytes);
int bfcGetBytesPerFrame(BfcHandle handle, uint32_t videoMode, uint32_t memoryFormat, uint32_t updateFormat,
                        uint32_t* bytes);
int bfcGetGoldenValue(BfcHandle handle, uint32_t videoMode, uint32_t memoryFormat, uint32_t updateFormat,
                      uint32_t* golden);
// The card object behind a handle (the HANC encoder of the handle form uses it).
BlueVelvet4* bfcCardObject(BfcHandle handle);
