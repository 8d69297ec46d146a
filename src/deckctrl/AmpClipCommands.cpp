// The clip server commands of the deck-command handler: clips loaded by name, the clip, volume
// and project lists walked one name at a time, a clip's times, thumbnail and user data, the
// project settings in pieces, and the few named actions. Every length the peer sends is checked
// against the bytes present before anything after it is read.

#include "deckctrl/AmpControlCall.h"

#include "utils/PrefsFlags.h"

#include <algorithm>
#include <string>

namespace ampcontrol {
namespace {

using Parser = TessarayDeckCtrlCmdParserUtils;

constexpr size_t kMax16 = 0xFFFF;
// A project's settings text goes out in pieces of this size.
constexpr size_t kProjectPieceSize = 4096;
// A settings text gathered from pieces larger than this is refused: project settings are a few
// kilobytes, and a peer must not make the handler hold memory without end.
constexpr size_t kMaxProjectConfigSize = 16 * 1024 * 1024;

uint16_t lengthAt(const uint8_t* data) { return uint16_t(data[0] << 8 | data[1]); }

void append16(std::vector<uint8_t>& bytes, size_t value)
{
    bytes.push_back(uint8_t(value >> 8));
    bytes.push_back(uint8_t(value));
}

// A 16-bit length, then at most `limit` bytes of the text.
void appendReplyString(std::vector<uint8_t>& bytes, const std::string& text, size_t limit = kMax16)
{
    const size_t length = std::min(text.size(), limit);
    append16(bytes, length);
    bytes.insert(bytes.end(), text.begin(), text.begin() + ptrdiff_t(length));
}

void appendShortString(std::vector<uint8_t>& bytes, const std::string& text, size_t limit = 255)
{
    const size_t length = std::min(text.size(), limit);
    bytes.push_back(uint8_t(length));
    bytes.insert(bytes.end(), text.begin(), text.begin() + ptrdiff_t(length));
}

// A block: a 16-bit count of the bytes after it. What would take the count past 16 bits is
// left out by the callers, which ask `room` first.
class Block {
public:
    explicit Block(std::vector<uint8_t>& reply) : m_reply(reply), m_start(reply.size()) { append16(reply, 0); }
    ~Block()
    {
        const size_t count = m_reply.size() - m_start - 2;
        m_reply[m_start] = uint8_t(count >> 8);
        m_reply[m_start + 1] = uint8_t(count);
    }
    size_t room() const { return kMax16 - (m_reply.size() - m_start - 2); }

private:
    std::vector<uint8_t>& m_reply;
    size_t m_start;
};

// A block holding one reply string, the text cut so that the block's count fits.
void appendStringBlock(std::vector<uint8_t>& reply, const std::string& text)
{
    Block block(reply);
    appendReplyString(reply, text, block.room() - 2);
}

// The name field whose length fills the data exactly; false for any other data.
bool parseExactName(const ControlCall& c, std::string& name)
{
    const size_t used = Parser::parseString16(c.data, size_t(c.byteCount), name, false);
    return used != 0 && used == c.byteCount;
}

template <typename... Args>
void logIfEnabled(const char* format, Args... args)
{
    if (isDeckCtrlLogEnabled())
        TSY_LOG(format, args...);
}

void reply2(ControlCall& c, uint8_t cmd1, uint8_t cmd2) { c.reply.insert(c.reply.end(), {cmd1, cmd2}); }

// IN_PRESET and PREVIEW_IN_PRESET with the name as the whole data: the clip is loaded and cued
// to its start.
ControlReply inPresetByExactName(ControlCall& c)
{
    if (c.byteCount <= 7) {
        TSY_LOG("Amp cmd handler: In Preset -  invalid data size");
        return ControlReply::Nak;
    }
    if (lengthAt(c.data) == 0) {
        TSY_LOG("Amp cmd handler: In Preset -  cannot read clip length");
        return ControlReply::Nak;
    }
    std::string name;
    if (!parseExactName(c, name)) {
        TSY_LOG("Amp cmd handler: In Preset - cannot parse clipname");
        return ControlReply::Nak;
    }
    c.device.inPresetClip(name);
    // The start of the clip just named, not of the one the playback had before it.
    c.device.cueUpAtClipStart();
    return ControlReply::Ack;
}

// The typed form: 0A then the name, or 0E, a timecode (not used) and the name.
ControlReply inPresetTyped(ControlCall& c, const char* command)
{
    if (c.byteCount <= 14) {
        TSY_LOG("Amp cmd handler: In Preset -  invalid data size");
        return ControlReply::Nak;
    }
    const uint8_t type = c.data[0];
    if (type != 0x0A && type != 0x0E) {
        TSY_LOG("Amp cmd handler: In Preset -  invalid type - should be A or C");
        return ControlReply::Nak;
    }
    const size_t length = lengthAt(c.data + 1);
    if (length == 0) {
        TSY_LOG("Amp cmd handler: In Preset -  cannot read clip length");
        return ControlReply::Nak;
    }
    const size_t nameAt = type == 0x0E ? 7 : 3;
    if (nameAt + length != c.byteCount) {
        TSY_LOG("Amp cmd handler: In Preset - cannot parse clipname");
        return ControlReply::Nak;
    }
    const std::string name(reinterpret_cast<const char*>(c.data) + nameAt, length);
    TSY_LOG("[AMP cmd handler]: %s - clip = %s", command, name.c_str());
    c.device.inPresetClip(name);
    return ControlReply::Ack;
}

ControlReply recordCueUp(ControlCall& c)
{
    std::string master;
    const size_t used = Parser::parseString16(c.data, size_t(c.byteCount), master, false);
    if (used == 0) {
        TSY_LOG("Amp cmd handler: [AA.02] cannot parse master clip name");
        return ControlReply::Nak;
    }
    std::string proxy;
    if (c.byteCount - used > 2)
        Parser::parseString16(c.data + used, size_t(c.byteCount - used), proxy, false);
    TSY_LOG("[AA.02] Record Cue Up With Data, master=%s proxy=%s", master.c_str(), proxy.c_str());
    return c.device.recordCueUpWithData(master, proxy) == 0 ? ControlReply::Ack : ControlReply::Nak;
}

// The first name of a list (after its count request) or the next one, in a block under the
// walk's CMD2; 80 and that CMD2 at the end.
using NameRead = int32_t (TessarayAmpDevice::*)(uint16_t, std::string&);
using CountRequest = int32_t (TessarayAmpDevice::*)(uint16_t&);
using ListState = TessarayAmpCmdHandlerImpl::ListState;

struct ListWalk {
    CountRequest count;
    NameRead read;
    uint16_t ListState::*position;
    uint8_t firstCmd2, nextCmd2;
    const char* firstLog;
    const char* nextLog;
    const char* endLog;
};

constexpr ListWalk kClipWalk{&TessarayAmpDevice::idCountRequest, &TessarayAmpDevice::getIdName,
    &ListState::clipListPosition, 0x14, 0x14, "[AMP server] Cmd = A2_14_LIST_FIRST_ID, clip=%s",
    "[AMP server] Cmd = A2_15_LIST_NEXT_ID, index=%d name=%s",
    "[AMP server] Cmd = A2_15_LIST_NEXT_ID, index=%d no more clips"};
constexpr ListWalk kVolumeWalk{&TessarayAmpDevice::volumeCountRequest, &TessarayAmpDevice::getVolumeName,
    &ListState::volumeListPosition, 0x2E, 0x2F, "[AMP server] Cmd = AMPCMD_A2_2E_LIST_FIRST_VOLUME, volume=%s",
    "[AMP server] Cmd = AMPCMD_A2_2F_LIST_NEXT_VOLUME, index=%d volume=%s",
    "[AMP server] Cmd = AMPCMD_A2_2F_LIST_NEXT_VOLUME, index=%d no more volumes"};

ControlReply listFirst(ControlCall& c, const ListWalk& walk)
{
    uint16_t count = 0;
    (c.device.*walk.count)(count);
    // An empty list leaves the place of the last walk as it was.
    if (count == 0) {
        reply2(c, 0x80, walk.firstCmd2);
        return ControlReply::Written;
    }
    std::string name;
    c.lists.*walk.position = 0;
    if ((c.device.*walk.read)(0, name) != 0) {
        reply2(c, 0x80, walk.firstCmd2);
        return ControlReply::Written;
    }
    logIfEnabled(walk.firstLog, name.c_str());
    reply2(c, 0x8A, walk.firstCmd2);
    appendStringBlock(c.reply, name);
    c.lists.*walk.position = 1;
    return ControlReply::Written;
}

ControlReply listNext(ControlCall& c, const ListWalk& walk)
{
    uint16_t& position = c.lists.*walk.position;
    std::string name;
    if ((c.device.*walk.read)(position, name) != 0) {
        logIfEnabled(walk.endLog, int(position));
        reply2(c, 0x80, walk.nextCmd2);
        return ControlReply::Written;
    }
    logIfEnabled(walk.nextLog, int(position), name.c_str());
    reply2(c, 0x8A, walk.nextCmd2);
    appendStringBlock(c.reply, name);
    ++position;
    return ControlReply::Written;
}

// Up to n clip names in one block; a name that would take the block past 16 bits ends it.
ControlReply listNextIds(ControlCall& c)
{
    if (c.byteCount != 1)
        return ControlReply::Nak;
    const int wanted = c.data[0];
    TSY_LOG("[AMP server] Cmd = A1_15_LIST_NEXT_ID, num requested=%d", wanted);
    std::vector<uint8_t> names;
    uint16_t& position = c.lists.clipListPosition;
    for (int i = 0; i < wanted; ++i) {
        std::string name;
        if (c.device.getIdName(position, name) != 0 || names.size() + 2 + name.size() > kMax16)
            break;
        appendReplyString(names, name);
        ++position;
    }
    if (names.empty()) {
        reply2(c, 0x80, 0x14);
        return ControlReply::Written;
    }
    reply2(c, 0x8A, 0x14);
    append16(c.reply, names.size());
    c.reply.insert(c.reply.end(), names.begin(), names.end());
    return ControlReply::Written;
}

// ID START TIME and ID DURATION: the exact name of a clip, and its timecode under `cmd2`.
ControlReply clipTime(ControlCall& c, bool start)
{
    const char* tag = start ? "A2.25" : "A2.17";
    const uint8_t cmd2 = start ? 0x25 : 0x17;
    if (c.byteCount <= 2) {
        TSY_LOG("Amp cmd handler: [%s] invalid data size", tag);
        return ControlReply::Nak;
    }
    std::string name;
    if (!parseExactName(c, name)) {
        TSY_LOG("Amp cmd handler: [%s] cannot parse string", tag);
        return ControlReply::Nak;
    }
    if (start)
        TSY_LOG("[A2.25] ID Start Time Request, clipname=%s", name.c_str());
    ClipInfoRecord info;
    const int32_t result = c.device.getClipInfo(name, info);
    if (result == -3) {
        reply2(c, 0x80, cmd2);
        return ControlReply::Written;
    }
    if (result != 0)
        return ControlReply::Nak;
    reply2(c, 0x84, cmd2);
    Parser::appendTimecode(c.reply, start ? info.startTimecode : info.duration);
    return ControlReply::Written;
}

ControlReply thumbnail(ControlCall& c)
{
    std::string name;
    if (c.byteCount <= 2 || Parser::parseString16(c.data, size_t(c.byteCount), name, false) == 0)
        name.clear();
    std::vector<uint8_t> png;
    // The size fields are 16 bits wide: a larger picture cannot be sent and is refused.
    if (c.device.getThumbnail(png, name) != 0 || png.size() > kMax16 - 3) {
        if (name.empty())
            logIfEnabled("Amp cmd handler: [%s] cannot get preview thumbnail", "GET_THUMBNAIL");
        else
            logIfEnabled("Amp cmd handler: [%s] cannot get thumbnail for %s", "GET_THUMBNAIL", name.c_str());
        reply2(c, 0x80, 0x09);
        return ControlReply::Written;
    }
    reply2(c, 0x82, 0x09);
    append16(c.reply, png.size() + 3);
    c.reply.push_back(0x02);
    append16(c.reply, png.size());
    c.reply.insert(c.reply.end(), png.begin(), png.end());
    return ControlReply::Written;
}

void appendBcd(std::vector<uint8_t>& bytes, int value)
{
    bytes.push_back(uint8_t((value / 10 % 10) << 4 | value % 10));
}

void append64(std::vector<uint8_t>& bytes, uint64_t value)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
}

ControlReply clipUserData(ControlCall& c)
{
    std::string name;
    if (c.byteCount <= 3) {
        TSY_LOG("Amp cmd handler: [AA.13] invalid data size");
        return ControlReply::Nak;
    }
    if (Parser::parseString16(c.data + 1, size_t(c.byteCount - 1), name, false) == 0) {
        TSY_LOG("Amp cmd handler: [AA.13] cannot parse clip name");
        return ControlReply::Nak;
    }
    std::vector<ClipUserDataItem> items;
    if (c.device.getClipUserData(name, items, std::string()) < 0) {
        reply2(c, 0x80, 0x13);
        return ControlReply::Written;
    }
    reply2(c, 0x8A, 0x13);
    Block block(c.reply);
    for (const ClipUserDataItem& item : items) {
        const size_t value = std::min(item.value.size(), kMax16);
        // Items that would take the block past 16 bits are left out.
        if (1 + std::min<size_t>(item.name.size(), 255) + 1 + 10 + 7 + 2 + value > block.room())
            break;
        appendShortString(c.reply, item.name);
        appendShortString(c.reply, std::string());
        appendShortString(c.reply, "user data");
        appendShortString(c.reply, "BINARY");
        append16(c.reply, value);
        c.reply.insert(c.reply.end(), item.value.begin(), item.value.begin() + ptrdiff_t(value));
    }
    return ControlReply::Written;
}

ControlReply clipData(ControlCall& c)
{
    if (c.byteCount > 0 && c.data[0] == 'E')
        return clipUserData(c);
    if (c.byteCount <= 3) {
        TSY_LOG("Amp cmd handler: [AA.13] invalid data size");
        return ControlReply::Nak;
    }
    std::string name;
    if (Parser::parseString16(c.data + 1, size_t(c.byteCount - 1), name, false) != c.byteCount - 1) {
        TSY_LOG("Amp cmd handler: [AA.13] cannot parse clip name");
        return ControlReply::Nak;
    }
    ClipInfoRecord info;
    if (c.device.getClipInfo(name, info) != 0) {
        reply2(c, 0x80, 0x13);
        return ControlReply::Written;
    }
    reply2(c, 0x8A, 0x13);
    append16(c.reply, 32);
    append64(c.reply, info.reserved[0]);
    append64(c.reply, info.reserved[1]);
    appendBcd(c.reply, info.duration.frames);
    appendBcd(c.reply, info.duration.seconds);
    appendBcd(c.reply, info.duration.minutes);
    appendBcd(c.reply, info.duration.hours);
    c.reply.insert(c.reply.end(), {uint8_t(info.codecCode), uint8_t(info.videoFormatCode), info.byteA,
                                   info.audioChannels, info.byteB, info.byteC, info.reserved2[0], info.reserved2[1],
                                   info.reserved2[2], info.flags, 0, 0});
    return ControlReply::Written;
}

ControlReply setClipData(ControlCall& c)
{
    const size_t count = size_t(c.byteCount);
    std::string clip;
    const size_t nameUsed = Parser::parseString16(c.data, count, clip, false);
    if (nameUsed == 0) {
        TSY_LOG("Amp cmd handler: [AA.08] cannot parse clip name");
        return ControlReply::Nak;
    }
    size_t at = nameUsed;
    ClipUserDataItem item;
    if (count - at < 2 || c.data[at] == 0 || c.data[at] > count - at - 1) {
        TSY_LOG("Amp cmd handler: [AA.08] cannot parse user data name");
        return ControlReply::Nak;
    }
    item.name.assign(reinterpret_cast<const char*>(c.data) + at + 1, c.data[at]);
    at += 1 + c.data[at];
    if (count - at <= 2 || Parser::parseByteBlock(c.data + at, count - at, item.value) == 0) {
        TSY_LOG("Amp cmd handler: [AA.08] cannot parse user data value");
        return ControlReply::Nak;
    }
    if (c.device.setClipData(clip, {item}) != 0) {
        TSY_LOG("Amp cmd handler: [AA.08] cannot set metadata [%s] for clip [%s]", item.name.c_str(), clip.c_str());
        reply2(c, 0x80, 0x08);
        return ControlReply::Written;
    }
    c.reply.insert(c.reply.end(), {0x8A, 0x08, 0x00, 0x00});
    return ControlReply::Written;
}

using TextRead = int32_t (TessarayAmpDevice::*)(std::string&);

// A text in a block under `cmd2`; 80 when there is none.
ControlReply textInBlock(ControlCall& c, TextRead read, uint8_t cmd2)
{
    std::string text;
    (c.device.*read)(text);
    if (text.empty()) {
        reply2(c, 0x80, cmd2);
        return ControlReply::Written;
    }
    reply2(c, 0x8A, cmd2);
    appendStringBlock(c.reply, text);
    return ControlReply::Written;
}

ControlReply projectName(ControlCall& c, TextRead read, uint8_t cmd2)
{
    std::string name;
    const int32_t result = (c.device.*read)(name);
    if (result == -12 || name.empty()) {
        reply2(c, 0x80, cmd2);
        return ControlReply::Written;
    }
    reply2(c, 0x8A, cmd2);
    appendReplyString(c.reply, name);
    return ControlReply::Written;
}

// A project name field at the start of the data; false (and `tag` logged) when there is none.
bool parseProjectName(const ControlCall& c, const char* tag, std::string& name)
{
    if (Parser::parseString16(c.data, size_t(c.byteCount), name, false) != 0)
        return true;
    TSY_LOG("Amp cmd handler: [%s] cannot parse project name", tag);
    return false;
}

void replyPiece(ControlCall& c, uint8_t cmd2, uint8_t flag, const std::string& piece)
{
    reply2(c, 0x8A, cmd2);
    c.reply.push_back(flag);
    appendReplyString(c.reply, piece);
}

// The first piece of a project's settings; the rest wait for GET_PROJECT_CONFIG_NEXT. A new
// request starts the transfer afresh: pieces of an earlier text still waiting are dropped, so
// that the pieces fetched always make up the one text.
ControlReply getProjectConfig(ControlCall& c)
{
    std::string name;
    if (!parseProjectName(c, "AA.36", name))
        return ControlReply::Nak;
    std::string text;
    if (c.device.getProjectConfig(name, text) != 0) {
        reply2(c, 0x80, 0x36);
        return ControlReply::Written;
    }
    c.lists.projectConfigOut.erase(name);
    if (text.size() <= kProjectPieceSize) {
        replyPiece(c, 0x36, 0x02, text);
        return ControlReply::Written;
    }
    std::deque<std::string>& pieces = c.lists.projectConfigOut[name];
    for (size_t at = kProjectPieceSize; at < text.size(); at += kProjectPieceSize)
        pieces.push_back(text.substr(at, kProjectPieceSize));
    replyPiece(c, 0x36, 0x01, text.substr(0, kProjectPieceSize));
    return ControlReply::Written;
}

ControlReply getProjectConfigNext(ControlCall& c)
{
    std::string name;
    if (!parseProjectName(c, "AA.38", name))
        return ControlReply::Nak;
    const auto waiting = c.lists.projectConfigOut.find(name);
    if (waiting == c.lists.projectConfigOut.end() || waiting->second.empty()) {
        reply2(c, 0x80, 0x38);
        return ControlReply::Written;
    }
    const std::string piece = std::move(waiting->second.front());
    waiting->second.pop_front();
    const bool last = waiting->second.empty();
    if (last)
        c.lists.projectConfigOut.erase(waiting);
    if (piece.empty())
        reply2(c, 0x80, 0x38);
    else
        replyPiece(c, 0x38, last ? 0x02 : 0x00, piece);
    return ControlReply::Written;
}

ControlReply setProjectConfig(ControlCall& c)
{
    std::string name;
    const size_t count = size_t(c.byteCount);
    const size_t nameUsed = count > 1 ? Parser::parseString16(c.data + 1, count - 1, name, false) : 0;
    if (nameUsed == 0) {
        TSY_LOG("Amp cmd handler: [AA.37] cannot parse project name");
        return ControlReply::Nak;
    }
    const uint8_t flags = c.data[0];
    std::string& text = c.lists.projectConfigIn[name];
    if (flags & 0x01)
        text.clear();
    const size_t at = 1 + nameUsed;
    const size_t pieceSize = count - at >= 2 ? lengthAt(c.data + at) : 0;
    if (pieceSize == 0 || pieceSize > count - at - 2 || text.size() + pieceSize > kMaxProjectConfigSize) {
        TSY_LOG("Amp cmd handler: [AA.37] cannot parse project config");
        return ControlReply::Nak;
    }
    text.append(reinterpret_cast<const char*>(c.data) + at + 2, pieceSize);
    if (!(flags & 0x02))
        return ControlReply::Ack;
    const std::string whole = std::move(text);
    c.lists.projectConfigIn.erase(name);
    // Acknowledged only once the settings are applied.
    if (c.device.setProjectConfig(name, whole) != 0) {
        TSY_LOG("Amp cmd handler: [AA.37] the settings of project %s were not applied", name.c_str());
        return ControlReply::Nak;
    }
    return ControlReply::Ack;
}

// The named actions: "restart", and "segbreak <master>|<proxy>|tapeid=<id>". Nothing else runs.
ControlReply execCommand(ControlCall& c)
{
    std::string text;
    if (!parseExactName(c, text)) {
        TSY_LOG("Amp cmd handler: [%s] cannot parse string", "EXEC_CMD");
        return ControlReply::Nak;
    }
    // Acknowledged only once the restart has begun.
    if (text == "restart") {
        if (c.device.restart() != 0) {
            TSY_LOG("Amp cmd handler: [%s] restart refused", "EXEC_CMD");
            return ControlReply::Nak;
        }
        return ControlReply::Ack;
    }
    // An action the deck does not know is not acknowledged as done.
    if (text.rfind("segbreak", 0) != 0) {
        TSY_LOG("Amp cmd handler: [%s] %s - command not implemented", "EXEC_CMD", text.c_str());
        return ControlReply::Nak;
    }
    std::vector<std::string> fields(3);
    const size_t space = text.find(' ');
    if (space != std::string::npos) {
        const std::string rest = text.substr(space + 1);
        for (size_t from = 0, field = 0;; ++field) {
            const size_t bar = rest.find('|', from);
            if (field < fields.size())
                fields[field] = rest.substr(from, bar - from);
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
    }
    const std::string& tapeField = fields[2];
    const std::string tapeId =
        tapeField.rfind("tapeid=", 0) == 0 ? tapeField.substr(tapeField.find('=') + 1) : std::string();
    TSY_LOG("Amp cmd handler: [%s] %s", "EXEC_CMD", text.c_str());
    if (c.device.segmentBreak(fields[0], fields[1], tapeId) != 0)
        return ControlReply::Nak; // the device logged why
    return ControlReply::Ack;
}

ControlReply exactText(ControlCall& c, int32_t (TessarayAmpDevice::*use)(const std::string&), const char* failure)
{
    std::string text;
    if (!parseExactName(c, text)) {
        TSY_LOG("%s", failure);
        return ControlReply::Nak;
    }
    // A text the deck cannot take (it keeps no configuration XML) is not acknowledged.
    return ControlCall::answer((c.device.*use)(text));
}

const ControlRow kClipRows[] = {
    {{0x4A14, 0xAA04}, inPresetByExactName},
    {{0x4E14}, [](ControlCall& c) { return inPresetTyped(c, "4E_14_IN_PRESET"); }},
    {{0xAE04}, [](ControlCall& c) { return inPresetTyped(c, "AE_04_PREVIEW_IN_PRESET"); }},
    {{0xAA02, 0xAE02}, recordCueUp},
    {{0xAA06},
     [](ControlCall& c) {
         return exactText(c, &TessarayAmpDevice::setTapeId, "Amp cmd handler: [AA_06_SET_TAPE_ID] cannot parse string");
     }},
    {{0xA026},
     [](ControlCall& c) {
         uint16_t count = 0;
         c.device.idCountRequest(count);
         TSY_LOG("[AMP cmd handler] Cmd = A0_26_ID_COUNT_REQUEST, num clips = %d", int(count));
         c.reply.insert(c.reply.end(), {0x82, 0x26, 0x00, 0x02});
         append16(c.reply, count);
         return ControlReply::Written;
     }},
    {{0xA214}, [](ControlCall& c) { return listFirst(c, kClipWalk); }},
    {{0xA215}, [](ControlCall& c) { return listNext(c, kClipWalk); }},
    {{0xA115}, listNextIds},
    {{0xA22E}, [](ControlCall& c) { return listFirst(c, kVolumeWalk); }},
    {{0xA22F}, [](ControlCall& c) { return listNext(c, kVolumeWalk); }},
    {{0xA02C},
     [](ControlCall& c) {
         std::string name;
         c.device.deviceNameRequest(name);
         name.resize(std::min<size_t>(name.size(), 32));
         reply2(c, 0x82, 0x2C);
         append16(c.reply, name.size() + 1);
         appendShortString(c.reply, name);
         return ControlReply::Written;
     }},
    {{0xA23E},
     [](ControlCall& c) {
         c.reply.insert(c.reply.end(), {0x81, 0x3E, uint8_t(c.device.getNumChannels())});
         return ControlReply::Written;
     }},
    {{0xA23F},
     [](ControlCall& c) {
         uint32_t format[4] = {0, 0, 0, 0};
         if (c.device.getActiveSignal(format))
             c.reply.insert(c.reply.end(), {0x83, 0x3F, uint8_t(format[0]), uint8_t(format[1]), uint8_t(format[2])});
         else
             reply2(c, 0x80, 0x3F);
         return ControlReply::Written;
     }},
    {{0xA225}, [](ControlCall& c) { return clipTime(c, true); }},
    {{0xA217}, [](ControlCall& c) { return clipTime(c, false); }},
    {{0xA209}, thumbnail},
    {{0xAA13}, clipData},
    {{0xAA08}, setClipData},
    {{0xA230}, [](ControlCall& c) { return textInBlock(c, &TessarayAmpDevice::getRecFileListXml, 0x30); }},
    {{0xA231}, [](ControlCall& c) { return textInBlock(c, &TessarayAmpDevice::getConfigXml, 0x31); }},
    {{0xAA32},
     [](ControlCall& c) {
         return exactText(c, &TessarayAmpDevice::setConfigXml,
                          "Amp cmd handler: [AMPCMD_AA_32_SET_CONFIG_XML] cannot parse string");
     }},
    {{0xA03A},
     [](ControlCall& c) {
         std::string name;
         c.device.getAssignedProject(name);
         reply2(c, 0x8A, 0x3A);
         appendReplyString(c.reply, name);
         return ControlReply::Written;
     }},
    {{0xA03B},
     [](ControlCall& c) {
         std::string name;
         if (!parseProjectName(c, "A0.3B", name))
             return ControlReply::Nak;
         c.device.setAssignedProject(name);
         return ControlReply::Ack;
     }},
    {{0xA234}, [](ControlCall& c) { return projectName(c, &TessarayAmpDevice::listFirstProject, 0x34); }},
    {{0xA235}, [](ControlCall& c) { return projectName(c, &TessarayAmpDevice::listNextProject, 0x35); }},
    {{0xAA36}, getProjectConfig},
    {{0xAA37}, setProjectConfig},
    {{0xAA38}, getProjectConfigNext},
    {{0xAA33}, execCommand},
};

} // namespace

std::span<const ControlRow> clipControlRows() { return kClipRows; }

} // namespace ampcontrol
