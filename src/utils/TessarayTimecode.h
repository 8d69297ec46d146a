#pragma once
// The one timecode type of the system. A value is in exactly one of three modes, tested in
// this order by every operation:
//  - time mode: a continuous count of seconds, for material without timecode;
//  - IRIG: a date (two-digit year, day of year, month, day) and a time of day with milliseconds;
//  - plain timecode: hours, minutes, seconds and frames at an integer base, optionally drop frame.
// A timecode is a value type without locks; each holder owns its copy.

#include "base/TessarayResult.h"
#include "utils/MediaCodes.h"

#include <QMetaType>
#include <cstdint>
#include <string>

struct SystemTime;

// The value part: what crosses Qt signals and what edit-list segments store.
struct TessarayTimecodeValue {
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t frames = 0; // 0 to base-1; at bases 50 and 60 it may count fields (see applyFieldType)
    bool dropFrame = false; // only meaningful at base 30 or 60
    bool irig = false;
    int32_t year = 0; // modulo 100 (IRIG)
    int32_t dayOfYear = 0; // January 1 = 1 (IRIG)
    int32_t month = 0; // 1-12 (IRIG)
    int32_t day = 0; // day of the month (IRIG)
    int32_t milliseconds = 0; // 0-999 (IRIG)
    bool timeMode = false;
    double timeSeconds = 0.0; // time mode
    // Trigger-timer marks of a frame's timecode; copied with the value, no timecode operation uses them.
    bool triggerStart = false;
    bool triggerEnd1 = false;
    bool triggerEnd2 = false;

    // The IRIG date as "MM/DD/YY"; empty for a value that carries no date.
    std::string dateString() const;
};
Q_DECLARE_METATYPE(TessarayTimecodeValue)

// Frames dropped per minute in drop-frame counting: 2 at base 30, 4 at base 60, otherwise
// base x 0.066666 rounded (2 for 24 and 25, 3 for 50).
int32_t dropFramesPerMinute(int32_t base);

// How toString and format write a value (see there).
struct TimecodeTextOptions {
    bool halveFrames = false;
    bool markSecondField = false;
    bool forceTimecodeStyle = false;
};

class TessarayTimecode : public TessarayTimecodeValue {
public:
    // The rate description. Only the IRIG and time-mode constructors fill the last three.
    int32_t tcBase = 30; // 24, 25, 30, 50 or 60
    TessarayFramerate_t rateCode = 0;
    bool interlaced = false;
    double frameDuration = 0.0; // seconds per frame

    // Constructors that take a base clear the drop flag unless the base is 30 or 60, then apply
    // the field type: at bases 50 and 60, 1 doubles the frame number (first field of the pair
    // the cards count in) and 2 doubles it and adds one (second field).
    TessarayTimecode(); // 00:00:00:00 at base 30
    TessarayTimecode(uint32_t frameCount, bool dropFrame, int32_t base, int fieldType = 0);
    // The four numbers are stored as given, not normalised.
    TessarayTimecode(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames, bool dropFrame, int32_t base,
                     int fieldType = 0);
    // Text of the wrong length leaves 00:00:00:00, not drop frame.
    TessarayTimecode(const std::string& text, int32_t base, int fieldType = 0);
    TessarayTimecode(const TessarayTimecodeValue& value, int32_t base, int fieldType = 0);
    // IRIG: derives month and day; takes base and frame duration from the rate.
    TessarayTimecode(int32_t year, int32_t dayOfYear, int32_t hours, int32_t minutes, int32_t seconds,
                     int32_t milliseconds, TessarayFramerate_t rateCode, bool interlaced);
    // Time mode at 0 seconds, with the rate fields of the IRIG constructor.
    TessarayTimecode(TessarayFramerate_t rateCode, bool interlaced);

    const TessarayTimecodeValue& value() const { return *this; }
    TessarayTimecodeValue& value() { return *this; }

    // Resets the value and takes the time of day from `time`, frames from its milliseconds at
    // the rate; the base is the rate's timecode base. The other rate fields are left as they are.
    void fromSystemTime(const SystemTime& time, bool dropFrame, TessarayFramerate_t rateCode, bool interlaced);
    void fromUtcNow(bool dropFrame, TessarayFramerate_t rateCode, bool interlaced);
    void fromLocalNow(bool dropFrame, TessarayFramerate_t rateCode, bool interlaced);
    // Makes the value IRIG from a calendar time (Gregorian leap years); frames, drop flag and
    // rate fields are left as they are.
    void setIrigFromSystemTime(const SystemTime& time);
    // Stores the six numbers unchanged, frames 0, IRIG mode, and derives month and day.
    void setIrigDateTime(int32_t year, int32_t dayOfYear, int32_t hours, int32_t minutes, int32_t seconds,
                         int32_t milliseconds);

    // Frames since 00:00:00:00 at `base`; 0 for an IRIG value.
    uint32_t toFrames(int32_t base) const;
    uint32_t toFrames() const { return toFrames(tcBase); }
    // Sets hours, minutes, seconds and frames from a count at `base`, honouring the drop flag;
    // ends IRIG mode. Nothing happens for a base below 1.
    void fromFrames(uint32_t frameCount, int32_t base);
    // Frames from this value to 24:00:00:00; 0 for an IRIG value.
    uint32_t framesToMidnight(int32_t base) const;
    uint32_t framesToMidnight() const { return framesToMidnight(tcBase); }

    // Clears the drop flag first when the base is neither 30 nor 60.
    bool isDropFrame();
    bool isIrig() const { return irig; }
    int32_t irigYear() const { return year; }
    // The frame number to show (IRIG: from the milliseconds), halved at bases 50 and 60 when asked.
    int32_t displayFrames(bool halve) const;
    void applyFieldType(int fieldType);
    // A time-mode value only restarts at 0 seconds; any other becomes 00:00:00:00 with its drop flag.
    void clear();
    void dayOfYearToDate();
    std::string toDateString() const { return dateString(); }

    // Text forms: time mode "%.2f" seconds; IRIG "HH:MM:SS.mmm"; plain "HH:MM:SS:FF" with ";"
    // before the frames when drop frame. `halveFrames` shows frames / 2 at bases 50 and 60, and
    // `markSecondField` then appends "*" to an odd frame. `forceTimecodeStyle` writes an IRIG
    // value in the plain form too, its frames taken from the milliseconds.
    std::string toString(TimecodeTextOptions options = {}) const;
    void format(std::string& out, TimecodeTextOptions options) const;
    // Reads "HH:MM:SS:FF" (";" before the frames for drop frame, an optional trailing "*"), each
    // field two digits at its fixed place. TSY_E_FAIL for a text that is not 11 or 12 characters
    // long or that starts with more than two digits, leaving 00:00:00:00.
    TessarayResult fromString(const std::string& text);

    // Frame steps of plain values; IRIG values and bases below 1 are left alone. Counts wrap at 24 hours.
    void incrementFrame(int32_t base);
    void addFrames(uint32_t count, int32_t base);
    void subtractFrames(uint32_t count, int32_t base);
    // Makes the fields valid (a dropped frame number becomes the first that exists, then the
    // carries); true when nothing had to change.
    bool normalize(int32_t base);
    // IRIG steps of up to 99999 ms, rolling over days and years; ignored for larger steps and other values.
    void addMilliseconds(uint32_t count);
    void subtractMilliseconds(uint32_t count);

    // A step is a frame (plain), a millisecond (IRIG) or a frame duration (time mode).
    TessarayTimecode& operator++() { return step(1, true); }
    TessarayTimecode operator++(int);
    TessarayTimecode& operator--() { return step(1, false); }
    TessarayTimecode operator--(int);
    TessarayTimecode& operator+=(uint32_t count) { return step(count, true); }
    TessarayTimecode& operator-=(uint32_t count) { return step(count, false); }
    TessarayTimecode& add(int32_t count);
    TessarayTimecode& subtract15() { return step(15, false); }
    // Adds another timecode counted in its own drop-frame style (time mode: its seconds).
    TessarayTimecode& operator+=(const TessarayTimecode& other) { return shift(other, other.toFrames(tcBase), true); }
    TessarayTimecode& operator-=(const TessarayTimecode& other) { return shift(other, other.toFrames(tcBase), false); }
    // Adds a value as a duration at this value's base and in this value's drop-frame style.
    TessarayTimecode& operator+=(const TessarayTimecodeValue& other) { return shift(other, durationFrames(other), true); }
    TessarayTimecode& operator-=(const TessarayTimecodeValue& other) { return shift(other, durationFrames(other), false); }
    TessarayTimecode& add(const TessarayTimecodeValue& other) { return *this += other; }
    TessarayTimecode& subtract(const TessarayTimecodeValue& other) { return *this -= other; }
    // Time mode only.
    void addSeconds(double count);
    void subtractSeconds(double count);

    // Equal when the modes agree and: time mode, the seconds; IRIG, the date (year and day of
    // year; the time of day is not compared); plain, drop flag, base and the four numbers.
    bool operator==(const TessarayTimecode& other) const;
    bool operator!=(const TessarayTimecode& other) const { return !(*this == other); }
    // Ordered by this value's mode; plain values of another drop flag or base are never less.
    bool operator<(const TessarayTimecode& other) const;
    bool operator>(const TessarayTimecode& other) const { return other < *this; }

    // Walks every frame of a day at base 30 drop frame and checks that counting and stepping agree.
    static bool selfTest();

private:
    enum class Mode { Time, Irig, Plain };
    Mode mode() const;
    void setBase(int32_t base, bool dropFrame);
    void setRate(TessarayFramerate_t rateCode, bool interlaced);
    uint64_t framesPerDay(int32_t base) const;
    int64_t durationFrames(const TessarayTimecodeValue& duration) const;
    TessarayTimecode& step(uint32_t count, bool forward);
    // Moves by another value's seconds (both in time mode) or by `frameCount` frames (plain).
    TessarayTimecode& shift(const TessarayTimecodeValue& other, int64_t frameCount, bool forward);
};

TessarayTimecode operator+(TessarayTimecode timecode, uint32_t count);
TessarayTimecode operator-(TessarayTimecode timecode, uint32_t count);
TessarayTimecode operator+(TessarayTimecode timecode, const TessarayTimecode& other);
TessarayTimecode operator-(TessarayTimecode timecode, const TessarayTimecode& other);
TessarayTimecode operator+(TessarayTimecode timecode, const TessarayTimecodeValue& other);
TessarayTimecode operator-(TessarayTimecode timecode, const TessarayTimecodeValue& other);
