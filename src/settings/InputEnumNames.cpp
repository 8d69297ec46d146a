// Names of the input, channel and drive codes.

#include "settings/EnumNameTables.h"

#include "base/SystemInfo.h"

// The tables get their rows from initInputEnumNames(), so it has to run before anything looks up a
// name or a code here.
EnumNameTable videoInputNames;
EnumNameTable resolutionNames;
EnumNameTable frameRateNames;
EnumNameTable pixelFormatNames;
EnumNameTable audioInputNames;
EnumNameTable syncSourceNames;
EnumNameTable analogAudioDeviceNames;
EnumNameTable frameDropBehaviorNames;
EnumNameTable output444Names;
EnumNameTable audioRoutingSourceNames;
EnumNameTable writeModeNames;
EnumNameTable driveBayNames;

namespace {

constexpr EnumNameLiteral kVideoInputs[] = {
    {"invalid", -1},  {"sdi", 0},    {"hdmi", 1},    {"component", 2}, {"composite", 3},
    {"s-video", 4},   {"sdi_3d", 5}, {"hdmi_3d", 6}, {"sdi_dual", 7},
};

// The number is the code itself, not the row's position: "pal-p" is 8 and "uhd" is 16, with
// nothing between them. Reordering rows is harmless, renumbering them is not.
constexpr EnumNameLiteral kResolutions[] = {
    {"invalid", -1}, {"ntsc", 0}, {"pal", 1}, {"ntsc-p", 2}, {"720p", 3},  {"1080i", 4},
    {"1080p", 5},    {"2k", 6},   {"4k", 7},  {"pal-p", 8},  {"uhd", 16},
};

constexpr EnumNameLiteral kFrameRates[] = {
    {"invalid", -1}, {"23.98", 0}, {"24", 1}, {"25", 2}, {"29.97", 3}, {"30", 4}, {"50", 5}, {"59.94", 6}, {"60", 7},
};

constexpr EnumNameLiteral kPixelFormats[] = {
    {"invalid", -1}, {"yuv8", 1}, {"yuv10", 2}, {"rgb10", 3}, {"rgb12", 7},
};

// InputSettings.cpp repeats codes 0 to 8 as constants of its own, so a change here has to be made
// there too.
constexpr EnumNameLiteral kAudioInputs[] = {
    {"", -1},        {"off", 0},     {"sdi_2ch", 1},  {"sdi_8ch", 2}, {"balanced", 3},
    {"aes_2ch", 4},  {"aes_4ch", 5}, {"sdi_16ch", 6}, {"aes_8ch", 7}, {"analog", 8},
};

constexpr EnumNameLiteral kSyncSources[] = {
    {"none", 0}, {"genlock", 1}, {"sdi_a", 2}, {"sdi_b", 3}, {"self", 4},
};

// The same three codes stand in kAnalogDevices in InputSettings.cpp, which decides which devices
// are looked for.
constexpr EnumNameLiteral kAnalogAudioDevices[] = {
    {"2i2", 0x8000}, {"realtek", 0x8001}, {"dmm", 0x8002},
};

constexpr EnumNameLiteral kFrameDropBehaviors[] = {{"stop", 0}, {"ignore", 1}};

constexpr EnumNameLiteral kOutputs444[] = {{"single_link", 0}, {"dual_link_a", 1}, {"dual_link_b", 2}};

constexpr EnumNameLiteral kAudioRoutingSources[] = {
    {"silent", 0}, {"tone_generator", 1}, {"digital", 3}, {"analog", 4},
};

constexpr EnumNameLiteral kWriteModes[] = {{"invalid", -1}, {"single", 0}, {"redundant", 1}, {"rollover", 2}};

// Drive positions present on every machine; the letter ranges are added in code.
constexpr EnumNameLiteral kDriveBays[] = {
    {"", 0},          {"sata6g_a", 1}, {"sata6g_b", 2}, {"sata3g_a", 3}, {"sata3g_b", 5}, {"sata3g_c", 11},
    {"esata_1", 12},  {"usb_a", 16},   {"usb_b", 17},   {"raid", 76},
};

// Drive positions that only VJ machines have.
constexpr EnumNameLiteral kVjDriveBays[] = {
    {"sata_new", 4}, {"sata6g_c", 6}, {"sata6g_d", 7}, {"sata6g_e", 9},
    {"sata6g_f", 10}, {"esata_2", 13}, {"esata_3", 14}, {"esata_4", 15},
};

// The network letters take 24 to 49 and the local disks 50 to 75, and "raid" sits at 76 right
// behind them. Neither range can grow or move without running into its neighbour.
constexpr int32_t kFirstNetworkBay = 24;
constexpr int32_t kFirstLocalDiskBay = 50;

void fillDriveBayNames()
{
    fillEnumNameTable(driveBayNames, kDriveBays);
    // The machine type is asked once, while the table is filled. The extra rows use codes that
    // kDriveBays leaves free, such as 4, 6 and 13, so the two sets never share a code.
    if (isVjMachine()) {
        for (const EnumNameLiteral& row : kVjDriveBays)
            driveBayNames.insert(row.name, row.value);
    }
    for (int32_t letter = 0; letter < 26; ++letter) {
        const std::string suffix(1, char('a' + letter));
        // For letter 2 the suffix is "c", which gives "network_c" the code 26 and "local_disk_c"
        // the code 52.
        driveBayNames.insert("network_" + suffix, kFirstNetworkBay + letter);
        driveBayNames.insert("local_disk_" + suffix, kFirstLocalDiskBay + letter);
    }
}

} // namespace

void initInputEnumNames()
{
    fillEnumNameTable(videoInputNames, kVideoInputs);
    fillEnumNameTable(resolutionNames, kResolutions);
    fillEnumNameTable(frameRateNames, kFrameRates);
    fillEnumNameTable(pixelFormatNames, kPixelFormats);
    fillEnumNameTable(audioInputNames, kAudioInputs);
    fillEnumNameTable(syncSourceNames, kSyncSources);
    fillEnumNameTable(analogAudioDeviceNames, kAnalogAudioDevices);
    fillEnumNameTable(frameDropBehaviorNames, kFrameDropBehaviors);
    fillEnumNameTable(output444Names, kOutputs444);
    fillEnumNameTable(audioRoutingSourceNames, kAudioRoutingSources);
    fillEnumNameTable(writeModeNames, kWriteModes);
    // The drive bays need a function of their own, because their rows depend on the machine and
    // are partly generated.
    fillDriveBayNames();
}
