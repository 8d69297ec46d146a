#include "mxf/MxfDataDefinitions.h"

#include "mxf/MxfKeys.h"

namespace mxf {

namespace {

struct KnownDefinition {
    Ul label;
    DataKind kind;
    bool legacy;
};

const KnownDefinition kKnown[] = {
    {kDataDefTimecode12m, DataKind::Timecode, false},
    {kDataDefTimecode12mActiveUserBits, DataKind::Timecode, false},
    {kDataDefTimecode309m, DataKind::Timecode, false},
    {kDataDefDescriptiveMetadata, DataKind::DescriptiveMetadata, false},
    {kDataDefPicture, DataKind::Picture, false},
    {kDataDefSound, DataKind::Sound, false},
    {kDataDefData, DataKind::Data, false},
    {kLegacyDataDefPicture, DataKind::Picture, true},
    {kLegacyDataDefSound, DataKind::Sound, true},
    {kLegacyDataDefTimecode, DataKind::Timecode, true},
};

const KnownDefinition* find(const Ul& label)
{
    for (const KnownDefinition& known : kKnown) {
        if (known.legacy ? known.label == label : equalsIgnoringVersion(known.label, label))
            return &known;
    }
    return nullptr;
}

} // namespace

DataKind dataKindOf(const Ul& dataDefinition)
{
    const KnownDefinition* known = find(dataDefinition);
    return known ? known->kind : DataKind::Other;
}

Ul toSmpteDataDefinition(const Ul& dataDefinition)
{
    const KnownDefinition* known = find(dataDefinition);
    if (!known || !known->legacy)
        return dataDefinition;
    switch (known->kind) {
    case DataKind::Picture:
        return kDataDefPicture;
    case DataKind::Sound:
        return kDataDefSound;
    default:
        return kDataDefTimecode12m;
    }
}

} // namespace mxf
