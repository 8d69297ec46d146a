#include "TestRig.h"

#include "../../support/LogCapture.h"

using decklink::ComPtr;
using dltest::query;

TEST(Discovery, DefaultRigListsOneDeviceForEachOfFourConnectorPairs)
{
    std::string error;
    vcard::setActiveRig(vcard::Rig::create(vcard::defaultRigDescription(), error));

    IDeckLinkAPIInformation* info = nullptr;
    ASSERT_EQ(CreateDeckLinkInstance(CLSID_CDeckLinkAPIInformation, IID_IDeckLinkAPIInformation, reinterpret_cast<void**>(&info)),
              S_OK);
    auto api = ComPtr<IDeckLinkAPIInformation>::adopt(info);
    std::string version;
    int64_t number = 0;
    EXPECT_EQ(api->GetString(BMDDeckLinkAPIVersion, &version), S_OK);
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(api->GetInt(BMDDeckLinkAPIVersion, &number), S_OK);

    IDeckLinkIterator* iterator = nullptr;
    ASSERT_EQ(CreateDeckLinkInstance(CLSID_CDeckLinkIterator, IID_IDeckLinkIterator, reinterpret_cast<void**>(&iterator)), S_OK);
    auto it = ComPtr<IDeckLinkIterator>::adopt(iterator);
    int count = 0;
    IDeckLink* raw = nullptr;
    while (it->Next(&raw) == S_OK) {
        auto device = ComPtr<IDeckLink>::adopt(raw);
        std::string model;
        EXPECT_EQ(device->GetModelName(&model), S_OK);
        EXPECT_EQ(model, "Tessaray Virtual 4x4");
        auto attributes = query<IDeckLinkAttributes>(device.get(), IID_IDeckLinkAttributes);
        int64_t value = -1;
        EXPECT_EQ(attributes->GetInt(BMDDeckLinkSubDeviceIndex, &value), S_OK);
        EXPECT_EQ(value, count);
        EXPECT_EQ(attributes->GetInt(BMDDeckLinkMaximumAudioChannels, &value), S_OK);
        EXPECT_EQ(value, 16);
        EXPECT_EQ(attributes->GetInt(BMDDeckLinkVideoInputConnections, &value), S_OK);
        EXPECT_EQ(value, bmdVideoConnectionSDI | bmdVideoConnectionHDMI);
        EXPECT_EQ(attributes->GetInt(BMDDeckLinkVideoOutputConnections, &value), S_OK);
        EXPECT_EQ(value, bmdVideoConnectionSDI | bmdVideoConnectionHDMI);
        bool detects = false;
        EXPECT_EQ(attributes->GetFlag(BMDDeckLinkSupportsInputFormatDetection, &detects), S_OK);
        EXPECT_TRUE(detects);
        EXPECT_EQ(attributes->GetInt(fourCC("zzzz"), &value), E_INVALIDARG);
        EXPECT_TRUE(query<IDeckLinkInput>(device.get(), IID_IDeckLinkInput));
        EXPECT_TRUE(query<IDeckLinkOutput>(device.get(), IID_IDeckLinkOutput));
        EXPECT_TRUE(query<IDeckLinkConfiguration>(device.get(), IID_IDeckLinkConfiguration));
        ++count;
    }
    EXPECT_EQ(count, 4);
    EXPECT_EQ(it->Next(&raw), S_FALSE);
    EXPECT_EQ(raw, nullptr);
    vcard::setActiveRig(nullptr);
}

TEST(Discovery, ObjectsAnswerOnlyTheirOwnInterfaces)
{
    dltest::ActiveRig rig(dltest::manualBoard(1, 0));
    auto device = dltest::firstDevice();
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(device->QueryInterface(IID_IDeckLinkOutput, &out), E_NOINTERFACE); // no output on this board
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(device->QueryInterface(IID_IDeckLinkTimecode, &out), E_NOINTERFACE);
    auto unknown = query<IUnknown>(device.get(), IID_IUnknown);
    EXPECT_EQ(static_cast<void*>(unknown.get()), static_cast<void*>(device.get()));
    // The input object is one per device: asked twice, it is the same.
    auto a = query<IDeckLinkInput>(device.get(), IID_IDeckLinkInput);
    auto b = query<IDeckLinkInput>(device.get(), IID_IDeckLinkInput);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(CreateDeckLinkInstance(IID_IDeckLink, IID_IUnknown, &out), E_NOINTERFACE);
}

TEST(Discovery, ConfigurationRecordsValuesAndRefusesMissingConnectors)
{
    dltest::ActiveRig rig(dltest::manualBoard());
    auto config = query<IDeckLinkConfiguration>(dltest::firstDevice().get(), IID_IDeckLinkConfiguration);
    int64_t value = 0;
    EXPECT_EQ(config->GetInt(bmdDeckLinkConfigVideoInputConnection, &value), S_OK);
    EXPECT_EQ(value, bmdVideoConnectionSDI);
    EXPECT_EQ(config->SetInt(bmdDeckLinkConfigVideoInputConnection, bmdVideoConnectionHDMI), S_OK);
    EXPECT_EQ(config->SetInt(bmdDeckLinkConfigVideoInputConnection, bmdVideoConnectionComposite), E_INVALIDARG);
    EXPECT_EQ(config->GetInt(bmdDeckLinkConfigVideoInputConnection, &value), S_OK);
    EXPECT_EQ(value, bmdVideoConnectionHDMI);
    // Output connections add up; one the board lacks is refused, and only an input's refusal is
    // logged: outputs are set up by asking for every connector they might have.
    EXPECT_EQ(config->SetInt(bmdDeckLinkConfigVideoOutputConnection, bmdVideoConnectionSDI), S_OK);
    EXPECT_EQ(config->SetInt(bmdDeckLinkConfigVideoOutputConnection, bmdVideoConnectionHDMI), S_OK);
    {
        LogCapture log;
        EXPECT_EQ(config->SetInt(bmdDeckLinkConfigVideoOutputConnection, bmdVideoConnectionComposite), E_INVALIDARG);
        EXPECT_EQ(config->SetInt(bmdDeckLinkConfigVideoInputConnection, bmdVideoConnectionComponent), E_INVALIDARG);
        const std::string text = log.text();
        EXPECT_EQ(text.find("refuses value"), text.rfind("refuses value")) << text;
        EXPECT_NE(text.find("refuses value 0x8\n"), std::string::npos) << text; // the component input
    }
    EXPECT_EQ(config->GetInt(bmdDeckLinkConfigVideoOutputConnection, &value), S_OK);
    EXPECT_EQ(value, bmdVideoConnectionSDI | bmdVideoConnectionHDMI);
    EXPECT_EQ(config->SetInt(bmdDeckLinkConfigAudioInputConnection, bmdAudioConnectionAESEBU), S_OK);
    EXPECT_EQ(config->SetInt(bmdDeckLinkConfigAudioInputConnection, 42), E_INVALIDARG);
    EXPECT_EQ(config->SetInt(bmdDeckLinkConfigVideoOutputConversionMode, 7), S_OK);
    EXPECT_EQ(config->SetFlag(bmdDeckLinkConfigUse1080pNotPsF, true), S_OK);
    bool flag = false;
    EXPECT_EQ(config->GetFlag(bmdDeckLinkConfigUse1080pNotPsF, &flag), S_OK);
    EXPECT_TRUE(flag);
    EXPECT_EQ(config->SetFlag(fourCC("zzzz"), true), E_INVALIDARG);
    EXPECT_EQ(config->WriteConfigurationToPreferences(), S_OK);
    // The device listed again by another iterator keeps its configuration.
    auto again = query<IDeckLinkConfiguration>(dltest::firstDevice().get(), IID_IDeckLinkConfiguration);
    EXPECT_EQ(again->GetInt(bmdDeckLinkConfigVideoOutputConversionMode, &value), S_OK);
    EXPECT_EQ(value, 7);
}
