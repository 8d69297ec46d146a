/*
 * Opens a media file with FFmpeg and describes its container, streams, MXF picture and MP4 tracks
 * in the import layer's own numbers. ImportFile::open takes a probed demultiplexer from
 * openDemuxer, works out the container type once and leaves both in Impl; the queries then read
 * that context without moving it. The container type also steers how streams are numbered and
 * decides whether mxfPicture and mp4Track answer. Rates and counts come from pictureRate and
 * pictureCount, so the different queries agree on them.
 */
#include "assetprobe/readers/MediaImport.h"
#include "assetprobe/readers/MediaImportAv.h"

extern "C" {
#include <libavutil/mem.h>
}

#include <cstdio>
#include <cstring>
#include <mutex>

namespace mediaimport {

namespace {

struct ContainerRow {
    const char* demuxer;
    int32_t type;
};
// libavformat's demultiplexer names; the raw elementary-stream ones are type 0.
constexpr ContainerRow kContainers[] = {
    {"mxf", 6},      {"mov,mp4,m4a,3gp,3g2,mj2", 7}, {"avi", 8}, {"matroska,webm", 9}, {"asf", 10}, {"mpegts", 5},
    {"mpeg", 4},     {"h264", 0}, {"mpegvideo", 0}, {"m4v", 0}, {"aac", 0}, {"ac3", 0}, {"mp3", 0}, {"dv", 0},
    {"dnxhd", 0},
};

// One FFmpeg codec whose stream type is the same in whichever container it sits.
struct CodecRow {
    AVCodecID codec;
    int32_t type;
};
// AAC is left out because its number depends on the container. The PCM codings listed here are
// matched before the general PCM rule in streamType can claim them.
constexpr CodecRow kCodecs[] = {
    {AV_CODEC_ID_MPEG1VIDEO, 2}, {AV_CODEC_ID_MPEG2VIDEO, 3}, {AV_CODEC_ID_MPEG4, 4},     {AV_CODEC_ID_H263, 5},
    {AV_CODEC_ID_H264, 10},      {AV_CODEC_ID_VC1, 15},        {AV_CODEC_ID_DVVIDEO, 20},  {AV_CODEC_ID_JPEG2000, 25},
    {AV_CODEC_ID_DNXHD, 30},     {AV_CODEC_ID_MSMPEG4V3, 35},  {AV_CODEC_ID_MP1, 131},     {AV_CODEC_ID_MP2, 132},
    {AV_CODEC_ID_MP3, 132},      {AV_CODEC_ID_AAC_LATM, 142},  {AV_CODEC_ID_AC3, 150},     {AV_CODEC_ID_EAC3, 151},
    {AV_CODEC_ID_AMR_NB, 160},   {AV_CODEC_ID_AMR_WB, 160},    {AV_CODEC_ID_WMAV1, 165},   {AV_CODEC_ID_WMAV2, 165},
    {AV_CODEC_ID_PCM_DVD, 202},  {AV_CODEC_ID_PCM_BLURAY, 203}, {AV_CODEC_ID_S302M, 210}, {AV_CODEC_ID_PCM_ALAW, 241},
    {AV_CODEC_ID_DVD_SUBTITLE, 280},
};

// The whole name must match, so a demultiplexer that goes by a list of names, such as
// "matroska,webm", is found only by that full list.
int32_t containerType(const AVFormatContext& format)
{
    for (const ContainerRow& row : kContainers)
        if (std::strcmp(format.iformat->name, row.demuxer) == 0)
            return row.type;
    return -1;
}

// FFmpeg numbers its PCM codecs in one block from the first audio id up to the first ADPCM id, so
// a range test covers them.
bool isPcm(AVCodecID codec)
{
    return codec >= AV_CODEC_ID_FIRST_AUDIO && codec < AV_CODEC_ID_ADPCM_IMA_QT;
}

bool isBigEndianPcm(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_PCM_S16BE:
    case AV_CODEC_ID_PCM_S24BE:
    case AV_CODEC_ID_PCM_S32BE:
    case AV_CODEC_ID_PCM_F32BE:
    case AV_CODEC_ID_PCM_F64BE:
        return true;
    default:
        return false;
    }
}

// Goes from the particular to the general: the fixed table, then the codings that depend on the
// container, then the catch-all number of the media kind. Signed 16-bit big-endian PCM, for
// instance, is 212 in MXF, 230 in MP4 and 201 elsewhere.
int32_t streamType(const AVStream& stream, int32_t container)
{
    const AVCodecParameters& codec = *stream.codecpar;
    for (const CodecRow& row : kCodecs)
        if (row.codec == codec.codec_id)
            return row.type;
    // Elementary and transport streams carry AAC in ADTS framing (143); in other containers it
    // counts as raw.
    if (codec.codec_id == AV_CODEC_ID_AAC)
        return container == 0 || container == 5 ? 143 : kStreamRawAac;
    if (codec.codec_type == AVMEDIA_TYPE_AUDIO && isPcm(codec.codec_id)) {
        if (container == kContainerMxf)
            return 212;
        if (container == kContainerMp4)
            return isBigEndianPcm(codec.codec_id) ? 230 : 231;
        return 201;
    }
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO)
        return 127;
    if (codec.codec_type == AVMEDIA_TYPE_AUDIO)
        return 255;
    return 300;
}

// AAC has no sample size of its own and is reported as 16. For other codecs the size the stream
// declares goes first, then the fixed size of the codec; av_get_bits_per_sample gives 0 for codecs
// without one, and these fall back to 16 too.
int32_t bitsPerSample(const AVCodecParameters& codec)
{
    if (codec.codec_id == AV_CODEC_ID_AAC)
        return 16;
    if (codec.bits_per_raw_sample > 0)
        return codec.bits_per_raw_sample;
    const int bits = av_get_bits_per_sample(codec.codec_id);
    return bits > 0 ? bits : 16;
}

// Converts a duration to sample frames: 180000 ticks of 1/90000 second are 2 seconds, or 96000
// frames at 48 kHz. The stream's own duration goes before that of the file, and an unknown sample
// rate counts as 48000.
int64_t audioSampleTotal(const AVFormatContext& format, const AVStream& stream)
{
    const AVRational samples{1, stream.codecpar->sample_rate > 0 ? stream.codecpar->sample_rate : 48000};
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        return av_rescale_q(stream.duration, stream.time_base, samples);
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        return av_rescale_q(format.duration, AVRational{1, AV_TIME_BASE}, samples);
    return 0;
}

// The code is the position in the table plus one, so the order of the rows is part of the
// interface. Rates are compared as exact fractions: 30000/1001 gives 4, while 2997/100 gives 0.
int32_t editRateCode(AVRational rate)
{
    constexpr AVRational kRates[] = {{24000, 1001}, {24, 1}, {25, 1},         {30000, 1001},
                                     {30, 1},       {50, 1}, {60000, 1001},   {60, 1}};
    for (int32_t i = 0; i < int32_t(std::size(kRates)); ++i)
        if (rate.den > 0 && av_cmp_q(rate, kRates[i]) == 0)
            return i + 1;
    return 0;
}

// Takes in the orders where coded and displayed field order differ (TB, BT). Unknown and
// progressive are both false, so a caller that must tell them apart checks for progressive itself.
bool isInterlacedOrder(AVFieldOrder order)
{
    return order == AV_FIELD_TT || order == AV_FIELD_BB || order == AV_FIELD_TB || order == AV_FIELD_BT;
}

// The "timecode" tag of the file or of any stream (MXF and QuickTime keep it in either place).
const char* timecodeTag(const AVFormatContext& format)
{
    // The text belongs to FFmpeg's dictionary and lasts only as long as the open context.
    if (const AVDictionaryEntry* entry = av_dict_get(format.metadata, "timecode", nullptr, 0))
        return entry->value;
    for (unsigned i = 0; i < format.nb_streams; ++i)
        if (const AVDictionaryEntry* entry = av_dict_get(format.streams[i]->metadata, "timecode", nullptr, 0))
            return entry->value;
    return nullptr;
}

} // namespace

// Owns the demultiplexer context; the stream pointers it hands out are valid only while it lives.
struct ImportFile::Impl {
    AVFormatContext* format = nullptr;
    int32_t container = -1;

    ~Impl() { avformat_close_input(&format); }

    const AVStream* stream(int32_t title, int32_t index) const
    {
        // The test for a negative index must come before the cast, which would turn it into a huge
        // unsigned number.
        if (title != 0 || index < 0 || unsigned(index) >= format->nb_streams)
            return nullptr;
        return format->streams[index];
    }
    const AVStream* firstVideo() const
    {
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                return format->streams[i];
        return nullptr;
    }
};

AVFormatContext* openDemuxer(const std::string& path, int32_t& result)
{
    static std::once_flag bounded;
    // The bound holds for the whole process, so it is set once, before the first file is opened.
    std::call_once(bounded, [] { av_max_alloc(kLargestFfmpegAllocation); });
    AVFormatContext* format = nullptr;
    result = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
    if (result >= 0)
        result = avformat_find_stream_info(format, nullptr);
    if (result < 0) {
        // Releases the context when only the probing failed. After a failed open the pointer is
        // already null, and closing does nothing.
        avformat_close_input(&format);
        return nullptr;
    }
    result = 0;
    return format;
}

// A rate counts only when both its parts are positive, so a caller can test the numerator alone: 0
// means unknown.
AVRational pictureRate(const AVStream& stream)
{
    if (stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0)
        return stream.avg_frame_rate;
    if (stream.r_frame_rate.num > 0 && stream.r_frame_rate.den > 0)
        return stream.r_frame_rate;
    if (stream.time_base.num > 0 && stream.time_base.den > 0)
        return av_inv_q(stream.time_base);
    return AVRational{0, 1};
}

int64_t pictureCount(const AVFormatContext& format, const AVStream& stream)
{
    if (stream.nb_frames > 0)
        return stream.nb_frames;
    const AVRational rate = pictureRate(stream);
    // Inverting a rate of 0/1 would give a zero denominator for the rescaling below.
    if (rate.num <= 0)
        return 0;
    // Rounds to the nearest picture, so a duration slightly off a whole number of pictures does
    // not lose one. With a time base of 1/90000, 90090 ticks at 30000/1001 pictures a second make
    // 30.
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        return av_rescale_q_rnd(stream.duration, stream.time_base, av_inv_q(rate), AV_ROUND_NEAR_INF);
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        return av_rescale_q_rnd(format.duration, AVRational{1, AV_TIME_BASE}, av_inv_q(rate), AV_ROUND_NEAR_INF);
    return 0;
}

int64_t streamStart(const AVStream& stream)
{
    // AV_NOPTS_VALUE is the lowest 64-bit number and would ruin any timestamp arithmetic it
    // entered.
    return stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
}

std::unique_ptr<ImportFile> ImportFile::open(const std::string& path, int32_t& result)
{
    AVFormatContext* format = openDemuxer(path, result);
    if (!format)
        return nullptr;
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<ImportFile> file(new ImportFile);
    file->m_path = path;
    file->m_impl = std::make_unique<Impl>();
    file->m_impl->format = format;
    file->m_impl->container = containerType(*format);
    return file;
}

// Defined here because the unique_ptr member needs the complete Impl to delete it.
ImportFile::~ImportFile() = default;

bool ImportFile::containerInfo(ContainerInfo& info) const
{
    info.type = m_impl->container;
    info.titles = 1;
    return true;
}

bool ImportFile::titleInfo(int32_t title, TitleInfo& info) const
{
    if (title != 0)
        return false;
    // The title is asked for by index 0 but reports the id 1.
    info.id = 1;
    info.streams = int32_t(m_impl->format->nb_streams);
    return true;
}

bool ImportFile::streamInfo(int32_t title, int32_t index, StreamInfo& info) const
{
    const AVStream* stream = m_impl->stream(title, index);
    if (!stream)
        return false;
    const AVCodecParameters& codec = *stream->codecpar;
    // The reset leaves the audio fields of a video stream, and the picture size of an audio
    // stream, at 0.
    info = StreamInfo();
    // This is the container's own id for the stream, not the index that the queries take.
    info.id = stream->id;
    info.type = streamType(*stream, m_impl->container);
    info.decodable = avcodec_find_decoder(codec.codec_id) != nullptr;
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO) {
        info.sampleTotal = pictureCount(*m_impl->format, *stream);
        info.width = codec.width;
        info.height = codec.height;
    } else if (codec.codec_type == AVMEDIA_TYPE_AUDIO) {
        info.sampleTotal = audioSampleTotal(*m_impl->format, *stream);
        info.channels = codec.ch_layout.nb_channels;
        info.bitsPerSample = bitsPerSample(codec);
        info.sampleRate = codec.sample_rate;
    }
    return true;
}

bool ImportFile::mxfPicture(MxfPicture& picture) const
{
    const AVStream* video = m_impl->firstVideo();
    if (m_impl->container != kContainerMxf || !video)
        return false;
    picture = MxfPicture();
    picture.frameCount = pictureCount(*m_impl->format, *video);
    picture.frameLayout = isInterlacedOrder(video->codecpar->field_order) ? 1 : 0;
    picture.editRate = editRateCode(pictureRate(*video));
    if (const char* text = timecodeTag(*m_impl->format)) {
        char separator = ':';
        // The separator before the frames tells the counting: "01:00:00;02" gives 1, 0, 0, 2 and
        // drop-frame, "01:00:00:02" the same numbers without it.
        if (std::sscanf(text, "%d:%d:%d%c%d", &picture.hours, &picture.minutes, &picture.seconds, &separator,
                        &picture.frames) == 5)
            picture.dropFrame = separator == ';' || separator == '.' ? 1 : 0;
        else
            picture.hours = picture.minutes = picture.seconds = picture.frames = 0;
    }
    return true;
}

bool ImportFile::mp4Track(int32_t index, Mp4Track& track) const
{
    const AVStream* stream = m_impl->stream(0, index);
    if (m_impl->container != kContainerMp4 || !stream)
        return false;
    const AVCodecParameters& codec = *stream->codecpar;
    track = Mp4Track();
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO) {
        track.sampleCount = pictureCount(*m_impl->format, *stream);
        const AVRational rate = pictureRate(*stream);
        // One picture in units of 100 ns, rounded down: 30000/1001 pictures a second give 333666.
        if (rate.num > 0)
            track.sampleDuration = av_rescale_rnd(10000000, rate.den, rate.num, AV_ROUND_DOWN);
        if (codec.field_order == AV_FIELD_PROGRESSIVE)
            track.fieldCoding = 1;
        else if (isInterlacedOrder(codec.field_order))
            track.fieldCoding = 2;
    } else {
        // For tracks other than video this is the container's own count, 0 when it gives none; it
        // counts stored samples, not the sample frames of audioSampleTotal.
        track.sampleCount = stream->nb_frames;
        track.audioSampleTotal = audioSampleTotal(*m_impl->format, *stream);
    }
    // Copied, so the track description outlives the file it came from.
    if (codec.extradata && codec.extradata_size > 0)
        track.decoderConfig.assign(codec.extradata, codec.extradata + codec.extradata_size);
    return true;
}

} // namespace mediaimport
