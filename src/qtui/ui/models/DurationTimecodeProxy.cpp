/*
 * Holds one timecode and its base and converts between frame count, fields and text. Setters take
 * a count through rebuild, or a text through parsed, and both ways normalize the value at the base
 * before it is announced. The in, out and duration calculations work on parsed copies and leave
 * the held value alone. Frame halving is applied where the held value is shown and undone in
 * updateFromString; the calculations do without it.
 */
#include "qtui/ui/models/DurationTimecodeProxy.h"

#include "qtui/ui/QmlModule.h"

namespace {

bool keepsDrop(int32_t base) { return base == 30 || base == 60; }

bool halvesFrames(int32_t base) { return base == 50 || base == 60; }

QString twoDigits(int32_t number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

// The decimal number at the start of `text`, ending at the first character that is not a digit.
int32_t leadingNumber(QStringView text)
{
    // Text that is empty or starts with another character gives 0; "07:15" gives 7.
    int32_t number = 0;
    for (QChar c : text) {
        if (!c.isDigit())
            break;
        number = number * 10 + c.digitValue();
    }
    return number;
}

} // namespace

DurationTimecodeProxy::DurationTimecodeProxy(QObject* parent) : QObject(parent) { m_timecode.tcBase = base(); }

void DurationTimecodeProxy::rebuild(uint32_t count, bool drop)
{
    // A drop request at any base but 30 or 60 is turned off here, so callers may pass the flag on
    // as it is.
    m_timecode = TessarayTimecode(count, drop && keepsDrop(base()), base());
    m_timecode.normalize(base());
}

void DurationTimecodeProxy::setDuration(uint count)
{
    if (count == duration())
        return;
    rebuild(count, drop());
    emit changed();
}

void DurationTimecodeProxy::setDrop(bool drop)
{
    if (drop == this->drop())
        return;
    rebuild(duration(), drop);
    emit changed();
}

void DurationTimecodeProxy::setTimebase(uint base)
{
    if (base == m_timebase)
        return;
    // Read before the base changes, because duration() converts at the current base; afterwards
    // the old fields would be counted at the new one.
    const uint32_t count = duration();
    m_timebase = base;
    // Going from base 30 to 25 clears the drop flag, and going back to 30 does not bring it back.
    rebuild(count, drop());
    emit timebaseChanged();
}

QString DurationTimecodeProxy::hour() const { return twoDigits(m_timecode.hours); }

QString DurationTimecodeProxy::minute() const { return twoDigits(m_timecode.minutes); }

QString DurationTimecodeProxy::second() const { return twoDigits(m_timecode.seconds); }

QString DurationTimecodeProxy::frame() const
{
    // At base 60, frames 28 and 29 both show as "14".
    return twoDigits(halvesFrames(base()) ? m_timecode.frames / 2 : m_timecode.frames);
}

QString DurationTimecodeProxy::full() const
{
    return hour() + QLatin1Char(':') + minute() + QLatin1Char(':') + second() + QLatin1Char(drop() ? ';' : ':') +
           frame();
}

TessarayTimecode DurationTimecodeProxy::parsed(const QString& text) const
{
    TessarayTimecode timecode;
    timecode.tcBase = base();
    // Checked before the fixed positions are read, as text.at(8) needs at least nine characters.
    // "01:02:03;04" gives 1, 2, 3, 4 and drop; a twelfth character is ignored.
    if (text.size() != 11 && text.size() != 12)
        return timecode;
    const QStringView view(text);
    timecode.hours = leadingNumber(view);
    timecode.minutes = leadingNumber(view.mid(3, 2));
    timecode.seconds = leadingNumber(view.mid(6, 2));
    timecode.frames = leadingNumber(view.mid(9, 2));
    timecode.dropFrame = text.at(8) == QLatin1Char(';');
    return timecode;
}

void DurationTimecodeProxy::updateFromString(const QString& string)
{
    TessarayTimecode timecode = parsed(string);
    timecode.dropFrame = timecode.dropFrame && keepsDrop(base());
    // Undoes the halving of frame(): "14" at base 60 becomes 28, so an odd frame number does not
    // survive the trip through text.
    if (halvesFrames(base()))
        timecode.frames *= 2;
    timecode.normalize(base());
    m_timecode = timecode;
    emit changed();
}

QString DurationTimecodeProxy::calculateIn(const QString& out, const QString& duration) const
{
    TessarayTimecode timecode = parsed(out);
    // A length of zero skips the subtraction, and the parsed `out` is written back as text.
    if (const uint32_t length = parsed(duration).toFrames(base()))
        timecode.subtractFrames(length, base());
    return QString::fromStdString(timecode.toString());
}

QString DurationTimecodeProxy::calculateOut(const QString& in, const QString& duration) const
{
    TessarayTimecode timecode = parsed(in);
    if (const uint32_t length = parsed(duration).toFrames(base()))
        timecode.addFrames(length, base());
    return QString::fromStdString(timecode.toString());
}

uint DurationTimecodeProxy::calculateDuration(const QString& in, const QString& out) const
{
    const uint32_t from = parsed(in).toFrames(base());
    const uint32_t to = parsed(out).toFrames(base());
    // The counts are unsigned: without the test, 90 less 100 would wrap to a huge number.
    return to > from ? to - from : 0;
}

void DurationTimecodeProxy::registerQmlType(const QmlModule& module)
{
    module.creatable<DurationTimecodeProxy>("DurationTimecodeProxy");
}
