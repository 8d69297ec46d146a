/*
 * Opens DeckLink devices over a virtual board and checks what they build and which formats they
 * claim to support. A helper activates a rig, registers a maker that supplies stub inputs, creates
 * the device on the first card and opens it. Capability answers depend on the model code taken
 * from the card's name, on its connectors and on its channel count. The failure tests swap in a
 * maker that returns null or a card that answers no interface, and expect nothing to be left
 * behind.
 */
#include "DeckLinkRig.h"
#include "VideoIOTestSupport.h"

#include "videoio/TessarayVideoIO_BMD.h"

#include "sdk/decklink/ComObject.h"

#include <gtest/gtest.h>

using namespace videoiotest;

namespace {

// An opened device over the first card of a one-board rig of `model`.
struct OpenedDevice {
    // Opens in the constructor, which cannot return the result, so each test checks `opened`
    // first.
    OpenedDevice(const std::string& model, int64_t channels = 16, uint32_t inputs = vcard::kConnectorSdi)
        : rig([&] {
              auto spec = boardOf(model, 1, inputs);
              spec.boards[0].maxAudioChannels = int(channels);
              return spec;
          }()),
          maker([this](IDeckLink*, uint64_t) { return std::make_shared<StubSource>(0, 0, &closes); }),
          device(std::make_unique<TessarayVideoIO_BMD>(firstCard().get(), 7))
    {
        // Runs in the body, when the rig, the counter and the input maker are all in place.
        opened = device->open();
    }
    // Members are built in this order and destroyed in reverse. The rig must be active before the
    // first card is fetched, and the counter and maker must outlive the device, whose input adds
    // to `closes` when it is closed.
    ActiveRig rig;
    int closes = 0;
    InputMakerScope maker;
    std::unique_ptr<TessarayVideoIO_BMD> device;
    bool opened = false;
};

// A card that refuses every interface.
class RefusingCard final : public IDeckLink {
public:
    // The comma expression nulls the out pointer first, then yields the error code.
    HRESULT QueryInterface(REFIID, void** out) override { return *out = nullptr, E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetModelName(std::string*) override { return E_FAIL; }
};

} // namespace

TEST(TessarayVideoIO_BMD, OpensWithItsInputAndSoftRouting)
{
    OpenedDevice d("DeckLink SDI");
    ASSERT_TRUE(d.opened);
    EXPECT_EQ(d.device->name(), "DeckLink SDI");
    EXPECT_EQ(d.device->vendorType(), kVendorDeckLink);
    EXPECT_EQ(d.device->model(), kModelDeckLinkSdi);
    EXPECT_EQ(d.device->inputs().size(), 1u);
    EXPECT_TRUE(d.device->outputs().empty()); // no output library registered
    // An assertion that ends the test, because the router is dereferenced next.
    ASSERT_NE(d.device->router(), nullptr);
    EXPECT_EQ(d.device->router()->kind(), kSoftRouting);
    // The router carries the index given to the device, here 7.
    EXPECT_EQ(d.device->router()->deviceIndex(), 7);
    EXPECT_EQ(d.device->overheatingGuard(), nullptr);
    // A router exists all the same: soft routing does not count as routing support.
    EXPECT_FALSE(d.device->supportsRouting());
}

// Different names can share a code, as "DeckLink SDI" and "DeckLink Mini Monitor" do with 3. A
// name that is not recognised, or an empty one, gives 0.
TEST(TessarayVideoIO_BMD, ModelCodesFollowTheModelName)
{
    EXPECT_EQ(TessarayVideoIO_BMD::modelCodeOf("DeckLink HD Extreme 3D+"), 2);
    EXPECT_EQ(TessarayVideoIO_BMD::modelCodeOf("DeckLink SDI"), 3);
    EXPECT_EQ(TessarayVideoIO_BMD::modelCodeOf("DeckLink Mini Monitor"), 3);
    EXPECT_EQ(TessarayVideoIO_BMD::modelCodeOf("DeckLink Duo"), 0);
    EXPECT_EQ(TessarayVideoIO_BMD::modelCodeOf(""), 0);
}

TEST(TessarayVideoIO_BMD, CapabilitiesOfTheModels)
{
    OpenedDevice sdi("DeckLink SDI");
    OpenedDevice stereo("DeckLink HD Extreme 3D+", 16, vcard::kConnectorSdi | vcard::kConnectorHdmi);
    // Its name matches no known model, so it has code 0 and shows the general rules.
    OpenedDevice other("Other card", 8, vcard::kConnectorHdmi | vcard::kConnectorOpticalSdi);
    ASSERT_TRUE(sdi.opened && stereo.opened && other.opened);

    // "DeckLink SDI": no RGB10, no 1080p at 50, 59.94 or 60.
    EXPECT_FALSE(sdi.device->supportsPixelFormat(0, 5, 2, TsyPixelFormat::RGB10));
    for (TessarayFramerate_t rate : {5, 6, 7})
        EXPECT_FALSE(sdi.device->supportsFrameRate(0, 5, rate)) << rate;
    EXPECT_TRUE(sdi.device->supportsFrameRate(0, 5, 3));
    // Rate 6 was refused at resolution 5 but passes at 4, so the answer depends on the pair and
    // not on the rate alone.
    EXPECT_TRUE(sdi.device->supportsFrameRate(0, 4, 6));

    // Eight channels, model 0: 2 and 8 but not 16; no balanced or AES.
    EXPECT_TRUE(other.device->supportsAudioInput(1));
    EXPECT_TRUE(other.device->supportsAudioInput(2));
    EXPECT_FALSE(other.device->supportsAudioInput(6));
    EXPECT_FALSE(other.device->supportsAudioInput(3));
    EXPECT_TRUE(stereo.device->supportsAudioInput(3));
    EXPECT_TRUE(stereo.device->supportsAudioInput(4));
    EXPECT_FALSE(stereo.device->supportsAudioInput(8));

    // sdi_3d only on model 2 with SDI; then no SD resolutions.
    EXPECT_TRUE(stereo.device->supportsVideoInput(5));
    EXPECT_TRUE(stereo.device->supportsVideoInput(6));
    EXPECT_FALSE(sdi.device->supportsVideoInput(5));
    EXPECT_FALSE(stereo.device->supportsResolution(5, TsyResolution::PAL));
    // The same card takes PAL on plain SDI, so the refusal above comes from the 3D input.
    EXPECT_TRUE(stereo.device->supportsResolution(0, TsyResolution::PAL));
    EXPECT_FALSE(stereo.device->supportsFrameRate(5, 5, 5));

    // The optical bit alone opens no input; HDMI is there.
    EXPECT_FALSE(other.device->supportsVideoInput(0));
    EXPECT_TRUE(other.device->supportsVideoInput(1));
    // Input 7 needs a real SDI connector, which this card lacks.
    EXPECT_FALSE(other.device->supportsVideoInput(7));

    // These answers are the same for all three cards, whatever their model or connectors.
    for (const OpenedDevice* d : {&sdi, &stereo, &other}) {
        EXPECT_FALSE(d->device->supportsPixelFormat(0, 5, 2, TsyPixelFormat::RGB12));
        EXPECT_FALSE(d->device->supportsResolution(0, TsyResolution::UHD));
        EXPECT_FALSE(d->device->supportsResolution(0, TsyResolution::DCI2K));
        EXPECT_TRUE(d->device->supportsSyncSource(1));
        EXPECT_FALSE(d->device->supportsSyncSource(2));
    }
    // Model 2: RGB10 except 1080p high rates and 3D inputs; dual link only RGB10.
    EXPECT_TRUE(stereo.device->supportsPixelFormat(0, 5, 2, TsyPixelFormat::RGB10));
    EXPECT_FALSE(stereo.device->supportsPixelFormat(0, 5, 6, TsyPixelFormat::RGB10));
    EXPECT_FALSE(stereo.device->supportsPixelFormat(5, 4, 2, TsyPixelFormat::RGB10));
    EXPECT_FALSE(stereo.device->supportsPixelFormat(7, 5, 2, TsyPixelFormat::YUV10));
    EXPECT_TRUE(stereo.device->supportsPixelFormat(7, 5, 2, TsyPixelFormat::RGB10));
    // Answers true although this card does not support input 7: the pixel format query does not
    // check that the input exists. Callers have to ask supportsVideoInput as well.
    EXPECT_TRUE(other.device->supportsPixelFormat(7, 5, 2, TsyPixelFormat::YUV10));
}

TEST(TessarayVideoIO_BMD, AnInputTheCardRefusesClosesTheDevice)
{
    ActiveRig rig(boardOf("DeckLink SDI"));
    // A maker that returns null stands for an input that could not be made.
    InputMakerScope maker([](IDeckLink*, uint64_t) { return nullptr; });
    TessarayVideoIO_BMD device(firstCard().get(), 0);
    EXPECT_FALSE(device.open());
    // A failed open leaves neither an input nor a router, so callers need no cleanup of their own.
    EXPECT_TRUE(device.inputs().empty());
    EXPECT_EQ(device.router(), nullptr);
}

TEST(TessarayVideoIO_BMD, ACardWithoutAttributesOpensNothing)
{
    // Declared before the device, so it outlives the device that holds its pointer.
    RefusingCard card;
    TessarayVideoIO_BMD device(&card, 0);
    EXPECT_FALSE(device.open());
    EXPECT_EQ(device.model(), 0);
    EXPECT_TRUE(device.inputs().empty());
    EXPECT_EQ(device.routingImpl(), nullptr);
}

TEST(TessarayVideoIO_BMD, DestroyingTheDeviceClosesItsInput)
{
    OpenedDevice d("DeckLink SDI");
    ASSERT_TRUE(d.opened);
    EXPECT_EQ(d.closes, 0);
    // Only the device goes. The counter lives on in `d`, so it can still be read, and it must show
    // exactly one close.
    d.device.reset();
    EXPECT_EQ(d.closes, 1);
}
