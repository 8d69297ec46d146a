/*
 * Delivers the frames of an Avid clip, described by an AAF file, as picture and sound blocks from
 * the page pool. Playback runs from OpenFiles through GetMediaBuf for each frame to CloseFiles,
 * while GetVideoMediaBuf opens, reads one picture and closes in a single call. Both paths parse
 * the AAF first: ParseClip fills the clip record, the start timecode and the attribute text, and
 * the toolkit needs that text to deliver pictures in the expected layout. The toolkit handle and
 * the clip record are shared by all steps, so one reader serves one such sequence at a time.
 */
#include "readers/AvidMxfReader.h"

#include "base/TessarayDbg.h"
#include "buffers/PagePool.h"
#include "decode/Split10BitRepack.h"
#include "mxf/AvidLabels.h"
#include "mxf/MxfHeaderInfo.h"
#include "mxf/MxfKeys.h"
#include "mxf/MxfPictureCodingLabels.h"
#include "sdk/amt/AmtDescription.h"
#include "utils/FastMemcpy.h"
#include "utils/FrameGeometry.h"
#include "utils/MediaCodeTexts.h"
#include "utils/PathHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>

namespace {

// Four-character codes with the first character in the top byte: 0x32 0x76 0x75 0x79 are the ASCII
// codes of "2vuy".
constexpr int32_t kFourCC2vuy = 0x32767579;
constexpr int32_t kFourCCv210 = 0x76323130;

bool isFolder(const std::string& path)
{
    // The error_code overload reports a missing or unreadable path as false where the other would
    // throw.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool isFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// `name` inside the folder `folder`, with the separator the folder's path already uses.
std::string pathInFolder(const std::string& folder, const std::string& name)
{
    // Backslashes are used when the folder's path has them and no forward slash: "D:\clips\A" with
    // "A.aaf" gives "D:\clips\A\A.aaf". A path with both kinds, or with neither, gets a forward
    // slash.
    const bool backslashes = folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos;
    return folder + (backslashes ? '\\' : '/') + name;
}

// The companion AAF file of a clip folder, named after the folder.
std::string companionOf(const std::string& folder)
{
    // Expects a path without trailing separators, since the folder's last name becomes the file
    // name; the callers normalise it first.
    return pathInFolder(folder, getFileName(folder) + ".aaf");
}

bool isAafExtension(const std::string& path)
{
    // Accepts the two spellings shown; a mixed one such as "Aaf" is refused.
    const std::string extension = getFileExtension(path);
    return extension == "aaf" || extension == "AAF";
}

// The codec of a picture coding label, and the four-character code of the picture the toolkit
// delivers for it; -1 for a coding this reader does not play.
int32_t codecOfLabel(const mxf::Ul& label, int32_t& fourCC)
{
    // The first 14 bytes select the coding family and the last two the variant. `fourCC` is
    // written just when a codec is returned, so the caller has to test the result before using it.
    const uint8_t* b = label.bytes;
    const uint16_t tail = uint16_t(b[14] << 8 | b[15]);
    if (mxf::equalsPrefix(label, mxf::avidCodingJfif(0, 0), 14)) {
        static constexpr uint16_t kTails[] = {0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106,
                                              0x0107, 0x0108, 0x0201, 0x0202, 0x0307, 0x0401, 0x0402};
        // Being JFIF is not enough: a tail of 0x0307 is accepted, while 0x0301 is not in the list
        // and ends at -1.
        if (std::find(std::begin(kTails), std::end(kTails), tail) != std::end(kTails)) {
            fourCC = kFourCC2vuy;
            return TsyCodec::JFIF;
        }
    } else if (mxf::equalsPrefix(label, mxf::codingAvcIntra(0, 0), 14)) {
        const bool classOk = b[14] == 0x21 || b[14] == 0x31;
        // Accepts variants 0x01 to 0x04, 0x08 and 0x09; 0x00 and 0x05 to 0x07 are refused.
        const bool variantOk = b[15] <= 0x04 ? b[15] >= 0x01 : b[15] == 0x08 || b[15] == 0x09;
        if (classOk && variantOk) {
            fourCC = kFourCCv210;
            return TsyCodec::AVCIntra;
        }
    } else if (mxf::equalsPrefix(label, mxf::codingDv(0), 14) && b[14] >= 0x05 && b[14] <= 0x08 && b[15] == 0x00) {
        fourCC = kFourCCv210;
        return TsyCodec::DV;
    }
    return -1;
}

// The frame-rate code of a whole-number rate; interlaced 25 and 29.97 go by their field rates.
int32_t frameRateCode(int32_t wholeRate, bool interlaced)
{
    // Expects the rate rounded down, which keeps 29.97 (29) apart from 30. Interlaced 25 shares
    // code 5 with 50, and interlaced 29.97 shares code 6 with 59.94. ParseClip rejects the clip on
    // -1.
    switch (wholeRate) {
    case 23: return 0;
    case 24: return 1;
    case 25: return interlaced ? 5 : 2;
    case 29: return interlaced ? 6 : 3;
    case 30: return 4;
    case 50: return 5;
    case 59: return 6;
    case 60: return 7;
    default: return -1;
    }
}

// "MXF: ReadAmtTrackSample exception caught" and the like: the toolkit and the page pool are
// called under a handler that turns any exception into E_UNEXPECTED.
template <typename Call>
int32_t guarded(const char* text, Call call)
{
    // The log line is written here, so callers that get kMxfReaderUnexpected need not log again.
    // Exceptions not derived from std::exception pass through.
    try {
        return call();
    } catch (const std::exception&) {
        TSY_LOG("%s\n", text);
        return kMxfReaderUnexpected;
    }
}

} // namespace

AvidMxfReader::AvidMxfReader(std::string path) : m_path(std::move(path)) {}

AvidMxfReader::~AvidMxfReader() = default;

void AvidMxfReader::CloseToolkitFile()
{
    // An id of 0 stands for no open file. Resetting the handle afterwards makes a second call
    // harmless, which the error paths rely on.
    if (m_handle.id != 0)
        CloseAmtFile(&m_handle);
    m_handle = {};
}

// Opens the clip in two rounds. The first toolkit open serves to learn where the AAF says the
// picture file lies; the second, with the attributes from ParseClip, is the one used for reading.
// If the recorded file is gone, OpenMovedMedia does the second round with a list of files it
// located. Every failure after the first open closes the toolkit file again.
int32_t AvidMxfReader::OpenFiles(MxfClipInfo* out)
{
    static constexpr const char* kOperation = "AvidMxfReader::OpenFiles";
    if (m_isOpen) {
        TSY_LOG("MXF Reader: OpenFiles called in open state\n");
        return kMxfReaderUnexpected;
    }
    m_handle = {};
    // Works on a cleaned copy; m_path keeps the text the reader was given.
    std::string path = m_path;
    trimString(path);
    normalizePath(path, {.stripTrailingSeparators = true});
    const bool folder = isFolder(path);
    std::string aafPath = path;
    // Two forms of path are accepted: a clip folder holding an AAF named after it, or the AAF file
    // itself.
    if (folder) {
        aafPath = companionOf(path);
        if (!isFile(aafPath)) {
            TSY_LOG("AvidMxfReader::%s: Bad Avid clip %s, no AAF found\n", kOperation, path.c_str());
            return kMxfReaderFail;
        }
    } else if (!isFile(path)) {
        TSY_LOG("AvidMxfReader::%s: Bad Avid clip path %s\n", kOperation, path.c_str());
        return kMxfReaderFail;
    } else if (!isAafExtension(path)) {
        TSY_LOG("AvidMxfReader::%s: Bad Avid clip %s, no AAF found\n", kOperation, path.c_str());
        return kMxfReaderFail;
    }
    // Has to precede the toolkit calls that follow, because the second open needs its attribute
    // text and OpenMovedMedia its audio track count.
    if (ParseClip(aafPath) != 0) {
        TSY_LOG("AvidMxfReader::%s: Unable to parse file %s\n", kOperation, aafPath.c_str());
        return kMxfReaderFail;
    }
    int32_t result = OpenAafClip(&m_handle, aafPath.c_str(), nullptr, true, 0, nullptr);
    if (result != 0) {
        TSY_LOG("AvidMxfReader::%s: Failed to open AAF clip %s, hr=%d\n", kOperation, aafPath.c_str(), result);
        m_handle = {};
        return kMxfReaderFail;
    }
    const char* recorded = nullptr;
    result = GetAmtFileSpecification(m_handle, kAmtPictureTrack, 1, &recorded);
    if (result != 0) {
        TSY_LOG("AvidMxfReader::%s: GetAmtFileSpecification failure, hr=%d\n", kOperation, result);
        CloseToolkitFile();
        return result;
    }
    // Copied before the toolkit file is closed, so the path no longer depends on memory the
    // toolkit handed out.
    std::string picture = recorded;
    trimString(picture);
    // Recorded paths stay valid as long as the media has not moved; then the toolkit can find the
    // files by itself.
    if (isFile(picture)) {
        CloseToolkitFile();
        result = OpenAafClip(&m_handle, aafPath.c_str(), m_mediaAttributes.c_str(), true, 0, nullptr);
    } else {
        // This call closes the first handle itself, but not before it has asked it for the sound
        // file names.
        result = OpenMovedMedia(aafPath, path, folder, picture);
    }
    if (result == 0)
        result = OpenTracks();
    if (result != 0) {
        CloseToolkitFile();
        return result;
    }
    // Set last, so GetMediaBuf and CloseFiles never act on a half-opened clip. `out` is also
    // filled late, because the duration and the audio track count may have changed since
    // ParseClip.
    m_isOpen = true;
    if (out)
        *out = m_clip;
    TSY_LOG("MXF: Opened file [%s] for playback, %d ch audio, dur = %d\n", m_path.c_str(), m_clip.audioTrackCount,
            m_clip.duration);
    return 0;
}

// Finds media that is no longer where the AAF recorded it. The picture is looked for under the
// same path on the clip's drive, then beside the clip: for "E:\media\v.mxf" and a clip on F:,
// "F:\media\v.mxf" comes first. The sound files are then expected in the folder where the picture
// was found. A missing picture is a failure; missing sound just reduces the number of tracks.
int32_t AvidMxfReader::OpenMovedMedia(const std::string& aafPath, const std::string& clipPath, bool folder,
                                      const std::string& recordedPicture)
{
    std::string located;
    // A path without a drive letter, such as a POSIX one, skips this attempt and goes straight to
    // the clip's folder.
    const std::string letter = getDriveLetter(clipPath);
    if (!letter.empty()) {
        std::string onClipDrive = recordedPicture;
        changeDriveLetter(onClipDrive, letter);
        if (isFile(onClipDrive))
            located = onClipDrive;
    }
    if (located.empty()) {
        const std::string clipFolder = folder ? clipPath : getDirectory(clipPath, false, true);
        const std::string besideClip = pathInFolder(clipFolder, getFileName(recordedPicture));
        if (isFile(besideClip))
            located = besideClip;
    }
    if (located.empty()) {
        TSY_LOG("AvidMxfReader::%s: Failed to locate video track file %s\n", "AvidMxfReader::OpenFiles",
                recordedPicture.c_str());
        CloseToolkitFile();
        return kMxfReaderFail;
    }

    // The order is fixed: the picture first, then the audio files by track number, so files[n]
    // belongs to audio track n.
    std::vector<std::string> files{located};
    const std::string mediaFolder = getDirectory(located, false, true);
    for (int32_t track = 1; track <= m_clip.audioTrackCount; ++track) {
        const char* recorded = nullptr;
        const int32_t result = GetAmtFileSpecification(m_handle, kAmtSoundTrack, track, &recorded);
        if (result != 0) {
            TSY_LOG("AvidMxfWriter::%s [%s] GetAmtFileSpecification failure for audio track %d, hr=%d\n",
                    "OpenFiles", m_path.c_str(), track, result);
            break;
        }
        const std::string audio = pathInFolder(mediaFolder, getFileName(recorded));
        if (!isFile(audio)) {
            TSY_LOG("AvidMxfWriter::%s [%s] audio track %d file %s not found\n", "OpenFiles", m_path.c_str(), track,
                    audio.c_str());
            // Stops at the first gap instead of skipping it, because skipping would shift all
            // later files to the wrong track.
            break;
        }
        files.push_back(audio);
    }
    // The picture takes one entry. With 8 tracks expected and the third missing, the list holds 3
    // files and 2 audio tracks remain.
    const int32_t found = int32_t(files.size()) - 1;
    if (found < m_clip.audioTrackCount) {
        TSY_LOG("AvidMxfWriter::%s: [%s] %d audio tracks expected, %d found\n", "OpenFiles", m_path.c_str(),
                m_clip.audioTrackCount, found);
        // Lowered here so that OpenTracks, ReadAudio and CloseFiles touch just the tracks that
        // have a file.
        m_clip.audioTrackCount = found;
    }
    // The toolkit takes so many files at most; the audio tracks beyond them are left out.
    if (files.size() > size_t(kMaxLocatedFiles)) {
        files.resize(size_t(kMaxLocatedFiles));
        // One of the entries kept is the picture, hence one audio track fewer than files.
        m_clip.audioTrackCount = kMaxLocatedFiles - 1;
    }
    // These pointers borrow from `files`, which must not change or go out of scope until the open
    // call returns.
    std::vector<const char*> list;
    for (const std::string& file : files)
        list.push_back(file.c_str());
    // Not earlier: the loop above needs the first handle to ask for the recorded names of the
    // audio files.
    CloseToolkitFile();
    return OpenAafClip(&m_handle, aafPath.c_str(), m_mediaAttributes.c_str(), false, int32_t(list.size()),
                       list.data());
}

// Opens the picture as track 0 and the sound as tracks 1 to audioTrackCount. ReadPicture,
// ReadAudio and CloseFiles use these same indices.
int32_t AvidMxfReader::OpenTracks()
{
    int32_t result = OpenAmtTrack(m_handle, kAmtPictureTrack, 0);
    if (result != 0) {
        TSY_LOG("AvidMXFReader: failed to open video track, error = 0x%08X\n", uint32_t(result));
        return result;
    }
    int64_t duration = 0;
    // The toolkit's duration replaces the one ParseClip took from the descriptor.
    GetAmtTrackDuration(m_handle, 0, &duration);
    m_clip.duration = int32_t(duration);
    TSY_LOG("AvidMXFReader: Opened video track with duration %ld\n", long(duration));
    for (int32_t track = 1; track <= m_clip.audioTrackCount; ++track) {
        result = OpenAmtTrack(m_handle, kAmtSoundTrack, track);
        if (result != 0) {
            TSY_LOG("AvidMXF Reader: failed to open audio track # %i\n", track);
            // Closes what was opened before the failure: if audio track 3 fails, tracks 0, 1 and 2
            // are closed. The file itself is left for OpenFiles to close.
            for (int32_t opened = 0; opened < track; ++opened)
                CloseAmtTrack(m_handle, opened);
            return result;
        }
    }
    return 0;
}

// Derives all that playback needs from the AAF's descriptors and timecode: size, rate, codec,
// signal standard and start time. Any property outside the supported range refuses the clip with
// -1, so later code can divide, allocate and look up without testing again. The order counts, as
// later values build on earlier ones.
int32_t AvidMxfReader::ParseClip(const std::string& aafPath)
{
    m_clip.path = m_path;
    mxf::MxfHeaderInfo info;
    if (!info.open(aafPath))
        return -1;
    try {
        mxf::CDCIEssenceDescriptor* picture = nullptr;
        for (size_t i = 0; i < info.getDescriptorCount(); ++i) {
            mxf::GenericDescriptor* descriptor = info.getDescriptor(i);
            // The first CDCI descriptor describes the picture and further ones are ignored, while
            // every wave descriptor counts as one audio track.
            if (auto* cdci = dynamic_cast<mxf::CDCIEssenceDescriptor*>(descriptor); cdci && !picture) {
                picture = cdci;
            } else if (auto* wave = dynamic_cast<mxf::WaveAudioDescriptor*>(descriptor)) {
                ++m_clip.audioTrackCount;
                // Block align equals the size of a sample here because each track is taken to
                // carry one channel. One value is kept for all tracks.
                m_audioBytesPerSample = wave->getBlockAlign();
            }
        }
        if (!picture)
            return -1;
        // Audio is delivered as the upper 16 bits of each sample: narrower samples have none.
        if (m_clip.audioTrackCount > 0 && (m_audioBytesPerSample < 2 || m_audioBytesPerSample > 4)) {
            TSY_LOG("MXF: unsupported audio sample size %d\n", m_audioBytesPerSample);
            return -1;
        }
        m_clip.duration = picture->haveContainerDuration() ? int32_t(picture->getContainerDuration()) : 0;
        // Layout 0 is the full frame; every other layout is treated as interlaced.
        m_clip.interlaced = picture->getFrameLayout() != 0;
        m_clip.width = int32_t(picture->getDisplayWidth());
        // For interlaced pictures the descriptor gives the height of one field, so it is doubled:
        // 540 lines become 1080.
        m_clip.height = int32_t(picture->getDisplayHeight()) << (m_clip.interlaced ? 1 : 0);

        const mxf::Rational rate = picture->getSampleRate();
        // Guards the division below and keeps the rounded rate above zero.
        if (rate.numerator <= 0 || rate.denominator <= 0)
            return -1;
        const double editRate = double(rate.numerator) / rate.denominator;
        // Rounded up to give the nominal rate, so 30000/1001 becomes 30 and can serve as a
        // timecode base.
        m_clip.roundedRate = int32_t(std::ceil(editRate));

        // Without a timecode component the clip starts at 00:00:00:00.
        int32_t base = m_clip.roundedRate;
        int64_t start = 0;
        if (mxf::TimecodeComponent* timecode = info.getTimecodeComponent()) {
            m_clip.dropFrame = timecode->getDropFrame();
            base = timecode->getRoundedTimecodeBase();
            start = timecode->getStartTimecode();
        }
        // The start is passed on as an unsigned 32-bit count, so negative and larger values are
        // refused before the cast could change them.
        if (base <= 0 || start < 0 || start > INT32_MAX) {
            TSY_LOG("MXF: Cannot create time code object\n");
            return -1;
        }
        // Drop-frame counting is defined for the bases 30 and 60. With a flag set at base 25 the
        // timecode counts without drops, while m_clip.dropFrame still reports the flag.
        const bool drop = m_clip.dropFrame && (base == 30 || base == 60);
        m_startTimecode = std::make_unique<TessarayTimecode>(uint32_t(start), drop, base);

        // Also sets the four-character code, which the pixel format and with it the pitch depend
        // on.
        m_clip.codec = codecOfLabel(picture->getPictureEssenceCoding(), m_clip.pictureFourCC);
        if (m_clip.codec < 0)
            return -1;
        const TessarayPixelFormat_t pixelFormat =
            m_clip.pictureFourCC == kFourCCv210 ? TsyPixelFormat::YUV10 : TsyPixelFormat::YUV8;
        m_clip.pitch = getPitch(pixelFormat, m_clip.width);

        // The signal standard is chosen by sampled width. The standard-definition widths need the
        // height too: 496 lines, or 248 per field, mean 525/60, and any other height is taken as
        // 625/50.
        const uint32_t sampledWidth = picture->getSampledWidth();
        const uint32_t sampledHeight = picture->getSampledHeight();
        if (sampledWidth == 288 || sampledWidth == 352 || sampledWidth == 720)
            m_clip.signalStandard = sampledHeight == 496 || sampledHeight == 248 ? "SS_525_60_I" : "SS_625_50_I";
        else if (sampledWidth == 1280)
            m_clip.signalStandard = "SS_296M_P";
        else if (sampledWidth == 1920)
            m_clip.signalStandard = m_clip.interlaced ? "SS_274M_I" : "SS_274M_P";
        else {
            TSY_LOG("Unknown signal standard : SampledWidth=%d, SampleHeight=%d\n", int(sampledWidth),
                    int(sampledHeight));
            return -1;
        }
        // Rounded down here, unlike roundedRate above, so that 29.97 gives 29 and a code of its
        // own next to 30.
        m_clip.frameRate = frameRateCode(int32_t(std::floor(editRate)), m_clip.interlaced);
        if (m_clip.frameRate < 0) {
            TSY_LOG("MXF: unsupported edit rate %d/%d\n", rate.numerator, rate.denominator);
            return -1;
        }
        // Bounds both dimensions, which keeps the size calculations in PictureSize and ReadPicture
        // small.
        if (m_clip.width <= 0 || m_clip.height <= 0 || m_clip.width > 4096 || m_clip.height > 4096)
            return -1;
    } catch (const std::exception&) {
        // An exception from the metadata classes counts as a clip that cannot be played and does
        // not reach the caller.
        return -1;
    }
    // Comes last because the text is built from the finished clip record and the start timecode.
    MakeMediaAttributesXml();
    return 0;
}

// Describes to the toolkit the pictures it should deliver: uncompressed, in the layout ReadPicture
// expects. It dereferences m_startTimecode, so that has to exist by now.
void AvidMxfReader::MakeMediaAttributesXml()
{
    const std::string& standard = m_clip.signalStandard;
    const bool standardDefinition = standard == "SS_625_50_I" || standard == "SS_525_60_I";
    // 625-line and interlaced 1080 pictures start with field 1, 525-line pictures with field 2;
    // the remaining standards are progressive.
    const char* fieldOrder = standard == "SS_625_50_I" || standard == "SS_274M_I" ? "BFO_Merged_F1_First"
                             : standard == "SS_525_60_I"                          ? "BFO_Merged_F2_First"
                                                                                  : "BFO_Progressive";
    AmtDescriptionText text;
    // Pictures in 2vuy are requested as plain bytes. The others are requested in the split 10-bit
    // layout, which ReadPicture repacks to v210.
    text.format = {{"mediaFormat", "Uncompressed"},
                   {"signalStandard", standard},
                   {"colorSpace", standardDefinition ? "CS_YCbCr_601" : "CS_YCbCr_709"},
                   {"colorComponentOrder", "CCO_CbYCrY_NoA"},
                   {"chromaSubSampling", "CSS_4220"},
                   {"resolution", "RS_FULL"},
                   {"componentDataFormat", m_clip.pictureFourCC == kFourCC2vuy ? "CT_UCHAR" : "CT_10Bit_2_8"},
                   {"crtRange", "CRT_VideoRange"},
                   {"bufferFieldOrder", fieldOrder},
                   {"bufferLineOrientation", "BLO_Top_Bot"},
                   {"rasterGeometry", standardDefinition ? "RGT_ComposerCanonical" : "RGT_SignalStandard"},
                   {"isAlphaPresent", "kAVXFalse"},
                   {"alignment", "16"},
                   {"isAlpha0Transparent", "kAVXBool_Max"}};
    // The sound size is given in bits, so 3 bytes per sample become "24". Rate code 0 is spelled
    // out here instead of going through frameRateToString.
    text.root = {{"timecode", m_startTimecode->toString()},
                 {"bitRateMode", "CONSTANT BIT RATE"},
                 {"framesPerSecond", m_clip.frameRate == 0 ? "23.976" : frameRateToString(m_clip.frameRate)},
                 {"storedWidth", std::to_string(m_clip.width)},
                 {"storedHeight", std::to_string(m_clip.height)},
                 {"audioTracks", std::to_string(m_clip.audioTrackCount)},
                 {"audioBits", std::to_string(m_audioBytesPerSample * 8)},
                 {"audioBitRate", "48000"},
                 {"audioCompressionType", "Avid::WAVE::Uncompressed"}};
    m_mediaAttributes = writeAmtDescription(text);
}

// The size of the block to hand out, which need not equal the number of bytes read.
int32_t AvidMxfReader::PictureSize(int64_t bytesRead) const
{
    // 1440 bytes are a line of 720 pixels at 2 bytes each, so the block has 829440 bytes for 576
    // lines or 699840 for 486.
    if (m_clip.codec == TsyCodec::JFIF)
        return 1440 * (m_clip.signalStandard == "SS_625_50_I" ? 576 : 486);
    // Sized by the v210 pitch, since the block receives the repacked picture and not the split one
    // from the toolkit.
    if (m_clip.codec == TsyCodec::AVCIntra || m_clip.codec == TsyCodec::DV)
        return m_clip.pitch * m_clip.height;
    return int32_t(std::min<int64_t>(bytesRead, INT32_MAX));
}

// Reads one picture from track 0 into a new page pool block. The outputs are written at the very
// end, so on any failure the caller has nothing to free; on success the block is the caller's.
int32_t AvidMxfReader::ReadPicture(int frameIndex, void** video, int* videoSize, const char* exceptionText,
                                   const char* noBlockText)
{
    const void* data = nullptr;
    int64_t bytes = 0;
    int32_t result =
        guarded(exceptionText, [&] { return ReadAmtTrackSample(m_handle, 0, frameIndex, &data, &bytes); });
    // guarded has already logged this case, so it is returned without a second message.
    if (result == kMxfReaderUnexpected)
        return result;
    if (result != 0) {
        TSY_LOG("failed to read amt video track sample %d, hr = %d\n", frameIndex, result);
        return result;
    }
    const int32_t size = PictureSize(bytes);
    const bool repack = m_clip.pictureFourCC == kFourCCv210;
    // The split picture must be whole: the repack reads all of it.
    if (size <= 0 || (repack && bytes != int64_t(m_clip.width) * m_clip.height * 5 / 2)) {
        TSY_LOG("failed to read amt video track sample %d, %ld bytes\n", frameIndex, long(bytes));
        return kMxfReaderFail;
    }
    void* block = nullptr;
    // The pool can fail in two ways, by throwing or by returning null, and each gets its own
    // result code.
    result = guarded("MediaBufferMgr::GetBuffer exception caught!", [&] {
        block = pagePoolAlloc(uint32_t(size), false);
        return 0;
    });
    if (result != 0)
        return result;
    if (!block) {
        TSY_LOG("%s\n", noBlockText);
        return kMxfReaderOutOfMemory;
    }
    if (repack) {
        convertSplit10BitToV210(static_cast<uint8_t*>(block), static_cast<const uint8_t*>(data), m_clip.width,
                                m_clip.height, m_clip.pitch);
    } else {
        // The smaller of both sizes limits the copy, so a surplus from the toolkit cannot run past
        // the block.
        const size_t copied = size_t(std::min<int64_t>(bytes, size));
        fastMemcpy(block, data, copied);
        // A short picture must not show what the block held before.
        std::memset(static_cast<uint8_t*>(block) + copied, 0, size_t(size) - copied);
    }
    *video = block;
    *videoSize = size;
    return 0;
}

// Interleaves one frame's sound from all tracks into a single 16-bit block, one channel per track.
// The first track fixes the block's size. If a later track fails, *audio already points to the
// block, and GetMediaBuf frees it.
int32_t AvidMxfReader::ReadAudio(int frameIndex, void** audio, int* audioSize)
{
    const int32_t tracks = m_clip.audioTrackCount;
    const int32_t inBytes = m_audioBytesPerSample;
    // The upper 16 bits of each little-endian sample.
    const size_t high = inBytes == 2 ? 0 : 1;
    size_t samples = 0; // a channel's samples in the block, fixed by the first track
    uint8_t* block = nullptr;
    for (int32_t track = 1; track <= tracks; ++track) {
        const int32_t channel = track - 1;
        const void* data = nullptr;
        int64_t bytes = 0;
        int32_t result = guarded("ReadAmtTrackSample exception caught!",
                                 [&] { return ReadAmtTrackSample(m_handle, track, frameIndex, &data, &bytes); });
        if (result != 0) {
            if (result != kMxfReaderUnexpected)
                TSY_LOG("MXF: failed to read amt audio track = %d\n", result);
            return result;
        }
        // The division is sound because ParseClip refuses clips with audio whose samples are not 2
        // to 4 bytes long.
        const size_t trackSamples = size_t(bytes) / size_t(inBytes);
        if (track == 1) {
            samples = trackSamples;
            // Two tracks of 1920 samples need 2 x 1920 x 2 = 7680 bytes. Computed in 64 bits so
            // the limit test sees the true size before it is narrowed for the pool.
            const uint64_t size = uint64_t(tracks) * samples * 2;
            if (size == 0 || size > kPagePoolMaxLength)
                return kMxfReaderFail;
            result = guarded("audio - MediaBufferMgr::GetBuffer exception caught!", [&] {
                block = static_cast<uint8_t*>(pagePoolAlloc(uint32_t(size), true));
                return 0;
            });
            if (result != 0)
                return result;
            if (!block) {
                TSY_LOG("MXFReader::GetMediaBuf - aligned malloc failed!\n");
                return kMxfReaderOutOfMemory;
            }
            // The block is handed to the caller right after this, before the other tracks are
            // read, so that it is not lost if one of them fails.
            std::memset(block, 0, size_t(size));
            *audio = block;
            *audioSize = int(size);
        }
        // The block is sized from the first track: a longer track's surplus is dropped and a
        // shorter one's missing samples stay silent.
        const uint8_t* in = static_cast<const uint8_t*>(data);
        const size_t copied = std::min(samples, trackSamples);
        // Channels alternate sample by sample: with two tracks, sample 3 of the second track lands
        // at byte (3 x 2 + 1) x 2 = 14.
        for (size_t s = 0; s < copied; ++s)
            std::memcpy(block + (s * size_t(tracks) + size_t(channel)) * 2, in + s * size_t(inBytes) + high, 2);
    }
    return 0;
}

// Delivers one frame's picture, sound and timecode text. The result is all or nothing for the
// blocks: on failure both pointers are null, and on success the caller owns them and returns them
// to the page pool. In closed state it returns before touching the outputs.
int32_t AvidMxfReader::GetMediaBuf(int frameIndex, void** video, int* videoSize, void** audio, int* audioSize,
                                   std::string* timecodeText)
{
    if (!m_isOpen) {
        TSY_LOG("MXF Reader: GetMediaBuf called in closed state\n");
        return kMxfReaderUnexpected;
    }
    *video = nullptr;
    *videoSize = 0;
    *audio = nullptr;
    *audioSize = 0;
    if (frameIndex < 0)
        return kMxfReaderFail;
    // The picture is read first; if it fails, no block exists yet and nothing has to be freed.
    if (int32_t result = ReadPicture(frameIndex, video, videoSize, "MXF: ReadAmtTrackSample exception caught",
                                     "MXFReader::GetMediaBuf - GetBuffer failed!"))
        return result;
    // A clip without sound succeeds with a null audio pointer and size 0.
    const int32_t result = m_clip.audioTrackCount > 0 ? ReadAudio(frameIndex, audio, audioSize) : 0;
    if (timecodeText) {
        // Advances a copy, so the clip's start stays fixed and frames can be asked for in any
        // order.
        TessarayTimecode timecode = *m_startTimecode;
        timecode += uint32_t(frameIndex);
        *timecodeText = timecode.toString();
    }
    if (result != 0) {
        TSY_LOG("failed to read amt audio track 2 sample %d, hr = %d\n", frameIndex, result);
        // The picture was read successfully, so its block exists for certain; the audio block
        // exists just when the failure came after its allocation.
        pagePoolFree(*video);
        if (*audio)
            pagePoolFree(*audio);
        *video = nullptr;
        *videoSize = 0;
        *audio = nullptr;
        *audioSize = 0;
        return result;
    }
    return 0;
}

// Fetches a single picture without OpenFiles and leaves the reader closed. It overwrites the
// shared handle and parses the clip anew, so it must not be called between OpenFiles and
// CloseFiles. The path has to be a clip folder, since the AAF is looked for inside it.
int32_t AvidMxfReader::GetVideoMediaBuf(MxfClipInfo* out, int frameIndex, void** video, int* videoSize)
{
    *video = nullptr;
    *videoSize = 0;
    m_handle = {};
    int32_t result = OpenAmtFile(&m_handle, m_path.c_str(), nullptr);
    // Just logged: whether the clip can be read is decided by the second open below, which passes
    // the attributes.
    if (result != 0)
        TSY_LOG("MXF: failed to open file [%s], error = 0x%08X\n", m_path.c_str(), uint32_t(result));
    std::string folder = m_path;
    trimString(folder);
    normalizePath(folder, {.stripTrailingSeparators = true});
    const std::string aafPath = companionOf(folder);
    if (!isFile(aafPath)) {
        TSY_LOG("AvidMxfReader::%s: Bad Avid clip %s, no AAF found\n", "AvidMxfReader::GetVideoMediaBuf",
                folder.c_str());
        CloseToolkitFile();
        return kMxfReaderFail;
    }
    if (ParseClip(aafPath) != 0) {
        TSY_LOG("MXF: failed to open file [%s], error = 0x%08X\n", aafPath.c_str(), uint32_t(-1));
        CloseToolkitFile();
        return -1;
    }
    // Filled before the picture is read, so the caller has the clip's data even if reading fails
    // later; the duration is corrected below.
    if (out)
        *out = m_clip;
    // The attribute text exists only after parsing, so the file is closed and opened again with
    // it.
    CloseToolkitFile();
    result = OpenAmtFile(&m_handle, m_path.c_str(), m_mediaAttributes.c_str());
    if (result != 0) {
        TSY_LOG("MXF: failed to open file [%s], error = 0x%08X\n", m_path.c_str(), uint32_t(result));
        return result;
    }
    TSY_LOG("MXF: Opened file [%s] for generating thumbnail\n", m_path.c_str());
    result = OpenAmtTrack(m_handle, kAmtPictureTrack, 0);
    // Remembered separately because `result` is about to take the outcome of the read, and the
    // cleanup has to know whether there is a track to close.
    const bool trackOpen = result == 0;
    if (!trackOpen) {
        TSY_LOG("MXF: failed to open video track = 0x%08X\n", uint32_t(result));
    } else {
        int64_t duration = 0;
        GetAmtTrackDuration(m_handle, 0, &duration);
        m_clip.duration = int32_t(duration);
        if (out)
            out->duration = m_clip.duration;
        result = ReadPicture(frameIndex, video, videoSize, "MXF: ReadAmtTrackSample exception caught!",
                             "MXFReader::GetVideoMediaBuf - GetBuffer failed!");
    }
    // Runs after a failed read as well. Its own result is dropped, so a problem while closing does
    // not hide the read's result or take back a picture already delivered.
    guarded("MXFReader::GetVideoMediaBuf - close failed!", [&] {
        if (trackOpen)
            CloseAmtTrack(m_handle, 0);
        CloseToolkitFile();
        return 0;
    });
    return result;
}

// Closing a reader that is not open is logged but returns success, so callers may close without
// checking.
int32_t AvidMxfReader::CloseFiles()
{
    if (!m_isOpen) {
        TSY_LOG("MXF Reader: CloseFiles called in closed state\n");
        return 0;
    }
    m_isOpen = false;
    // Covers the picture at 0 and every audio track, the same range OpenTracks opened. The tracks
    // go first, while the file's handle is still valid.
    for (int32_t track = 0; track <= m_clip.audioTrackCount; ++track)
        CloseAmtTrack(m_handle, track);
    CloseToolkitFile();
    TSY_LOG("MXF: Closed file [%s]\n", m_path.c_str());
    return 0;
}
