#pragma once
// One track file of an OP-Atom clip: its Avid header metadata, the material track that refers
// to its file package, its index segment when it has one, and the essence parser that cuts its
// essence into frames. A track reader exists only fully opened.

#include "mxf/AvidHeaderMetadata.h"
#include "mxf/MxfTypes.h"
#include "readers/mxf_reader/FrameOffsetIndexTableSegment.h"
#include "readers/mxf_reader/OPAtomContentPackage.h"
#include "readers/mxf_reader/OPAtomOpenResult.h"
#include "readers/mxf_reader/RawEssenceParser.h"

#include <cstdint>
#include <memory>
#include <string>

class OPAtomTrackReader {
public:
    // Opens `filename`; `trackReader` holds the reader when the result is OP_ATOM_SUCCESS. No
    // exception leaves it: every failure is a result.
    static OPAtomOpenResult Open(const std::string& filename, std::unique_ptr<OPAtomTrackReader>& trackReader);
    static const char* ErrorToString(OPAtomOpenResult result);

    ~OPAtomTrackReader();
    OPAtomTrackReader(const OPAtomTrackReader&) = delete;
    OPAtomTrackReader& operator=(const OPAtomTrackReader&) = delete;

    // Reads the next frame into this track's record of `package`; false at the end or on a
    // failure.
    bool Read(OPAtomContentPackage& package);
    bool Seek(int64_t position) { return mEssenceParser->Seek(position); }
    int64_t GetPosition() const { return mEssenceParser->GetPosition(); }
    // The parser's duration as worked out so far (-1 while unknown), capped by the source
    // clip's.
    int64_t GetDuration() const;
    bool IsEOF() const { return mEssenceParser->IsEOF(); }
    void SetFrameRate(const mxf::Rational& frameRate) { mEssenceParser->SetFrameRate(frameRate); }
    const mxf::Ul& GetEssenceContainerLabel() const { return mEssenceParser->GetEssenceContainerLabel(); }
    int64_t GetFilePosition() const { return mEssenceParser->GetFilePosition(); }
    // Up to `count` bytes of the essence from byte `offset`, position unchanged (RawEssenceParser).
    size_t ReadBytesAt(int64_t offset, uint8_t* data, size_t count) const
    {
        return mEssenceParser->ReadBytesAt(offset, data, count);
    }
    int64_t GetFileSize() const { return mEssenceParser->GetFileSize(); }

    const std::string& GetFilename() const { return mFilename; }
    uint32_t GetMaterialTrackId() const { return mMaterialTrackId; }
    const mxf::HeaderMetadata& GetHeaderMetadata() const { return *mHeaderMetadata; }
    const FrameOffsetIndexTableSegment* GetIndexTableSegment() const { return mIndexTableSegment.get(); }

private:
    OPAtomTrackReader() = default;

    std::string mFilename;
    uint32_t mMaterialTrackId = 0;
    int64_t mSourceClipDuration = -1;
    std::unique_ptr<mxf::AvidHeaderMetadataEx> mHeaderMetadata;
    std::unique_ptr<FrameOffsetIndexTableSegment> mIndexTableSegment;
    std::unique_ptr<RawEssenceParser> mEssenceParser;

    friend class OPAtomTrackFile;
};
