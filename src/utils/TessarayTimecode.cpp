/*
 * Implements a time value with three modes: plain timecode stepped in frames, IRIG date and time
 * stepped in milliseconds, and a running time in seconds. mode() picks one from two flags, and
 * text, steps and comparisons branch on it. Longer plain steps convert to a frame count with
 * toFrames, change it and convert back with fromFrames, while a single forward step uses
 * incrementFrame. Both ways must skip the same drop-frame numbers, which selfTest checks. The drop
 * flag must be settled before a count is converted, because the conversions read it.
 */
#include "utils/TessarayTimecode.h"

#include "base/TessarayDbg.h"
#include "utils/FrameRate.h"
#include "utils/SystemTime.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

namespace {

// The constant exists for the side effect of its initialiser: the type is registered with Qt by
// name during static initialisation.
[[maybe_unused]] const int kTimecodeValueMetaType = qRegisterMetaType<TessarayTimecodeValue>("TessarayTimecodeValue");

// setBase and isDropFrame clear the drop flag at every base other than these two.
bool keepsDropFlag(int32_t base)
{
    return base == 30 || base == 60;
}

// At these bases two counted frames make one shown frame, so displayFrames can halve the number
// and applyFieldType doubles it.
bool isFieldBase(int32_t base)
{
    return base == 50 || base == 60;
}

// Cumulative days before each month, normal and leap year.
constexpr int32_t kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

// The two-digit IRIG year is a leap year when divisible by 4 (00 included).
int32_t daysInIrigYear(int32_t year)
{
    return year % 4 == 0 ? 366 : 365;
}

// Moves the whole units of `field` into `next`.
void carry(int32_t& field, int32_t& next, int32_t unit)
{
    // With unit 30, a field of 65 keeps 5 and adds 2 to the next. A negative field is left alone.
    if (field >= unit) {
        next += field / unit;
        field %= unit;
    }
}

// Takes `amount` from `field`, borrowing whole units of the next field as needed; returns the
// units borrowed.
int32_t borrow(int32_t& field, int64_t amount, int32_t unit)
{
    int64_t left = field - amount;
    int64_t borrowed = 0;
    if (left < 0) {
        // Rounds up to whole units. Taking 130 from 5 with unit 60 leaves -125, so (125 + 59) / 60
        // = 3 units are borrowed and 55 remains.
        borrowed = (-left + unit - 1) / unit;
        left += borrowed * unit;
    }
    field = static_cast<int32_t>(left);
    return static_cast<int32_t>(borrowed);
}

// The decimal number at `text[first]`, ending at the first non-digit or at `last`.
int32_t readNumber(const std::string& text, size_t first, size_t last)
{
    int64_t number = 0;
    // The value is capped at the int32_t maximum after each digit, so a long run of digits cannot
    // overflow. No digit at all gives 0.
    for (size_t i = first; i < last && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        number = std::min<int64_t>(number * 10 + (text[i] - '0'), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(number);
}

bool samePlainTimecode(const TessarayTimecode& a, const TessarayTimecode& b)
{
    return a.dropFrame == b.dropFrame && a.tcBase == b.tcBase && a.hours == b.hours && a.minutes == b.minutes &&
           a.seconds == b.seconds && a.frames == b.frames;
}

} // namespace

std::string TessarayTimecodeValue::dateString() const
{
    if (!irig)
        return "";
    char text[48];
    // Three ints of up to 11 characters, two slashes and the terminator need 36 bytes, so the text
    // is never cut.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, year);
    return text;
}

int32_t dropFramesPerMinute(int32_t base)
{
    if (base == 30)
        return 2;
    if (base == 60)
        return 4;
    // Other bases take about a fifteenth, rounded: 24 gives 1.6 and so 2, 50 gives 3.3 and so 3.
    return static_cast<int32_t>(base * 0.066666 + 0.5);
}

// ---- Construction ----

TessarayTimecode::TessarayTimecode() = default;

TessarayTimecode::TessarayTimecode(uint32_t frameCount, bool dropFrame, int32_t base, int fieldType)
{
    // The base comes first because fromFrames reads the drop flag that setBase settles. The field
    // type comes last because it rescales the finished frame number.
    setBase(base, dropFrame);
    fromFrames(frameCount, base);
    applyFieldType(fieldType);
}

TessarayTimecode::TessarayTimecode(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames, bool dropFrame,
                                   int32_t base, int fieldType)
{
    this->hours = hours;
    this->minutes = minutes;
    this->seconds = seconds;
    this->frames = frames;
    setBase(base, dropFrame);
    applyFieldType(fieldType);
}

TessarayTimecode::TessarayTimecode(const std::string& text, int32_t base, int fieldType)
{
    // The separator in the text sets the drop flag, which setBase then clears unless the base is
    // 30 or 60. A rejected text leaves the time at zero.
    fromString(text);
    setBase(base, dropFrame);
    applyFieldType(fieldType);
}

TessarayTimecode::TessarayTimecode(const TessarayTimecodeValue& value, int32_t base, int fieldType)
    : TessarayTimecodeValue(value)
{
    setBase(base, dropFrame);
    applyFieldType(fieldType);
}

TessarayTimecode::TessarayTimecode(int32_t year, int32_t dayOfYear, int32_t hours, int32_t minutes, int32_t seconds,
                                   int32_t milliseconds, TessarayFramerate_t rateCode, bool interlaced)
{
    setIrigDateTime(year, dayOfYear, hours, minutes, seconds, milliseconds);
    setRate(rateCode, interlaced);
}

TessarayTimecode::TessarayTimecode(TessarayFramerate_t rateCode, bool interlaced)
{
    timeMode = true;
    setRate(rateCode, interlaced);
}

void TessarayTimecode::setBase(int32_t base, bool drop)
{
    tcBase = base;
    dropFrame = drop && keepsDropFlag(base);
}

// Unlike setBase, this leaves the drop flag as it is. The frame duration set here is what step()
// uses in time mode.
void TessarayTimecode::setRate(TessarayFramerate_t code, bool isInterlaced)
{
    rateCode = code;
    interlaced = isInterlaced;
    tcBase = TessarayFramerateToTcBase(code, isInterlaced);
    frameDuration = TessarayFramerateToTimebase(code, isInterlaced);
}

void TessarayTimecode::fromSystemTime(const SystemTime& time, bool drop, TessarayFramerate_t code, bool isInterlaced)
{
    // Resets the whole value first, so that no IRIG date or mode from earlier use survives.
    value() = TessarayTimecodeValue{};
    hours = time.hour;
    minutes = time.minute;
    seconds = time.second;
    const double fps = TessarayFramerateToFps(code, isInterlaced);
    // The milliseconds are scaled before the division: 25 fps at 480 ms gives 12000 / 1000 = frame
    // 12.
    frames = static_cast<int32_t>(std::floor(fps * time.milliseconds)) / 1000;
    setBase(getTimecodeBase(code, isInterlaced), drop);
}

void TessarayTimecode::fromUtcNow(bool drop, TessarayFramerate_t code, bool isInterlaced)
{
    fromSystemTime(systemTimeUtcNow(), drop, code, isInterlaced);
}

void TessarayTimecode::fromLocalNow(bool drop, TessarayFramerate_t code, bool isInterlaced)
{
    fromSystemTime(systemTimeLocalNow(), drop, code, isInterlaced);
}

void TessarayTimecode::setIrigFromSystemTime(const SystemTime& time)
{
    // The leap year is decided on the full year, before it is cut to two digits below.
    const bool leap = (time.year % 4 == 0 && time.year % 100 != 0) || time.year % 400 == 0;
    const bool validMonth = time.month >= 1 && time.month <= 12;
    year = time.year % 100;
    month = time.month;
    day = time.day;
    // For 1 March of a leap year this is 1 + 60 = 61. A month outside 1 to 12 adds nothing, which
    // keeps the table index in range.
    dayOfYear = time.day + (validMonth ? kDaysBeforeMonth[leap][time.month - 1] : 0);
    hours = time.hour;
    minutes = time.minute;
    seconds = time.second;
    milliseconds = time.milliseconds;
    irig = true;
}

void TessarayTimecode::setIrigDateTime(int32_t newYear, int32_t newDayOfYear, int32_t newHours, int32_t newMinutes,
                                       int32_t newSeconds, int32_t newMilliseconds)
{
    year = newYear;
    dayOfYear = newDayOfYear;
    hours = newHours;
    minutes = newMinutes;
    seconds = newSeconds;
    milliseconds = newMilliseconds;
    frames = 0;
    irig = true;
    // Must follow the assignments above, since month and day are derived from the year and the day
    // of the year.
    dayOfYearToDate();
}

// ---- Queries and conversions ----

TessarayTimecode::Mode TessarayTimecode::mode() const
{
    // Time mode takes precedence when the IRIG flag is set as well.
    if (timeMode)
        return Mode::Time;
    return irig ? Mode::Irig : Mode::Plain;
}

uint64_t TessarayTimecode::framesPerDay(int32_t base) const
{
    // Of a day's 1440 minutes, the 144 divisible by ten drop nothing, which leaves 1296. At base
    // 30 a drop-frame day has 2592000 - 2592 = 2589408 frames.
    const uint64_t all = uint64_t(base) * 86400;
    return dropFrame ? all - uint64_t(dropFramesPerMinute(base)) * 1296 : all;
}

// Counted in unsigned 32-bit arithmetic, as stored frame counts are.
uint32_t TessarayTimecode::toFrames(int32_t base) const
{
    if (irig)
        return 0;
    const uint32_t totalMinutes = uint32_t(hours) * 60 + uint32_t(minutes);
    uint32_t count = (totalMinutes * 60 + uint32_t(seconds)) * uint32_t(base) + uint32_t(frames);
    // Takes off the numbers skipped so far. For 00:01:00;02 at base 30 the plain count is 1802,
    // less 2 * (1 - 0), which gives 1800.
    if (dropFrame)
        count -= uint32_t(dropFramesPerMinute(base)) * (totalMinutes - totalMinutes / 10);
    return count;
}

void TessarayTimecode::fromFrames(uint32_t frameCount, int32_t base)
{
    // A base below 1 leaves the value unchanged and keeps the divisions below from dividing by
    // zero.
    if (base < 1)
        return;
    const uint64_t unitBase = uint64_t(base);
    uint64_t count = frameCount;
    if (dropFrame) {
        // Put the dropped numbers back: 9 x D per ten minutes, D per further minute.
        const uint64_t dropped = uint64_t(dropFramesPerMinute(base));
        const uint64_t perTenMinutes = unitBase * 600 - 9 * dropped;
        const uint64_t perMinute = unitBase * 60 - dropped;
        const uint64_t rest = count % perTenMinutes;
        count += 9 * dropped * (count / perTenMinutes);
        // The first minute of each ten is longer by the dropped amount, hence the subtraction; the
        // test keeps it from wrapping below zero. At base 30, count 1800 gives (1800 - 2) / 1798 =
        // 1, so 2 is added and 1802 reads 00:01:00;02. Count 1799 adds nothing and stays
        // 00:00:59;29.
        if (rest > dropped)
            count += dropped * ((rest - dropped) / perMinute);
    }
    // The hours wrap at 24, so a count of more than a day still gives a valid time of day.
    hours = static_cast<int32_t>(count / (unitBase * 3600) % 24);
    minutes = static_cast<int32_t>(count / (unitBase * 60) % 60);
    seconds = static_cast<int32_t>(count / unitBase % 60);
    frames = static_cast<int32_t>(count % unitBase);
    irig = false;
    year = 0;
    dayOfYear = 0;
}

uint32_t TessarayTimecode::framesToMidnight(int32_t base) const
{
    if (irig)
        return 0;
    // Counts the current frame too: 23:59:59:29 at base 30 gives 1, and 00:00:00:00 gives the
    // whole day.
    int64_t count = ((int64_t(24 - hours) * 60 - minutes) * 60 - seconds) * base - frames;
    if (dropFrame) {
        // Only the minutes after the current one can still skip numbers. From midnight that is
        // 1439 - 143 = 1296 minutes, in agreement with framesPerDay.
        const int64_t minutesLeft = 1439 - int64_t(hours) * 60 - minutes;
        count -= int64_t(dropFramesPerMinute(base)) * (minutesLeft - minutesLeft / 10);
    }
    return static_cast<uint32_t>(count);
}

bool TessarayTimecode::isDropFrame()
{
    // The query also clears a flag that the present base cannot carry, so it may change the
    // object.
    if (!keepsDropFlag(tcBase))
        dropFrame = false;
    return dropFrame;
}

int32_t TessarayTimecode::displayFrames(bool halve) const
{
    // An IRIG value has no frame of its own, so it is derived from the milliseconds: base 25 at
    // 480 ms shows frame 12.
    const int32_t shown = irig ? static_cast<int32_t>(int64_t(tcBase) * milliseconds / 1000) : frames;
    return halve && isFieldBase(tcBase) ? shown >> 1 : shown;
}

void TessarayTimecode::applyFieldType(int fieldType)
{
    if (!isFieldBase(tcBase))
        return;
    // Turns a picture number into a field number: 12 becomes 24 for type 1 and 25 for type 2.
    // Other types leave it unchanged.
    if (fieldType == 1)
        frames *= 2;
    else if (fieldType == 2)
        frames = frames * 2 + 1;
}

void TessarayTimecode::clear()
{
    // A time-mode value stays in time mode and loses only its seconds and triggers. Otherwise the
    // value is reset and just the drop flag is carried over.
    if (timeMode) {
        timeSeconds = 0.0;
        triggerStart = triggerEnd1 = triggerEnd2 = false;
        return;
    }
    const bool drop = dropFrame;
    value() = TessarayTimecodeValue{};
    dropFrame = drop;
}

// Days outside the year give month and day 0.
void TessarayTimecode::dayOfYearToDate()
{
    const int32_t* before = kDaysBeforeMonth[daysInIrigYear(year) == 366];
    month = 0;
    day = 0;
    for (int32_t i = 1; i <= 12 && dayOfYear >= 1; ++i) {
        // The first month whose cumulative end reaches the day is the right one. Day 60 is 29
        // February in year 24 (60 - 31) and 1 March in year 23 (60 - 59).
        if (dayOfYear <= before[i]) {
            month = i;
            day = dayOfYear - before[i - 1];
            return;
        }
    }
}

// ---- Text ----

std::string TessarayTimecode::toString(TimecodeTextOptions options) const
{
    std::string text;
    format(text, options);
    return text;
}

void TessarayTimecode::format(std::string& out, TimecodeTextOptions options) const
{
    char text[400]; // room for "%.2f" of the largest double
    const Mode shown = mode();
    if (shown == Mode::Time) {
        std::snprintf(text, sizeof text, "%.2f", timeSeconds);
    } else if (shown == Mode::Irig && !options.forceTimecodeStyle) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", hours, minutes, seconds, milliseconds);
    } else {
        const bool halve = options.halveFrames && isFieldBase(tcBase);
        const int32_t frameNumber =
            shown == Mode::Irig ? displayFrames(options.halveFrames) : halve ? frames / 2 : frames;
        // Halving gives both fields of a picture the same number, so the star tells them apart:
        // frame 25 at base 50 reads 12 or 12*.
        const bool secondField = shown == Mode::Plain && halve && options.markSecondField && frames % 2 != 0;
        std::snprintf(text, sizeof text, "%02d:%02d:%02d%c%02d%s", hours, minutes, seconds, dropFrame ? ';' : ':',
                      frameNumber, secondField ? "*" : "");
    }
    out = text;
}

TessarayResult TessarayTimecode::fromString(const std::string& text)
{
    // Cleared before the checks, so a rejected text leaves a zero time; the drop flag is then
    // untouched.
    hours = minutes = seconds = frames = 0;
    // Eleven characters are the plain form. The twelfth leaves room for a mark such as the star
    // that format() appends, and is not read.
    if (text.size() != 11 && text.size() != 12)
        return TSY_E_FAIL;
    // Hours are two digits like the fields behind them, which sit at fixed places: a longer
    // number is no timecode text (read whole, it gave hours that overflow when stepped).
    const auto isDigit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    if (isDigit(0) && isDigit(1) && isDigit(2))
        return TSY_E_FAIL;
    hours = readNumber(text, 0, 2);
    minutes = readNumber(text, 3, 5);
    seconds = readNumber(text, 6, 8);
    frames = readNumber(text, 9, 11);
    dropFrame = text[8] == ';';
    return TSY_OK;
}

// ---- Frame and millisecond steps ----

void TessarayTimecode::incrementFrame(int32_t base)
{
    if (irig)
        return;
    ++frames;
    if (frames >= base) {
        frames = 0;
        if (++seconds >= 60) {
            seconds = 0;
            if (++minutes >= 60) {
                minutes = 0;
                if (++hours >= 24)
                    hours = 0;
            }
        }
    }
    // On entering a minute not divisible by ten, the skipped numbers are jumped over: 00:00:59;29
    // at base 30 is followed by 00:01:00;02.
    if (dropFrame && frames == 0 && seconds == 0 && minutes % 10 != 0)
        frames = base == 30 ? 2 : 4;
}

void TessarayTimecode::addFrames(uint32_t count, int32_t base)
{
    if (base < 1 || irig)
        return;
    if (count == 1) {
        incrementFrame(base);
        return;
    }
    // The sum is taken in 64 bits, so a count near the 32-bit limit cannot wrap before it is
    // reduced to one day.
    fromFrames(static_cast<uint32_t>((uint64_t(toFrames(base)) + count) % framesPerDay(base)), base);
}

void TessarayTimecode::subtractFrames(uint32_t count, int32_t base)
{
    if (base < 1 || irig)
        return;
    const uint32_t current = toFrames(base);
    if (current >= count) {
        fromFrames(current - count, base);
        return;
    }
    // Wrap backwards through midnight.
    const auto day = static_cast<int64_t>(framesPerDay(base));
    // The remainder keeps the sign of the dividend, so a negative one is lifted by a day. At base
    // 25, one frame before midnight is -1 + 2160000 = 2159999, or 23:59:59:24.
    int64_t wrapped = (int64_t(current) - int64_t(count)) % day;
    if (wrapped < 0)
        wrapped += day;
    fromFrames(static_cast<uint32_t>(wrapped), base);
}

bool TessarayTimecode::normalize(int32_t base)
{
    const TessarayTimecodeValue before = value();
    const int32_t dropped = dropFramesPerMinute(base);
    // A number that drop-frame counting skips moves up to the first valid one: 00:01:00;00 becomes
    // 00:01:00;02 at base 30.
    if (dropFrame && seconds == 0 && minutes % 10 != 0 && frames < dropped)
        frames = dropped;
    if (base >= 1)
        carry(frames, seconds, base);
    // Carries run from the smallest field upwards, because each may push the next one over its
    // limit.
    carry(seconds, minutes, 60);
    carry(minutes, hours, 60);
    if (hours >= 24)
        hours %= 24;
    // True means that the fields were already in range and nothing was changed.
    return std::tie(before.hours, before.minutes, before.seconds, before.frames) ==
           std::tie(hours, minutes, seconds, frames);
}

void TessarayTimecode::addMilliseconds(uint32_t count)
{
    // Only IRIG values move, and a step above 99999 ms is ignored.
    if (!irig || count > 99999)
        return;
    milliseconds += static_cast<int32_t>(count % 1000);
    carry(milliseconds, seconds, 1000);
    seconds += static_cast<int32_t>(count / 1000);
    carry(seconds, minutes, 60);
    carry(minutes, hours, 60);
    carry(hours, dayOfYear, 24);
    // Passing the last day of the year starts the next one, and year 99 is followed by 0.
    if (dayOfYear > daysInIrigYear(year)) {
        dayOfYear -= daysInIrigYear(year);
        year = (year + 1) % 100;
    }
}

void TessarayTimecode::subtractMilliseconds(uint32_t count)
{
    if (!irig || count > 99999)
        return;
    int32_t borrowed = borrow(milliseconds, count % 1000, 1000);
    // Each borrow joins the amount taken from the next larger field, so the order must run from
    // milliseconds to hours.
    borrowed = borrow(seconds, count / 1000 + borrowed, 60);
    borrowed = borrow(minutes, borrowed, 60);
    int32_t days = borrow(hours, borrowed, 24);
    // Stepping back past day 1 lands on the last day of the previous year. From day 1 with one day
    // to take, the year goes down and the day becomes 365 or 366.
    while (days > 0 && days >= dayOfYear) {
        days -= dayOfYear;
        year = year == 0 ? 99 : year - 1;
        dayOfYear = daysInIrigYear(year);
    }
    dayOfYear -= days;
}

// ---- Operators ----

TessarayTimecode& TessarayTimecode::step(uint32_t count, bool forward)
{
    // The unit of a step depends on the mode: one frame duration in seconds, one millisecond or
    // one frame.
    switch (mode()) {
    case Mode::Time:
        timeSeconds += (forward ? 1.0 : -1.0) * count * frameDuration;
        break;
    case Mode::Irig:
        forward ? addMilliseconds(count) : subtractMilliseconds(count);
        break;
    case Mode::Plain:
        // A zero step is skipped, since going through fromFrames would rewrite the fields.
        if (count > 0)
            forward ? addFrames(count, tcBase) : subtractFrames(count, tcBase);
        break;
    }
    return *this;
}

TessarayTimecode& TessarayTimecode::shift(const TessarayTimecodeValue& other, int64_t frameCount, bool forward)
{
    const Mode own = mode();
    // Time adds only to time, and a plain value moves only by a positive frame count. Every other
    // pairing leaves the value unchanged.
    if (own == Mode::Time && other.timeMode)
        timeSeconds += forward ? other.timeSeconds : -other.timeSeconds;
    else if (own == Mode::Plain && frameCount > 0)
        forward ? addFrames(uint32_t(frameCount), tcBase) : subtractFrames(uint32_t(frameCount), tcBase);
    return *this;
}

TessarayTimecode TessarayTimecode::operator++(int)
{
    TessarayTimecode old = *this;
    ++*this;
    return old;
}

TessarayTimecode TessarayTimecode::operator--(int)
{
    TessarayTimecode old = *this;
    --*this;
    return old;
}

TessarayTimecode& TessarayTimecode::add(int32_t count)
{
    // Negating as unsigned also handles the smallest int32_t, whose magnitude 2147483648 does not
    // fit a signed int.
    const uint32_t magnitude = count < 0 ? 0u - static_cast<uint32_t>(count) : static_cast<uint32_t>(count);
    return step(magnitude, count >= 0);
}

// The frames of `duration` at this value's base, counted in this value's drop-frame style;
// 0 for an IRIG value.
int64_t TessarayTimecode::durationFrames(const TessarayTimecodeValue& duration) const
{
    if (duration.irig)
        return 0;
    // The same drop-frame arithmetic as toFrames, but signed and in 64 bits, with the duration's
    // fields and this value's base and flag.
    const int64_t totalMinutes = int64_t(duration.hours) * 60 + duration.minutes;
    int64_t count = (totalMinutes * 60 + duration.seconds) * tcBase + duration.frames;
    if (dropFrame)
        count -= dropFramesPerMinute(tcBase) * (totalMinutes - totalMinutes / 10);
    return count;
}

void TessarayTimecode::addSeconds(double count)
{
    if (timeMode)
        timeSeconds += count;
}

void TessarayTimecode::subtractSeconds(double count)
{
    if (timeMode)
        timeSeconds -= count;
}

TessarayTimecode operator+(TessarayTimecode timecode, uint32_t count)
{
    // The left operand was taken by value, so the caller's timecode is not changed; the operators
    // below work alike.
    return timecode += count;
}

TessarayTimecode operator-(TessarayTimecode timecode, uint32_t count)
{
    return timecode -= count;
}

TessarayTimecode operator+(TessarayTimecode timecode, const TessarayTimecode& other)
{
    return timecode += other;
}

TessarayTimecode operator-(TessarayTimecode timecode, const TessarayTimecode& other)
{
    return timecode -= other;
}

TessarayTimecode operator+(TessarayTimecode timecode, const TessarayTimecodeValue& other)
{
    return timecode += other;
}

TessarayTimecode operator-(TessarayTimecode timecode, const TessarayTimecodeValue& other)
{
    return timecode -= other;
}

// ---- Comparison ----

bool TessarayTimecode::operator==(const TessarayTimecode& other) const
{
    const Mode own = mode();
    // Values of different modes are never equal, whatever their fields hold.
    if (own != other.mode())
        return false;
    switch (own) {
    case Mode::Time:
        return timeSeconds == other.timeSeconds;
    case Mode::Irig:
        return year == other.year && dayOfYear == other.dayOfYear;
    case Mode::Plain:
        break;
    }
    return samePlainTimecode(*this, other);
}

// Fields compare as unsigned.
bool TessarayTimecode::operator<(const TessarayTimecode& other) const
{
    // The keys list the largest unit first, because tuples compare from left to right.
    const auto plainKey = [](const TessarayTimecode& t) {
        return std::make_tuple(uint32_t(t.hours), uint32_t(t.minutes), uint32_t(t.seconds), uint32_t(t.frames));
    };
    const auto irigKey = [](const TessarayTimecode& t) {
        return std::make_tuple(uint32_t(t.year), uint32_t(t.dayOfYear), uint32_t(t.hours), uint32_t(t.minutes),
                               uint32_t(t.seconds), uint32_t(t.milliseconds));
    };
    switch (mode()) {
    case Mode::Time:
        return timeSeconds < other.timeSeconds;
    case Mode::Irig:
        return irigKey(*this) < irigKey(other);
    case Mode::Plain:
        break;
    }
    // Plain values with different bases or drop flags have no order: neither is less than the
    // other.
    return dropFrame == other.dropFrame && tcBase == other.tcBase && plainKey(*this) < plainKey(other);
}

// ---- Self test ----

bool TessarayTimecode::selfTest()
{
    constexpr int32_t base = 30;
    // Walks a whole drop-frame day with incrementFrame and rebuilds each timecode from its own
    // frame count, so the step and both conversions are checked against each other.
    TessarayTimecode timecode(0u, true, base);
    for (;;) {
        const TessarayTimecode derived(timecode.toFrames(base), true, base);
        if (!samePlainTimecode(timecode, derived)) {
            TSY_LOG("TC unit test failed: orig=%s derived=%s", timecode.toString().c_str(), derived.toString().c_str());
            return false;
        }
        // Tested after the comparison, so the last frame of the day is checked as well before the
        // loop ends.
        if (timecode.hours == 23 && timecode.minutes == 59 && timecode.seconds == 59 && timecode.frames == 29)
            return true;
        timecode.incrementFrame(base);
    }
}
