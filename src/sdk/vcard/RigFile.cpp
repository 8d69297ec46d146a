/*
 * Reads a rig file, JSON text, into a RigDescription and refuses what it does not understand.
 * readRigFile checks the file and hands its text to parseRigJson, which descends through boardFrom
 * into the functions for inputs, outputs, script events and identities. Each of these wraps its
 * object in a Reader, starts from a description with default values, overwrites what the file
 * gives and ends with finish. Faults travel up as a thrown RigError, which parseRigJson turns into
 * an error text and an empty result.
 */
#include "sdk/vcard/RigFile.h"

#include "sdk/vcard/CardTimecode.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cmath>
#include <functional>
#include <set>

namespace vcard {

namespace {

// 1048576 bytes, checked before the file is read into memory.
constexpr qint64 kMaxRigFileBytes = 1 << 20;
constexpr int kMaxDepth = 64;
// Far below 2^53, up to which a double holds whole numbers exactly, so tick counts survive the
// trip through JSON numbers.
constexpr double kMaxTicks = 1e12;

struct Name {
    const char* text;
    uint32_t bit;
};

constexpr std::array<Name, 6> kConnectors{{
    {"sdi", kConnectorSdi},
    {"hdmi", kConnectorHdmi},
    {"optical-sdi", kConnectorOpticalSdi},
    {"component", kConnectorComponent},
    {"composite", kConnectorComposite},
    {"s-video", kConnectorSVideo},
}};

// A fault found while reading: where, and what.
struct RigError {
    // Begins with the path to the value, such as rig.boards[0].inputs[1].format, built up by
    // Reader::at and the list loops.
    std::string text;
};

// Reads one JSON object, refusing keys it was not asked for.
class Reader {
public:
    Reader(const QJsonValue& value, std::string where) : where_(std::move(where))
    {
        if (!value.isObject())
            throw RigError{where_ + ": must be an object"};
        object_ = value.toObject();
        // Every key starts out unread and take strikes it off; what is left at finish was not
        // asked for.
        for (auto it = object_.begin(); it != object_.end(); ++it)
            unread_.insert(it.key().toStdString());
    }

    // Must come after the last read, or keys still to be read would count as unknown. Keys read
    // under a condition are refused when it does not hold: a path on a bars input is an unknown
    // key. With several left over, the first in sorted order is named.
    void finish() const
    {
        if (!unread_.empty())
            throw RigError{where_ + ": unknown key '" + *unread_.begin() + "'"};
    }

    std::string at(const std::string& key) const { return where_ + "." + key; }

    // Marks the key as read but leaves its value in the object, so a caller can test for presence
    // with take and then read the key again with a typed method. A JSON null is a value here, not
    // a missing key, so it fails the type checks instead of giving the default.
    std::optional<QJsonValue> take(const char* key)
    {
        unread_.erase(key);
        const auto value = object_.value(QLatin1String(key));
        return value.isUndefined() ? std::nullopt : std::optional(value);
    }

    std::string text(const char* key, std::string fallback)
    {
        const auto v = take(key);
        if (!v)
            return fallback;
        if (!v->isString())
            throw RigError{at(key) + ": must be a string"};
        return v->toString().toStdString();
    }

    bool flag(const char* key, bool fallback)
    {
        const auto v = take(key);
        if (!v)
            return fallback;
        if (!v->isBool())
            throw RigError{at(key) + ": must be true or false"};
        return v->toBool();
    }

    double number(const char* key, double fallback, double low, double high)
    {
        const auto v = take(key);
        if (!v)
            return fallback;
        // The -1 stands in for a value that is not a number; the isDouble test below is what
        // refuses it, so ranges may include -1.
        const double n = v->toDouble(-1);
        // The range before anything else: a double beyond 64 bits must never reach an integer cast.
        if (!v->isDouble() || n < low || n > high || n != std::trunc(n))
            throw RigError{at(key) + ": must be a whole number from " + std::to_string(static_cast<int64_t>(low))
                           + " to " + std::to_string(static_cast<int64_t>(high))};
        // A whole number within the range, so 2.0 passes and 2.5 does not. The fallback is
        // returned above without a range check; defaults must be sensible by themselves.
        return n;
    }

    QJsonArray array(const char* key)
    {
        const auto v = take(key);
        if (v && !v->isArray())
            throw RigError{at(key) + ": must be a list"};
        // A missing key and an empty list look the same to the caller; where the difference
        // matters, the caller tests with take first.
        return v ? v->toArray() : QJsonArray();
    }

    template <typename T, size_t N>
    T choice(const char* key, T fallback, const std::array<std::pair<const char*, T>, N>& names)
    {
        const auto name = text(key, "");
        // text gives an empty string both for a missing key and for one set to "". Only the
        // missing key takes the fallback; the other goes on to the error.
        if (name.empty() && !object_.contains(QLatin1String(key)))
            return fallback;
        std::string known;
        for (const auto& [n, value] : names) {
            if (name == n)
                return value;
            // Collects the names passed over, so that the error can list the accepted ones.
            known += std::string(known.empty() ? "" : ", ") + n;
        }
        throw RigError{at(key) + ": unknown value '" + name + "' (" + known + ")"};
    }

private:
    std::string where_;
    QJsonObject object_;
    std::set<std::string> unread_;
};

VideoFormat formatFrom(const std::string& name, const std::string& where)
{
    const auto format = parseVideoFormat(name);
    if (!format)
        throw RigError{where + ": unknown video format '" + name + "'"};
    return *format;
}

uint32_t connectorsFrom(Reader& r, const char* key, uint32_t fallback)
{
    // A missing key keeps the fallback, while an empty list is a real answer and gives no
    // connectors. The list can be read again below because take does not remove it.
    if (!r.take(key))
        return fallback;
    uint32_t bits = 0;
    const auto list = r.array(key);
    for (int i = 0; i < list.size(); ++i) {
        // An element that is not a string becomes empty text, matches no connector name and is
        // refused.
        const auto name = list[i].toString().toStdString();
        const auto it = std::find_if(kConnectors.begin(), kConnectors.end(), [&](const Name& n) { return name == n.text; });
        if (it == kConnectors.end())
            throw RigError{r.at(key) + "[" + std::to_string(i) + "]: unknown connector '" + name + "'"};
        // Names add up by OR, so "sdi" and "hdmi" give 0x1 | 0x2 = 0x3, and a repeated name
        // changes nothing.
        bits |= it->bit;
    }
    return bits;
}

// Runs `read` on every element of a list, with its place for error texts.
void eachOf(const QJsonArray& list, const std::string& where, const std::function<void(const QJsonValue&, const std::string&)>& read)
{
    // Tested before the first element is read, so an oversized list costs no parsing.
    if (list.size() > kMaxPorts)
        throw RigError{where + ": more than " + std::to_string(kMaxPorts) + " entries"};
    for (int i = 0; i < list.size(); ++i)
        read(list[i], where + "[" + std::to_string(i) + "]");
}

// Reads one script event. The kind comes first because it decides which keys are legal: a format
// event takes "format", the others take "ticks", and the wrong one of the two ends as an unknown
// key.
ScriptEvent eventFrom(const QJsonValue& value, const std::string& where)
{
    Reader r(value, where);
    ScriptEvent e;
    e.kind = r.choice<ScriptEvent::Kind, 3>("event", ScriptEvent::Kind::Loss,
                                            {{{"loss", ScriptEvent::Kind::Loss},
                                              {"format", ScriptEvent::Kind::Format},
                                              {"skip", ScriptEvent::Kind::Skip}}});
    e.at = static_cast<uint64_t>(r.number("at", 0, 0, kMaxTicks));
    if (e.kind == ScriptEvent::Kind::Format) {
        const auto name = r.text("format", "");
        e.format = formatFrom(name, r.at("format"));
    } else {
        // At least 1, so a loss or skip cannot have zero length.
        e.ticks = static_cast<uint64_t>(r.number("ticks", 1, 1, kMaxTicks));
    }
    r.finish();
    return e;
}

// Reads a list of whole numbers from 0 to `high`, keeping order and duplicates. A missing key
// gives an empty list, which the card identity takes as its standard set.
std::vector<uint32_t> idsFrom(Reader& r, const char* key, uint32_t high)
{
    std::vector<uint32_t> ids;
    const auto list = r.array(key);
    if (list.size() > 64)
        throw RigError{r.at(key) + ": more than 64 entries"};
    for (int i = 0; i < list.size(); ++i) {
        const double n = list[i].toDouble(-1);
        // The range is tested before the cast below, since converting a double that does not fit
        // uint32_t is undefined.
        if (!list[i].isDouble() || n < 0 || n > high || n != std::trunc(n))
            throw RigError{r.at(key) + "[" + std::to_string(i) + "]: must be a whole number from 0 to " + std::to_string(high)};
        ids.push_back(static_cast<uint32_t>(n));
    }
    return ids;
}

CardIdentity identityFrom(const QJsonValue& value, const std::string& where)
{
    Reader r(value, where);
    CardIdentity id;
    // The ranges passed in all fit int32_t, so this cast loses nothing. Each call passes the
    // field's present value as the fallback, which keeps the defaults in CardIdentity alone.
    auto whole = [&](const char* key, int32_t fallback, double low, double high) {
        return static_cast<int32_t>(r.number(key, fallback, low, high));
    };
    id.cardType = whole("cardType", id.cardType, 0, 255);
    id.hdSubType = whole("hdSubType", id.hdSubType, 0, 255);
    id.cardMode = whole("cardMode", id.cardMode, 1, 6);
    id.firmwareVersion = whole("firmwareVersion", id.firmwareVersion, 0, 65535);
    id.videoModes = idsFrom(r, "videoModes", 41);
    id.memoryFormats = idsFrom(r, "memoryFormats", 26);
    id.aesChannels = whole("aesChannels", id.aesChannels, -1, 16);
    id.sdiAudioInput = whole("sdiAudioInput", id.sdiAudioInput, -1, 255);
    id.svideoInput = whole("svideoInput", id.svideoInput, -1, 255);
    id.componentInput = whole("componentInput", id.componentInput, -1, 255);
    // The unsigned fields pass through int32_t and back; with 0 to 255 allowed, the value is
    // unchanged.
    id.coreTemperature = static_cast<uint32_t>(whole("coreTemperature", static_cast<int32_t>(id.coreTemperature), 0, 255));
    id.boardTemperature = static_cast<uint32_t>(whole("boardTemperature", static_cast<int32_t>(id.boardTemperature), 0, 255));
    id.fan = static_cast<uint32_t>(whole("fan", static_cast<int32_t>(id.fan), 0, 255));
    r.finish();
    return id;
}

// `outputs` is the number of outputs on the same board, needed to check a loopback, so the board's
// outputs must have been read already.
InputDescription inputFrom(const QJsonValue& value, const std::string& where, int outputs)
{
    Reader r(value, where);
    InputDescription in;
    in.source = r.choice<SourceKind, 4>("source", SourceKind::Bars,
                                        {{{"bars", SourceKind::Bars},
                                          {"file", SourceKind::File},
                                          {"loopback", SourceKind::Loopback},
                                          {"none", SourceKind::None}}});
    const auto format = r.text("format", "auto");
    // "auto", also used when the key is missing, leaves the format empty, and the signal then
    // follows the input's configuration.
    if (format != "auto")
        in.format = formatFrom(format, r.at("format"));
    in.startTimecode = r.text("timecode", in.startTimecode);
    // Parsed just to refuse malformed text here, where the place is known; the result is dropped
    // and the string itself is kept.
    if (!CardTimecode::parse(in.startTimecode, 60))
        throw RigError{r.at("timecode") + ": must be hh:mm:ss:ff"};
    // The path is read for file sources alone, so on another kind of source finish reports it as
    // unknown.
    if (in.source == SourceKind::File) {
        in.path = r.text("path", "");
        if (in.path.empty())
            throw RigError{r.at("path") + ": a file source needs a path"};
    }
    if (in.source == SourceKind::Loopback) {
        // Tests for presence, so that a forgotten output is an error and not silently output 0.
        if (!r.take("output"))
            throw RigError{r.at("output") + ": a loopback source needs an output"};
        in.loopbackOutput = static_cast<int>(r.number("output", 0, 0, kMaxPorts - 1));
        // The range above is the general port limit; this is the board's own. With two outputs, 0
        // and 1 pass and 2 is refused.
        if (in.loopbackOutput >= outputs)
            throw RigError{r.at("output") + ": the board has no output " + std::to_string(in.loopbackOutput)};
    }
    in.quadrant = static_cast<int>(r.number("quadrant", in.quadrant, -1, 3));
    in.linkType = static_cast<int>(r.number("link", in.linkType, 0, 3));
    eachOf(r.array("script"), r.at("script"),
           [&](const QJsonValue& v, const std::string& w) { in.script.push_back(eventFrom(v, w)); });
    r.finish();
    return in;
}

OutputDescription outputFrom(const QJsonValue& value, const std::string& where)
{
    Reader r(value, where);
    OutputDescription out;
    out.sink = r.choice<SinkKind, 2>("sink", SinkKind::Memory, {{{"memory", SinkKind::Memory}, {"disk", SinkKind::Disk}}});
    // Read for disk sinks too, so the key is accepted there, although makeSink uses the depth just
    // for memory sinks.
    out.depth = static_cast<size_t>(r.number("depth", static_cast<double>(out.depth), 1, kMaxDepth));
    if (out.sink == SinkKind::Disk) {
        out.folder = r.text("folder", "");
        if (out.folder.empty())
            throw RigError{r.at("folder") + ": a disk sink needs a folder"};
    }
    r.finish();
    return out;
}

AjaIdentity ajaFrom(const QJsonValue& value, const std::string& where)
{
    Reader r(value, where);
    AjaIdentity a;
    // The upper limit is the largest uint32_t, which a double holds exactly, so the cast is in
    // range.
    a.deviceId = static_cast<uint32_t>(r.number("deviceId", a.deviceId, 1, 0xFFFFFFFF));
    const auto formats = r.array("videoFormats");
    if (formats.size() > 256)
        throw RigError{r.at("videoFormats") + ": more than 256 entries"};
    for (int i = 0; i < formats.size(); ++i) {
        const double f = formats[i].toDouble(-1);
        if (!formats[i].isDouble() || f < 1 || f > 1000 || f != std::trunc(f))
            throw RigError{r.at("videoFormats") + "[" + std::to_string(i) + "]: must be a whole number from 1 to 1000"};
        a.videoFormats.push_back(static_cast<uint32_t>(f));
    }
    // A missing key keeps the sources AjaIdentity starts with. A given list replaces them, so an
    // empty one leaves the board with none.
    if (r.take("audioSources")) {
        a.audioSources.clear();
        const auto list = r.array("audioSources");
        for (int i = 0; i < list.size(); ++i) {
            const auto name = list[i].toString().toStdString();
            // An element that is not a string arrives as empty text and is refused here as well.
            if (name != "isdi" && name != "iaes" && name != "ialg")
                throw RigError{r.at("audioSources") + "[" + std::to_string(i) + "]: unknown audio source '" + name
                               + "' (isdi, iaes, ialg)"};
            a.audioSources.push_back(name);
        }
    }
    a.aesChannels = static_cast<uint32_t>(r.number("aesChannels", a.aesChannels, 0, 16));
    a.upConverters = static_cast<uint32_t>(r.number("upConverters", a.upConverters, 0, 8));
    a.downConverters = static_cast<uint32_t>(r.number("downConverters", a.downConverters, 0, 8));
    a.multiFormat = r.flag("multiFormat", a.multiFormat);
    a.bidirectionalSdi = r.flag("bidirectionalSdi", a.bidirectionalSdi);
    a.audioDelay = r.flag("audioDelay", a.audioDelay);
    a.can4K = r.flag("can4K", a.can4K);
    a.audioStreams = static_cast<int>(r.number("audioStreams", a.audioStreams, -1, 8));
    a.cscs = static_cast<int>(r.number("cscs", a.cscs, -1, 8));
    r.finish();
    return a;
}

// Builds one board in a fixed order that does not depend on the order of keys in the file: the
// outputs have to be known before the inputs are checked.
BoardDescription boardFrom(const QJsonValue& value, const std::string& where)
{
    Reader r(value, where);
    BoardDescription b;
    b.maker = r.choice<std::string, 3>("maker", b.maker,
                                       {{{"decklink", "decklink"}, {"aja", "aja"}, {"bluefish", "bluefish"}}});
    b.model = r.text("model", b.model);
    // The two names map straight to the flag, and a missing key means the realtime clock.
    b.manualClock = r.choice<bool, 2>("clock", false, {{{"realtime", false}, {"manual", true}}});
    b.inputConnections = connectorsFrom(r, "inputConnections", b.inputConnections);
    b.outputConnections = connectorsFrom(r, "outputConnections", b.outputConnections);
    b.maxAudioChannels = static_cast<int>(r.number("maxAudioChannels", b.maxAudioChannels, 2, 16));
    // The range test above lets through values such as 4, which this one refuses.
    if (b.maxAudioChannels != 2 && b.maxAudioChannels != 8 && b.maxAudioChannels != 16)
        throw RigError{r.at("maxAudioChannels") + ": must be 2, 8 or 16"};
    b.formatDetection = r.flag("formatDetection", b.formatDetection);
    b.genlocked = r.flag("genlocked", b.genlocked);
    b.stereo3D = r.flag("stereo3D", b.stereo3D);
    // Read whatever the maker is, so a faulty identity is reported even on a board that does not
    // use it. The nested object has its own Reader, which checks its keys separately.
    if (const auto identity = r.take("identity"))
        b.identity = identityFrom(*identity, r.at("identity"));
    const auto outputs = r.array("outputs");
    eachOf(outputs, r.at("outputs"), [&](const QJsonValue& v, const std::string& w) { b.outputs.push_back(outputFrom(v, w)); });
    eachOf(r.array("inputs"), r.at("inputs"), [&](const QJsonValue& v, const std::string& w) {
        // b.outputs is complete by now, so its size is the limit for loopback inputs.
        b.inputs.push_back(inputFrom(v, w, static_cast<int>(b.outputs.size())));
    });
    if (b.inputs.empty() && b.outputs.empty())
        throw RigError{where + ": a board needs at least one input or output"};
    if (const auto aja = r.take("aja"))
        b.aja = ajaFrom(*aja, r.at("aja"));
    r.finish();
    return b;
}

} // namespace

// One board with four inputs and four outputs, the rest from the member defaults: colour bars that
// follow the input's configuration, and memory sinks that keep 4 frames.
RigDescription defaultRigDescription()
{
    BoardDescription board;
    board.inputs.resize(4);
    board.outputs.resize(4);
    return RigDescription{{board}};
}

std::optional<RigDescription> parseRigJson(const std::string& text, std::string& error)
{
    QJsonParseError parseError{};
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = "not valid JSON at offset " + std::to_string(parseError.offset) + ": "
            + parseError.errorString().toStdString();
        return std::nullopt;
    }
    try {
        // A document whose top level is a list is passed on as a null value, so Reader refuses it
        // with "rig: must be an object".
        Reader r(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(), "rig");
        RigDescription spec;
        const auto boards = r.array("boards");
        // A missing list counts as empty, so a rig without boards is refused either way.
        if (boards.isEmpty() || boards.size() > kMaxBoards)
            throw RigError{r.at("boards") + ": must list 1 to " + std::to_string(kMaxBoards) + " boards"};
        for (int i = 0; i < boards.size(); ++i)
            spec.boards.push_back(boardFrom(boards[i], r.at("boards") + "[" + std::to_string(i) + "]"));
        r.finish();
        return spec;
    } catch (const RigError& e) {
        // Any RigError thrown below ends here, and the partly filled description is discarded with
        // the scope of the try block.
        error = e.text;
        return std::nullopt;
    }
}

std::optional<RigDescription> readRigFile(const std::string& path, std::string& error)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "rig file '" + path + "': cannot be opened: " + file.errorString().toStdString();
        return std::nullopt;
    }
    // Comes before readAll, so an oversized file is refused without being loaded.
    if (file.size() > kMaxRigFileBytes) {
        error = "rig file '" + path + "': larger than " + std::to_string(kMaxRigFileBytes) + " bytes";
        return std::nullopt;
    }
    auto spec = parseRigJson(file.readAll().toStdString(), error);
    // Adds the path to an error that so far names just the place in the document, as in rig file
    // 'a.json': rig.boards: must be a list.
    if (!spec)
        error = "rig file '" + path + "': " + error;
    return spec;
}

} // namespace vcard
