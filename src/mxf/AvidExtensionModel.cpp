#include "mxf/AvidExtensionModel.h"

namespace mxf {

namespace {

using enum ItemType;

struct SetRow {
    const char* name;
    Key key;
    const char* parent;
};

struct ItemRow {
    const char* set;
    const char* name;
    mxf::Ul key; // spelled out: the enumerators of ItemType are in scope here
    uint16_t localTag;
    ItemType type;
};

// The registered items of the tape descriptor and the tagged value have the static tags of the
// AAF object model; Avid's extension properties have none.
// The item types are the widths the set classes read and write; where the meta-dictionary
// calls a one-byte item Boolean or a four-byte one signed, the bytes in the file are the same.
// clang-format off
const SetRow kSets[] = {
    {"TapeDescriptor", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2e.00"), "GenericDescriptor"},
    {"TaggedValue", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.3f.00"), "InterchangeObject"},
    // The other physical sources an Avid file package may come from, and the choice between
    // equivalent renderings of one segment.
    {"PhysicalDescriptor", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.49.00"), "GenericDescriptor"},
    {"ImportDescriptor", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.4a.00"), "PhysicalDescriptor"},
    {"RecordingDescriptor", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.4b.00"), "PhysicalDescriptor"},
    {"EssenceGroup", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.05.00"), "StructuralComponent"},

    // The dictionary of definitions the Preface references.
    {"Dictionary", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.22.00"), "InterchangeObject"},
    {"DefinitionObject", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.1a.00"), "InterchangeObject"},
    {"DataDefinition", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.1b.00"), "DefinitionObject"},
    {"CodecDefinition", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.1f.00"), "DefinitionObject"},
    {"ContainerDefinition", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.20.00"), "DefinitionObject"},
    {"TaggedValueDefinition", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.4c.00"), "DefinitionObject"},

    // The meta-dictionary. Its definitions are sets of header metadata like any other, so they
    // have InstanceUIDs, through which they refer to each other.
    {"MetaDictionary", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.25.00.00"), "InterchangeObject"},
    {"MetaDefinition", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.24.00.00"), "InterchangeObject"},
    {"ClassDefinition", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.01.00.00"), "MetaDefinition"},
    {"PropertyDefinition", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.02.00.00"), "MetaDefinition"},
    {"TypeDefinition", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.03.00.00"), "MetaDefinition"},
    {"TypeDefinitionInteger", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.04.00.00"), "TypeDefinition"},
    {"TypeDefinitionStrongObjectReference", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.05.00.00"), "TypeDefinition"},
    {"TypeDefinitionWeakObjectReference", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.06.00.00"), "TypeDefinition"},
    {"TypeDefinitionEnumeration", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.07.00.00"), "TypeDefinition"},
    {"TypeDefinitionFixedArray", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.08.00.00"), "TypeDefinition"},
    {"TypeDefinitionVariableArray", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.09.00.00"), "TypeDefinition"},
    {"TypeDefinitionSet", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.0a.00.00"), "TypeDefinition"},
    {"TypeDefinitionString", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.0b.00.00"), "TypeDefinition"},
    {"TypeDefinitionStream", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.0c.00.00"), "TypeDefinition"},
    {"TypeDefinitionRecord", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.0d.00.00"), "TypeDefinition"},
    {"TypeDefinitionRename", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.0e.00.00"), "TypeDefinition"},
    {"TypeDefinitionExtendibleEnumeration", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.20.00.00"), "TypeDefinition"},
    {"TypeDefinitionIndirect", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.21.00.00"), "TypeDefinition"},
    {"TypeDefinitionOpaque", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.22.00.00"), "TypeDefinitionIndirect"},
    {"TypeDefinitionCharacter", ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.02.23.00.00"), "TypeDefinition"},
};

const ItemRow kItems[] = {
    {"TapeDescriptor", "FormFactor", ulFromText("06.0e.2b.34.01.01.01.02.04.10.01.01.01.01.00.00"), 0x3a01, UInt8},
    {"TapeDescriptor", "VideoSignal", ulFromText("06.0e.2b.34.01.01.01.02.04.01.04.01.01.00.00.00"), 0x3a02, UInt8},
    {"TapeDescriptor", "TapeFormat", ulFromText("06.0e.2b.34.01.01.01.02.0d.01.01.01.01.01.01.00"), 0x3a03, UInt8},
    {"TapeDescriptor", "ColorFrame", ulFromText("a0.8f.00.60.94.eb.75.cb.95.48.b0.3a.15.fb.11.d4"), 0, Int32},

    {"EssenceGroup", "Choices", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.06.01.00.00"), 0x0501, StrongRefArray},

    {"TaggedValue", "Name", ulFromText("06.0e.2b.34.01.01.01.02.03.02.01.02.09.01.00.00"), 0x5001, Utf16String},
    {"TaggedValue", "Value", ulFromText("06.0e.2b.34.01.01.01.02.03.02.01.02.0a.01.00.00"), 0x5003, Indirect},
    {"TaggedValue", "TaggedValueAttributeList", ulFromText("a0.1c.00.04.ac.96.9f.50.60.95.81.85.47.b1.11.d4"), 0, StrongRefArray},

    {"Preface", "ByteOrder", ulFromText("06.0e.2b.34.01.01.01.01.03.01.02.01.02.00.00.00"), 0x3b01, Int16},
    {"Preface", "Dictionary", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.02.02.00.00"), 0x3b04, StrongRef},
    {"Preface", "ProjectName", ulFromText("a5.fb.7b.25.f6.15.94.b9.62.fc.37.17.49.2d.42.bf"), 0, Utf16String},
    {"Preface", "EssenceFileMobID", ulFromText("8b.2f.68.0d.ff.61.13.81.ab.f1.b7.71.8e.fd.48.02"), 0, Umid},
    {"Preface", "ProjectEditRate", ulFromText("8c.70.a7.18.46.7a.e4.86.f3.65.46.b1.38.7c.4e.e9"), 0, Rational},
    {"Preface", "AudioRateAdjustmentFactor", ulFromText("85.96.99.b5.79.e1.77.a6.b7.d5.1a.d5.65.0b.4d.3a"), 0, UInt16},
    {"Preface", "MasterMobID", ulFromText("ae.58.78.e0.41.45.41.79.ff.dd.41.e1.ae.2c.49.c6"), 0, Umid},

    {"GenericPackage", "SubclipBegin", ulFromText("95.1d.3a.20.38.39.67.22.aa.24.b6.57.fc.bb.49.21"), 0, Int64},
    {"GenericPackage", "SubclipFullLength", ulFromText("a0.f6.ce.ec.04.7c.80.aa.12.62.bf.7b.fc.e2.4d.fe"), 0, Int64},
    {"GenericPackage", "UserComments", ulFromText("06.0e.2b.34.01.01.01.02.03.02.01.02.0c.00.00.00"), 0x4406, StrongRefArray},
    {"GenericPackage", "MobAttributeList", ulFromText("a0.1c.00.04.ac.96.9f.50.60.95.81.83.47.b1.11.d4"), 0, StrongRefArray},
    {"GenericPackage", "AppCode", ulFromText("a0.22.00.60.94.eb.75.cb.96.c4.69.92.4f.62.11.d3"), 0, Int32},
    {"GenericPackage", "ConvertFrameRate", ulFromText("a8.f3.f2.eb.a5.42.44.de.d4.24.3b.d4.01.42.45.95"), 0, Boolean},

    {"Track", "TimelineMobAttributeList", ulFromText("b2.c4.5a.3e.b7.55.b7.ca.10.7f.83.31.19.14.42.34"), 0, StrongRefArray},
    {"SourceClip", "SubclipFullLength", ulFromText("8e.0b.4b.14.9b.66.1a.12.66.01.62.e5.bb.ef.46.18"), 0, Int64},

    {"GenericPictureEssenceDescriptor", "ResolutionID", ulFromText("a0.24.00.60.94.eb.75.cb.ce.2a.ca.4d.51.ab.11.d3"), 0, Int32},
    {"GenericPictureEssenceDescriptor", "FirstFrameOffset", ulFromText("a0.24.00.60.94.eb.75.cb.ce.2a.ca.4e.51.ab.11.d3"), 0, Int32},
    {"GenericPictureEssenceDescriptor", "ImageSize", ulFromText("a0.24.00.60.94.eb.75.cb.ce.2a.ca.4f.51.ab.11.d3"), 0, Int32},
    {"GenericPictureEssenceDescriptor", "FrameSampleSize", ulFromText("a0.24.00.60.94.eb.75.cb.ce.2a.ca.50.51.ab.11.d3"), 0, Int32},
    {"GenericPictureEssenceDescriptor", "FrameIndexByteOrder", ulFromText("a0.8f.00.60.94.eb.75.cb.b5.7e.92.5d.17.0d.11.d4"), 0, UInt16},
    {"GenericPictureEssenceDescriptor", "FrameStartOffset", ulFromText("a5.2c.44.58.bf.fa.1f.c6.c8.a0.bd.74.a2.47.42.97"), 0, UInt32},
    {"GenericPictureEssenceDescriptor", "DataOffset", ulFromText("a8.0e.21.4d.c0.f1.46.84.bf.de.81.e4.bc.c8.4a.bd"), 0, UInt32},

    // Named "Avid..." apart from the items of the MPEG video descriptor, a subclass, that share
    // their names (MaxGOP, ProfileAndLevel, BitRate and others).
    {"CDCIEssenceDescriptor", "AvidMPEGStreamType", ulFromText("8b.b3.ad.5a.84.2b.05.85.f6.e5.9f.10.24.8e.49.4c"), 0, UInt32},
    {"CDCIEssenceDescriptor", "AvidProfileAndLevel", ulFromText("bf.73.4a.e5.2b.16.b9.ea.f8.fd.06.1d.ea.7e.46.ba"), 0, UInt16},
    {"CDCIEssenceDescriptor", "AvidTrailingDiscard", ulFromText("b9.4a.62.f9.73.fe.60.63.f3.e9.dc.41.bb.ec.46.bd"), 0, UInt8},
    {"CDCIEssenceDescriptor", "AvidOffsetToFrameIndexes64", ulFromText("8c.90.cf.63.aa.79.3c.34.29.8e.b2.60.30.b6.4e.30"), 0, Int64},
    {"CDCIEssenceDescriptor", "AvidMaxGOP", ulFromText("a9.ba.c6.e9.8e.92.01.8d.36.a2.80.62.48.05.4b.21"), 0, UInt32},
    {"CDCIEssenceDescriptor", "AvidMinGOP", ulFromText("8b.4e.ba.f0.ca.09.40.b5.54.40.5d.72.bf.bd.4b.0e"), 0, UInt32},
    {"CDCIEssenceDescriptor", "AvidMPEGVersion", ulFromText("b1.f0.77.50.aa.d8.87.5d.78.39.ba.85.99.9b.4d.60"), 0, UInt32},
    {"CDCIEssenceDescriptor", "AvidLeadingDiscard", ulFromText("a5.77.a5.00.58.1c.9f.05.0f.bf.8f.90.4d.98.4e.06"), 0, UInt8},
    {"CDCIEssenceDescriptor", "AvidOffsetToFrameIndexes", ulFromText("a0.29.00.60.94.eb.75.cb.9d.15.fc.a3.54.c5.11.d3"), 0, UInt32},
    {"CDCIEssenceDescriptor", "AvidRandomAccess", ulFromText("a5.73.fa.76.5a.a6.46.8a.06.e9.29.b3.7d.15.4f.d7"), 0, UInt8},
    {"CDCIEssenceDescriptor", "AvidBitRate", ulFromText("82.14.9f.0b.14.ba.0c.e0.47.3f.46.bf.56.2e.49.b6"), 0, UInt32},
    {"CDCIEssenceDescriptor", "AvidImageStartAlignment", ulFromText("a0.29.00.60.94.eb.75.cb.50.6f.8d.e5.54.a1.11.d3"), 0, UInt32},
    {"CDCIEssenceDescriptor", "AvidGOPStructure", ulFromText("93.c0.b4.4a.15.6e.d5.2a.94.5d.f2.fa.f4.65.47.71"), 0, UInt32},

    {"WaveAudioDescriptor", "DataOffset", ulFromText("97.59.c7.27.77.1f.cc.4a.bb.3f.ab.dd.fc.c0.43.a8"), 0, UInt32},

    {"Dictionary", "OperationDefinitions", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.05.03.00.00"), 0x2603, StrongRefBatch},
    {"Dictionary", "ParameterDefinitions", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.05.04.00.00"), 0x2604, StrongRefBatch},
    {"Dictionary", "DataDefinitions", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.05.05.00.00"), 0x2605, StrongRefBatch},
    {"Dictionary", "PluginDefinitions", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.05.06.00.00"), 0x2606, StrongRefBatch},
    {"Dictionary", "CodecDefinitions", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.05.07.00.00"), 0x2607, StrongRefBatch},
    {"Dictionary", "ContainerDefinitions", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.05.08.00.00"), 0x2608, StrongRefBatch},
    {"Dictionary", "InterpolationDefinitions", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.05.09.00.00"), 0x2609, StrongRefBatch},
    {"Dictionary", "KLVDataDefinitions", ulFromText("06.0e.2b.34.01.01.01.07.06.01.01.04.05.0a.00.00"), 0x260a, StrongRefBatch},
    {"Dictionary", "TaggedValueDefinitions", ulFromText("06.0e.2b.34.01.01.01.07.06.01.01.04.05.0b.00.00"), 0x260b, StrongRefBatch},
    {"DefinitionObject", "Identification", ulFromText("06.0e.2b.34.01.01.01.02.01.01.15.03.00.00.00.00"), 0x1b01, Ul},
    {"DefinitionObject", "Name", ulFromText("06.0e.2b.34.01.01.01.02.01.07.01.02.03.01.00.00"), 0x1b02, Utf16String},
    {"DefinitionObject", "Description", ulFromText("06.0e.2b.34.01.01.01.02.03.02.03.01.02.01.00.00"), 0x1b03, Utf16String},
    // The descriptor class is held as the InstanceUID of its class definition set.
    {"CodecDefinition", "FileDescriptorClass", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.01.07.00.00"), 0x2301, WeakRef},
    {"CodecDefinition", "DataDefinitions", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.03.01.00.00"), 0x2302, UlArray},
    {"ContainerDefinition", "EssenceIsIdentified", ulFromText("06.0e.2b.34.01.01.01.01.03.01.02.01.03.00.00.00"), 0x2401, Boolean},

    // References between definitions hold InstanceUIDs; a property's type and the values of
    // extendible enumerations are labels. String arrays are UTF-16 strings, each ending in a
    // zero, one after the other.
    {"MetaDictionary", "ClassDefinitions", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.07.00.00.00"), 0x0003, StrongRefBatch},
    {"MetaDictionary", "TypeDefinitions", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.08.00.00.00"), 0x0004, StrongRefBatch},
    {"MetaDefinition", "Identification", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.13.00.00.00"), 0x0005, Ul},
    {"MetaDefinition", "Name", ulFromText("06.0e.2b.34.01.01.01.02.03.02.04.01.02.01.00.00"), 0x0006, Utf16String},
    {"MetaDefinition", "Description", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.14.01.00.00"), 0x0007, Utf16String},
    {"ClassDefinition", "ParentClass", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.01.00.00.00"), 0x0008, WeakRef},
    {"ClassDefinition", "Properties", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.02.00.00.00"), 0x0009, StrongRefBatch},
    {"ClassDefinition", "IsConcrete", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.03.00.00.00"), 0x000a, Boolean},
    {"PropertyDefinition", "Type", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.04.00.00.00"), 0x000b, Ul},
    {"PropertyDefinition", "IsOptional", ulFromText("06.0e.2b.34.01.01.01.02.03.01.02.02.01.00.00.00"), 0x000c, Boolean},
    {"PropertyDefinition", "LocalIdentification", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.05.00.00.00"), 0x000d, UInt16},
    {"PropertyDefinition", "IsUniqueIdentifier", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.06.00.00.00"), 0x000e, Boolean},
    {"TypeDefinitionInteger", "Size", ulFromText("06.0e.2b.34.01.01.01.02.03.01.02.03.01.00.00.00"), 0x000f, UInt8},
    {"TypeDefinitionInteger", "IsSigned", ulFromText("06.0e.2b.34.01.01.01.02.03.01.02.03.02.00.00.00"), 0x0010, Boolean},
    {"TypeDefinitionStrongObjectReference", "ReferencedType", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.09.00.00.00"), 0x0011, WeakRef},
    {"TypeDefinitionWeakObjectReference", "ReferencedType", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.0a.00.00.00"), 0x0012, WeakRef},
    {"TypeDefinitionWeakObjectReference", "TargetSet", ulFromText("06.0e.2b.34.01.01.01.02.03.01.02.03.0b.00.00.00"), 0x0013, UlArray},
    {"TypeDefinitionEnumeration", "ElementType", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.0b.00.00.00"), 0x0014, WeakRef},
    {"TypeDefinitionEnumeration", "ElementNames", ulFromText("06.0e.2b.34.01.01.01.02.03.01.02.03.04.00.00.00"), 0x0015, Raw},
    {"TypeDefinitionEnumeration", "ElementValues", ulFromText("06.0e.2b.34.01.01.01.02.03.01.02.03.05.00.00.00"), 0x0016, Raw},
    {"TypeDefinitionFixedArray", "ElementType", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.0c.00.00.00"), 0x0017, WeakRef},
    {"TypeDefinitionFixedArray", "ElementCount", ulFromText("06.0e.2b.34.01.01.01.02.03.01.02.03.03.00.00.00"), 0x0018, UInt32},
    {"TypeDefinitionVariableArray", "ElementType", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.0d.00.00.00"), 0x0019, WeakRef},
    {"TypeDefinitionSet", "ElementType", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.0e.00.00.00"), 0x001a, WeakRef},
    {"TypeDefinitionString", "ElementType", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.0f.00.00.00"), 0x001b, WeakRef},
    {"TypeDefinitionRecord", "MemberTypes", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.11.00.00.00"), 0x001c, WeakRefArray},
    {"TypeDefinitionRecord", "MemberNames", ulFromText("06.0e.2b.34.01.01.01.02.03.01.02.03.06.00.00.00"), 0x001d, Raw},
    {"TypeDefinitionRename", "RenamedType", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.07.12.00.00.00"), 0x001e, WeakRef},
    {"TypeDefinitionExtendibleEnumeration", "ElementNames", ulFromText("06.0e.2b.34.01.01.01.02.03.01.02.03.07.00.00.00"), 0x001f, Raw},
    {"TypeDefinitionExtendibleEnumeration", "ElementValues", ulFromText("06.0e.2b.34.01.01.01.02.03.01.02.03.08.00.00.00"), 0x0020, UlArray},
};
// clang-format on

} // namespace

void loadAvidExtensions(DataModel& model)
{
    for (const SetRow& row : kSets)
        model.registerSetDef(row.name, row.key, row.parent);
    for (const ItemRow& row : kItems)
        model.registerItemDef(row.set, row.name, row.key, row.localTag, row.type, false);
}

} // namespace mxf
