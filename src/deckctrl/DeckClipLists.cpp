// The emulated deck as a clip server: the clips and volumes of the drives present, read from
// the clip database on the caller's thread under the list lock; a clip's information record,
// thumbnail and user data (hexadecimal text in the take's named values); the projects and a
// project's settings with the global settings inside.

#include "deckctrl/TessarayCtrlDevice.h"

#include "base/TessarayDbg.h"
#include "library/TakeOfClipId.h"
#include "library/TessarayDriveDB.h"
#include "settings/GlobalSettings.h"
#include "settings/ProjectFile.h"
#include "utils/MediaCodes.h"
#include "utils/Syscfg.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

int32_t codecCode(int32_t codec)
{
    switch (codec) {
    case TsyCodec::CineForm:
        return 0x80;
    case TsyCodec::DNxHD:
    case TsyCodec::DNxHR:
        return 0x90;
    case TsyCodec::ProRes:
        return 0xA0;
    case TsyCodec::XDCAM:
        return 0x71;
    case TsyCodec::AVCIntra:
        return 0x08;
    case TsyCodec::J2K:
    case TsyCodec::J2KGpu:
        return 0xC0;
    case TsyCodec::XAVC:
        return 0xD0;
    default:
        return 0xB0;
    }
}

int32_t videoFormatCode(int32_t resolution, int32_t rate)
{
    switch (resolution) {
    case TsyResolution::NTSC:
    case TsyResolution::NTSCp:
        return 0;
    case TsyResolution::PAL:
    case TsyResolution::PALp:
        return 1;
    case TsyResolution::HD720p:
        return rate == TsyRate::Fps50 ? 14 : rate == TsyRate::Fps59_94 ? 2 : 3;
    case TsyResolution::HD1080i:
        return rate == TsyRate::Fps50 ? 9 : rate == TsyRate::Fps59_94 ? 10 : 11;
    default:
        switch (rate) {
        case TsyRate::Fps23_98:
            return 100;
        case TsyRate::Fps24:
            return 101;
        case TsyRate::Fps25:
            return 102;
        case TsyRate::Fps29_97:
            return 103;
        case TsyRate::Fps50:
            return 104;
        case TsyRate::Fps59_94:
            return 105;
        default:
            return 11;
        }
    }
}

// A frame count as the deck reports it at `base`: frames halved at 50 and 60.
TessarayTimecodeValue deckTimecode(int64_t frames, bool dropFrame, int base)
{
    TessarayTimecode timecode;
    timecode.dropFrame = dropFrame;
    timecode.fromFrames(uint32_t(std::max<int64_t>(frames, 0)), base);
    if (base == 50 || base == 60)
        timecode.frames /= 2;
    return timecode.value();
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Two digits a byte, high digit first; a last odd digit is ignored.
bool decodeHex(const std::string& text, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            const char bad = high < 0 ? text[i] : text[i + 1];
            TSY_LOG("Invalid character: %c (0x%02x) in uuid string", bad, unsigned(uint8_t(bad)));
            return false;
        }
        bytes.push_back(uint8_t(high << 4 | low));
    }
    return true;
}

std::string encodeHex(const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

bool readWholeFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

} // namespace

void TessarayCtrlDevice::buildClipList()
{
    std::lock_guard<TessarayCritSec> hold(m_listLock);
    m_clipList.clear();
    m_clipIndex.clear();
    std::vector<TYDbDriveInfo> drives;
    if (m_driveDB)
        m_driveDB->getDrives(drives);
    for (const TYDbDriveInfo& drive : drives) {
        if (m_driveDB->getDriveLetter(drive.id) != 0)
            m_driveDB->getTakesOnDrive(m_clipList, drive.id);
    }
    for (size_t i = 0; i < m_clipList.size(); ++i)
        m_clipIndex[lowerCase(clipFullName(m_clipList[i]))] = i;
    if (m_clipList.empty())
        TSY_LOG("AmpDevice[%d]: TessarayCtrlDevice::processCmdGetClipList: found 0 clips in current playback folder",
                m_channel->number());
}

void TessarayCtrlDevice::buildVolumeList()
{
    std::lock_guard<TessarayCritSec> hold(m_listLock);
    m_volumeList.clear();
    std::vector<TYDbDriveInfo> drives;
    if (m_driveDB)
        m_driveDB->getDrives(drives);
    for (const TYDbDriveInfo& drive : drives) {
        if (m_driveDB->getDriveLetter(drive.id) != 0)
            m_volumeList.push_back(drive.label);
    }
}

int32_t TessarayCtrlDevice::idCountRequest(uint16_t& count)
{
    buildClipList();
    std::lock_guard<TessarayCritSec> hold(m_listLock);
    count = uint16_t(std::min<size_t>(m_clipList.size(), 0xFFFF));
    return 0;
}

int32_t TessarayCtrlDevice::getIdName(uint16_t index, std::string& name)
{
    std::lock_guard<TessarayCritSec> hold(m_listLock);
    if (index >= m_clipList.size())
        return -4;
    name = clipFullName(m_clipList[index]);
    return 0;
}

std::string TessarayCtrlDevice::clipFullName(const TYDbTakeInfo& take) const
{
    return m_driveDB->getLivePathName(take.path_id) + take.name;
}

int32_t TessarayCtrlDevice::volumeCountRequest(uint16_t& count)
{
    buildVolumeList();
    std::lock_guard<TessarayCritSec> hold(m_listLock);
    count = uint16_t(std::min<size_t>(m_volumeList.size(), 0xFFFF));
    return 0;
}

int32_t TessarayCtrlDevice::getVolumeName(uint16_t index, std::string& name)
{
    std::lock_guard<TessarayCritSec> hold(m_listLock);
    if (index >= m_volumeList.size())
        return -4;
    name = m_volumeList[index];
    return 0;
}

// The clip index is keyed by the lower-cased path, so a controller may name a clip in any
// letter case; a name the index does not hold is looked up in the clip database, also as the
// plain ID a record command named its take by.
bool TessarayCtrlDevice::findClip(const std::string& name, TYDbTakeInfo& take)
{
    std::lock_guard<TessarayCritSec> hold(m_listLock);
    const auto found = m_clipIndex.find(lowerCase(name));
    if (found != m_clipIndex.end()) {
        take = m_clipList[found->second];
        return true;
    }
    return m_driveDB && findTakeOfClipId(*m_driveDB, name, take);
}

int32_t TessarayCtrlDevice::getClipInfo(const std::string& name, ClipInfoRecord& info)
{
    TYDbTakeInfo take;
    if (!findClip(name, take)) {
        TSY_LOG("AmpDevice[%d]: DeckCtrl: File %s not found in DB", m_channel->number(), name.c_str());
        return -3;
    }
    info.flags = 0;
    const int base = TessarayTimecode(TessarayFramerate_t(take.fps), take.interlaced != 0).tcBase;
    const bool drop = take.dropframe != 0 && (base == 30 || base == 60);
    info.startTimecode = deckTimecode(take.startTimecodeFrames, drop, base);
    info.duration = deckTimecode(take.durationFrames, drop, base);
    info.codecCode = codecCode(take.codec);
    info.videoFormatCode = videoFormatCode(take.resolution, take.fps);
    info.byteA = 1;
    info.audioChannels = uint8_t(take.audioChannels);
    info.byteB = 0;
    info.byteC = 1;
    if (take.dropframe != 0)
        info.flags |= ClipInfoRecord::kDropFrameFlag;
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    m_status.setBits(10, 0x01, false);
    return 0;
}

int32_t TessarayCtrlDevice::getThumbnail(std::vector<uint8_t>& png, const std::string& name)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (name.empty()) {
        if (!m_channel->saveLivePicture(buffer))
            return -1;
    } else {
        TYDbTakeInfo take;
        findClip(name, take);
        TYDbThumbnailInfo thumbnail;
        thumbnail.take_id = take.id;
        if (!m_driveDB || take.id == 0 || !m_driveDB->getThumbnail(thumbnail) || thumbnail.image.isNull()) {
            TSY_LOG("AmpDevice[%d]: cannot get thumbnail for %s", m_channel->number(), name.c_str());
            return -1;
        }
        if (!thumbnail.image.scaledToHeight(128, Qt::FastTransformation).save(&buffer, "PNG")) {
            TSY_LOG("AmpDevice[%d]: cannot convert thumbnail for %s to PNG", m_channel->number(), name.c_str());
            return -1;
        }
    }
    png.assign(bytes.begin(), bytes.end());
    return 0;
}

int32_t TessarayCtrlDevice::getClipUserData(const std::string& name, std::vector<ClipUserDataItem>& items,
                                            const std::string& itemName)
{
    TYDbTakeInfo take;
    if (!findClip(name, take))
        return -3;
    if (take.metadata.empty())
        m_driveDB->getMeta(take.id, take.metadata);
    items.clear();
    for (const auto& [rowName, value] : take.metadata) {
        if (!itemName.empty() && rowName != itemName)
            continue;
        ClipUserDataItem item{rowName, {}};
        if (!decodeHex(value.toString().toStdString(), item.value))
            return -1;
        items.push_back(std::move(item));
    }
    return 0;
}

int32_t TessarayCtrlDevice::setClipData(const std::string& name, const std::vector<ClipUserDataItem>& items)
{
    TYDbTakeInfo take;
    if (!findClip(name, take))
        return -3;
    for (const ClipUserDataItem& item : items) {
        if (!m_driveDB->setMeta(take.id, item.name, QString::fromStdString(encodeHex(item.value))))
            return -3;
    }
    return 0;
}

int32_t TessarayCtrlDevice::getRecFileListXml(std::string& text)
{
    std::lock_guard<TessarayCritSec> hold(m_recFileListLock);
    text = m_recFileList;
    return 0;
}

int32_t TessarayCtrlDevice::getConfigXml(std::string&)
{
    return -1;
}

int32_t TessarayCtrlDevice::setConfigXml(const std::string&)
{
    TSY_LOG("AmpDevice[%d]: configuration XML not taken: the deck keeps its settings in its projects",
            m_channel->number());
    return -1;
}

int32_t TessarayCtrlDevice::getAssignedProject(std::string& name)
{
    std::lock_guard<TessarayCritSec> hold(m_statusLock);
    name = m_assignedProject;
    return 0;
}

// The project list and its cursor are the deck's, shared by its connections: the list lock
// keeps two of them listing at once from tearing them.
int32_t TessarayCtrlDevice::listFirstProject(std::string& name)
{
    std::lock_guard<TessarayCritSec> hold(m_listLock);
    m_projectList.clear();
    if (m_driveDB)
        m_driveDB->getProjects(m_projectList);
    m_projectCursor = 0;
    name.clear();
    if (m_projectList.empty())
        return -12;
    name = m_projectList[m_projectCursor++].name;
    return 0;
}

int32_t TessarayCtrlDevice::listNextProject(std::string& name)
{
    std::lock_guard<TessarayCritSec> hold(m_listLock);
    name.clear();
    if (m_projectCursor >= m_projectList.size())
        return -12;
    name = m_projectList[m_projectCursor++].name;
    return 0;
}

// The project's JSON object with the global settings object added as its last member. The
// project file is found by name in the project store only: a name that is not one path
// component gives no file.
int32_t TessarayCtrlDevice::getProjectConfig(const std::string& name, std::string& json)
{
    QByteArray project;
    readWholeFile(projectSettingsPath(getSyscfg(), name, false), project);
    QByteArray global;
    if (!readWholeFile(GlobalSettings::defaultFilePath(), global))
        return -11;
    const int end = project.lastIndexOf('}');
    json.assign(project.constData(), size_t(end < 0 ? project.size() : end));
    json += " ,";
    json += "\"global_settings\"";
    json += ": ";
    json.append(global.constData(), size_t(global.size()));
    json += "}";
    return 0;
}
