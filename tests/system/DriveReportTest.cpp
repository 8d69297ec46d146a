#include "system/DriveReport.h"

#include "system/DiskIdentity.h"

#include <gtest/gtest.h>

namespace {

TEST(DriveReport, MountedAndUnmountedDrivesGetTheirBlocks)
{
    TYDriveInfo media;
    media.rootPath = "E:\\";
    media.label = "Media %s";
    media.fileSystem = "ext4";
    media.position.position = 0x37;
    media.flags = kDriveFixed | 0x400 | 0x200 | 0x2000 | 0x80;
    media.totalBytes = 5000000000;
    media.totalFreeBytes = 4000000000;
    media.busType = kBusUsb;
    media.productId = "Portable SSD";
    media.volumeSerial = 0x1a2b3c4d;
    TYDriveInfo empty;
    empty.rootPath = "F:\\";
    empty.flags = kDriveNotMounted;
    TYDriveInfo bare;
    bare.rootPath = "G:\\";
    bare.fileSystem = "xfs";
    bare.flags = 0x80; // no root folder: a bit without a name in the report
    TYDriveInfo share;
    share.rootPath = "N:\\";
    share.uncPath = "//server/media";
    share.label = "media";
    share.fileSystem = "nfs4";
    share.flags = kDriveRemote;

    const std::vector<std::string> expected{
        "--------------------------------- Drive: E:\\ -----------------------",
        "        Label:  Media %s",
        "     Position:  0x00000037",
        "      BusType:  USB",
        "      Product:  Portable SSD",
        "        Flags:  Fixed,Hot-pluggable media,Removable media,SATA",
        "   Vol Serial:  1A2B3C4D",
        "   Format:      ext4",
        "         Free:  4000000000",
        "        Total:  5000000000",
        "--------------------------------- Drive: F:\\ -----------------------",
        "        Label:  ",
        "     Position:  0x00000000",
        "      BusType:  Unknown",
        "      Product:  ",
        "   No disk in drive or not mounted.",
        "--------------------------------- Drive: G:\\ -----------------------",
        "        Label:  ",
        "     Position:  0x00000000",
        "      BusType:  Unknown",
        "      Product:  ",
        "   Vol Serial:  00000000",
        "   Format:      xfs",
        "         Free:  0",
        "        Total:  0",
        "--------------------------------- Drive: N:\\ -----------------------",
        "          UNC:  //server/media",
        "     Position:  0x00000000",
        "        Flags:  Remote",
        "   Vol Serial:  00000000",
        "   Format:      nfs4",
        "         Free:  0",
        "        Total:  0",
        "--------------------------------------------------------------------",
    };
    EXPECT_EQ(driveReportLines({media, empty, bare, share}), expected);
}

} // namespace
