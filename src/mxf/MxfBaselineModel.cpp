// The baseline classes and items: the structural metadata of the MXF file format and the
// descriptors of its common essence mappings, with the labels and local tags of the SMPTE
// metadata registers. Items whose tag is 0 have none assigned by the registers and get a
// dynamic one when written.

#include "mxf/MxfDataModel.h"

#include <array>

namespace mxf {

namespace {

using enum ItemType;

struct SetRow {
    const char* name;
    Key key;
    const char* parent; // "" for the root
};

struct ItemRow {
    const char* set;
    const char* name;
    mxf::Ul key; // spelled out: the enumerators of ItemType are in scope here
    uint16_t localTag;
    ItemType type;
    bool required;
};

constexpr Key setKey(uint8_t kind)
{
    Key key{{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00}};
    key.bytes[14] = kind;
    return key;
}

// clang-format off
const SetRow kSets[] = {
    {"InterchangeObject", setKey(0x01), ""},
    {"Preface", setKey(0x2f), "InterchangeObject"},
    {"Identification", setKey(0x30), "InterchangeObject"},
    {"ContentStorage", setKey(0x18), "InterchangeObject"},
    {"EssenceContainerData", setKey(0x23), "InterchangeObject"},
    {"GenericPackage", setKey(0x34), "InterchangeObject"},
    {"MaterialPackage", setKey(0x36), "GenericPackage"},
    {"SourcePackage", setKey(0x37), "GenericPackage"},
    {"GenericTrack", setKey(0x38), "InterchangeObject"},
    {"StaticTrack", setKey(0x3a), "GenericTrack"},
    {"Track", setKey(0x3b), "GenericTrack"},
    {"EventTrack", setKey(0x39), "GenericTrack"},
    {"StructuralComponent", setKey(0x02), "InterchangeObject"},
    {"Sequence", setKey(0x0f), "StructuralComponent"},
    {"SourceClip", setKey(0x11), "StructuralComponent"},
    {"TimecodeComponent", setKey(0x14), "StructuralComponent"},
    {"Filler", setKey(0x09), "StructuralComponent"},
    {"DMSegment", setKey(0x41), "StructuralComponent"},
    {"DMSourceClip", setKey(0x45), "SourceClip"},
    {"DMFramework", ulFromText("06.0e.2b.34.02.7f.01.01.0d.01.04.01.00.00.00.00"), "InterchangeObject"},
    {"GenericDescriptor", setKey(0x24), "InterchangeObject"},
    {"FileDescriptor", setKey(0x25), "GenericDescriptor"},
    {"MultipleDescriptor", setKey(0x44), "FileDescriptor"},
    {"GenericPictureEssenceDescriptor", setKey(0x27), "FileDescriptor"},
    {"CDCIEssenceDescriptor", setKey(0x28), "GenericPictureEssenceDescriptor"},
    {"RGBAEssenceDescriptor", setKey(0x29), "GenericPictureEssenceDescriptor"},
    {"MPEGVideoDescriptor", setKey(0x51), "CDCIEssenceDescriptor"},
    {"GenericSoundEssenceDescriptor", setKey(0x42), "FileDescriptor"},
    {"WaveAudioDescriptor", setKey(0x48), "GenericSoundEssenceDescriptor"},
    {"AES3AudioDescriptor", setKey(0x47), "WaveAudioDescriptor"},
    {"GenericDataEssenceDescriptor", setKey(0x43), "FileDescriptor"},
    {"VBIDataDescriptor", setKey(0x5b), "GenericDataEssenceDescriptor"},
    {"ANCDataDescriptor", setKey(0x5c), "GenericDataEssenceDescriptor"},
    {"AVCSubDescriptor", setKey(0x6e), "InterchangeObject"},
    {"NetworkLocator", setKey(0x32), "InterchangeObject"},
    {"TextLocator", setKey(0x33), "InterchangeObject"},
};

const ItemRow kItems[] = {
    {"InterchangeObject", "InstanceUID", ulFromText("06.0e.2b.34.01.01.01.01.01.01.15.02.00.00.00.00"), 0x3c0a, Uuid, true},
    {"InterchangeObject", "GenerationUID", ulFromText("06.0e.2b.34.01.01.01.02.05.20.07.01.08.00.00.00"), 0x0102, Uuid, false},

    {"Preface", "LastModifiedDate", ulFromText("06.0e.2b.34.01.01.01.02.07.02.01.10.02.04.00.00"), 0x3b02, Timestamp, true},
    {"Preface", "Version", ulFromText("06.0e.2b.34.01.01.01.02.03.01.02.01.05.00.00.00"), 0x3b05, VersionType, true},
    {"Preface", "ObjectModelVersion", ulFromText("06.0e.2b.34.01.01.01.02.03.01.02.01.04.00.00.00"), 0x3b07, UInt32, false},
    {"Preface", "PrimaryPackage", ulFromText("06.0e.2b.34.01.01.01.04.06.01.01.04.01.08.00.00"), 0x3b08, WeakRef, false},
    {"Preface", "Identifications", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.06.04.00.00"), 0x3b06, StrongRefArray, true},
    {"Preface", "ContentStorage", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.02.01.00.00"), 0x3b03, StrongRef, true},
    {"Preface", "OperationalPattern", ulFromText("06.0e.2b.34.01.01.01.05.01.02.02.03.00.00.00.00"), 0x3b09, Ul, true},
    {"Preface", "EssenceContainers", ulFromText("06.0e.2b.34.01.01.01.05.01.02.02.10.02.01.00.00"), 0x3b0a, UlBatch, true},
    {"Preface", "DMSchemes", ulFromText("06.0e.2b.34.01.01.01.05.01.02.02.10.02.02.00.00"), 0x3b0b, UlBatch, true},

    {"Identification", "ThisGenerationUID", ulFromText("06.0e.2b.34.01.01.01.02.05.20.07.01.01.00.00.00"), 0x3c09, Uuid, true},
    {"Identification", "CompanyName", ulFromText("06.0e.2b.34.01.01.01.02.05.20.07.01.02.01.00.00"), 0x3c01, Utf16String, true},
    {"Identification", "ProductName", ulFromText("06.0e.2b.34.01.01.01.02.05.20.07.01.03.01.00.00"), 0x3c02, Utf16String, true},
    {"Identification", "ProductVersion", ulFromText("06.0e.2b.34.01.01.01.02.05.20.07.01.04.00.00.00"), 0x3c03, ProductVersion, false},
    {"Identification", "VersionString", ulFromText("06.0e.2b.34.01.01.01.02.05.20.07.01.05.01.00.00"), 0x3c04, Utf16String, true},
    {"Identification", "ProductUID", ulFromText("06.0e.2b.34.01.01.01.02.05.20.07.01.07.00.00.00"), 0x3c05, Uuid, true},
    {"Identification", "ModificationDate", ulFromText("06.0e.2b.34.01.01.01.02.07.02.01.10.02.03.00.00"), 0x3c06, Timestamp, true},
    {"Identification", "ToolkitVersion", ulFromText("06.0e.2b.34.01.01.01.02.05.20.07.01.0a.00.00.00"), 0x3c07, ProductVersion, false},
    {"Identification", "Platform", ulFromText("06.0e.2b.34.01.01.01.02.05.20.07.01.06.01.00.00"), 0x3c08, Utf16String, false},

    {"ContentStorage", "Packages", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.05.01.00.00"), 0x1901, StrongRefBatch, true},
    {"ContentStorage", "EssenceContainerData", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.05.02.00.00"), 0x1902, StrongRefBatch, false},

    {"EssenceContainerData", "LinkedPackageUID", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.06.01.00.00.00"), 0x2701, Umid, true},
    {"EssenceContainerData", "IndexSID", ulFromText("06.0e.2b.34.01.01.01.04.01.03.04.05.00.00.00.00"), 0x3f06, UInt32, false},
    {"EssenceContainerData", "BodySID", ulFromText("06.0e.2b.34.01.01.01.04.01.03.04.04.00.00.00.00"), 0x3f07, UInt32, true},

    {"GenericPackage", "PackageUID", ulFromText("06.0e.2b.34.01.01.01.01.01.01.15.10.00.00.00.00"), 0x4401, Umid, true},
    {"GenericPackage", "Name", ulFromText("06.0e.2b.34.01.01.01.01.01.03.03.02.01.00.00.00"), 0x4402, Utf16String, false},
    {"GenericPackage", "PackageCreationDate", ulFromText("06.0e.2b.34.01.01.01.02.07.02.01.10.01.03.00.00"), 0x4405, Timestamp, true},
    {"GenericPackage", "PackageModifiedDate", ulFromText("06.0e.2b.34.01.01.01.02.07.02.01.10.02.05.00.00"), 0x4404, Timestamp, true},
    {"GenericPackage", "Tracks", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.06.05.00.00"), 0x4403, StrongRefArray, true},

    {"SourcePackage", "Descriptor", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.02.03.00.00"), 0x4701, StrongRef, false},

    {"GenericTrack", "TrackID", ulFromText("06.0e.2b.34.01.01.01.02.01.07.01.01.00.00.00.00"), 0x4801, UInt32, true},
    {"GenericTrack", "TrackNumber", ulFromText("06.0e.2b.34.01.01.01.02.01.04.01.03.00.00.00.00"), 0x4804, UInt32, true},
    {"GenericTrack", "TrackName", ulFromText("06.0e.2b.34.01.01.01.02.01.07.01.02.01.00.00.00"), 0x4802, Utf16String, false},
    {"GenericTrack", "Sequence", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.02.04.00.00"), 0x4803, StrongRef, true},

    {"Track", "EditRate", ulFromText("06.0e.2b.34.01.01.01.02.05.30.04.05.00.00.00.00"), 0x4b01, Rational, true},
    {"Track", "Origin", ulFromText("06.0e.2b.34.01.01.01.02.07.02.01.03.01.03.00.00"), 0x4b02, Position, true},

    {"EventTrack", "EventEditRate", ulFromText("06.0e.2b.34.01.01.01.02.05.30.04.02.00.00.00.00"), 0x4901, Rational, true},
    {"EventTrack", "EventOrigin", ulFromText("06.0e.2b.34.01.01.01.05.07.02.01.03.01.0b.00.00"), 0x4902, Position, false},

    {"StructuralComponent", "DataDefinition", ulFromText("06.0e.2b.34.01.01.01.02.04.07.01.00.00.00.00.00"), 0x0201, Ul, true},
    {"StructuralComponent", "Duration", ulFromText("06.0e.2b.34.01.01.01.02.07.02.02.01.01.03.00.00"), 0x0202, Length, false},

    {"Sequence", "StructuralComponents", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.06.09.00.00"), 0x1001, StrongRefArray, true},

    {"SourceClip", "StartPosition", ulFromText("06.0e.2b.34.01.01.01.02.07.02.01.03.01.04.00.00"), 0x1201, Position, true},
    {"SourceClip", "SourcePackageID", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.03.01.00.00.00"), 0x1101, Umid, true},
    {"SourceClip", "SourceTrackID", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.03.02.00.00.00"), 0x1102, UInt32, true},

    {"TimecodeComponent", "RoundedTimecodeBase", ulFromText("06.0e.2b.34.01.01.01.02.04.04.01.01.02.06.00.00"), 0x1502, UInt16, true},
    {"TimecodeComponent", "StartTimecode", ulFromText("06.0e.2b.34.01.01.01.02.07.02.01.03.01.05.00.00"), 0x1501, Position, true},
    {"TimecodeComponent", "DropFrame", ulFromText("06.0e.2b.34.01.01.01.01.04.04.01.01.05.00.00.00"), 0x1503, Boolean, true},

    {"DMSegment", "EventStartPosition", ulFromText("06.0e.2b.34.01.01.01.02.07.02.01.03.03.03.00.00"), 0x0601, Position, false},
    {"DMSegment", "EventComment", ulFromText("06.0e.2b.34.01.01.01.02.05.30.04.04.01.00.00.00"), 0x0602, Utf16String, false},
    {"DMSegment", "TrackIDs", ulFromText("06.0e.2b.34.01.01.01.04.01.07.01.05.00.00.00.00"), 0x6102, UInt32Batch, false},
    {"DMSegment", "DMFramework", ulFromText("06.0e.2b.34.01.01.01.05.06.01.01.04.02.0c.00.00"), 0x6101, StrongRef, false},

    {"DMSourceClip", "DMSourceClipTrackIDs", ulFromText("06.0e.2b.34.01.01.01.05.01.07.01.06.00.00.00.00"), 0x6103, UInt32Batch, false},

    {"GenericDescriptor", "Locators", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.06.03.00.00"), 0x2f01, StrongRefArray, false},
    {"GenericDescriptor", "SubDescriptors", ulFromText("06.0e.2b.34.01.01.01.09.06.01.01.04.06.10.00.00"), 0, StrongRefArray, false},

    {"FileDescriptor", "LinkedTrackID", ulFromText("06.0e.2b.34.01.01.01.05.06.01.01.03.05.00.00.00"), 0x3006, UInt32, false},
    {"FileDescriptor", "SampleRate", ulFromText("06.0e.2b.34.01.01.01.01.04.06.01.01.00.00.00.00"), 0x3001, Rational, true},
    {"FileDescriptor", "ContainerDuration", ulFromText("06.0e.2b.34.01.01.01.01.04.06.01.02.00.00.00.00"), 0x3002, Length, false},
    {"FileDescriptor", "EssenceContainer", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.01.02.00.00"), 0x3004, Ul, true},
    {"FileDescriptor", "Codec", ulFromText("06.0e.2b.34.01.01.01.02.06.01.01.04.01.03.00.00"), 0x3005, Ul, false},

    {"MultipleDescriptor", "SubDescriptorUIDs", ulFromText("06.0e.2b.34.01.01.01.04.06.01.01.04.06.0b.00.00"), 0x3f01, StrongRefArray, true},

    {"GenericPictureEssenceDescriptor", "SignalStandard", ulFromText("06.0e.2b.34.01.01.01.05.04.05.01.13.00.00.00.00"), 0x3215, UInt8, false},
    {"GenericPictureEssenceDescriptor", "FrameLayout", ulFromText("06.0e.2b.34.01.01.01.01.04.01.03.01.04.00.00.00"), 0x320c, UInt8, true},
    {"GenericPictureEssenceDescriptor", "StoredWidth", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.02.02.00.00.00"), 0x3203, UInt32, true},
    {"GenericPictureEssenceDescriptor", "StoredHeight", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.02.01.00.00.00"), 0x3202, UInt32, true},
    {"GenericPictureEssenceDescriptor", "StoredF2Offset", ulFromText("06.0e.2b.34.01.01.01.05.04.01.03.02.08.00.00.00"), 0x3216, Int32, false},
    {"GenericPictureEssenceDescriptor", "SampledWidth", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.01.08.00.00.00"), 0x3205, UInt32, false},
    {"GenericPictureEssenceDescriptor", "SampledHeight", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.01.07.00.00.00"), 0x3204, UInt32, false},
    {"GenericPictureEssenceDescriptor", "SampledXOffset", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.01.09.00.00.00"), 0x3206, Int32, false},
    {"GenericPictureEssenceDescriptor", "SampledYOffset", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.01.0a.00.00.00"), 0x3207, Int32, false},
    {"GenericPictureEssenceDescriptor", "DisplayHeight", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.01.0b.00.00.00"), 0x3208, UInt32, false},
    {"GenericPictureEssenceDescriptor", "DisplayWidth", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.01.0c.00.00.00"), 0x3209, UInt32, false},
    {"GenericPictureEssenceDescriptor", "DisplayXOffset", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.01.0d.00.00.00"), 0x320a, Int32, false},
    {"GenericPictureEssenceDescriptor", "DisplayYOffset", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.01.0e.00.00.00"), 0x320b, Int32, false},
    {"GenericPictureEssenceDescriptor", "DisplayF2Offset", ulFromText("06.0e.2b.34.01.01.01.05.04.01.03.02.07.00.00.00"), 0x3217, Int32, false},
    {"GenericPictureEssenceDescriptor", "AspectRatio", ulFromText("06.0e.2b.34.01.01.01.01.04.01.01.01.01.00.00.00"), 0x320e, Rational, true},
    {"GenericPictureEssenceDescriptor", "ActiveFormatDescriptor", ulFromText("06.0e.2b.34.01.01.01.05.04.01.03.02.09.00.00.00"), 0x3218, UInt8, false},
    {"GenericPictureEssenceDescriptor", "VideoLineMap", ulFromText("06.0e.2b.34.01.01.01.02.04.01.03.02.05.00.00.00"), 0x320d, Int32Array, true},
    {"GenericPictureEssenceDescriptor", "AlphaTransparency", ulFromText("06.0e.2b.34.01.01.01.02.05.20.01.02.00.00.00.00"), 0x320f, UInt8, false},
    {"GenericPictureEssenceDescriptor", "CaptureGamma", ulFromText("06.0e.2b.34.01.01.01.02.04.01.02.01.01.01.02.00"), 0x3210, Ul, false},
    {"GenericPictureEssenceDescriptor", "ImageAlignmentOffset", ulFromText("06.0e.2b.34.01.01.01.02.04.18.01.01.00.00.00.00"), 0x3211, UInt32, false},
    {"GenericPictureEssenceDescriptor", "ImageStartOffset", ulFromText("06.0e.2b.34.01.01.01.02.04.18.01.02.00.00.00.00"), 0x3213, UInt32, false},
    {"GenericPictureEssenceDescriptor", "ImageEndOffset", ulFromText("06.0e.2b.34.01.01.01.02.04.18.01.03.00.00.00.00"), 0x3214, UInt32, false},
    {"GenericPictureEssenceDescriptor", "FieldDominance", ulFromText("06.0e.2b.34.01.01.01.02.04.01.03.01.06.00.00.00"), 0x3212, UInt8, false},
    {"GenericPictureEssenceDescriptor", "PictureEssenceCoding", ulFromText("06.0e.2b.34.01.01.01.02.04.01.06.01.00.00.00.00"), 0x3201, Ul, false},
    {"GenericPictureEssenceDescriptor", "CodingEquations", ulFromText("06.0e.2b.34.01.01.01.02.04.01.02.01.01.03.01.00"), 0x321a, Ul, false},
    {"GenericPictureEssenceDescriptor", "ColorPrimaries", ulFromText("06.0e.2b.34.01.01.01.09.04.01.02.01.01.06.01.00"), 0x3219, Ul, false},

    {"CDCIEssenceDescriptor", "ComponentDepth", ulFromText("06.0e.2b.34.01.01.01.02.04.01.05.03.0a.00.00.00"), 0x3301, UInt32, true},
    {"CDCIEssenceDescriptor", "HorizontalSubsampling", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.01.05.00.00.00"), 0x3302, UInt32, true},
    {"CDCIEssenceDescriptor", "VerticalSubsampling", ulFromText("06.0e.2b.34.01.01.01.02.04.01.05.01.10.00.00.00"), 0x3308, UInt32, false},
    {"CDCIEssenceDescriptor", "ColorSiting", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.01.06.00.00.00"), 0x3303, UInt8, false},
    {"CDCIEssenceDescriptor", "ReversedByteOrder", ulFromText("06.0e.2b.34.01.01.01.05.03.01.02.01.0a.00.00.00"), 0x330b, Boolean, false},
    {"CDCIEssenceDescriptor", "PaddingBits", ulFromText("06.0e.2b.34.01.01.01.02.04.18.01.04.00.00.00.00"), 0x3307, Int16, false},
    {"CDCIEssenceDescriptor", "AlphaSampleDepth", ulFromText("06.0e.2b.34.01.01.01.02.04.01.05.03.07.00.00.00"), 0x3309, UInt32, false},
    {"CDCIEssenceDescriptor", "BlackRefLevel", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.03.03.00.00.00"), 0x3304, UInt32, false},
    {"CDCIEssenceDescriptor", "WhiteReflevel", ulFromText("06.0e.2b.34.01.01.01.01.04.01.05.03.04.00.00.00"), 0x3305, UInt32, false},
    {"CDCIEssenceDescriptor", "ColorRange", ulFromText("06.0e.2b.34.01.01.01.02.04.01.05.03.05.00.00.00"), 0x3306, UInt32, false},

    {"RGBAEssenceDescriptor", "ComponentMaxRef", ulFromText("06.0e.2b.34.01.01.01.05.04.01.05.03.0b.00.00.00"), 0x3406, UInt32, false},
    {"RGBAEssenceDescriptor", "ComponentMinRef", ulFromText("06.0e.2b.34.01.01.01.05.04.01.05.03.0c.00.00.00"), 0x3407, UInt32, false},
    {"RGBAEssenceDescriptor", "AlphaMaxRef", ulFromText("06.0e.2b.34.01.01.01.05.04.01.05.03.0d.00.00.00"), 0x3408, UInt32, false},
    {"RGBAEssenceDescriptor", "AlphaMinRef", ulFromText("06.0e.2b.34.01.01.01.05.04.01.05.03.0e.00.00.00"), 0x3409, UInt32, false},
    {"RGBAEssenceDescriptor", "ScanningDirection", ulFromText("06.0e.2b.34.01.01.01.05.04.01.04.04.01.00.00.00"), 0x3405, UInt8, false},
    {"RGBAEssenceDescriptor", "PixelLayout", ulFromText("06.0e.2b.34.01.01.01.02.04.01.05.03.06.00.00.00"), 0x3401, RgbaLayout, true},
    {"RGBAEssenceDescriptor", "Palette", ulFromText("06.0e.2b.34.01.01.01.02.04.01.05.03.08.00.00.00"), 0x3403, Raw, false},
    {"RGBAEssenceDescriptor", "PaletteLayout", ulFromText("06.0e.2b.34.01.01.01.02.04.01.05.03.09.00.00.00"), 0x3404, RgbaLayout, false},

    {"MPEGVideoDescriptor", "SingleSequence", ulFromText("06.0e.2b.34.01.01.01.05.04.01.06.02.01.02.00.00"), 0, Boolean, false},
    {"MPEGVideoDescriptor", "ConstantBFrames", ulFromText("06.0e.2b.34.01.01.01.05.04.01.06.02.01.03.00.00"), 0, Boolean, false},
    {"MPEGVideoDescriptor", "CodedContentType", ulFromText("06.0e.2b.34.01.01.01.05.04.01.06.02.01.04.00.00"), 0, UInt8, false},
    {"MPEGVideoDescriptor", "LowDelay", ulFromText("06.0e.2b.34.01.01.01.05.04.01.06.02.01.05.00.00"), 0, Boolean, false},
    {"MPEGVideoDescriptor", "ClosedGOP", ulFromText("06.0e.2b.34.01.01.01.05.04.01.06.02.01.06.00.00"), 0, Boolean, false},
    {"MPEGVideoDescriptor", "IdenticalGOP", ulFromText("06.0e.2b.34.01.01.01.05.04.01.06.02.01.07.00.00"), 0, Boolean, false},
    {"MPEGVideoDescriptor", "MaxGOP", ulFromText("06.0e.2b.34.01.01.01.05.04.01.06.02.01.08.00.00"), 0, UInt16, false},
    {"MPEGVideoDescriptor", "BPictureCount", ulFromText("06.0e.2b.34.01.01.01.05.04.01.06.02.01.09.00.00"), 0, UInt16, false},
    {"MPEGVideoDescriptor", "ProfileAndLevel", ulFromText("06.0e.2b.34.01.01.01.05.04.01.06.02.01.0a.00.00"), 0, UInt8, false},
    {"MPEGVideoDescriptor", "BitRate", ulFromText("06.0e.2b.34.01.01.01.05.04.01.06.02.01.0b.00.00"), 0, UInt32, false},

    {"GenericSoundEssenceDescriptor", "AudioSamplingRate", ulFromText("06.0e.2b.34.01.01.01.05.04.02.03.01.01.01.00.00"), 0x3d03, Rational, true},
    {"GenericSoundEssenceDescriptor", "Locked", ulFromText("06.0e.2b.34.01.01.01.04.04.02.03.01.04.00.00.00"), 0x3d02, Boolean, true},
    {"GenericSoundEssenceDescriptor", "AudioRefLevel", ulFromText("06.0e.2b.34.01.01.01.01.04.02.01.01.03.00.00.00"), 0x3d04, Int8, false},
    {"GenericSoundEssenceDescriptor", "ElectroSpatialFormulation", ulFromText("06.0e.2b.34.01.01.01.01.04.02.01.01.01.00.00.00"), 0x3d05, UInt8, false},
    {"GenericSoundEssenceDescriptor", "ChannelCount", ulFromText("06.0e.2b.34.01.01.01.05.04.02.01.01.04.00.00.00"), 0x3d07, UInt32, true},
    {"GenericSoundEssenceDescriptor", "QuantizationBits", ulFromText("06.0e.2b.34.01.01.01.04.04.02.03.03.04.00.00.00"), 0x3d01, UInt32, true},
    {"GenericSoundEssenceDescriptor", "DialNorm", ulFromText("06.0e.2b.34.01.01.01.05.04.02.07.01.00.00.00.00"), 0x3d0c, Int8, false},
    {"GenericSoundEssenceDescriptor", "SoundEssenceCompression", ulFromText("06.0e.2b.34.01.01.01.02.04.02.04.02.00.00.00.00"), 0x3d06, Ul, false},

    {"WaveAudioDescriptor", "BlockAlign", ulFromText("06.0e.2b.34.01.01.01.05.04.02.03.02.01.00.00.00"), 0x3d0a, UInt16, true},
    {"WaveAudioDescriptor", "SequenceOffset", ulFromText("06.0e.2b.34.01.01.01.05.04.02.03.02.02.00.00.00"), 0x3d0b, UInt8, false},
    {"WaveAudioDescriptor", "AvgBps", ulFromText("06.0e.2b.34.01.01.01.05.04.02.03.03.05.00.00.00"), 0x3d09, UInt32, true},
    {"WaveAudioDescriptor", "ChannelAssignment", ulFromText("06.0e.2b.34.01.01.01.07.04.02.01.01.05.00.00.00"), 0x3d32, Ul, false},

    {"AES3AudioDescriptor", "Emphasis", ulFromText("06.0e.2b.34.01.01.01.05.04.02.05.01.06.00.00.00"), 0x3d0d, UInt8, false},
    {"AES3AudioDescriptor", "BlockStartOffset", ulFromText("06.0e.2b.34.01.01.01.05.04.02.03.02.03.00.00.00"), 0x3d0f, UInt16, false},
    {"AES3AudioDescriptor", "AuxBitsMode", ulFromText("06.0e.2b.34.01.01.01.05.04.02.05.01.01.00.00.00"), 0x3d08, UInt8, false},
    {"AES3AudioDescriptor", "ChannelStatusMode", ulFromText("06.0e.2b.34.01.01.01.05.04.02.05.01.02.00.00.00"), 0x3d10, UInt8Array, false},
    {"AES3AudioDescriptor", "FixedChannelStatusData", ulFromText("06.0e.2b.34.01.01.01.05.04.02.05.01.03.00.00.00"), 0x3d11, ChannelStatusArray, false},
    {"AES3AudioDescriptor", "UserDataMode", ulFromText("06.0e.2b.34.01.01.01.05.04.02.05.01.04.00.00.00"), 0x3d12, UInt8Array, false},
    {"AES3AudioDescriptor", "FixedUserData", ulFromText("06.0e.2b.34.01.01.01.05.04.02.05.01.05.00.00.00"), 0x3d13, ChannelStatusArray, false},

    {"GenericDataEssenceDescriptor", "DataEssenceCoding", ulFromText("06.0e.2b.34.01.01.01.05.04.03.03.02.00.00.00.00"), 0x3e01, Ul, false},

    {"AVCSubDescriptor", "AVCConstantBPictureFlag", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.03.00.00"), 0, Boolean, false},
    {"AVCSubDescriptor", "AVCCodedContentKind", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.04.00.00"), 0, UInt8, false},
    {"AVCSubDescriptor", "AVCClosedGOPIndicator", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.06.00.00"), 0, Boolean, false},
    {"AVCSubDescriptor", "AVCIdenticalGOPIndicator", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.07.00.00"), 0, Boolean, false},
    {"AVCSubDescriptor", "AVCMaximumGOPSize", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.08.00.00"), 0, UInt16, false},
    {"AVCSubDescriptor", "AVCMaximumBPictureCount", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.09.00.00"), 0, UInt16, false},
    {"AVCSubDescriptor", "AVCProfile", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.0a.00.00"), 0, UInt8, false},
    {"AVCSubDescriptor", "AVCMaximumBitrate", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.0b.00.00"), 0, UInt32, false},
    {"AVCSubDescriptor", "AVCProfileConstraint", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.0c.00.00"), 0, UInt8, false},
    {"AVCSubDescriptor", "AVCLevel", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.0d.00.00"), 0, UInt8, false},
    {"AVCSubDescriptor", "AVCDecodingDelay", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.0e.00.00"), 0, UInt8, true},
    {"AVCSubDescriptor", "AVCMaximumRefFrames", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.0f.00.00"), 0, UInt8, false},
    {"AVCSubDescriptor", "AVCSequenceParameterSetFlag", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.10.00.00"), 0, UInt8, false},
    {"AVCSubDescriptor", "AVCPictureParameterSetFlag", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.11.00.00"), 0, UInt8, false},
    {"AVCSubDescriptor", "AVCAverageBitrate", ulFromText("06.0e.2b.34.01.01.01.0e.04.01.06.06.01.14.00.00"), 0, UInt32, false},

    {"NetworkLocator", "URLString", ulFromText("06.0e.2b.34.01.01.01.01.01.02.01.01.01.00.00.00"), 0x4001, Utf16String, true},
    {"TextLocator", "LocatorName", ulFromText("06.0e.2b.34.01.01.01.02.01.04.01.02.01.00.00.00"), 0x4101, Utf16String, true},
};
// clang-format on

} // namespace

void DataModel::loadBaseline()
{
    for (const SetRow& row : kSets)
        registerSetDef(row.name, row.key, row.parent);
    for (const ItemRow& row : kItems)
        registerItemDef(row.set, row.name, row.key, row.localTag, row.type, row.required);
    finalise();
}

std::shared_ptr<DataModel> sharedBaselineModel()
{
    static const std::shared_ptr<DataModel> model = [] {
        auto baseline = std::make_shared<DataModel>();
        baseline->loadBaseline();
        return baseline;
    }();
    return model;
}

} // namespace mxf
