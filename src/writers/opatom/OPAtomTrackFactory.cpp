/*
 * Picks the OP-Atom picture track class for an essence type code by looking the code up in a
 * single table of code ranges, each paired with a function that makes the track. Both public
 * functions search that table, so they cannot disagree on which codes have a class. The makers
 * share one signature; of them, the XDCAM and DNx ones alone read the file set. A code outside the
 * ranges gives a null pointer, not an exception.
 */
#include "writers/opatom/OPAtomTrackFactory.h"

#include "writers/opatom/OPAtomAVCITrack.h"
#include "writers/opatom/OPAtomDNXTrack.h"
#include "writers/opatom/OPAtomDVCTrack.h"
#include "writers/opatom/OPAtomH264Track.h"
#include "writers/opatom/OPAtomIMXTrack.h"
#include "writers/opatom/OPAtomJFIFTrack.h"
#include "writers/opatom/OPAtomProresTrack.h"
#include "writers/opatom/OPAtomR210Track.h"
#include "writers/opatom/OPAtomUNCOMPTrack.h"
#include "writers/opatom/OPAtomV210Track.h"
#include "writers/opatom/OPAtomXDCAMTrack.h"

namespace {

using Create = std::shared_ptr<OPAtomTrack> (*)(const OPAtomTrackParams&, const TessarayWriterFileSet&);

// Fits a class whose create takes just the track parameters to the Create signature, so that it
// can stand in the table; the file set goes unread.
template <class TrackClass>
std::shared_ptr<OPAtomTrack> createPlain(const OPAtomTrackParams& params, const TessarayWriterFileSet&)
{
    return TrackClass::create(params);
}

std::shared_ptr<OPAtomTrack> createXdcam(const OPAtomTrackParams& params, const TessarayWriterFileSet& fileSet)
{
    return OPAtomXDCAMTrack::create(params, uint32_t(fileSet.bitRate));
}

std::shared_ptr<OPAtomTrack> createDnx(const OPAtomTrackParams& params, const TessarayWriterFileSet& fileSet)
{
    return OPAtomDNXTrack::create(params, fileSet.dnxCompressionId);
}

// Codes first to last, both included. 23 and 33 have no class, nor do 79 to 98 and 105 to 109
// (105 is sound, which only sound tracks take).
struct ClassRange {
    int32_t first;
    int32_t last;
    Create create;
};

// The first matching range wins, so a code listed twice would go to the earlier entry. Code 23
// lies past {21, 22} and before {24, 32} and so matches nothing.
constexpr ClassRange kClassRanges[] = {
    {1, 8, createXdcam},
    {9, 14, createPlain<OPAtomIMXTrack>},
    {15, 20, createPlain<OPAtomAVCITrack>},
    {21, 22, createDnx},
    {24, 32, createDnx},
    {34, 39, createDnx},
    {40, 43, createPlain<OPAtomDVCTrack>},
    {44, 56, createPlain<OPAtomJFIFTrack>},
    {57, 72, createPlain<OPAtomUNCOMPTrack>},
    {73, 75, createPlain<OPAtomV210Track>},
    {76, 78, createPlain<OPAtomR210Track>},
    {99, 104, createPlain<OPAtomProresTrack>},
    {110, 115, createPlain<OPAtomH264Track>},
};

const ClassRange* classRangeOf(int32_t essenceType)
{
    for (const ClassRange& range : kClassRanges) {
        if (essenceType >= range.first && essenceType <= range.last)
            return &range;
    }
    return nullptr;
}

} // namespace

bool hasOPAtomPictureTrack(int32_t essenceType)
{
    return classRangeOf(essenceType) != nullptr;
}

std::shared_ptr<OPAtomTrack> createOPAtomPictureTrack(const OPAtomTrackParams& params,
                                                      const TessarayWriterFileSet& fileSet)
{
    const ClassRange* range = classRangeOf(params.essenceType);
    return range ? range->create(params, fileSet) : nullptr;
}
