#pragma once
// What FFmpeg finds in a recorded file, read in one ffprobe pass that decodes every frame of
// every stream: per stream the kind, the frames and packets read, the duration and the timecode
// tag, for pictures the colour labels and for sound the channels and samples decoded; and what
// FFmpeg said (errors only) while it read and decoded the file. The sound of the streams as FFmpeg
// decodes them, to compare sample for sample.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace movingpicture {

struct ProbedStream {
    std::string type; // "video", "audio", "data"
    std::string codecTag;
    int64_t framesRead = 0;
    int64_t packetsRead = 0;
    double duration = -1; // seconds; -1 when the file gives none
    int64_t samples = 0;  // sound samples decoded, per channel
    int64_t channels = 0;
    std::string timecode;
    // FFmpeg's names of the colour primaries, transfer and matrix ("bt709", "unknown" when
    // the file and the coding give none).
    std::string colourPrimaries, colourTransfer, colourMatrix;
};

struct ProbedFile {
    bool readable = false;
    std::vector<ProbedStream> streams;
    std::string timecode; // the file's own timecode tag (MXF)
    std::string errors;   // what the demuxer and decoders said while ffprobe read every frame
    std::string output;   // what ffprobe printed but the frames, for messages

    std::vector<const ProbedStream*> ofType(const std::string& type) const
    {
        std::vector<const ProbedStream*> found;
        for (const ProbedStream& stream : streams)
            if (stream.type == type)
                found.push_back(&stream);
        return found;
    }
    // The timecode of the first frame: the timecode track's, else the file's.
    std::string startTimecode() const
    {
        for (const ProbedStream& stream : streams)
            if (!stream.timecode.empty())
                return stream.timecode;
        return timecode;
    }
};

namespace detail {

inline std::map<std::string, std::string> fieldsOf(const std::string& line, std::string& section)
{
    std::map<std::string, std::string> fields;
    std::istringstream parts(line);
    std::getline(parts, section, '|');
    std::string part;
    while (std::getline(parts, part, '|')) {
        const size_t equals = part.find('=');
        if (equals != std::string::npos)
            fields[part.substr(0, equals)] = part.substr(equals + 1);
    }
    return fields;
}

inline int64_t integerOf(const std::map<std::string, std::string>& fields, const std::string& key)
{
    const auto found = fields.find(key);
    return found == fields.end() ? 0 : std::atoll(found->second.c_str());
}

} // namespace detail

inline ProbedFile probeRecording(const std::string& path)
{
    int status = -1;
    ProbedFile file;
    // Line-buffered, so that what the decoders say comes between whole lines of the report.
    const std::string said = runTool("stdbuf -oL ffprobe -v error -count_frames -count_packets -show_entries "
                          "stream=index,codec_type,codec_tag_string,nb_read_frames,nb_read_packets,duration,channels,"
                          "color_primaries,color_transfer,color_space:"
                          "stream_tags=timecode:format_tags=timecode:frame=stream_index,nb_samples -of compact " +
                              shellQuote(path) + " 2>&1",
                          &status);
    file.readable = status == 0;
    std::map<int64_t, int64_t> samples;
    std::istringstream lines(said);
    std::string shown;
    std::string line, section;
    while (std::getline(lines, line)) {
        const auto fields = detail::fieldsOf(line, section);
        if (section == "frame") {
            samples[detail::integerOf(fields, "stream_index")] += detail::integerOf(fields, "nb_samples");
            continue;
        }
        if (section.empty() || section == "side_data")
            continue;
        shown += line + "\n"; // streams, the file, and what ffprobe says of them
        if (section != "stream" && section != "format")
            file.errors += line + "\n";
        if (section == "stream") {
            ProbedStream stream;
            stream.type = fields.count("codec_type") ? fields.at("codec_type") : "";
            stream.codecTag = fields.count("codec_tag_string") ? fields.at("codec_tag_string") : "";
            stream.framesRead = detail::integerOf(fields, "nb_read_frames");
            stream.packetsRead = detail::integerOf(fields, "nb_read_packets");
            const auto duration = fields.find("duration");
            if (duration != fields.end() && duration->second != "N/A")
                stream.duration = std::atof(duration->second.c_str());
            stream.samples = samples[detail::integerOf(fields, "index")];
            stream.timecode = fields.count("tag:timecode") ? fields.at("tag:timecode") : "";
            stream.channels = detail::integerOf(fields, "channels");
            const auto text = [&](const char* key) { return fields.count(key) ? fields.at(key) : ""; };
            stream.colourPrimaries = text("color_primaries");
            stream.colourTransfer = text("color_transfer");
            stream.colourMatrix = text("color_space");
            file.streams.push_back(stream);
        } else if (section == "format") {
            file.timecode = fields.count("tag:timecode") ? fields.at("tag:timecode") : "";
        }
    }
    file.output = shown;
    return file;
}

// A file and how many of its first sound streams to decode.
struct SoundStreams {
    std::string path;
    size_t streams;
};

// The samples of the sound streams named, file after file, as FFmpeg decodes them, in one pass
// over all the files: 24-bit little-endian, each stream's channels interleaved. A pass costs the
// same as one stream's alone, and a take of sixteen mono tracks would take sixteen.
inline std::vector<std::vector<std::string>> decodedSounds(const std::vector<SoundStreams>& files)
{
    std::vector<std::vector<std::string>> sounds;
    const TempFolder decoded;
    std::string inputs, outputs;
    for (size_t file = 0; file < files.size(); ++file) {
        inputs += " -i " + shellQuote(files[file].path);
        for (size_t index = 0; index < files[file].streams; ++index)
            outputs += " -map " + std::to_string(file) + ":a:" + std::to_string(index) + " -f s24le " +
                       shellQuote(decoded / (std::to_string(file) + "-" + std::to_string(index)));
    }
    if (!outputs.empty())
        runQuietly("ffmpeg -v error" + inputs + outputs);
    for (size_t file = 0; file < files.size(); ++file) {
        std::vector<std::string>& streams = sounds.emplace_back(files[file].streams);
        for (size_t index = 0; index < streams.size(); ++index) {
            const std::string name = decoded / (std::to_string(file) + "-" + std::to_string(index));
            if (std::filesystem::exists(name))
                streams[index] = readFileText(name);
        }
    }
    return sounds;
}

} // namespace movingpicture
