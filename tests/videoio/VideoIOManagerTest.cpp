/*
 * Runs the manager's scans in the order AJA, Bluefish, DeckLink and checks which devices result,
 * their indexes and the log. The processor count picks the machine class, and so which Bluefish
 * setup is expected. Processor count, AJA scanner, active rig and input maker are settings outside
 * the manager, so each test sets them before scanning and undoes its own afterwards.
 */
#include "DeckLinkRig.h"
#include "VideoIOTestSupport.h"

#include "base/SystemInfo.h"
#include "videoio/DiscoveryMakers.h"
#include "videoio/VideoIOManager.h"

#include <gtest/gtest.h>

using namespace videoiotest;

namespace {

// A device that counts its opens.
class CountingDevice final : public TessarayVideoIODevice {
public:
    // Keeps a reference, so the counter has to outlive the manager that owns the device.
    CountingDevice(uint64_t index, int& opens) : TessarayVideoIODevice(index), m_opens(opens) {}
    bool open() override { return ++m_opens, true; }
    int vendorType() const override { return kVendorAja; }
    int model() const override { return kModelAja; }
    bool supportsVideoInput(TessarayVideoInput) const override { return true; }
    bool supportsAudioInput(TessarayAudioInput) const override { return true; }
    bool supportsResolution(TessarayVideoInput, TessarayResolution_t) const override { return true; }
    bool supportsFrameRate(TessarayVideoInput, TessarayResolution_t, TessarayFramerate_t) const override { return true; }
    bool supportsPixelFormat(TessarayVideoInput, TessarayResolution_t, TessarayFramerate_t,
                             TessarayPixelFormat_t) const override
    {
        return true;
    }
    bool supportsSyncSource(TessaraySyncSource) const override { return true; }
    bool supportsRouting() const override { return false; }

private:
    int& m_opens;
};

// Overrides the processor count for one scope. The destructor passes 0 to end the override, also
// when a failed assertion leaves the test early.
class ProcessorCount {
public:
    explicit ProcessorCount(int count) { overrideLogicalProcessorCount(count); }
    ~ProcessorCount() { overrideLogicalProcessorCount(0); }
};

// The caller must keep the result in a variable. Dropped at once, the scope would end before any
// scan could use the maker.
InputMakerScope idleInputs()
{
    return InputMakerScope([](IDeckLink*, uint64_t) { return std::make_shared<StubSource>(); });
}

} // namespace

TEST(VideoIOManager, TheDefaultRigGivesFourDeckLinkDevicesOnEveryMachineClass)
{
    // Of these counts only 24 makes a VJ machine.
    for (int processors : {8, 24, 2}) {
        SCOPED_TRACE(testing::Message() << processors << " processors");
        ProcessorCount count(processors);
        vcard::setActiveRig(nullptr); // the built-in rig
        const auto inputs = idleInputs();
        VideoIOManager manager;
        // Captures the scan messages together with the device list that logDevices writes.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(manager.scanAJA());
        EXPECT_EQ(manager.scanBluefish(), processors == 24); // a VJ machine runs without Bluefish cards
        EXPECT_TRUE(manager.scanDeckLink());
        manager.logDevices();
        // Fetched before the first assertion that can leave the test, so the capture is always
        // ended.
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(manager.deviceCount(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            TessarayVideoIODevice& device = manager.device(i);
            EXPECT_EQ(device.deviceIndex(), i);
            EXPECT_EQ(device.vendorType(), kVendorDeckLink);
            EXPECT_EQ(device.name(), "Tessaray Virtual 4x4");
            EXPECT_EQ(device.inputs().size(), 1u);
            // Built by appending: g++ 12 at -O2 takes a + on strings for an overflow and warns.
            EXPECT_NE(log.find(std::to_string(i).append(": [2] Tessaray Virtual 4x4")), std::string::npos);
        }
        EXPECT_NE(log.find("4 video i/o device(s) found!"), std::string::npos);
        EXPECT_NE(log.find(processors == 24 ? "Bad VJ config: no bluefish devices found"
                                            : "Bad VL3g config: needs at least 1 bluefish device, found none"),
                  std::string::npos);
        // Valid indexes run from 0 to 3, so the count itself is already out of range.
        EXPECT_THROW(manager.device(4), std::out_of_range);
    }
}

TEST(VideoIOManager, AjaDevicesAreOpenedWhateverTheBluefishLayout)
{
    for (int processors : {8, 24}) {
        ProcessorCount count(processors);
        // Declared before the manager, whose device counts into it.
        int opens = 0;
        setAjaScanner([&](VideoIOManager& manager) {
            // The manager takes over the device and keeps it for the later scans.
            manager.addDevice(std::make_unique<CountingDevice>(0, opens));
            return true;
        });
        ActiveRig rig(boardOf("DeckLink SDI", 2));
        const auto inputs = idleInputs();
        VideoIOManager manager;
        EXPECT_TRUE(manager.scanAJA());
        EXPECT_EQ(opens, 0); // the AJA scan does not open
        // Its result is not checked, since it depends on the machine class. What counts is the
        // side effect: this scan opens the AJA devices found earlier.
        manager.scanBluefish();
        EXPECT_EQ(opens, 1) << processors;
        ASSERT_TRUE(manager.scanDeckLink());
        // One AJA device and two DeckLink devices.
        ASSERT_EQ(manager.deviceCount(), 3u);
        EXPECT_EQ(manager.device(1).deviceIndex(), 1u); // DeckLink devices come after
        EXPECT_EQ(manager.device(2).deviceIndex(), 2u);
        // The scanner holds a reference to this round's `opens`, so it is removed before that
        // variable ends.
        setAjaScanner(nullptr);
    }
}

TEST(VideoIOManager, ADeckLinkDeviceThatDoesNotOpenEndsTheScan)
{
    // With two boards, the first refusal must end the scan, and no device may be kept.
    ActiveRig rig(boardOf("DeckLink SDI", 2));
    InputMakerScope noInputs([](IDeckLink*, uint64_t) { return nullptr; });
    VideoIOManager manager;
    EXPECT_FALSE(manager.scanDeckLink());
    EXPECT_EQ(manager.deviceCount(), 0u);
    // A null device is rejected with an exception rather than stored, so a stored device can be
    // used without a null check.
    EXPECT_THROW(manager.addDevice(nullptr), std::invalid_argument);
}
