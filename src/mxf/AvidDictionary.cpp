#include "mxf/AvidDictionary.h"

#include "mxf/AvidLabels.h"
#include "mxf/HeaderMetadata.h"
#include "mxf/MxfDataDefinitions.h"
#include "mxf/MxfDataModel.h"

#include <span>

namespace mxf {

namespace {

struct DefinitionRow {
    const char* name;
    Ul identification;
    const char* description;
};

// clang-format off
const DefinitionRow kTaggedValueDefinition = {"_PJ", ulFromText("8f.5d.13.5d.d8.cd.c9.26.d8.0e.cc.37.0d.5c.4d.29"), "Project Name"};

const DefinitionRow kDataDefinitions[] = {
    {"Timecode", kDataDefTimecode12m, "12MTimeCodeTrackInactiveUserBits"},
    {"Timecode", kDataDefTimecode12mActiveUserBits, "12MTimeCodeTrackActiveUserBits"},
    {"Timecode", kDataDefTimecode309m, "309M TimeCode data"},
    {"Descriptive Metadata", kDataDefDescriptiveMetadata, "Descriptive Metadata"},
    {"Picture", kDataDefPicture, "Picture Essence"},
    {"Sound", kDataDefSound, "Sound Essence"},
    {"DataEssenceTrack", kDataDefData, "Data Essence"},
    {"Matte", ulFromText("80.ad.00.60.08.14.3e.6f.05.cb.a7.31.1d.aa.11.d3"), "Matte data"},
    {"PictureWithMatte", ulFromText("80.ad.00.60.08.14.3e.6f.05.cb.a7.32.1d.aa.11.d3"), "PictureWithMatte data"},
    {"Timecode", kLegacyDataDefTimecode, "Timecode data (legacy)"},
    {"Unknown", ulFromText("8a.5b.00.50.04.0e.f7.d2.85.14.19.d0.2e.4f.11.d3"), "Unknown data"},
    {"Picture", kLegacyDataDefPicture, "Picture data (legacy)"},
    {"Sound", kLegacyDataDefSound, "Sound data (legacy)"},
    {"Edgecode", ulFromText("89.ee.00.60.97.11.62.12.d2.bb.2a.f0.d2.34.11.d2"), "Edgecode data"},
};

// The legacy sound and picture definitions appear a second time after the containers.
const DefinitionRow kRepeatedDataDefinitions[] = {
    {"Sound", kLegacyDataDefSound, "Sound data (legacy)"},
    {"Picture", kLegacyDataDefPicture, "Picture data (legacy)"},
};

// SMPTE essence container labels, then the AAF-defined containers. The "bogus" and first-version
// forms carry the registry versions that files written by older software use. The container
// "Unknown_Sony002" of the full default list is left out: no public register gives its label,
// and a made-up one would be worse than none.
const DefinitionRow kContainerDefinitions[] = {
    {"ContainerD10_50Mbps_625x50i_defined_template", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.01.01"), "D10; 50Mbps_625x50i_defined_template"},
    {"ContainerD10_50Mbps_525x60i_defined_template", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.02.01"), "D10; 50Mbps_525x60i_defined_template"},
    {"ContainerD10_40Mbps_625x50i_defined_template", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.03.01"), "D10; 40Mbps_625x50i_defined_template"},
    {"ContainerD10_40Mbps_525x60i_defined_template", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.04.01"), "D10; 40Mbps_525x60i_defined_template"},
    {"ContainerD10_30Mbps_625x50i_defined_template", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.05.01"), "D10; 30Mbps_625x50i_defined_template"},
    {"ContainerD10_30Mbps_525x60i_defined_template", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.06.01"), "D10; 30Mbps_525x60i_defined_template"},
    {"ContainerD10_50Mbps_625x50i_extended_template", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.01.02"), "D10; 50Mbps_625x50i_extended_template"},
    {"ContainerD10_50Mbps_525x60i_extended_template", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.02.02"), "D10; 50Mbps_525x60i_extended_template"},
    {"ContainerD10_40Mbps_625x50i_extended_template", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.03.02"), "D10; 40Mbps_625x50i_extended_template"},
    {"ContainerD10_40Mbps_525x60i_extended_template", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.04.02"), "D10; 40Mbps_525x60i_extended_template"},
    {"ContainerD10_30Mbps_625x50i_extended_template", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.05.02"), "D10; 30Mbps_625x50i_extended_template"},
    {"ContainerD10_30Mbps_525x60i_extended_template", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.06.02"), "D10; 30Mbps_525x60i_extended_template"},
    {"ContainerD10_50Mbps_625x50i_picture_only", ulFromText("06.0e.2b.34.04.01.01.02.0d.01.03.01.02.01.01.7f"), "D10; 50Mbps_625x50i_picture_only"},
    {"ContainerD10_50Mbps_525x60i_picture_only", ulFromText("06.0e.2b.34.04.01.01.02.0d.01.03.01.02.01.02.7f"), "D10; 50Mbps_525x60i_picture_only"},
    {"ContainerD10_40Mbps_625x50i_picture_only", ulFromText("06.0e.2b.34.04.01.01.02.0d.01.03.01.02.01.03.7f"), "D10; 40Mbps_625x50i_picture_only"},
    {"ContainerD10_40Mbps_525x60i_picture_only", ulFromText("06.0e.2b.34.04.01.01.02.0d.01.03.01.02.01.04.7f"), "D10; 40Mbps_525x60i_picture_only"},
    {"ContainerD10_30Mbps_625x50i_picture_only", ulFromText("06.0e.2b.34.04.01.01.02.0d.01.03.01.02.01.05.7f"), "D10; 30Mbps_625x50i_picture_only"},
    {"ContainerD10_30Mbps_525x60i_picture_only", ulFromText("06.0e.2b.34.04.01.01.02.0d.01.03.01.02.01.06.7f"), "D10; 30Mbps_525x60i_picture_only"},
    {"ContainerDV_IEC_25Mbps_525x60i_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.01.01"), "DV; IEC_25Mbps_525x60i_frame_wrapped"},
    {"ContainerDV_IEC_25Mbps_625x50i_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.02.01"), "DV; IEC_25Mbps_625x50i_frame_wrapped"},
    {"ContainerDV_IEC_25Mbps_525x60i_DVCAM_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.03.01"), "DV; IEC_25Mbps_525x60i_DVCAM_frame_wrapped"},
    {"ContainerDV_IEC_25Mbps_625x50i_DVCAM_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.04.01"), "DV; IEC_25Mbps_625x50i_DVCAM_frame_wrapped"},
    {"ContainerDV_Undefined_IEC_DV_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.3f.01"), "DV; Undefined_IEC_DV_frame_wrapped"},
    {"ContainerDV_25Mbps_525x60i_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.40.01"), "DV; 25Mbps_525x60i_frame_wrapped"},
    {"ContainerDV_25Mbps_625x50i_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.41.01"), "DV; 25Mbps_625x50i_frame_wrapped"},
    {"ContainerDV_50Mbps_525x60i_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.50.01"), "DV; 50Mbps_525x60i_frame_wrapped"},
    {"ContainerDV_50Mbps_625x50i_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.51.01"), "DV; 50Mbps_625x50i_frame_wrapped"},
    {"ContainerDV_100Mbps_1080x60i_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.60.01"), "DV; 100Mbps_1080x60i_frame_wrapped"},
    {"ContainerDV_100Mbps_1080x50i_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.61.01"), "DV; 100Mbps_1080x50i_frame_wrapped"},
    {"ContainerDV_100Mbps_720x60p_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.62.01"), "DV; 100Mbps_720x60p_frame_wrapped"},
    {"ContainerDV_100Mbps_720x50p_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.63.01"), "DV; 100Mbps_720x50p_frame_wrapped"},
    {"ContainerDV_undefined_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.7f.01"), "DV; undefined_frame_wrapped"},
    {"ContainerDV_IEC_25Mbps_525x60i_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.01.02"), "DV; IEC_25Mbps_525x60i_clip_wrapped"},
    {"ContainerDV_IEC_25Mbps_625x50i_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.02.02"), "DV; IEC_25Mbps_625x50i_clip_wrapped"},
    {"ContainerDV_IEC_25Mbps_525x60i_DVCAM_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.03.02"), "DV; IEC_25Mbps_525x60i_DVCAM_clip_wrapped"},
    {"ContainerDV_IEC_25Mbps_625x50i_DVCAM_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.04.02"), "DV; IEC_25Mbps_625x50i_DVCAM_clip_wrapped"},
    {"ContainerDV_Undefined_IEC_DV_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.3f.02"), "DV; Undefined_IEC_DV_clip_wrapped"},
    {"ContainerDV_25Mbps_525x60i_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.40.02"), "DV; 25Mbps_525x60i_clip_wrapped"},
    {"ContainerDV_25Mbps_525x60i_clip_wrapped_bogus", ulFromText("06.0e.2b.34.04.01.01.02.0d.01.03.01.02.02.40.02"), "DV; 25Mbps_525x60i_clip_wrapped_bogus"},
    {"ContainerDV_25Mbps_625x50i_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.41.02"), "DV; 25Mbps_625x50i_clip_wrapped"},
    {"ContainerDV_50Mbps_525x60i_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.50.02"), "DV; 50Mbps_525x60i_clip_wrapped"},
    {"ContainerDV_50Mbps_625x50i_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.51.02"), "DV; 50Mbps_625x50i_clip_wrapped"},
    {"ContainerDV_100Mbps_1080x60i_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.60.02"), "DV; 100Mbps_1080x60i_clip_wrapped"},
    {"ContainerDV_100Mbps_1080x50i_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.61.02"), "DV; 100Mbps_1080x50i_clip_wrapped"},
    {"ContainerDV_100Mbps_720x60p_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.62.02"), "DV; 100Mbps_720x60p_clip_wrapped"},
    {"ContainerDV_100Mbps_720x50p_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.63.02"), "DV; 100Mbps_720x50p_clip_wrapped"},
    {"ContainerDV_undefined_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.7f.02"), "DV; undefined_clip_wrapped"},
    {"ContainerDV_undefined_clip_wrapped_bogus", ulFromText("06.0e.2b.34.04.01.01.02.0d.01.03.01.02.02.7f.02"), "DV; undefined_clip_wrapped_bogus"},
    {"ContainerMPEG_Elementary_Stream_Audio_stream_id_0x40_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.02.0d.01.03.01.02.04.40.02"), "MPEG; Elementary_Stream_Audio_stream_id_0x40_clip_wrapped"},
    {"ContainerMPEG_Elementary_Stream_stream_id_0x60_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.02.0d.01.03.01.02.04.60.01"), "MPEG; Elementary_Stream_stream_id_0x60_frame_wrapped"},
    {"ContainerUncompressed_Picture_525_60i_422_13p5MHz_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.01"), "Uncompressed; Picture_525_60i_422_13p5MHz_frame_wrapped"},
    {"ContainerUncompressed_Picture_525_60i_422_13p5MHz_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.02"), "Uncompressed; Picture_525_60i_422_13p5MHz_clip_wrapped"},
    {"ContainerUncompressed_Picture_525_60i_422_13p5MHz_line_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.03"), "Uncompressed; Picture_525_60i_422_13p5MHz_line_wrapped"},
    {"ContainerUncompressed_Picture_625_50i_422_13p5MHz_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.05"), "Uncompressed; Picture_625_50i_422_13p5MHz_frame_wrapped"},
    {"ContainerUncompressed_Picture_625_50i_422_13p5MHz_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.06"), "Uncompressed; Picture_625_50i_422_13p5MHz_clip_wrapped"},
    {"ContainerUncompressed_Picture_625_50i_422_13p5MHz_line_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.07"), "Uncompressed; Picture_625_50i_422_13p5MHz_line_wrapped"},
    {"ContainerUncompressed_Picture_525_60p_422_27MHz_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.19"), "Uncompressed; Picture_525_60p_422_27MHz_frame_wrapped"},
    {"ContainerUncompressed_Picture_525_60p_422_27MHz_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.1a"), "Uncompressed; Picture_525_60p_422_27MHz_clip_wrapped"},
    {"ContainerUncompressed_Picture_525_60p_422_27MHz_line_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.1b"), "Uncompressed; Picture_525_60p_422_27MHz_line_wrapped"},
    {"ContainerUncompressed_Picture_625_50p_422_27MHz_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.1d"), "Uncompressed; Picture_625_50p_422_27MHz_frame_wrapped"},
    {"ContainerUncompressed_Picture_625_50p_422_27MHz_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.1e"), "Uncompressed; Picture_625_50p_422_27MHz_clip_wrapped"},
    {"ContainerUncompressed_Picture_625_50p_422_27MHz_line_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.1f"), "Uncompressed; Picture_625_50p_422_27MHz_line_wrapped"},
    {"ContainerAES3xBWF_BWF_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.01.00"), "AES3xBWF; BWF_frame_wrapped"},
    {"ContainerAES3xBWF_BWF_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.02.00"), "AES3xBWF; BWF_clip_wrapped"},
    {"ContainerAES3xBWF_AES3_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.03.00"), "AES3xBWF; AES3_frame_wrapped"},
    {"ContainerUnknown_Panasonic001", ulFromText("06.0e.2b.34.01.02.01.01.0d.01.03.01.02.06.04.00"), "Unknown; Panasonic001"},
    {"ContainerAES3xBWF_AES3_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.04.00"), "AES3xBWF; AES3_clip_wrapped"},
    {"ContainerALaw_Sound_Element_ALaw_Audio_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.03.0d.01.03.01.02.0a.01.00"), "ALaw; Sound_Element_ALaw_Audio_frame_wrapped"},
    {"ContainerALaw_Sound_Element_ALaw_Audio_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.03.0d.01.03.01.02.0a.02.00"), "ALaw; Sound_Element_ALaw_Audio_clip_wrapped"},
    {"ContainerALaw_Sound_Element_ALaw_Audio_custom_wrapped", ulFromText("06.0e.2b.34.04.01.01.03.0d.01.03.01.02.0a.03.00"), "ALaw; Sound_Element_ALaw_Audio_custom_wrapped"},
    {"ContainerAVC_clip_wrapped_v1_Panasonic", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.10.60.02"), "AVC; clip_wrapped_v1_Panasonic"},
    {"ContainerAVC_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.10.60.02"), "AVC; clip_wrapped"},
    {"ContainerVC3_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.11.01.00"), "VC3; frame_wrapped"},
    {"ContainerVC3_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.11.02.00"), "VC3; clip_wrapped"},
    {"ContainerVC1_frame_wrapped", ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.12.01.00"), "VC1; frame_wrapped"},
    {"ContainerVC1_clip_wrapped", ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.12.02.00"), "VC1; clip_wrapped"},
    {"ContainerUnknown_Sony001", ulFromText("06.0e.2b.34.04.01.01.04.0d.01.03.01.01.7f.01.00"), "Unknown; Sony001"},
    {"ContainerGeneric_Wrapping_Generic_multiple_wrappings", ulFromText("06.0e.2b.34.04.01.01.03.0d.01.03.01.02.7f.01.00"), "Generic; Wrapping_Generic_multiple_wrappings"},
    {"ContainerAvidHD_X_6_1_1080p", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.01.01"), "AvidHD; X_6_1_1080p"},
    {"ContainerAvidHD_X_6_1_1080i", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.02.01"), "AvidHD; X_6_1_1080i"},
    {"ContainerAvidHD_X_5_1_720p", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.03.01"), "AvidHD; X_5_1_720p"},
    {"ContainerAvidHD_8_7_1_1080p", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.01.02"), "AvidHD; 8_7_1_1080p"},
    {"ContainerAvidHD_8_7_1_1080i", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.02.02"), "AvidHD; 8_7_1_1080i"},
    {"ContainerAvidHD_8_4_1_720p", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.03.02"), "AvidHD; 8_4_1_720p"},
    {"ContainerAvidHD_8_4_1_1080p", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.01.03"), "AvidHD; 8_4_1_1080p"},
    {"ContainerAvidHD_8_4_1_1080i", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.02.03"), "AvidHD; 8_4_1_1080i"},
    {"ContainerAvidHD_8_6_1_720p", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.03.03"), "AvidHD; 8_6_1_720p"},
    {"ContainerAvidHD_8_22_1_1080p", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.01.04"), "AvidHD; 8_22_1_1080p"},
    {"AAF MSS", ulFromText("06.0e.2b.34.01.01.01.ff.42.46.41.41.00.0d.4d.4f"), "AAF MSS Container"},
    {"AAF CBR", ulFromText("06.0e.2b.34.01.01.01.ff.43.46.41.41.00.0d.4d.4f"), "AAF CBR Container"},
    {"MXF", kAafKlvEssenceContainer, "MXF Container"},
    {"OMF", ulFromText("80.fb.00.60.08.14.3e.6f.4b.1c.1a.46.03.f2.11.d4"), "OMF Container"},
    {"AAF XML", ulFromText("bd.e3.8d.7c.d9.25.8e.18.c5.9e.f5.6f.5c.b4.4c.b8"), "AAF XML Container"},
    {"AAF", ulFromText("80.9b.00.60.08.14.3e.6f.43.13.b5.71.d8.ba.11.d2"), "AAF Container"},
    {"External", ulFromText("80.9b.00.60.08.14.3e.6f.43.13.b5.72.d8.ba.11.d2"), "External Container"},
};

struct CodecRow {
    const char* name;
    Ul identification;
    uint8_t descriptorClass; // byte 14 of the class label 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.XX.00
    Ul dataDefinition;
};

const CodecRow kCodecDefinitions[] = {
    {"AIFC", ulFromText("80.fb.00.60.08.14.3e.6f.4b.1c.1a.45.03.f2.11.d4"), 0x26, kLegacyDataDefSound},
    {"CDCI", kCdciCodec, 0x28, kLegacyDataDefPicture},
    {"RGBA", ulFromText("a3.59.00.90.27.df.ca.6a.4e.84.04.5f.0f.29.11.d4"), 0x29, kLegacyDataDefPicture},
    {"JPEG", kJpegCodec, 0x28, kLegacyDataDefPicture},
    {"WAVE", ulFromText("80.9f.00.60.08.14.3e.6f.82.0f.09.b1.eb.9b.11.d2"), 0x2c, kLegacyDataDefSound},
    {"Avid MPEG", kCompressedPictureCodec, 0x28, kLegacyDataDefPicture},
    {"PCM", kPcmCodec, 0x48, kLegacyDataDefSound},
};
// clang-format on

void addDefinition(MetadataSet* dictionary, const char* className, const char* arrayItem, const DefinitionRow& row)
{
    MetadataSet* definition = dictionary->headerMetadata().createSet(className);
    definition->set<Ul>("Identification", row.identification);
    definition->set<std::string>("Name", row.name);
    definition->set<std::string>("Description", row.description);
    dictionary->appendRef(arrayItem, definition);
}

void addDefinitions(MetadataSet* dictionary, const char* className, const char* arrayItem,
                    std::span<const DefinitionRow> rows)
{
    for (const DefinitionRow& row : rows)
        addDefinition(dictionary, className, arrayItem, row);
}

} // namespace

MetadataSet* buildDefaultDictionary(HeaderMetadata& header)
{
    MetadataSet* dictionary = header.createSet("Dictionary");
    addDefinition(dictionary, "TaggedValueDefinition", "TaggedValueDefinitions", kTaggedValueDefinition);
    addDefinitions(dictionary, "DataDefinition", "DataDefinitions", kDataDefinitions);
    addDefinitions(dictionary, "ContainerDefinition", "ContainerDefinitions", kContainerDefinitions);
    addDefinitions(dictionary, "DataDefinition", "DataDefinitions", kRepeatedDataDefinitions);
    for (const CodecRow& codec : kCodecDefinitions) {
        Ul descriptorClass = ulFromText("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.00.00");
        descriptorClass.bytes[14] = codec.descriptorClass;
        addCodecDefinition(dictionary, codec.identification, codec.name, codec.dataDefinition, descriptorClass);
    }
    return dictionary;
}

void addCodecDefinition(MetadataSet* dictionary, const Ul& identification, const std::string& name,
                        const Ul& dataDefinition, const Ul& descriptorClass)
{
    HeaderMetadata& header = dictionary->headerMetadata();
    MetadataSet* codec = header.createSet("CodecDefinition");
    dictionary->appendRef("CodecDefinitions", codec);
    for (MetadataSet* classDefinition : header.findSets(header.dataModel().findSetDef("ClassDefinition")->key)) {
        if (!classDefinition->haveItem("Identification") ||
            classDefinition->get<Ul>("Identification") != descriptorClass)
            continue;
        codec->setRef("FileDescriptorClass", classDefinition);
        codec->set<std::vector<Ul>>("DataDefinitions", {dataDefinition});
        codec->set<Ul>("Identification", identification);
        codec->set<std::string>("Name", name);
        codec->set<std::string>("Description", "");
        return;
    }
}

} // namespace mxf
