#pragma once
// The insert-edit writer of MXF OP1a recordings: overwrites, frame after frame from an insert
// point, the picture, sound and ANC elements of content packages already in the file. The
// file's size, partitions, header metadata and index stay as they are; only files whose
// content packages all have one size qualify (see OP1AInsertLayout).
//
// Each rewritten sound or ANC element keeps its key and gets the length of its new value
// (always the four-byte form 0x83 + three bytes); the rest of its room becomes one KLV fill.
// A value that does not fit its room, or would leave 1 to 19 bytes that no fill can cover, is
// refused and the element keeps its old bytes. A picture of the element's size replaces the
// value alone; a smaller one is rewritten like a sound element, with zero bytes where no fill
// fits.

#include "mxf/MxfFile.h"
#include "writers/insert/OP1AInsertLayout.h"
#include "writers/insert/TessarayInsertWriter.h"

#include <memory>
#include <string>
#include <vector>

class TessarayOP1AInsertWriter final : public TessarayInsertWriter {
public:
    TessarayOP1AInsertWriter() : TessarayInsertWriter("OP1a") {}
    ~TessarayOP1AInsertWriter() override { close(); }

    void close() override;
    void getFileList(std::vector<WriterFileEntry>& files) override;
    // Overwrites the current frame and moves to the next, also after a failed element. False
    // at or past the file's last frame (nothing written) or when any element was not written.
    bool writeFrame(uint32_t frameId, const std::shared_ptr<TessarayFrameBuffer>& video,
                    const std::shared_ptr<TessarayAudioFrameBuffer>& audio, const TessarayTimecode& timecode,
                    int32_t& bytesWritten) override;

    const OP1AInsertLayout& layout() const { return m_layout; }

private:
    enum class Leftover { Refuse, PadWithZeros };

    // Reads the file's layout.
    bool describe(std::string* why) override;
    const TessarayTimecode& startTimecode() const override { return m_layout.startTimecode; }
    bool isRecorded(uint32_t channel) const;
    // Checks that the element of this package is the one the first package has and fits its room.
    bool readElementHead(int64_t package, const OP1AInsertElement& element, uint8_t* llen, uint64_t* length);
    bool rewriteElement(int64_t package, const OP1AInsertElement& element, const uint8_t* value, uint64_t length,
                        Leftover leftover);
    bool writePicture(int64_t package, const TessarayFrameBuffer& video);
    bool writeSound(int64_t package, const TessarayAudioFrameBuffer& audio);
    bool writeAnc(int64_t package, const TessarayFrameBuffer& video);

    OP1AInsertLayout m_layout;
    std::unique_ptr<mxf::MxfFile> m_file;
    std::vector<uint8_t> m_element;
};
