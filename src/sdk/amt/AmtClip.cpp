#include "sdk/amt/AmtClip.h"

#include "mxf/MxfHeaderInfo.h"
#include "mxf/PackageUtils.h"
#include "sdk/amt/AmtToolkit.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

// Edit rates are small fractions (30000/1001); bounded terms and frame numbers keep the sample
// arithmetic well inside 64 bits.
constexpr int32_t kLargestRateTerm = 1 << 20;
constexpr int64_t kLargestFrame = int64_t(1) << 24;
// A frame's samples of several hundred megabytes are not a frame of any format the toolkit plays.
constexpr int64_t kLargestSampleRun = int64_t(64) << 20;

// A file URL of a locator back to the path it was made from ("file:///E:/a" gives "E:/a").
std::string pathOfUrl(const std::string& url)
{
    constexpr std::string_view kScheme = "file://";
    if (url.compare(0, kScheme.size(), kScheme) != 0)
        return url;
    std::string path = url.substr(kScheme.size());
    if (path.size() > 2 && path[0] == '/' && path[2] == ':')
        path.erase(0, 1);
    return path;
}

// The codec family of a picture coding label: DV (06.0e.2b.34.04.01.01.xx.04.01.02.02.02),
// AVC (…04.01.02.02.01.3x) or Avid's JFIF family (…0e.04.02.01.02.01).
bool codecOfLabel(const mxf::Ul& label, AmtPictureDecoder::Codec& codec)
{
    const uint8_t* b = label.bytes;
    if (b[8] == 0x04 && b[9] == 0x01 && b[10] == 0x02 && b[11] == 0x02 && b[12] == 0x02)
        codec = AmtPictureDecoder::Codec::Dv;
    else if (b[8] == 0x04 && b[9] == 0x01 && b[10] == 0x02 && b[11] == 0x02 && b[12] == 0x01 && (b[13] & 0xf0) == 0x30)
        codec = AmtPictureDecoder::Codec::AvcIntra;
    else if (b[8] == 0x0e && b[9] == 0x04 && b[10] == 0x02 && b[11] == 0x01 && b[12] == 0x02 && b[13] == 0x01)
        codec = AmtPictureDecoder::Codec::Jfif;
    else
        return false;
    return true;
}

std::string firstLocation(const mxf::GenericDescriptor& descriptor)
{
    const std::vector<std::string> urls = mxf::locatorUrls(descriptor);
    return urls.empty() ? std::string() : pathOfUrl(urls.front());
}

} // namespace

int32_t AmtClip::parse(const std::string& aafPath)
{
    mxf::MxfHeaderInfo info;
    if (!info.open(aafPath))
        return kAmtErrorBadClip;
    try {
        bool havePicture = false;
        for (size_t i = 0; i < info.getDescriptorCount(); ++i) {
            mxf::GenericDescriptor* descriptor = info.getDescriptor(i);
            if (auto* picture = dynamic_cast<mxf::CDCIEssenceDescriptor*>(descriptor); picture && !havePicture) {
                havePicture = true;
                m_picture.recordedPath = firstLocation(*picture);
                if (picture->haveContainerDuration())
                    m_picture.duration = picture->getContainerDuration();
                if (picture->havePictureEssenceCoding())
                    m_pictureCodecKnown = codecOfLabel(picture->getPictureEssenceCoding(), m_codec);
                if (picture->haveSampleRate()) {
                    const mxf::Rational rate = picture->getSampleRate();
                    if (rate.numerator <= 0 || rate.denominator <= 0 || rate.numerator > kLargestRateTerm
                        || rate.denominator > kLargestRateTerm)
                        return kAmtErrorBadClip;
                    m_rateNumerator = rate.numerator;
                    m_rateDenominator = rate.denominator;
                }
            } else if (auto* sound = dynamic_cast<mxf::WaveAudioDescriptor*>(descriptor)) {
                TrackFile track;
                track.recordedPath = firstLocation(*sound);
                track.blockAlign = sound->haveBlockAlign() ? sound->getBlockAlign() : 0;
                if (track.blockAlign == 0 || track.blockAlign > 8)
                    return kAmtErrorBadClip;
                m_sounds.push_back(std::move(track));
            }
        }
        return havePicture ? 0 : kAmtErrorBadClip;
    } catch (const std::exception&) {
        return kAmtErrorBadClip;
    }
}

int32_t AmtClip::open(const std::string& aafPath, const char* attributes, bool useRecorded, int32_t count,
                      const char* const* paths, std::shared_ptr<AmtClip>& clip)
{
    std::shared_ptr<AmtClip> made(new AmtClip);
    if (const int32_t result = made->parse(aafPath))
        return result;
    if (attributes) {
        AmtDescription output;
        if (!parseAmtDescription(attributes, output))
            return kAmtErrorBadDescription;
        if (!made->m_pictureCodecKnown)
            return kAmtErrorUnsupportedFormat;
        if (const int32_t result = AmtPictureDecoder::create(made->m_codec, output, made->m_decoder))
            return result;
    }
    if (useRecorded) {
        made->m_picture.path = made->m_picture.recordedPath;
        for (TrackFile& sound : made->m_sounds)
            sound.path = sound.recordedPath;
    } else {
        if (count < 1 || !paths || !paths[0])
            return kAmtErrorBadClip;
        made->m_picture.path = paths[0];
        const size_t given = size_t(count - 1);
        if (made->m_sounds.size() > given)
            made->m_sounds.resize(given);
        for (size_t i = 0; i < made->m_sounds.size(); ++i) {
            if (!paths[i + 1])
                return kAmtErrorBadClip;
            made->m_sounds[i].path = paths[i + 1];
        }
    }
    clip = std::move(made);
    return 0;
}

int32_t AmtClip::fileSpecification(int32_t kind, int32_t index, const char** path) const
{
    if (!path)
        return kAmtErrorBadTrack;
    if (kind == 0 && index == 1)
        *path = m_picture.recordedPath.c_str();
    else if (kind == 1 && index >= 1 && size_t(index) <= m_sounds.size())
        *path = m_sounds[size_t(index) - 1].recordedPath.c_str();
    else
        return kAmtErrorBadTrack;
    return 0;
}

int32_t AmtClip::openTrack(int32_t kind, int32_t index)
{
    TrackFile* track = nullptr;
    if (kind == 0 && index == 0)
        track = &m_picture;
    else if (kind == 1 && index >= 1 && size_t(index) <= m_sounds.size())
        track = &m_sounds[size_t(index) - 1];
    if (!track)
        return kAmtErrorBadTrack;
    std::unique_ptr<OPAtomTrackReader> essence;
    if (OPAtomTrackReader::Open(track->path, essence) != OP_ATOM_SUCCESS)
        return kAmtErrorMissingMedia;
    track->essence = std::move(essence);
    return 0;
}

int32_t AmtClip::trackDuration(int32_t track, int64_t* duration) const
{
    if (track != 0 || !duration || !m_picture.essence)
        return kAmtErrorBadTrack;
    // A duration the file does not state and the reader has not yet worked out counts no frame.
    const int64_t units = std::max<int64_t>(0, m_picture.essence->GetDuration());
    *duration = m_picture.duration > 0 && m_picture.duration < units ? m_picture.duration : units;
    return 0;
}

int32_t AmtClip::readSample(int32_t track, int64_t frame, const void** data, int64_t* size)
{
    if (!data || !size || frame < 0 || track < 0 || size_t(track) > m_sounds.size())
        return kAmtErrorBadTrack;
    TrackFile& file = track == 0 ? m_picture : m_sounds[size_t(track) - 1];
    if (!file.essence)
        return kAmtErrorBadTrack;
    if (track == 0) {
        if (!file.essence->Seek(frame) || !file.essence->Read(m_picturePackage))
            return kAmtErrorBadSample;
        const OPAtomEssenceData* picture = m_picturePackage.GetEssenceData(file.essence->GetMaterialTrackId());
        if (m_decoder) {
            if (const int32_t result = m_decoder->decode(picture->GetBytes(), int64_t(picture->GetSize())))
                return result;
            *data = m_decoder->picture().data();
            *size = int64_t(m_decoder->picture().size());
            return 0;
        }
        *data = picture->GetBytes();
        *size = int64_t(picture->GetSize());
        return 0;
    }
    // The frame's 48 kHz samples, counted from the clip's start so that no sample is lost to
    // rounding.
    constexpr int64_t kSampleRate = 48000;
    if (frame > kLargestFrame)
        return kAmtErrorBadSample;
    const int64_t first = frame * kSampleRate * m_rateDenominator / m_rateNumerator;
    const int64_t end = (frame + 1) * kSampleRate * m_rateDenominator / m_rateNumerator;
    m_sample.resize(size_t(std::min((end - first) * file.blockAlign, kLargestSampleRun)));
    const size_t got = file.essence->ReadBytesAt(first * file.blockAlign, m_sample.data(), m_sample.size());
    if (got == 0)
        return kAmtErrorBadSample;
    m_sample.resize(got - got % file.blockAlign);
    *data = m_sample.data();
    *size = int64_t(m_sample.size());
    return 0;
}

int32_t AmtClip::closeTrack(int32_t track)
{
    if (track < 0 || size_t(track) > m_sounds.size())
        return kAmtErrorBadTrack;
    TrackFile& file = track == 0 ? m_picture : m_sounds[size_t(track) - 1];
    if (!file.essence)
        return kAmtErrorBadTrack;
    file.essence.reset();
    return 0;
}
