#include "utils/EditList.h"

#include "base/TessarayDbg.h"

#include <QSaveFile>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <locale>

namespace {

// Registered once, under the names that queued signals use.
const int kSegmentTypeId = qRegisterMetaType<TessarayEDLSegment>("TessarayEDLSegment");
const int kListTypeId = qRegisterMetaType<TessarayEditList>("std::deque<TessarayEDLSegment>");

constexpr int kCsvColumns = 2;
const char kDropFrameLine[] = "FCM: DROP FRAME";

// One line of a text file; the CR of a CR LF line end is dropped, as text mode does.
bool readLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::string upper(std::string text)
{
    const auto& facet = std::use_facet<std::ctype<char>>(std::locale());
    facet.toupper(text.data(), text.data() + text.size());
    return text;
}

// Splits at every separator character; adjacent separators give empty fields.
std::vector<std::string> split(const std::string& text, const char* separators)
{
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (std::strchr(separators, c))
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

std::string trimSpace(const std::string& text)
{
    const std::locale locale;
    auto isSpace = [&](char c) { return std::isspace(c, locale); };
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

// Skips what follows an event up to the next event line, which begins with its event number.
void skipToNextEvent(std::istream& in)
{
    std::string ignored;
    while (in >> std::ws && !std::isdigit(in.peek()) && readLine(in, ignored)) {
    }
}

bool readEvent(std::istream& in, TessarayEDLSegment& event)
{
    std::string number, reel, track, transition, rest;
    if (!(in >> number >> reel >> track >> transition) || !readLine(in, rest))
        return false;
    const std::vector<std::string> fields = split(trimSpace(rest), " \t");
    if (fields.size() < 2)
        return false;
    skipToNextEvent(in);
    event = TessarayEDLSegment(editListTimecode(fields[0]), editListTimecode(fields[1]), 0);
    return true;
}

enum class CsvRead { CannotOpen, Whole, EndedEarly };

// One segment per line up to the first line with fewer than two fields.
CsvRead readCsvList(TessarayEditList& list, const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        TSY_LOG("%s: Cannot open CSV file %s", "readEditListFromCSVFile", path.c_str());
        return CsvRead::CannotOpen;
    }
    std::string line;
    while (readLine(in, line)) {
        const std::vector<std::string> fields = split(line, ",");
        if (fields.size() < 2) {
            // Only blank lines may follow the last segment.
            std::string rest = line;
            while (trimSpace(rest).empty() && readLine(in, rest)) {
            }
            return trimSpace(rest).empty() ? CsvRead::Whole : CsvRead::EndedEarly;
        }
        TessarayEDLSegment segment(editListTimecode(fields[0]), editListTimecode(fields[1]), kCsvColumns);
        for (size_t c = 0; c < kCsvColumns && c + 2 < fields.size(); ++c)
            segment.columns[c] = fields[c + 2];
        list.push_back(segment);
    }
    return CsvRead::Whole;
}

} // namespace

TessarayTimecodeValue editListTimecode(const std::string& text)
{
    TessarayTimecode timecode;
    timecode.fromString(text);
    return timecode.value();
}

std::string editListTimecodeText(const TessarayTimecodeValue& value)
{
    std::string text;
    // Base 30 keeps a drop flag as it is; the text shows the four numbers unchanged.
    TessarayTimecode(value, 30).format(text, {});
    return text;
}

TessarayEDLSegment::TessarayEDLSegment(const TessarayTimecodeValue& in, const TessarayTimecodeValue& out,
                                       size_t columnCount)
    : in(in), out(out), columnCount(columnCount), columns(columnCount)
{
}

std::string TessarayEDLSegment::column(size_t index) const
{
    return index < columns.size() ? columns[index] : std::string();
}

bool isEdlFileName(const std::string& path)
{
    const std::string ending = ".EDL";
    return path.size() >= ending.size() && upper(path.substr(path.size() - ending.size())) == ending;
}

bool readEditListFromFile(TessarayEditList& list, const char* path)
{
    const std::string name = path ? path : "";
    return isEdlFileName(name) ? readEditListFromEDLFile(list, name) : readEditListFromCSVFile(list, name);
}

bool readEditListFromEDLFile(TessarayEditList& list, const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        TSY_LOG("%s: Cannot open EDL file %s", "readEditListFromEDLFile", path.c_str());
        return false;
    }
    std::string title, frameCodeMode;
    if (!readLine(in, title) || !readLine(in, frameCodeMode))
        return false;
    const bool dropFrame = upper(frameCodeMode).rfind(kDropFrameLine, 0) == 0;
    skipToNextEvent(in);
    TessarayEDLSegment event;
    while (in.good() && readEvent(in, event)) {
        event.in.dropFrame = event.out.dropFrame = dropFrame;
        list.push_back(event);
    }
    return true;
}

bool readEditListFromCSVFile(TessarayEditList& list, const std::string& path)
{
    return readCsvList(list, path) != CsvRead::CannotOpen;
}

bool readWholeEditListFromCSVFile(TessarayEditList& list, const std::string& path)
{
    return readCsvList(list, path) == CsvRead::Whole;
}

bool isEditListCSVField(const std::string& text) { return text.find_first_of(",\r\n") == std::string::npos; }

bool writeEditListToCSVFile(const TessarayEditList& list, const std::string& path)
{
    for (const TessarayEDLSegment& segment : list) {
        if (!isEditListCSVField(segment.column(0)) || !isEditListCSVField(segment.column(1))) {
            TSY_LOG("%s: Cannot save CSV file %s: a file name holds a comma or a line break", "writeEditListToCSVFile",
                    path.c_str());
            return false;
        }
    }
    QSaveFile file(QString::fromStdString(path));
    bool saved = file.open(QIODevice::WriteOnly);
    for (const TessarayEDLSegment& segment : list) {
        if (!saved)
            break;
        const std::string line = editListTimecodeText(segment.in) + "," + editListTimecodeText(segment.out) + "," +
                                 segment.column(0) + "," + segment.column(1) + "\r\n";
        saved = file.write(line.data(), static_cast<qint64>(line.size())) == static_cast<qint64>(line.size());
    }
    if (saved && file.commit())
        return true;
    TSY_LOG("%s: Cannot save CSV file %s", "writeEditListToCSVFile", path.c_str());
    return false;
}
