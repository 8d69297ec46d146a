#pragma once
// The frames of one position of an OP-Atom clip: a record per track with the frame's bytes,
// its byte offset within the track's essence and its sample count. A record is made the first
// time its track is read and reused, bytes overwritten, by every later read.

#include "readers/mxf_reader/DynamicByteArray.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class OPAtomEssenceData {
public:
    explicit OPAtomEssenceData(uint32_t trackId) : mTrackId(trackId) {}

    uint32_t GetTrackId() const { return mTrackId; }
    DynamicByteArray& GetEssenceData() { return mEssenceData; }
    const DynamicByteArray& GetEssenceData() const { return mEssenceData; }
    const uint8_t* GetBytes() const { return mEssenceData.getBytes(); }
    uint32_t GetSize() const { return mEssenceData.getSize(); }
    int64_t GetEssenceOffset() const { return mEssenceOffset; }
    void SetEssenceOffset(int64_t offset) { mEssenceOffset = offset; }
    uint32_t GetNumSamples() const { return mNumSamples; }
    uint32_t& NumSamples() { return mNumSamples; }

private:
    uint32_t mTrackId;
    DynamicByteArray mEssenceData;
    int64_t mEssenceOffset = 0;
    uint32_t mNumSamples = 0;
};

class OPAtomContentPackage {
public:
    // The record of a track; none (with `check` false) or a failed check when there is none.
    const OPAtomEssenceData* GetEssenceData(uint32_t mp_track_id, bool check = true) const;
    bool HaveEssenceData(uint32_t mp_track_id) const;
    const uint8_t* GetEssenceDataBytes(uint32_t mp_track_id) const;
    uint32_t GetEssenceDataSize(uint32_t mp_track_id) const;

    // The records in the order they were made.
    size_t NumEssenceData() const { return mEssenceDataVector.size(); }
    const OPAtomEssenceData* GetEssenceDataI(size_t index) const;
    const uint8_t* GetEssenceDataIBytes(size_t index) const;
    uint32_t GetEssenceDataISize(size_t index) const;

    // A new, empty record of a track that has none yet.
    OPAtomEssenceData* AddEssenceData(uint32_t mp_track_id);
    // The record a track reader reads into.
    OPAtomEssenceData* GetEssenceDataForWrite(uint32_t mp_track_id);

private:
    std::vector<std::unique_ptr<OPAtomEssenceData>> mEssenceDataVector;
    std::map<uint32_t, OPAtomEssenceData*> mEssenceData;
};
