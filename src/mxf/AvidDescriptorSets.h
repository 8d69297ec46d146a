#pragma once
// Set classes of Avid's OP-Atom files: the tape descriptor, the picture and sound descriptors
// with Avid's extension properties, and tagged values (a name, an AAF indirect value, and a
// nested list of further tagged values). Their items come from loadAvidExtensions, so the
// header metadata's model must hold those; the accessors throw MxfException otherwise.

#include "mxf/MxfDescriptorSets.h"

#include <utility>
#include <vector>

namespace mxf {

class HeaderMetadata;

class TapeDescriptor : public GenericDescriptor {
public:
    static constexpr const char* kClassName = "TapeDescriptor";
    using GenericDescriptor::GenericDescriptor;
    // Values of the enumerations VideoSignalType, TapeFormatType and TapeCaseType.
    MXF_ITEM(uint8_t, VideoSignal)
    MXF_ITEM(uint8_t, TapeFormat)
    MXF_ITEM(uint8_t, FormFactor)
};

class AvidWaveAudioDescriptor : public WaveAudioDescriptor {
public:
    using WaveAudioDescriptor::WaveAudioDescriptor;
    MXF_ITEM(uint32_t, DataOffset)
};

// An extension item that the model names "Avid<Name>", apart from a baseline item of a
// subclass with the same name.
#define MXF_AVID_ITEM(Type, Name)                                                                                  \
    Type get##Name() const { return get<Type>("Avid" #Name); }                                                     \
    void set##Name(const Type& value) { set<Type>("Avid" #Name, value); }                                          \
    bool have##Name() const { return haveItem("Avid" #Name); }

class AvidCDCIEssenceDescriptor : public CDCIEssenceDescriptor {
public:
    using CDCIEssenceDescriptor::CDCIEssenceDescriptor;
    MXF_AVID_ITEM(uint32_t, BitRate)
    MXF_AVID_ITEM(uint32_t, OffsetToFrameIndexes)
    MXF_AVID_ITEM(int64_t, OffsetToFrameIndexes64)
    MXF_AVID_ITEM(uint32_t, GOPStructure)
    MXF_AVID_ITEM(uint8_t, LeadingDiscard)
    MXF_AVID_ITEM(uint8_t, TrailingDiscard)
    MXF_AVID_ITEM(uint32_t, MPEGVersion)
    MXF_AVID_ITEM(uint32_t, MPEGStreamType)
    MXF_AVID_ITEM(uint8_t, RandomAccess)
    MXF_ITEM(uint32_t, DataOffset)
    MXF_ITEM(uint32_t, FrameStartOffset)
    MXF_ITEM(int32_t, ResolutionID)
    MXF_AVID_ITEM(uint16_t, ProfileAndLevel)
    MXF_AVID_ITEM(uint32_t, MaxGOP)
    MXF_AVID_ITEM(uint32_t, MinGOP)
    MXF_ITEM(int32_t, FrameSampleSize)
    MXF_ITEM(int32_t, ImageSize)
};

// The descriptor of 10-bit RGB pictures. Made with HeaderMetadata::createAs: reading brings
// RGBA descriptors back as RGBAEssenceDescriptor.
class AvidRGB10EssenceDescriptor : public RGBAEssenceDescriptor {
public:
    using RGBAEssenceDescriptor::RGBAEssenceDescriptor;
    using RGBAEssenceDescriptor::setPixelLayout;
    // (component code, bit depth) pairs in order, zero pairs after them; at most eight.
    void setPixelLayout(const std::vector<std::pair<uint8_t, uint8_t>>& pairs);
    MXF_ITEM(int32_t, FrameSampleSize)
};

// The AAF type identifiers of the indirect values tagged values carry.
constexpr Ul kAafInt32Type = ulFromText("06.0e.2b.34.01.04.01.01.01.01.07.00.00.00.00.00");
constexpr Ul kAafUtf16StringType = ulFromText("06.0e.2b.34.01.04.01.01.01.10.02.00.00.00.00.00");

class AvidTaggedValue : public InterchangeObject {
public:
    static constexpr const char* kClassName = "TaggedValue";
    using InterchangeObject::InterchangeObject;

    // A new tagged value in `headerMetadata` with a name, and a value where one is given.
    static AvidTaggedValue* create(HeaderMetadata& headerMetadata, const std::string& name);
    static AvidTaggedValue* create(HeaderMetadata& headerMetadata, const std::string& name, const std::string& value);
    static AvidTaggedValue* create(HeaderMetadata& headerMetadata, const std::string& name, int32_t value);

    MXF_ITEM(std::string, Name)
    // A UTF-16 string (big-endian, with a terminating zero) or a big-endian 32-bit integer,
    // as AAF indirect values.
    void setValue(const std::string& value);
    void setValue(int32_t value);
    // The value when it is a string; throws when it is of another type.
    std::string getStringValue() const;
    // The value when it is a 32-bit integer; throws when it is of another type.
    int32_t getInt32Value() const;
    bool haveValue() const { return haveItem("Value"); }

    // Appends a tagged value to this one's attribute list and returns it.
    AvidTaggedValue* appendAttribute(const std::string& name, const std::string& value);
    AvidTaggedValue* appendAttribute(const std::string& name, int32_t value);
    AvidTaggedValue* appendAttribute(AvidTaggedValue* attribute);
    // The attribute list in order; throws when the tagged value has none.
    std::vector<AvidTaggedValue*> getAttributes() const;
};

// Sets of these classes, made or read, come back as these objects: TapeDescriptor,
// AvidCDCIEssenceDescriptor, AvidWaveAudioDescriptor and AvidTaggedValue.
void registerAvidSetClasses(HeaderMetadata& headerMetadata);

} // namespace mxf
