/*
 * Checks what BluefishDeviceInfo and the card state monitor report for a virtual card with a
 * chosen identity and health. Where a card is needed, an ActiveRig is built first and
 * attachedCard() then supplies the card object for the class under test. Other cases pass a null
 * or unattached card object and expect fixed defaults or zeros.
 */
#include "../support/LogCapture.h"
#include "BluefishRig.h"
#include "DeckLinkRig.h"
#include "sdk/bluefish/BlueCardState.h"
#include "videoio/BluefishCardStateMonitorImpl.h"
#include "videoio/BluefishDeviceInfo.h"

#include <gtest/gtest.h>

using bluefish444::BluefishCardStateMonitorImpl;
using bluefish444::BluefishDeviceInfo;
using videoiotest::ActiveRig;
using videoiotest::attachedCard;
using videoiotest::bluefishBoard;
using videoiotest::cardOfMode;

TEST(BluefishDeviceInfo, ReadsTheCardsIdentityAndFeatures)
{
    vcard::CardIdentity identity;
    identity.cardType = 7;
    identity.hdSubType = 2;
    identity.cardMode = 2;
    identity.firmwareVersion = 12;
    identity.videoModes = {6, 7, 26};
    identity.memoryFormats = {3, 8};
    identity.aesChannels = 4;
    identity.sdiAudioInput = 3;
    identity.svideoInput = 0;   // present: 0 is not below 0
    identity.componentInput = 0; // absent: a component input counts only above 0
    ActiveRig rig(vcard::RigDescription{{bluefishBoard(identity)}});
    const BluefishDeviceInfo info(attachedCard().get(), 1);

    // The name takes both type and subtype: type 7 is this model with subtype 2, but "HD Fury"
    // with subtype 1.
    EXPECT_EQ(info.name(), "HD VENGENCE");
    EXPECT_EQ(info.cardType(), 7);
    EXPECT_EQ(info.hdSubType(), 2);
    EXPECT_EQ(info.cardMode(), 2);
    EXPECT_EQ(info.firmwareVersion(), 12);
    EXPECT_EQ(info.videoModes(), (std::vector<uint32_t>{6, 7, 26}));
    EXPECT_EQ(info.memoryFormats(), (std::vector<uint32_t>{3, 8}));
    EXPECT_TRUE(info.aesAudio());
    EXPECT_EQ(info.aesChannelCount(), 4);
    EXPECT_TRUE(info.sdiInput());
    EXPECT_EQ(info.sdiInfo(), 3);
    EXPECT_TRUE(info.svideoInput());
    EXPECT_FALSE(info.componentInput());
    // One input and three outputs are the counts of card mode 2. The S-Video input reported above
    // does not add to them.
    EXPECT_EQ(info.inputCount(), 1);
    EXPECT_EQ(info.outputCount(), 3);
}

TEST(BluefishDeviceInfo, CardModesGiveConnectionsAndLimits)
{
    struct Row {
        int32_t cardMode;
        int32_t firmware;
        int inputs;
        int outputs;
        int limit;
    };
    // The limit rises from 70 to 80 at a firmware version that depends on the mode: 26 for mode 1
    // and 7 for mode 3, each tested on both sides of the step. The other modes listed stay at 70
    // even with firmware 30.
    const Row rows[] = {
        {1, 25, 2, 2, 70}, {1, 26, 2, 2, 80}, {2, 30, 1, 3, 70}, {3, 6, 0, 4, 70},
        {3, 7, 0, 4, 80},  {4, 30, 4, 0, 70}, {5, 30, 0, 1, 70}, {6, 30, 0, 0, 70},
    };
    for (const Row& row : rows) {
        ActiveRig rig(vcard::RigDescription{{bluefishBoard(cardOfMode(row.cardMode, row.firmware))}});
        const BluefishDeviceInfo info(attachedCard().get(), 1);
        EXPECT_EQ(info.cardMode(), row.cardMode);
        EXPECT_EQ(info.inputCount(), row.inputs) << row.cardMode;
        // The capture starts after inputCount() and its text is read before temperatureLimit(), so
        // a message found for mode 6 comes from outputCount().
        LogCapture log;
        EXPECT_EQ(info.outputCount(), row.outputs) << row.cardMode;
        const bool unknown = log.text().find("Bluefish444: unknown card mode") != std::string::npos;
        EXPECT_EQ(unknown, row.cardMode == 6) << row.cardMode;
        EXPECT_EQ(info.temperatureLimit(), row.limit) << row.cardMode << " firmware " << row.firmware;
    }
}

TEST(BluefishDeviceInfo, NamesAndFirmwareVariants)
{
    // Type 7 needs its subtype to be named, and an unlisted subtype such as 9 gives "Unknown". So
    // do types without a name, such as 8 and 36, and a negative type.
    const std::tuple<int32_t, int32_t, std::string> names[] = {
        {0, 6, "DeepBlue LT"},   {6, 6, "Wild Blue AV"}, {7, 1, "HD Fury"}, {7, 5, "HD Lust"}, {7, 9, "Unknown"},
        {8, 6, "Unknown"},       {33, 6, "Super Nova"},  {35, 6, "Neutron"}, {36, 6, "Unknown"}, {-1, 6, "Unknown"},
    };
    for (const auto& [type, subType, name] : names)
        EXPECT_EQ(BluefishDeviceInfo::modelName(type, subType), name) << type << "/" << subType;

    // Several variants can share a mode: 8 and 9 both give 2, while 0 and 7 give 1. Variant 15
    // gives mode 6, for which outputCount() logs an unknown card mode.
    const std::pair<uint32_t, int32_t> variants[] = {{8, 2}, {9, 2}, {5, 3}, {4, 4}, {23, 5}, {15, 6}, {0, 1}, {7, 1}};
    for (const auto& [variant, mode] : variants)
        EXPECT_EQ(BluefishDeviceInfo::cardModeOfFirmwareVariant(variant), mode) << variant;
}

TEST(BluefishDeviceInfo, WithoutACardObjectEverythingKeepsItsDefault)
{
    const BluefishDeviceInfo info(nullptr, 1);
    EXPECT_EQ(info.name(), "");
    // The default type is not 0, because 0 is a real model, "DeepBlue LT". The name stays empty
    // and is not "Unknown", the answer for an unlisted type.
    EXPECT_EQ(info.cardType(), 37);
    EXPECT_EQ(info.hdSubType(), 6);
    EXPECT_EQ(info.cardMode(), 0);
    EXPECT_FALSE(info.aesAudio() || info.sdiInput() || info.svideoInput() || info.componentInput());
    EXPECT_TRUE(info.videoModes().empty());
    EXPECT_EQ(info.inputCount(), 0);
}

TEST(BluefishCardStateMonitor, ReadsTemperaturesAndFanAfreshEachTime)
{
    ActiveRig rig(vcard::RigDescription{{bluefishBoard()}});
    // One monitor serves all the rows below, so a reading kept from an earlier row would fail. The
    // index and both limits are simply those handed in here.
    BluefishCardStateMonitorImpl monitor(attachedCard(), 3, 80, 70);
    EXPECT_EQ(monitor.deviceIndex(), 3u);
    EXPECT_EQ(monitor.coreTemperatureLimit(), 80);
    EXPECT_EQ(monitor.boardTemperatureLimit(), 70);
    EXPECT_TRUE(monitor.hasCoreTemperature() && monitor.hasBoardTemperature() && monitor.hasFanSpeed());

    struct Row {
        uint32_t core, board, fan;
        int rpm;
    };
    // The fan byte counts revolutions a second; neither temperature moves the speed, and a
    // standing fan reads 0 whatever the temperatures.
    const Row rows[] = {{55, 0, 4, 240}, {55, 18, 4, 240}, {55, 0, 0x2A, 2520}, {55, 18, 0, 0}, {255, 255, 255, 15300}};
    for (const Row& row : rows) {
        // The health changes underneath the existing monitor. The fan value is multiplied by 60:
        // 0x2A is 42 turns a second, or 2520 a minute, and 255 gives 15300, so the result must not
        // be cut to a byte.
        bluefish::setCardHealth(rig.board(), row.core, row.board, row.fan);
        EXPECT_EQ(monitor.coreTemperature(), int(row.core));
        EXPECT_EQ(monitor.boardTemperature(), int(row.board));
        EXPECT_EQ(monitor.fanSpeed(), row.rpm) << row.fan;
    }
}

TEST(BluefishCardStateMonitor, WithoutAUsableCardObjectReadsZero)
{
    ActiveRig rig(vcard::RigDescription{{bluefishBoard()}});
    BluefishCardStateMonitorImpl empty(nullptr, 0, 70, 70);
    // This object exists but was never attached to a card, which is a different path from the null
    // pointer above. Both must read zero although the rig has a board.
    BluefishCardStateMonitorImpl unattached(makeBluefishSdk(), 0, 70, 70);
    for (BluefishCardStateMonitorImpl* monitor : {&empty, &unattached}) {
        // The has... queries stay true without a usable card, so they do not tell a caller whether
        // a reading of 0 was measured.
        EXPECT_TRUE(monitor->hasCoreTemperature() && monitor->hasBoardTemperature() && monitor->hasFanSpeed());
        EXPECT_EQ(monitor->coreTemperature(), 0);
        EXPECT_EQ(monitor->boardTemperature(), 0);
        EXPECT_EQ(monitor->fanSpeed(), 0);
    }
}
