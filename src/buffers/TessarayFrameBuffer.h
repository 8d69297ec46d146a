#pragma once
// One block of media memory: a picture (one or two eyes), a block of interleaved audio samples
// or the encoded form of a picture, with the ancillary data of its picture.
//
// The block comes from an allocator or belongs to a card's native frame. Buffers travel in
// shared pointers; whoever makes the shared pointer decides what happens when the last holder
// lets go: a plain shared pointer destroys the buffer, a deleter may return it to a pool.
// Destroying a buffer that owns its storage releases it: an owned native frame is released
// (both eyes), otherwise the block goes back to the allocator. A buffer that does not own its
// storage frees nothing: it belongs to whoever lent it.
//
// A buffer has no lock. The producer fills it before sharing it; afterwards holders only read
// it, except that the thread that owns a pipeline stage may set the used length and valid flag
// of an output buffer it made, which is why those two are atomic.

#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayNativeFrame.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// The block that producers allocate for a picture's ancillary packets.
constexpr size_t kAncillaryBlockSize = 4096;
// SMPTE 291 identifiers of CEA-708 caption packets.
constexpr uint32_t kCaptionDid = 0x61;
constexpr uint32_t kCaptionSdid = 1;

// The ancillary data of a picture. Each packet is [DID][SDID][line, high byte first: 2 bytes]
// [data count][data count bytes]; the next one starts right after its data. Whenever a new
// buffer is made for the same picture (decoded, filtered, copied for output), the group is
// copied over; the block itself is shared, never edited in place.
struct FrameBufferMetadata {
    std::shared_ptr<uint8_t[]> ancillaryData;
    std::string text;
    uint64_t ancillaryLength = 0; // bytes of packets in the block
    uint32_t captionDid = kCaptionDid;
    uint32_t captionSdid = kCaptionSdid;
};

class TessarayFrameBuffer {
public:
    // `size` bytes at `data`. Used length 0, valid, empty metadata.
    TessarayFrameBuffer(void* data, uint64_t size, TessarayNativeFrame* nativeFrame, bool owns,
                        std::shared_ptr<TessarayAllocator> allocator);
    virtual ~TessarayFrameBuffer();
    TessarayFrameBuffer(const TessarayFrameBuffer&) = delete;
    TessarayFrameBuffer& operator=(const TessarayFrameBuffer&) = delete;

    virtual bool isVideo() const { return false; }
    virtual bool isStereo() const { return false; }
    virtual uint8_t* rightEyeData() const { return nullptr; }
    virtual TessarayNativeFrame* rightEyeNative() const { return nullptr; }
    virtual bool isAudio() const { return false; }
    virtual uint32_t channelCount() const { return 0; }
    virtual uint32_t sampleCount() const { return 0; }
    virtual uint32_t bytesPerSample() const { return 0; }

    uint8_t* data() const { return m_data; }
    // Gives the buffer a new block of `size` bytes from its allocator, with size and used
    // length both `size`, and returns it; an owned block it held goes back first. Size 0 returns
    // the current data and changes nothing. Null, with the buffer unchanged, when there is no
    // allocator, the memory is a card's, or the allocator has no block.
    uint8_t* allocate(uint64_t size);
    uint64_t size() const { return m_size; }
    // Bytes of valid content: inputs set the size, encoders the size of the encoded frame.
    uint64_t usedLength() const { return m_usedLength.load(); }
    void setUsedLength(uint64_t length) { m_usedLength.store(length); }
    TessarayNativeFrame* nativeFrame() const { return m_nativeFrame; }
    // Cleared by a long-GOP encoder on an output buffer when this input produced no frame.
    bool isValid() const { return m_valid.load(); }
    void setValid(bool valid) { m_valid.store(valid); }

    // Facts of an encoded picture that its encoder sets for the writers: key frame (an IDR
    // picture or a closed-GOP start; true after construction), stored size and presentation
    // minus decode time in the encoder's time units.
    bool keyFrame() const { return m_keyFrame; }
    void setKeyFrame(bool keyFrame) { m_keyFrame = keyFrame; }
    int32_t codedWidth() const { return m_codedWidth; }
    int32_t codedHeight() const { return m_codedHeight; }
    void setCodedSize(int32_t width, int32_t height)
    {
        m_codedWidth = width;
        m_codedHeight = height;
    }
    int32_t compositionOffset() const { return m_compositionOffset; }
    void setCompositionOffset(int32_t offset) { m_compositionOffset = offset; }

    const FrameBufferMetadata& metadata() const { return m_metadata; }
    void setMetadata(const FrameBufferMetadata& metadata) { m_metadata = metadata; }
    void copyMetadataFrom(const TessarayFrameBuffer& other) { m_metadata = other.m_metadata; }

protected:
    bool ownsStorage() const { return m_owns; }
    const std::shared_ptr<TessarayAllocator>& allocator() const { return m_allocator; }

private:
    TessarayNativeFrame* m_nativeFrame;
    uint8_t* m_data;
    uint64_t m_size;
    std::atomic<uint64_t> m_usedLength{0};
    bool m_owns;
    std::atomic<bool> m_valid{true};
    std::shared_ptr<TessarayAllocator> m_allocator;
    FrameBufferMetadata m_metadata;
    bool m_keyFrame = true;
    int32_t m_codedWidth = 0;
    int32_t m_codedHeight = 0;
    int32_t m_compositionOffset = 0;
};
