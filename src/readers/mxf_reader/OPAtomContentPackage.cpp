/*
 * Keeps one record per track id in two views: the vector owns the records in the order they were
 * made, and the map finds them by id. Each record is its own heap object, so its address holds
 * while the vector grows, and the map's plain pointers stay good because no record is ever
 * removed.
 */
#include "readers/mxf_reader/OPAtomContentPackage.h"

#include "mxf/MxfLog.h"

const OPAtomEssenceData* OPAtomContentPackage::GetEssenceData(uint32_t mp_track_id, bool check) const
{
    const auto result = mEssenceData.find(mp_track_id);
    // The byte and size getters leave `check` true, so a missing id fails here before they could
    // dereference null.
    if (check)
        MXF_REQUIRE(result != mEssenceData.end());
    return result != mEssenceData.end() ? result->second : nullptr;
}

bool OPAtomContentPackage::HaveEssenceData(uint32_t mp_track_id) const
{
    return mEssenceData.count(mp_track_id) != 0;
}

const uint8_t* OPAtomContentPackage::GetEssenceDataBytes(uint32_t mp_track_id) const
{
    return GetEssenceData(mp_track_id)->GetBytes();
}

uint32_t OPAtomContentPackage::GetEssenceDataSize(uint32_t mp_track_id) const
{
    return GetEssenceData(mp_track_id)->GetSize();
}

const OPAtomEssenceData* OPAtomContentPackage::GetEssenceDataI(size_t index) const
{
    MXF_REQUIRE(index < mEssenceDataVector.size());
    return mEssenceDataVector[index].get();
}

const uint8_t* OPAtomContentPackage::GetEssenceDataIBytes(size_t index) const
{
    return GetEssenceDataI(index)->GetBytes();
}

uint32_t OPAtomContentPackage::GetEssenceDataISize(size_t index) const
{
    return GetEssenceDataI(index)->GetSize();
}

OPAtomEssenceData* OPAtomContentPackage::AddEssenceData(uint32_t mp_track_id)
{
    // A second record for the same id would take over the map entry and leave the first reachable
    // by index only.
    MXF_REQUIRE(!GetEssenceData(mp_track_id, false));
    mEssenceDataVector.push_back(std::make_unique<OPAtomEssenceData>(mp_track_id));
    OPAtomEssenceData* record = mEssenceDataVector.back().get();
    mEssenceData[mp_track_id] = record;
    return record;
}

OPAtomEssenceData* OPAtomContentPackage::GetEssenceDataForWrite(uint32_t mp_track_id)
{
    const auto found = mEssenceData.find(mp_track_id);
    return found != mEssenceData.end() ? found->second : AddEssenceData(mp_track_id);
}
