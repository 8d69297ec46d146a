#pragma once
// Owning pointers of OpenJPEG's codec, stream and image objects, for the coding engine and the
// decoder.

#include <openjpeg.h>

#include <memory>

struct OpenJpegCodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct OpenJpegStreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct OpenJpegImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

using OpenJpegCodec = std::unique_ptr<opj_codec_t, OpenJpegCodecDeleter>;
using OpenJpegStream = std::unique_ptr<opj_stream_t, OpenJpegStreamDeleter>;
using OpenJpegImage = std::unique_ptr<opj_image_t, OpenJpegImageDeleter>;
