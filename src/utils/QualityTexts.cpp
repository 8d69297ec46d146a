// The H.264 rows are spelt out one per code (their texts differ only in numbers), so that
// every text the views and sidecar files show can be found here as written.
#include "utils/QualityTexts.h"

#include "base/SystemInfo.h"
#include "utils/CodeTable.h"

namespace {

// How a preset's long text reads when the software H.264 encoder runs with a variable bit rate.
enum class Vbr : uint8_t {
    None, // unchanged
    BitRateLine, // the last line becomes "VBR"
    Own, // the row's own text
};

struct QualityRow {
    int32_t code;
    const char* longText;
    const char* shortText;
    bool proxy;
    Vbr vbr = Vbr::None;
    const char* vbrText = nullptr;
};

constexpr bool P = true; // proxy quality
constexpr bool N = false;
constexpr Vbr L = Vbr::BitRateLine;
constexpr Vbr O = Vbr::Own;

constexpr QualityRow kQualities[] = {
    {-1, "", "(NO QUAL)", N},
    // CineForm
    {0, "Low", "Lo", P},
    {1, "Medium", "Med", N},
    {2, "High", "Hi", N},
    {3, "Film Scan 1", "FS1", N},
    {4, "Film Scan 2", "FS2", N},
    {5, "Keying", "Key", N},
    {6, "", "", N},
    // ProRes
    {100, "Proxy", "Pxy", P},
    {101, "LT", "LT", N},
    {102, "SQ", "SQ", N},
    {103, "HQ", "HQ", N},
    {104, "4444", "", N},
    // JFIF
    {200, "10:1m", "10:1m", P},
    {201, "15:1s", "15:1s", P},
    {202, "2:1", "2:1", P},
    {203, "8:1m", "8:1m", P},
    {204, "14:1", "14:1", P},
    {205, "20:1", "20:1", P},
    {206, "10:1", "10:1", P},
    {207, "28:1", "28:1", P},
    // DNxHD and DNxHR
    {1000, "DNX36", "36", P},
    {1001, "DNX45", "45", P},
    {1002, "DNX60", "60", N},
    {1003, "DNX75", "75", N},
    {1004, "DNX90", "90", N},
    {1005, "DNX110", "110", N},
    {1006, "DNX115", "115", N},
    {1007, "DNX120", "120", N},
    {1008, "DNX145", "145", N},
    {1009, "DNX175", "175", N},
    {1010, "DNX185", "185", N},
    {1011, "DNX220", "220", N},
    {1012, "DNX240", "240", N},
    {1013, "DNX290", "290", N},
    {1014, "DNX90x", "90x", N},
    {1015, "DNX110x", "110x", N},
    {1016, "DNX175x", "175x", N},
    {1017, "DNX185x", "185x", N},
    {1018, "DNX220x", "220x", N},
    {1019, "DNX240x", "240x", N},
    {1020, "DNX36", "36", P}, // 10-bit input
    {1021, "DNX45", "45", P}, // 10-bit input
    {1022, "DNx444", "444", N},
    {1023, "LB", "LB", N},
    {1024, "SQ", "SQ", N},
    {1025, "HQ", "HQ", N},
    {1026, "HQX", "HQX", N},
    // XDCAM
    {1139, "HD 50", "HD 50", N},
    {1140, "HD 50", "HD 50", N},
    {1141, "EX", "EX", N},
    {1142, "EX-1440", "EX-1440", N},
    {1143, "EX", "EX", N},
    {1144, "CBR-25", "CBR-25", N},
    // AVC-Intra
    {1200, "CLASS 50", "CLASS 50", N},
    {1201, "CLASS 100", "CLASS 100", N},
    // DV
    {1300, "25", "25", N},
    {1301, "50", "50", N},
    {1302, "100", "100", N},
    // H.264 presets
    {1400, "IPOD\n320x180\n350kbps", "iPod", P, L},
    {1401, "IPAD\n640x360\n900kbps", "iPad", P, L},
    {1402, "FCP 350\n320x180\n350kbps", "350-FCP", N, L},
    {1403, "DAX 800\n640x360\n800kbps", "DAX", P, O, "DAX\n640x360\nVBR"},
    {1404, "FULL SD\nPal or NTSC\n1500kbps", "FULL SD", P, L},
    {1405, "FULL SD_3500\nPal or NTSC\n3500kbps", "FULL SD 3500", P, L},
    {1406, "FULL SD_6000\nPal or NTSC\n6000kbps", "FULL SD 6000", P, L},
    {1407, "ANA FULL SD\nPal or NTSC\n1500kbps", "Anamorphic FULL SD", P, L},
    {1408, "ANA FULL SD_3500\nPal or NTSC\n3500kbps", "Anamorphic full SD 3500", P, L},
    {1409, "ANA FULL SD_6000\nPal or NTSC\n6000kbps", "Anamorphic full SD 6000", P, L},
    {1410, "DAX 2800\n640x360\n2800kbps", "DAX_2800", P, L},
    {1411, "*IDC*\n1280x720\n1000kbps", "IDC", P, L},
    {1412, "*PRONOLOGY*\n640x360\n1500kbps", "pronology", P, O, "*invalid"},
    {1413, "*RBRE*\n852x480\n1200kbps", "RBRE", P, L},
    {1414, "*ZAZURE*\n640x360\n1000kbps", "zazure", P, L},
    {1415, "*ZAZURE2*\n640x360\n400kbps", "zazure2", P, L},
    {1416, "*GP SD 16x9*\n720x404\n400kbps", "SD 16x9", P, L},
    {1417, "SD 480x272\n480x272\n2000kbps", "480 16x9", P, O, "SD 480\n480x272\nVBR"},
    {1418, "SD 720x486\n720x486\n800kbps", "SD 486", P, L},
    {1419, "SD 864x486\n864x486\n2000kbps", "SD 864", P, O, "SD 486\n864x486\nVBR"},
    {1420, "SD 480x360\n480x360\n1000kbps", "480 4x3", P, L},
    {1421, "SD 854x480\n854x480\n2000kbps", "SD 854", P, L},
    {1430, "MAIN PROXY\n1/2 res\n1000kbps", "Main Pxy 1000", P, L},
    {1431, "MAIN PROXY\n1/2 res\n2000kbps", "Main Pxy 2000", P, L},
    {1432, "MAIN PROXY\n1/2 res\n3000kbps", "Main Pxy 3000", P, L},
    {1433, "MAIN PROXY\n1/2 res\n4000kbps", "Main Pxy 4000", P, L},
    {1434, "MAIN PROXY\n1/2 res\n5000kbps", "Main Pxy 5000", P, L},
    {1435, "MAIN PROXY\nkeyint 1\n6000kbps", "Main Pxy 6000", P, O, "MAIN PROXY\n1/2 res\nVBR"},
    {1436, "*RAVO PROXY*\nkeyint 1\n6000kbps", "Ravo Pxy 6000", P, O, "*RAVO PROXY*\n1/2 res\nVBR"},
    {1440, "FULL HD\n1080p/720p\n4000kbps", "FHD 4000", P, O, "*invalid"},
    {1441, "FULL HD\n1080p/720p\n5000kbps", "FHD 5000", P, O, "*invalid"},
    {1442, "FULL HD\n1080p/720p\n6000kbps", "FHD 6000", P, O, "*invalid"},
    {1443, "FULL HD\n1080p/720p\n7000kbps", "FHD 7000", P, O, "*invalid"},
    {1444, "FULL HD\n1080p/720p\n8000kbps", "FHD 8000", P, O, "*invalid"},
    {1445, "FULL HD\n1080p/720p\n9000kbps", "FHD 9000", P, O, "*invalid"},
    {1446, "FULL HD\n1080p/720p\n10000kbps", "GP FULL HD 10000", P, O, "*invalid"},
    {1447, "*RBFD*\n1080p/720p\n13000kbps", "RBFD", N, O, "invalid"},
    {1448, "FULL HD\n1080p/720p\n15000kbps", "", N, O, "*invalid"},
    {1449, "FULL HD\n1080p/720p\n20000kbps", "", N, O, "*invalid"},
    {1450, "FULL HD\n2K/1080p/720p\n25000kbps", "", N, O, "*invalid"},
    {1451, "FULL HD\n2K/1080p/720p\n30000kbps", "", N, O, "*invalid"},
    {1452, "FULL HD\n2K/1080p/720p\n40000kbps", "", N, O, "*invalid"},
    {1455, "*DOZE 25*\n1280x720\n25000kbps", "DOZE 25", P, O, "*DOZE* 25\n1280x720\nVBR"},
    {1456, "*DOZE 50*\n1280x720\n50000kbps", "DOZE 50", P, O, "*DOZE* 50\n1280x720\nVBR"},
    {1460, "PIX\n1280x720\n2500kbps", "PIX", P, L},
    {1461, "PIX\n25P from 50P\n1280x720 2500kbps", "PIX 25P", P, O, "PIX\n25P from 50P\n1280x720 VBR"},
    {1462, "*GP 720p*\n1280x720\n3300kbps", "GP 720p 3300", P, L},
    {1463, "720p proxy\n1280x720\n6000kbps", "720p Pxy 4000", N, L},
    {1464, "720p proxy\n1280x720\n5000kbps", "720p Pxy 5000", N, L},
    {1465, "720p proxy\n1280x720\n6000kbps", "720p Pxy 6000", N, L},
    {1466, "*GP 720p*\n1280x720\n7600kbps", "GP 720P 7600", P, L},
    {1467, "720p proxy\n1280x720\n9000kbps", "720p Pxy 9000", N, L},
    {1468, "720p proxy\n1280x720\n10000kbps", "720p Pxy 10000", N, L},
    {1469, "720p proxy\n1280x720\n15000kbps", "720p Pxy 15000", N, L},
    {1470, "720p proxy\n1280x720\n20000kbps", "720p Pxy 20000", N, L},
    {1471, "720p proxy\n1280x720\n25000kbps", "720p Pxy 25000", N, L},
    {1472, "AVID800\n480x270\n800kbps", "Avid 800", P},
    {1473, "AVID800\n320x180\n800kbps", "Avid 800", P},
    {1474, "AVID800\n352x240\n800kbps", "", P},
    {1475, "AVID2000\n320x360\n2000kbps", "Avid 2000", P},
    {1476, "AVID2000\n480x270\n2000kbps", "Avid 2000", P},
    {1477, "AVID1500\n352x240\n1500kbps", "Avid 1500", P},
    // MPEG-IMX
    {1500, "30", "30", N},
    {1501, "40", "40", N},
    {1502, "50", "50", N},
    // JPEG 2000
    {1601, "J2K Lossless\nhigh quality", "LOSSLESS", N},
    {1602, "J2K 200mbps", "200mbps", N},
    {1603, "J2K 250mbps", "250mbps", N},
    {1604, "J2K 500mbps", "500mbps", N},
    {1605, "HBO\n24p-25p\n120mbps", "120mbps", N},
    {1606, "HBO 2997p-5994i\n160mbps", "160mbps", N},
    // XAVC
    {1650, "CBG 300", "CBG 300", N},
    {1651, "CBG 480", "CBG 480", N},
    {1652, "UNKNOWN", "UNKNOWN", N},
    // Uncompressed
    {2000, "Fixed", "", P},
};

// The software encoder runs with a variable bit rate on VJ machines, and for the three
// largest 720p presets on VL machines as well.
bool usesVariableBitRate(TessarayQuality quality, TessarayCodec codec)
{
    if (codec != TsyCodec::H264Cpu)
        return false;
    const HardwareFamily family = hardwareFamily();
    return family == HardwareFamily::VJ || (family == HardwareFamily::VL && quality >= 1469 && quality <= 1471);
}

std::string vbrText(const QualityRow& row)
{
    if (row.vbr == Vbr::Own)
        return row.vbrText;
    const std::string text = row.longText;
    return text.substr(0, text.rfind('\n') + 1) + "VBR";
}

} // namespace

std::string qualityToString(TessarayQuality quality, TessarayCodec codec)
{
    const QualityRow* row = findCodeRow(kQualities, quality);
    if (!row)
        return "";
    if (row->vbr != Vbr::None && usesVariableBitRate(quality, codec))
        return vbrText(*row);
    return row->longText;
}

std::string qualityToShortString(TessarayQuality quality)
{
    return codeText(kQualities, quality, &QualityRow::shortText, "");
}

bool isProxyQuality(TessarayQuality quality)
{
    const QualityRow* row = findCodeRow(kQualities, quality);
    return row && row->proxy;
}
