#pragma once
// Set classes of the essence descriptors and locators: typed accessors over the items of the
// baseline data model, each class named as its row there (kClassName).

#include "mxf/MxfStructuralSets.h"

namespace mxf {

class GenericDescriptor : public InterchangeObject {
public:
    static constexpr const char* kClassName = "GenericDescriptor";
    using InterchangeObject::InterchangeObject;
    MXF_REF_ARRAY_ITEM(InterchangeObject, Locators)
    MXF_REF_ARRAY_ITEM(InterchangeObject, SubDescriptors)
};

class FileDescriptor : public GenericDescriptor {
public:
    static constexpr const char* kClassName = "FileDescriptor";
    using GenericDescriptor::GenericDescriptor;
    MXF_ITEM(uint32_t, LinkedTrackID)
    MXF_ITEM(Rational, SampleRate)
    MXF_ITEM(int64_t, ContainerDuration)
    MXF_ITEM(Ul, EssenceContainer)
    MXF_ITEM(Ul, Codec)
};

class MultipleDescriptor : public FileDescriptor {
public:
    static constexpr const char* kClassName = "MultipleDescriptor";
    using FileDescriptor::FileDescriptor;
    MXF_REF_ARRAY_ITEM(GenericDescriptor, SubDescriptorUIDs)
};

class GenericPictureEssenceDescriptor : public FileDescriptor {
public:
    static constexpr const char* kClassName = "GenericPictureEssenceDescriptor";
    using FileDescriptor::FileDescriptor;
    MXF_ITEM(uint8_t, SignalStandard)
    MXF_ITEM(uint8_t, FrameLayout)
    MXF_ITEM(uint32_t, StoredWidth)
    MXF_ITEM(uint32_t, StoredHeight)
    MXF_ITEM(int32_t, StoredF2Offset)
    MXF_ITEM(uint32_t, SampledWidth)
    MXF_ITEM(uint32_t, SampledHeight)
    MXF_ITEM(int32_t, SampledXOffset)
    MXF_ITEM(int32_t, SampledYOffset)
    MXF_ITEM(uint32_t, DisplayHeight)
    MXF_ITEM(uint32_t, DisplayWidth)
    MXF_ITEM(int32_t, DisplayXOffset)
    MXF_ITEM(int32_t, DisplayYOffset)
    MXF_ITEM(int32_t, DisplayF2Offset)
    MXF_ITEM(Rational, AspectRatio)
    MXF_ITEM(uint8_t, ActiveFormatDescriptor)
    MXF_ITEM(std::vector<int32_t>, VideoLineMap)
    MXF_ITEM(uint8_t, AlphaTransparency)
    MXF_ITEM(Ul, CaptureGamma)
    MXF_ITEM(uint32_t, ImageAlignmentOffset)
    MXF_ITEM(uint32_t, ImageStartOffset)
    MXF_ITEM(uint32_t, ImageEndOffset)
    MXF_ITEM(uint8_t, FieldDominance)
    MXF_ITEM(Ul, PictureEssenceCoding)
    MXF_ITEM(Ul, CodingEquations)
    MXF_ITEM(Ul, ColorPrimaries)
};

class CDCIEssenceDescriptor : public GenericPictureEssenceDescriptor {
public:
    static constexpr const char* kClassName = "CDCIEssenceDescriptor";
    using GenericPictureEssenceDescriptor::GenericPictureEssenceDescriptor;
    MXF_ITEM(uint32_t, ComponentDepth)
    MXF_ITEM(uint32_t, HorizontalSubsampling)
    MXF_ITEM(uint32_t, VerticalSubsampling)
    MXF_ITEM(uint8_t, ColorSiting)
    MXF_ITEM(bool, ReversedByteOrder)
    MXF_ITEM(int16_t, PaddingBits)
    MXF_ITEM(uint32_t, AlphaSampleDepth)
    MXF_ITEM(uint32_t, BlackRefLevel)
    MXF_ITEM(uint32_t, WhiteReflevel)
    MXF_ITEM(uint32_t, ColorRange)
};

class RGBAEssenceDescriptor : public GenericPictureEssenceDescriptor {
public:
    static constexpr const char* kClassName = "RGBAEssenceDescriptor";
    using GenericPictureEssenceDescriptor::GenericPictureEssenceDescriptor;
    MXF_ITEM(uint32_t, ComponentMaxRef)
    MXF_ITEM(uint32_t, ComponentMinRef)
    MXF_ITEM(uint32_t, AlphaMaxRef)
    MXF_ITEM(uint32_t, AlphaMinRef)
    MXF_ITEM(uint8_t, ScanningDirection)
    MXF_ITEM(RgbaLayout, PixelLayout)
    MXF_ITEM(RgbaLayout, PaletteLayout)
};

class MPEGVideoDescriptor : public CDCIEssenceDescriptor {
public:
    static constexpr const char* kClassName = "MPEGVideoDescriptor";
    using CDCIEssenceDescriptor::CDCIEssenceDescriptor;
    MXF_ITEM(bool, SingleSequence)
    MXF_ITEM(bool, ConstantBFrames)
    MXF_ITEM(uint8_t, CodedContentType)
    MXF_ITEM(bool, LowDelay)
    MXF_ITEM(bool, ClosedGOP)
    MXF_ITEM(bool, IdenticalGOP)
    MXF_ITEM(uint16_t, MaxGOP)
    MXF_ITEM(uint16_t, BPictureCount)
    MXF_ITEM(uint8_t, ProfileAndLevel)
    MXF_ITEM(uint32_t, BitRate)
};

class GenericSoundEssenceDescriptor : public FileDescriptor {
public:
    static constexpr const char* kClassName = "GenericSoundEssenceDescriptor";
    using FileDescriptor::FileDescriptor;
    MXF_ITEM(Rational, AudioSamplingRate)
    MXF_ITEM(bool, Locked)
    MXF_ITEM(int8_t, AudioRefLevel)
    MXF_ITEM(uint8_t, ElectroSpatialFormulation)
    MXF_ITEM(uint32_t, ChannelCount)
    MXF_ITEM(uint32_t, QuantizationBits)
    MXF_ITEM(int8_t, DialNorm)
    MXF_ITEM(Ul, SoundEssenceCompression)
};

class WaveAudioDescriptor : public GenericSoundEssenceDescriptor {
public:
    static constexpr const char* kClassName = "WaveAudioDescriptor";
    using GenericSoundEssenceDescriptor::GenericSoundEssenceDescriptor;
    MXF_ITEM(uint16_t, BlockAlign)
    MXF_ITEM(uint8_t, SequenceOffset)
    MXF_ITEM(uint32_t, AvgBps)
    MXF_ITEM(Ul, ChannelAssignment)
};

class AES3AudioDescriptor : public WaveAudioDescriptor {
public:
    static constexpr const char* kClassName = "AES3AudioDescriptor";
    using WaveAudioDescriptor::WaveAudioDescriptor;
    MXF_ITEM(uint8_t, Emphasis)
    MXF_ITEM(uint16_t, BlockStartOffset)
    MXF_ITEM(uint8_t, AuxBitsMode)
    MXF_ITEM(std::vector<uint8_t>, ChannelStatusMode)
    MXF_ITEM(std::vector<ChannelStatusBlock>, FixedChannelStatusData)
    MXF_ITEM(std::vector<uint8_t>, UserDataMode)
    MXF_ITEM(std::vector<ChannelStatusBlock>, FixedUserData)
};

class GenericDataEssenceDescriptor : public FileDescriptor {
public:
    static constexpr const char* kClassName = "GenericDataEssenceDescriptor";
    using FileDescriptor::FileDescriptor;
    MXF_ITEM(Ul, DataEssenceCoding)
};

class VBIDataDescriptor : public GenericDataEssenceDescriptor {
public:
    static constexpr const char* kClassName = "VBIDataDescriptor";
    using GenericDataEssenceDescriptor::GenericDataEssenceDescriptor;
};

class ANCDataDescriptor : public GenericDataEssenceDescriptor {
public:
    static constexpr const char* kClassName = "ANCDataDescriptor";
    using GenericDataEssenceDescriptor::GenericDataEssenceDescriptor;
};

class AVCSubDescriptor : public InterchangeObject {
public:
    static constexpr const char* kClassName = "AVCSubDescriptor";
    using InterchangeObject::InterchangeObject;
    MXF_ITEM(bool, AVCConstantBPictureFlag)
    MXF_ITEM(uint8_t, AVCCodedContentKind)
    MXF_ITEM(bool, AVCClosedGOPIndicator)
    MXF_ITEM(bool, AVCIdenticalGOPIndicator)
    MXF_ITEM(uint16_t, AVCMaximumGOPSize)
    MXF_ITEM(uint16_t, AVCMaximumBPictureCount)
    MXF_ITEM(uint8_t, AVCProfile)
    MXF_ITEM(uint32_t, AVCMaximumBitrate)
    MXF_ITEM(uint8_t, AVCProfileConstraint)
    MXF_ITEM(uint8_t, AVCLevel)
    MXF_ITEM(uint8_t, AVCDecodingDelay)
    MXF_ITEM(uint8_t, AVCMaximumRefFrames)
    MXF_ITEM(uint8_t, AVCSequenceParameterSetFlag)
    MXF_ITEM(uint8_t, AVCPictureParameterSetFlag)
    MXF_ITEM(uint32_t, AVCAverageBitrate)
};

class NetworkLocator : public InterchangeObject {
public:
    static constexpr const char* kClassName = "NetworkLocator";
    using InterchangeObject::InterchangeObject;
    MXF_ITEM(std::string, URLString)
};

class TextLocator : public InterchangeObject {
public:
    static constexpr const char* kClassName = "TextLocator";
    using InterchangeObject::InterchangeObject;
    MXF_ITEM(std::string, LocatorName)
};

} // namespace mxf
