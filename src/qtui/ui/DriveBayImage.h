#pragma once
// The picture of the bay a drive sits in. The bays are numbered differently on each chassis,
// which the machine's logical processor count tells apart, so the same drive position shows a
// different picture on each.

#include <QString>

// "qrc:/image/drives/<name>.png" for the drive position code (1 to 11 the internal SATA ports,
// 12 to 15 eSATA, 16 and 17 USB, 18 to 23 the card readers, 24 to 49 network drives, 50 to 75
// local disks, 76 RAID); with `variant`, the picture of the second set under "drives/enc". The
// pictures are in the program's resources once initQmlResources() has run.
QString driveBayImagePath(int positionCode, bool variant);
