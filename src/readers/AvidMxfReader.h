#pragma once
// OP-Atom clips read through the media toolkit: the companion AAF file (KLV header metadata)
// says what the clip is, and the toolkit finds the media files, decodes each picture to an
// uncompressed form (8-bit '2vuy' for Avid JFIF, the split 10-bit layout repacked here to v210
// for AVC-Intra and DVCPRO HD) and hands out each audio track's samples.
//
// Media that have moved since the AAF was written are looked for on the clip's own drive letter,
// then by file name beside the clip. Paths of either separator are taken apart alike.
//
// The audio track count is counted up once per reader: make a new reader for every open. The
// destructor does not close toolkit files; the owner calls CloseFiles first.

#include "readers/MxfReader.h"
#include "sdk/amt/AmtToolkit.h"

#include <memory>
#include <string>
#include <vector>

class AvidMxfReader : public MxfReader {
public:
    explicit AvidMxfReader(std::string path);
    ~AvidMxfReader() override;

    int32_t OpenFiles(MxfClipInfo* out) override;
    int32_t GetMediaBuf(int frameIndex, void** video, int* videoSize, void** audio, int* audioSize,
                        std::string* timecodeText) override;
    int32_t GetVideoMediaBuf(MxfClipInfo* out, int frameIndex, void** video, int* videoSize) override;
    int32_t CloseFiles() override;
    const TessarayTimecode* GetStartTimecode() override { return m_startTimecode.get(); }

    // The media-attributes text of the parsed clip (what the toolkit is asked to deliver).
    const std::string& mediaAttributes() const { return m_mediaAttributes; }

    // Most media files the toolkit is given when the clip's media have moved: the picture file
    // and up to 19 audio files.
    static constexpr int32_t kMaxLocatedFiles = 20;

private:
    int32_t ParseClip(const std::string& aafPath);
    void MakeMediaAttributesXml();
    int32_t OpenTracks();
    // Looks for the clip's moved media and opens the clip with the files found.
    int32_t OpenMovedMedia(const std::string& aafPath, const std::string& clipPath, bool isFolder,
                           const std::string& recordedPicture);
    // The picture of frame `frameIndex` in a fresh page-pool block.
    int32_t ReadPicture(int frameIndex, void** video, int* videoSize, const char* exceptionText,
                        const char* noBlockText);
    int32_t ReadAudio(int frameIndex, void** audio, int* audioSize);
    int32_t PictureSize(int64_t bytesRead) const;
    void CloseToolkitFile();

    bool m_isOpen = false;
    AmtDataStream m_handle;
    std::string m_path;
    MxfClipInfo m_clip;
    std::unique_ptr<TessarayTimecode> m_startTimecode;
    std::string m_mediaAttributes;
    int32_t m_audioBytesPerSample = 0;
};
