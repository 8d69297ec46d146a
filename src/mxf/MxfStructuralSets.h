#pragma once
// Set classes of the structural metadata: typed accessors over the items of the baseline
// data model, each class named as its row there (kClassName).

#include "mxf/MetadataSet.h"

namespace mxf {

class GenericPackage;
class GenericTrack;
class StructuralComponent;
class GenericDescriptor;
class Identification;
class ContentStorage;
class EssenceContainerData;
class DMFramework;

class InterchangeObject : public MetadataSet {
public:
    static constexpr const char* kClassName = "InterchangeObject";
    using MetadataSet::MetadataSet;
    MXF_ITEM(Uuid, GenerationUID)
};

class Preface : public InterchangeObject {
public:
    static constexpr const char* kClassName = "Preface";
    using InterchangeObject::InterchangeObject;
    MXF_ITEM(Timestamp, LastModifiedDate)
    MXF_ITEM(uint16_t, Version)
    MXF_ITEM(uint32_t, ObjectModelVersion)
    MXF_REF_ITEM(GenericPackage, PrimaryPackage)
    MXF_REF_ARRAY_ITEM(Identification, Identifications)
    MXF_REF_ITEM(ContentStorage, ContentStorage)
    MXF_ITEM(Ul, OperationalPattern)
    MXF_ITEM(std::vector<Ul>, EssenceContainers)
    MXF_ITEM(std::vector<Ul>, DMSchemes)
};

class Identification : public InterchangeObject {
public:
    static constexpr const char* kClassName = "Identification";
    using InterchangeObject::InterchangeObject;
    MXF_ITEM(Uuid, ThisGenerationUID)
    MXF_ITEM(std::string, CompanyName)
    MXF_ITEM(std::string, ProductName)
    MXF_ITEM(ProductVersion, ProductVersion)
    MXF_ITEM(std::string, VersionString)
    MXF_ITEM(Uuid, ProductUID)
    MXF_ITEM(Timestamp, ModificationDate)
    MXF_ITEM(ProductVersion, ToolkitVersion)
    MXF_ITEM(std::string, Platform)

    // What this layer says of itself: Platform, ToolkitVersion, a fresh ThisGenerationUID and
    // the ModificationDate now.
    void initialise();
};

class ContentStorage : public InterchangeObject {
public:
    static constexpr const char* kClassName = "ContentStorage";
    using InterchangeObject::InterchangeObject;
    MXF_REF_ARRAY_ITEM(GenericPackage, Packages)
    MXF_REF_ARRAY_ITEM(EssenceContainerData, EssenceContainerData)
};

class EssenceContainerData : public InterchangeObject {
public:
    static constexpr const char* kClassName = "EssenceContainerData";
    using InterchangeObject::InterchangeObject;
    MXF_ITEM(Umid, LinkedPackageUID)
    MXF_ITEM(uint32_t, IndexSID)
    MXF_ITEM(uint32_t, BodySID)
};

class GenericPackage : public InterchangeObject {
public:
    static constexpr const char* kClassName = "GenericPackage";
    using InterchangeObject::InterchangeObject;
    MXF_ITEM(Umid, PackageUID)
    MXF_ITEM(std::string, Name)
    MXF_ITEM(Timestamp, PackageCreationDate)
    MXF_ITEM(Timestamp, PackageModifiedDate)
    MXF_REF_ARRAY_ITEM(GenericTrack, Tracks)
};

class MaterialPackage : public GenericPackage {
public:
    static constexpr const char* kClassName = "MaterialPackage";
    using GenericPackage::GenericPackage;
};

class SourcePackage : public GenericPackage {
public:
    static constexpr const char* kClassName = "SourcePackage";
    using GenericPackage::GenericPackage;
    MXF_REF_ITEM(GenericDescriptor, Descriptor)
};

class GenericTrack : public InterchangeObject {
public:
    static constexpr const char* kClassName = "GenericTrack";
    using InterchangeObject::InterchangeObject;
    MXF_ITEM(uint32_t, TrackID)
    MXF_ITEM(uint32_t, TrackNumber)
    MXF_ITEM(std::string, TrackName)
    MXF_REF_ITEM(StructuralComponent, Sequence)
};

class Track : public GenericTrack {
public:
    static constexpr const char* kClassName = "Track";
    using GenericTrack::GenericTrack;
    MXF_ITEM(Rational, EditRate)
    MXF_ITEM(int64_t, Origin)
};

class StaticTrack : public GenericTrack {
public:
    static constexpr const char* kClassName = "StaticTrack";
    using GenericTrack::GenericTrack;
};

class StructuralComponent : public InterchangeObject {
public:
    static constexpr const char* kClassName = "StructuralComponent";
    using InterchangeObject::InterchangeObject;
    MXF_ITEM(Ul, DataDefinition)
    MXF_ITEM(int64_t, Duration)
};

class Sequence : public StructuralComponent {
public:
    static constexpr const char* kClassName = "Sequence";
    using StructuralComponent::StructuralComponent;
    MXF_REF_ARRAY_ITEM(StructuralComponent, StructuralComponents)
};

class SourceClip : public StructuralComponent {
public:
    static constexpr const char* kClassName = "SourceClip";
    using StructuralComponent::StructuralComponent;
    MXF_ITEM(int64_t, StartPosition)
    MXF_ITEM(Umid, SourcePackageID)
    MXF_ITEM(uint32_t, SourceTrackID)
};

class TimecodeComponent : public StructuralComponent {
public:
    static constexpr const char* kClassName = "TimecodeComponent";
    using StructuralComponent::StructuralComponent;
    MXF_ITEM(uint16_t, RoundedTimecodeBase)
    MXF_ITEM(int64_t, StartTimecode)
    MXF_ITEM(bool, DropFrame)
};

class Filler : public StructuralComponent {
public:
    static constexpr const char* kClassName = "Filler";
    using StructuralComponent::StructuralComponent;
};

class DMSegment : public StructuralComponent {
public:
    static constexpr const char* kClassName = "DMSegment";
    using StructuralComponent::StructuralComponent;
    MXF_ITEM(int64_t, EventStartPosition)
    MXF_ITEM(std::string, EventComment)
    MXF_ITEM(std::vector<uint32_t>, TrackIDs)
    MXF_REF_ITEM(DMFramework, DMFramework)
};

class DMFramework : public InterchangeObject {
public:
    static constexpr const char* kClassName = "DMFramework";
    using InterchangeObject::InterchangeObject;
};

} // namespace mxf
