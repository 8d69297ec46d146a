// Names of the codes that describe one encoder.

#include "settings/EnumNameTables.h"

// These tables translate between the numeric codes the encoder settings work with and the words
// stored in a project. They get their rows from the literal arrays below when initEncoderEnumNames
// runs, and that must happen before encoder choices are built or a project is read or written.
// offeredQualities drops a quality that qualityNames cannot find, so with that table still empty
// no quality would be offered and initCodecs would then remove every codec.
EnumNameTable codecNames;
EnumNameTable qualityNames;
EnumNameTable wrapperNames;
EnumNameTable segmentRecordModeNames;
EnumNameTable xmlModeNames;
EnumNameTable kmlModeNames;
EnumNameTable encodedFrameSizeNames;
EnumNameTable recordModeNames;
EnumNameTable captionsModeNames;

namespace {

// The words are what saved projects contain, so renaming one cuts off the files that use it, while
// a new row leaves them readable. A name need be unique only within its table: "uncomp" is codec 0
// here and quality 2000 below.
constexpr EnumNameLiteral kCodecs[] = {
    {"invalid", -1}, {"uncomp", 0},  {"cineform", 1},   {"dnxhd", 2},    {"prores", 3},
    {"jfif", 4},     {"cineform_mux_3d", 5},            {"xdcam", 6},    {"avcintra", 7},
    {"h264", 8},     {"h264_gpu", 9}, {"dvcprohd", 10}, {"dpx", 11},     {"mpeg_imx", 12},
    {"j2k", 13},     {"j2k_gpu", 14}, {"arri", 15},     {"prores_sd", 16}, {"dnxhr", 17},
    {"xavc", 18},
};

// A row here is a condition for offering a quality: 1417 has none, so offeredQualities would skip
// that code even if the quality table listed it. Several numbers are repeated as constants beside
// the wrapper rules, such as 104, 1003, 1022 and 1201, and must change together with them. Those
// rules also compare by range: an H.264 quality of 1472 or more goes to AvidMXF and is kept out of
// MOV and MP4, so an ordinary H.264 quality needs a number below 1472.
constexpr EnumNameLiteral kQualities[] = {
    {"invalid", -1},
    {"cfhd_low", 0}, {"cfhd_med", 1}, {"cfhd_high", 2}, {"cfhd_fs1", 3}, {"cfhd_fs2", 4}, {"cfhd_keying", 5},
    {"cfhd_uncomp", 6},
    {"prores_proxy", 100}, {"prores_lt", 101}, {"prores_normal", 102}, {"prores_hq", 103}, {"prores_4444", 104},
    {"jfif_10_to_1m", 200}, {"jfif_15_to_1s", 201}, {"jfif_2_to_1", 202}, {"jfif_8_to_1m", 203},
    {"jfif_14_to_1", 204}, {"jfif_20_to_1", 205}, {"jfif_10_to_1", 206}, {"jfif_28_to_1", 207},
    {"dnx36", 1000}, {"dnx45", 1001}, {"dnx60", 1002}, {"dnx75", 1003}, {"dnx90", 1004}, {"dnx110", 1005},
    {"dnx115", 1006}, {"dnx120", 1007}, {"dnx145", 1008}, {"dnx175", 1009}, {"dnx185", 1010}, {"dnx220", 1011},
    {"dnx240", 1012}, {"dnx290", 1013},
    {"dnx90x", 1014}, {"dnx110x", 1015}, {"dnx175x", 1016}, {"dnx185x", 1017}, {"dnx220x", 1018},
    {"dnx240x", 1019},
    {"dnx36yuv10", 1020}, {"dnx45yuv10", 1021}, {"dnx444", 1022}, {"dnxlb", 1023}, {"dnxsq", 1024},
    {"dnxhq", 1025}, {"dnxhqx", 1026},
    {"xdcam_hd_422_1920", 1139}, {"xdcam_hd_422_1280", 1140}, {"xdcam_ex_1920", 1141},
    {"xdcam_ex_1440", 1142}, {"xdcam_ex_1280", 1143}, {"xdcam_25_1440", 1144},
    {"avcintra_50", 1200}, {"avcintra_100", 1201},
    {"dvcpro_25", 1300}, {"dvcpro_50", 1301}, {"dvcpro_hd", 1302},
    {"h264_ipod", 1400}, {"h264_ipad", 1401}, {"h264_natgeo_fcp", 1402}, {"h264_dax", 1403},
    {"h264_full_sd", 1404}, {"h264_full_sd_3500", 1405}, {"h264_full_sd_6000", 1406},
    {"h264_anamorphic_full_sd", 1407}, {"h264_anamorphic_full_sd_3500", 1408},
    {"h264_anamorphic_full_sd_6000", 1409}, {"h264_dax_2800", 1410}, {"h264_idc", 1411}, {"pronology", 1412},
    {"h264_rbre", 1413}, {"zazure", 1414}, {"zazure2", 1415}, {"sd_16x9", 1416}, {"sd_486", 1418},
    {"sd_864", 1419}, {"sd_480_4x3", 1420},
    {"h264_main_proxy_1000", 1430}, {"h264_main_proxy_2000", 1431}, {"h264_main_proxy_3000", 1432},
    {"h264_main_proxy_4000", 1433}, {"h264_main_proxy_5000", 1434},
    {"fhd_4000", 1440}, {"fhd_5000", 1441}, {"fhd_6000", 1442}, {"fhd_7000", 1443}, {"fhd_8000", 1444},
    {"fhd_9000", 1445}, {"h264_hd10000", 1446}, {"h264_rbfd", 1447}, {"h264_fhd_15000", 1448},
    {"h264_fhd_20000", 1449}, {"h264_fhd_2500", 1450},
    {"h264_doze_25", 1455}, {"h264_doze_50", 1456},
    {"h264_pix", 1460}, {"h264_pix_25p", 1461}, {"h264_gp720p2", 1462}, {"h264_720p_4000", 1463},
    {"h264_720p_5000", 1464}, {"h264_720p_6000", 1465}, {"h264_gp720p1", 1466}, {"h264_720p_9000", 1467},
    {"h264_720p_10000", 1468}, {"h264_720p_15000", 1469}, {"h264_720p_20000", 1470},
    {"h264_720p_25000", 1471},
    {"h264_avid800_fullhd", 1472}, {"h264_avid800_hd", 1473}, {"h264_avid800_sd", 1474},
    {"h264_avid2000_hd", 1475}, {"h264_avid2000_fullhd", 1476}, {"h264_avid1500_sd", 1477},
    {"imx_30", 1500}, {"imx_40", 1501}, {"imx_50", 1502},
    {"j2k_lossless", 1601}, {"j2k_200mbps", 1602}, {"j2k_250mbps", 1603}, {"j2k_500mbps", 1604},
    {"j2k_120mbps", 1605}, {"j2k_160mbps", 1606},
    {"xavc_cbg300", 1650}, {"xavc_cbg480", 1651},
    {"uncomp", 2000},
};

// The codes have gaps at 0, 3 and 9, so a row's position says nothing about its code. A name alone
// does not put a wrapper on offer: kWrapperOrder and EncodeSettings::carries decide that, and
// neither mentions "p2" or "gdi".
constexpr EnumNameLiteral kWrappers[] = {
    {"invalid", -1},     {"mov", 1},          {"avi", 2},        {"avid_mxf", 4},  {"op1a_mxf", 5},
    {"mp4", 6},          {"p2", 7},           {"dpx", 8},        {"gdi", 10},      {"mov_mono", 11},
    {"mov_wav", 12},     {"dpp", 13},         {"as02", 14},      {"mov_2_51", 15}, {"mxf_interplay", 16},
    {"op1a_stereo", 17}, {"op1a_interleaved", 18}, {"dpx_bc", 19}, {"mov_discrete", 20},
};

// There is no "invalid" row here or in the tables below, as these settings have a regular value at
// 0.
constexpr EnumNameLiteral kSegmentRecordModes[] = {{"no", 0}, {"increment", 1}, {"manual", 2}, {"tc_break", 3}};

// readXml casts the code found straight to XmlMode, so the numbers must stay equal to that enum's
// values. The same holds for the KML, frame size, record and captions modes below.
constexpr EnumNameLiteral kXmlModes[] = {
    {"off", 0}, {"msg", 1}, {"tessaray", 2}, {"as-11", 3}, {"vizuzore", 4}, {"doze", 5},
};

constexpr EnumNameLiteral kKmlModes[] = {{"off", 0}, {"msg", 1}};

// The "letterbox" value here is separate from the letterbox switch, which the XML form stores in
// an element of its own.
constexpr EnumNameLiteral kEncodedFrameSizes[] = {{"normal", 0}, {"cropped", 1}, {"letterbox", 2}};

constexpr EnumNameLiteral kRecordModes[] = {{"normal", 0}, {"pause", 1}, {"seek_in_file", 2}, {"insert", 3}};

// The neutral word is "no" here and in the segment modes, but "off" in the XML and KML modes; the
// words are not interchangeable between tables.
constexpr EnumNameLiteral kCaptionsModes[] = {
    {"no", 0}, {"standard", 1}, {"hbo", 2}, {"analog_to_digital", 3}, {"vbi_dump", 4},
};

} // namespace

void initEncoderEnumNames()
{
    // Each table must be paired with its own array. All tables share one type, so a swapped pair
    // would still compile and would show only as wrong names in saved projects. A new table needs
    // its definition, its array and a line here.
    fillEnumNameTable(codecNames, kCodecs);
    fillEnumNameTable(qualityNames, kQualities);
    fillEnumNameTable(wrapperNames, kWrappers);
    fillEnumNameTable(segmentRecordModeNames, kSegmentRecordModes);
    fillEnumNameTable(xmlModeNames, kXmlModes);
    fillEnumNameTable(kmlModeNames, kKmlModes);
    fillEnumNameTable(encodedFrameSizeNames, kEncodedFrameSizes);
    fillEnumNameTable(recordModeNames, kRecordModes);
    fillEnumNameTable(captionsModeNames, kCaptionsModes);
}
