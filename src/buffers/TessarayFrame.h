#pragma once
// The unit that travels through a channel: up to three frame buffers (the picture, its encoded
// form and the audio), the frame's timecodes from every source, and presentation data.
//
// An input fills one per captured frame and hands it on; on playback a reader fills one per
// frame of the file and a decoder completes it. Holders share it by shared pointer; copying a
// frame shares its buffers, never copies them.
//
// A frame has no lock: one stage writes it at a time (the producer before handing it on, then
// each pipeline stage in turn, which may replace a buffer or set presentation fields); readers
// on other threads only read.

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayAudioRoutingData.h"
#include "buffers/TimecodeSource.h"
#include "utils/SystemTime.h"
#include "utils/TessarayTimecode.h"

#include <QImage>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

using TimecodeMap = std::map<int32_t, TessarayTimecode>;

class TessarayFrame {
public:
    explicit TessarayFrame(uint64_t frameId);
    TessarayFrame(uint64_t frameId, std::shared_ptr<TessarayFrameBuffer> videoBuffer,
                  std::shared_ptr<TessarayAudioFrameBuffer> audioBuffer);
    TessarayFrame(uint64_t frameId, std::shared_ptr<TessarayFrameBuffer> videoBuffer,
                  std::shared_ptr<TessarayAudioFrameBuffer> audioBuffer, const TimecodeMap& timecodes,
                  int32_t timecodeKey);
    virtual ~TessarayFrame() = default;
    TessarayFrame(const TessarayFrame&) = default;
    TessarayFrame& operator=(const TessarayFrame&) = default;

    // Back to a fresh frame for reuse: id 0, video and audio dropped, timecodes cleared, keys,
    // mute, field select, text lines and trace flag as made. The encoded buffer, the values,
    // the thumbnail, the capture time, the user bits and the time stamps stay.
    virtual void reset();

    uint64_t frameId() const { return m_frameId; }
    void setFrameId(uint64_t id) { m_frameId = id; }

    // The picture, uncompressed (a video or stereo video buffer).
    std::shared_ptr<TessarayFrameBuffer> videoBuffer() const { return m_videoBuffer; }
    void setVideoBuffer(std::shared_ptr<TessarayFrameBuffer> buffer) { m_videoBuffer = std::move(buffer); }
    // The picture as read from a file (playback) or as an encoder made it (capture).
    std::shared_ptr<TessarayFrameBuffer> encodedBuffer() const { return m_encodedBuffer; }
    void setEncodedBuffer(std::shared_ptr<TessarayFrameBuffer> buffer) { m_encodedBuffer = std::move(buffer); }
    std::shared_ptr<TessarayAudioFrameBuffer> audioBuffer() const { return m_audioBuffer; }
    void setAudioBuffer(std::shared_ptr<TessarayAudioFrameBuffer> buffer) { m_audioBuffer = std::move(buffer); }

    // The timecode stored under `key`, or 00:00:00:00 at base 30 when there is none.
    TessarayTimecode getTimecode(int32_t key) const;
    // The timecode of the source that counts as the frame's own.
    TessarayTimecode getTimecode() const { return getTimecode(m_timecodeKey); }
    void setTimecode(int32_t key, const TessarayTimecode& timecode) { m_timecodes[key] = timecode; }
    const TimecodeMap& timecodes() const { return m_timecodes; }
    int32_t timecodeKey() const { return m_timecodeKey; }
    void setTimecodeKey(int32_t key) { m_timecodeKey = key; }
    // The key of the frame's IRIG time-of-day timecode, 0 when it has none.
    int32_t timeOfDayKey() const { return m_timeOfDayKey; }
    void setTimeOfDayKey(int32_t key) { m_timeOfDayKey = key; }

    // Where each output channel's audio comes from; the audio router empties it after use.
    TessarayAudioRoutingData& audioRouting() { return m_audioRouting; }
    const TessarayAudioRoutingData& audioRouting() const { return m_audioRouting; }

    std::vector<int64_t>& values() { return m_values; }
    const std::vector<int64_t>& values() const { return m_values; }
    // UTC time at which the input received the frame.
    const SystemTime& captureTime() const { return m_captureTime; }
    void setCaptureTime(const SystemTime& time) { m_captureTime = time; }
    uint32_t userBits() const { return m_userBits; }
    void setUserBits(uint32_t bits) { m_userBits = bits; }
    // Empty, or made from the first frame of a take.
    const QImage& thumbnail() const { return m_thumbnail; }
    void setThumbnail(const QImage& image) { m_thumbnail = image; }
    // Outputs send silence instead of the audio buffer.
    bool audioMuted() const { return m_audioMuted; }
    void setAudioMuted(bool muted) { m_audioMuted = muted; }
    // 0 the whole frame; 1 or 2 show only the first or second field, line-doubled.
    int32_t fieldSelect() const { return m_fieldSelect; }
    void setFieldSelect(int32_t value) { m_fieldSelect = value; }
    // Numbered lines of the character overlay.
    std::map<int32_t, std::string>& textLines() { return m_textLines; }
    const std::map<int32_t, std::string>& textLines() const { return m_textLines; }
    // When set, the output logs how long the frame took from markTime() to output.
    bool traceTiming() const { return m_traceTiming; }
    void setTraceTiming(bool trace) { m_traceTiming = trace; }

    void markTime();
    // Milliseconds from the last markTime() to now (single precision).
    float elapsedMs();

private:
    uint64_t m_frameId;
    std::shared_ptr<TessarayFrameBuffer> m_videoBuffer;
    std::shared_ptr<TessarayFrameBuffer> m_encodedBuffer;
    std::shared_ptr<TessarayAudioFrameBuffer> m_audioBuffer;
    TessarayAudioRoutingData m_audioRouting;
    std::vector<int64_t> m_values;
    int32_t m_timecodeKey = TimecodeSourceSdi;
    int32_t m_timeOfDayKey = TimecodeSourceNone;
    TimecodeMap m_timecodes;
    SystemTime m_captureTime;
    uint32_t m_userBits = 0;
    QImage m_thumbnail;
    bool m_audioMuted = false;
    int32_t m_fieldSelect = 0;
    std::map<int32_t, std::string> m_textLines;
    bool m_traceTiming = false;
    int64_t m_timeMark = 0;
    int64_t m_timeNow = 0;
    int64_t m_counterFrequency;
};
