/*
 * Exercises the Bluefish card library against a rig of described boards, first by calling it
 * directly and then through the video I/O manager. The direct test enumerates the rig, reads each
 * card's information and passes that to createDevice, which picks the device class from the
 * requested kind. The second test registers the library globally, so that the manager's scan finds
 * the rig's card and opens a device on it.
 */
#include "../../support/LogCapture.h"
#include "BluefishDeviceRig.h"
#include "base/SystemInfo.h"
#include "videoio/VideoIOManager.h"
#include "videoio/bluefish/BluefishCardLibraryImpl.h"
#include "videoio/bluefish/BluefishVideo2i2oArri.h"
#include "videoio/bluefish/BluefishVideo2i2oStereo3D.h"

#include <gtest/gtest.h>

using bluefish444::BluefishCardLibraryImpl;
using bluefish444::BluefishVideoIO;
using namespace videoiotest;

TEST(BluefishCardLibrary, ReadsEachCardAndMakesTheDeviceOfEachKind)
{
    ensureQtApplication();
    vcard::CardIdentity fourInputs = cardOfMode(4, 12);
    // The second card differs from the first in mode, firmware and type, so reading the wrong
    // board would show in the values below.
    fourInputs.cardType = 35;
    ActiveRig rig(vcard::RigDescription{{bluefishBoard(cardOfMode(1)), bluefishBoard(fourInputs)}});
    BluefishCardLibraryImpl library;
    EXPECT_FALSE(library.version().empty());
    // Starts at -1 so that an enumeration which leaves the count unwritten cannot pass.
    int count = -1;
    EXPECT_EQ(library.enumerate(count), 0);
    EXPECT_EQ(count, 2);
    const BluefishCardInfo first = library.readCard(1);
    const BluefishCardInfo second = library.readCard(2);
    EXPECT_EQ(first.name, "Super Nova");
    EXPECT_EQ(first.cardMode, 1);
    EXPECT_EQ(first.cardType, 33);
    EXPECT_EQ(first.firmwareVersion, 30);
    EXPECT_EQ(second.name, "Neutron");
    EXPECT_EQ(second.cardMode, 4);
    EXPECT_EQ(second.firmwareVersion, 12);

    // The numbers in the request differ so that each can be traced: 5 returns as the device index,
    // 2 as the card index and 6 as the mode. Model and name come from the card information passed
    // beside it.
    auto plain = library.createDevice({BluefishDeviceKind::Modes, 5, 2, 1, 6}, second);
    auto* device = dynamic_cast<BluefishVideoIO*>(plain.get());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->deviceIndex(), 5u);
    EXPECT_EQ(device->cardIndex(), 2);
    EXPECT_EQ(device->mode(), 6);
    EXPECT_EQ(device->model(), kModelBluefish4i);
    EXPECT_EQ(device->name(), "Neutron");

    auto stereo = library.createDevice({BluefishDeviceKind::Stereo3D, 0, 1, 0, 0}, first);
    EXPECT_NE(dynamic_cast<bluefish444::BluefishVideo2i2o_stereo3d*>(stereo.get()), nullptr);
    auto arri = library.createDevice({BluefishDeviceKind::Arri, 0, 1, 0, 0}, first);
    EXPECT_NE(dynamic_cast<bluefish444::BluefishVideo2i2oArri*>(arri.get()), nullptr);
}

TEST(BluefishCardLibrary, DiscoveryFindsTheRigsCardsOnceRegistered)
{
    ensureQtApplication();
    // A VL3g machine lays out card 1 in the normal configuration; the machine and the library
    // are the host's again when the test ends, however it ends.
    struct Registration {
        Registration()
        {
            overrideLogicalProcessorCount(8);
            registerBluefishCardLibrary();
        }
        ~Registration()
        {
            setBluefishCardLibrary(nullptr);
            overrideLogicalProcessorCount(0);
        }
    } registration;
    ActiveRig rig(vcard::RigDescription{{bluefishBoard(cardOfMode(1))}});
    {
        // The inner scope destroys the manager before the rig, and the rig goes before the
        // registration because it was declared after it.
        VideoIOManager manager;
        LogCapture log;
        EXPECT_TRUE(manager.scanBluefish());
        const std::string text = log.text();
        EXPECT_NE(text.find("found 1 Bluefish devices"), std::string::npos) << text;
        EXPECT_NE(text.find("Bluefish card 1: Super Nova with 2i2o firmware version 30"), std::string::npos) << text;
        ASSERT_EQ(manager.deviceCount(), 1u);
        TessarayVideoIODevice& device = manager.device(0);
        EXPECT_EQ(device.vendorType(), kVendorBluefish);
        EXPECT_EQ(device.inputs().size(), 2u); // opened: both inputs built
    }
}
