#include "mxf/AvidDescriptorSets.h"

#include "mxf/HeaderMetadata.h"
#include "mxf/MxfLog.h"
#include "mxf/Utf16.h"

namespace mxf {

namespace {

template <class T>
void registerAs(HeaderMetadata& headerMetadata, const char* className)
{
    const SetDef* def = headerMetadata.dataModel().findSetDef(className);
    MXF_REQUIRE(def);
    headerMetadata.registerFactory(def->key,
                                   [](HeaderMetadata& owner, const SetDef* def, const Key& key) -> std::unique_ptr<MetadataSet> {
                                       return std::make_unique<T>(owner, def, key);
                                   });
}

IndirectValue valueOf(const AvidTaggedValue& tagged, const Ul& type)
{
    const IndirectValue value = tagged.get<IndirectValue>("Value");
    if (value.type != type)
        throw MxfException::format("the tagged value '%s' holds a value of another type", tagged.getName().c_str());
    return value;
}

} // namespace

void AvidRGB10EssenceDescriptor::setPixelLayout(const std::vector<std::pair<uint8_t, uint8_t>>& pairs)
{
    RgbaLayout layout;
    MXF_REQUIRE(pairs.size() <= layout.bytes.size() / 2);
    for (size_t i = 0; i < pairs.size(); ++i) {
        layout.bytes[2 * i] = pairs[i].first;
        layout.bytes[2 * i + 1] = pairs[i].second;
    }
    setPixelLayout(layout);
}

AvidTaggedValue* AvidTaggedValue::create(HeaderMetadata& headerMetadata, const std::string& name)
{
    auto* tagged = headerMetadata.create<AvidTaggedValue>();
    tagged->setName(name);
    return tagged;
}

AvidTaggedValue* AvidTaggedValue::create(HeaderMetadata& headerMetadata, const std::string& name, const std::string& value)
{
    AvidTaggedValue* tagged = create(headerMetadata, name);
    tagged->setValue(value);
    return tagged;
}

AvidTaggedValue* AvidTaggedValue::create(HeaderMetadata& headerMetadata, const std::string& name, int32_t value)
{
    AvidTaggedValue* tagged = create(headerMetadata, name);
    tagged->setValue(value);
    return tagged;
}

// Text that is not UTF-8 is refused (MxfException) rather than written half converted.
void AvidTaggedValue::setValue(const std::string& value)
{
    IndirectValue indirect{true, kAafUtf16StringType, {}};
    if (!utf8ToUtf16Be(value, &indirect.value))
        throw MxfException::format("the tagged value '%s' is not UTF-8 text", getName().c_str());
    indirect.value.insert(indirect.value.end(), {0, 0});
    set<IndirectValue>("Value", indirect);
}

void AvidTaggedValue::setValue(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    set<IndirectValue>("Value", {true, kAafInt32Type,
                                 {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)}});
}

std::string AvidTaggedValue::getStringValue() const
{
    const IndirectValue value = valueOf(*this, kAafUtf16StringType);
    std::vector<uint8_t> bytes = value.value;
    if (!value.bigEndian) {
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    }
    std::string text;
    if (!utf16BeToUtf8(bytes.data(), bytes.size(), &text))
        throw MxfException::format("the tagged value '%s' holds no valid UTF-16 text", getName().c_str());
    return text;
}

int32_t AvidTaggedValue::getInt32Value() const
{
    const IndirectValue value = valueOf(*this, kAafInt32Type);
    if (value.value.size() != 4)
        throw MxfException::format("the 32-bit tagged value '%s' has %zu bytes", getName().c_str(), value.value.size());
    const uint8_t* b = value.value.data();
    const uint32_t bits = value.bigEndian ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                                          : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
    return static_cast<int32_t>(bits);
}

AvidTaggedValue* AvidTaggedValue::appendAttribute(const std::string& name, const std::string& value)
{
    return appendAttribute(create(headerMetadata(), name, value));
}

AvidTaggedValue* AvidTaggedValue::appendAttribute(const std::string& name, int32_t value)
{
    return appendAttribute(create(headerMetadata(), name, value));
}

AvidTaggedValue* AvidTaggedValue::appendAttribute(AvidTaggedValue* attribute)
{
    appendRef("TaggedValueAttributeList", attribute);
    return attribute;
}

std::vector<AvidTaggedValue*> AvidTaggedValue::getAttributes() const
{
    MXF_REQUIRE(haveItem("TaggedValueAttributeList"));
    return refArrayAs<AvidTaggedValue>("TaggedValueAttributeList");
}

void registerAvidSetClasses(HeaderMetadata& headerMetadata)
{
    registerAs<TapeDescriptor>(headerMetadata, TapeDescriptor::kClassName);
    registerAs<AvidCDCIEssenceDescriptor>(headerMetadata, CDCIEssenceDescriptor::kClassName);
    registerAs<AvidWaveAudioDescriptor>(headerMetadata, WaveAudioDescriptor::kClassName);
    registerAs<AvidTaggedValue>(headerMetadata, AvidTaggedValue::kClassName);
}

} // namespace mxf
