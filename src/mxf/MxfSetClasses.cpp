#include "mxf/MxfSetClasses.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfIdentifiers.h"

namespace mxf {

namespace {

// The toolkit version this layer writes into Identification sets.
constexpr ProductVersion kToolkitVersion{1, 0, 0, 0, 1};
constexpr const char* kPlatform = "Tessaray MXF (Linux)";

template <class... Classes>
void registerClasses(HeaderMetadata& headerMetadata)
{
    (headerMetadata.registerClass<Classes>(), ...);
}

} // namespace

void Identification::initialise()
{
    setPlatform(kPlatform);
    setToolkitVersion(kToolkitVersion);
    setThisGenerationUID(generateUuid());
    setModificationDate(timestampNow());
}

void registerBaselineSetClasses(HeaderMetadata& headerMetadata)
{
    registerClasses<InterchangeObject, Preface, Identification, ContentStorage, EssenceContainerData, GenericPackage,
                    MaterialPackage, SourcePackage, GenericTrack, Track, StaticTrack, StructuralComponent, Sequence,
                    SourceClip, TimecodeComponent, Filler, DMSegment, DMFramework, GenericDescriptor, FileDescriptor,
                    MultipleDescriptor, GenericPictureEssenceDescriptor, CDCIEssenceDescriptor, RGBAEssenceDescriptor,
                    MPEGVideoDescriptor, GenericSoundEssenceDescriptor, WaveAudioDescriptor, AES3AudioDescriptor,
                    GenericDataEssenceDescriptor, VBIDataDescriptor, ANCDataDescriptor, AVCSubDescriptor,
                    NetworkLocator, TextLocator>(headerMetadata);
}

} // namespace mxf
