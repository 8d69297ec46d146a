/*
 * Turns clip-database records into rows and formats their codes as text each time a view asks for
 * a role. A reload takes the rows and the folder's journal names together, between saving and
 * restoring the selection, so that data() can answer the recover role from memory without touching
 * the disk. Adding, renaming and removing single takes goes through the base class, which also
 * keeps the selection by id; the journal names stay as the last reload found them.
 */
#include "qtui/ui/models/TakeModel.h"

#include "qtui/ui/models/ListRoles.h"
#include "qtui/ui/models/TakeFolder.h"
#include "utils/DriveMap.h"
#include "utils/FrameRate.h"
#include "utils/MediaCodeTexts.h"
#include "utils/QualityTexts.h"
#include "utils/TessarayTimecode.h"

#include <QDir>
#include <QLocale>

#include <algorithm>

namespace {

// Hours, minutes, seconds and frames of a frame count at the take's timecode base; ";" before
// the frames in drop frame, which only bases 30 and 60 have; at 50 and 60 the frame number
// counts pairs of frames.
QString timecodeText(int64_t frames, const TYDbTakeInfo& take)
{
    // The base depends on the scan as well as the rate, so the take's interlaced flag has to go
    // along with its fps.
    const int32_t base = getTimecodeBase(take.fps, take.interlaced != 0);
    const TessarayTimecode timecode(uint32_t(frames), take.dropframe != 0, base);
    return QString::fromStdString(timecode.toString({.halveFrames = true}));
}

QString audioChannelsText(int64_t count)
{
    // One channel has a text of its own; every other count, 0 included, takes the plural.
    if (count == 1)
        return TakeModel::tr("1 channel");
    return TakeModel::tr("%1 channels").arg(count);
}

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// The take's name without surrounding blanks, folder and extension.
QString bareName(const std::string& name)
{
    QString bare = QString::fromStdString(name).trimmed();
    // The later of the two slashes ends the folder, so both path styles work. Without a slash both
    // searches give -1, and mid(0) keeps the whole name. "E:\Project\shot.v2.mov" becomes
    // "shot.v2.mov" here and "shot.v2" below, as only the last dot starts the extension.
    bare = bare.mid(std::max(bare.lastIndexOf('/'), bare.lastIndexOf('\\')) + 1);
    const int dot = bare.lastIndexOf('.');
    return dot < 0 ? bare : bare.left(dot);
}

} // namespace

TakeModel::TakeModel(QObject* parent) : RecordListModel(parent) {}

void TakeModel::updateModel(const TakeFolder& folder)
{
    // Must come before the reset, while the old rows are still there; restoreSelection() runs
    // after endResetModel(), when the new rows can be matched by id.
    saveSelection();
    beginResetModel();
    m_rows.clear();
    folder.fillTakes(m_rows);
    // A folder the database cannot name has no journal entries to look at.
    m_journalNames.clear();
    std::string fullName;
    if (folder.folderFullName(fullName)) {
        const QDir dir(QString::fromStdString(nativePath(fullName)));
        // Files and folders both count as journal entries, and the Hidden and System flags keep
        // entries with those attributes from being left out.
        const QStringList names =
            dir.entryList({QStringLiteral("*_journal")}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        m_journalNames = QSet<QString>(names.begin(), names.end());
    }
    endResetModel();
    restoreSelection();
}

QStringList TakeModel::journalNames() const
{
    // A QSet has no fixed order, so the names are sorted to give callers the same list each time.
    QStringList names(m_journalNames.begin(), m_journalNames.end());
    names.sort();
    return names;
}

void TakeModel::getAllTakes(std::vector<TYDbTakeInfo>& takes) const
{
    takes.clear();
    for (const TakeItem& row : m_rows)
        takes.push_back(row.info);
}

bool TakeModel::getSelectedTakes(std::vector<TYDbTakeInfo>& takes) const
{
    takes.clear();
    // The selection holds ids, not rows, so each one is looked up anew; an id without a row is
    // skipped. The result is true even when no take was found, so callers must look at the list
    // itself.
    for (TYInt64 id : selectedIds()) {
        const int row = rowOfId(id);
        if (row >= 0)
            takes.push_back(m_rows[size_t(row)].info);
    }
    return true;
}

void TakeModel::addTake(const TakeItem& item) { addRow(item); }

void TakeModel::renameTake(TYInt64 id, const std::string& name)
{
    // The base finds the row by id and applies the change to it; only the name in the record
    // changes, and m_journalNames is not looked up again here.
    renameRow(id, [&name](TakeItem& item) { item.info.name = name; });
}

int TakeModel::removeTake(TYInt64 id) { return removeRow(id); }

QVariant TakeModel::data(const QModelIndex& index, int role) const
{
    // Rejects an invalid index, one of another model or one past the rows, so the vector access
    // below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TakeItem& row = m_rows[size_t(index.row())];
    const TYDbTakeInfo& take = row.info;
    switch (role) {
    case ListRole::Name:
        return text(take.name);
    case ListRole::Selected:
        return isSelected(take.id);
    case ListRole::Start:
        return timecodeText(take.startTimecodeFrames, take);
    case ListRole::Duration:
        return timecodeText(take.durationFrames, take);
    case ListRole::Thumbnail:
        // Gives the take's id rather than a picture; HasThumbnail tells whether the database held
        // one when the row was made.
        return qint64(take.id);
    case ListRole::HasThumbnail:
        return row.hasThumbnail;
    case ListRole::Codec:
        return text(codecToString(take.codec));
    case ListRole::Wrapper:
        return text(wrapperToLongString(take.wrapper));
    case ListRole::Quality:
        // The quality code is turned into text together with the codec, so both must come from the
        // same take.
        return text(qualityToString(take.quality, take.codec));
    case ListRole::Resolution:
        return text(resolutionToString(take.resolution));
    case ListRole::Fps:
        return text(frameRateToString(take.fps));
    case ListRole::AudioChannels:
        return audioChannelsText(take.audioChannels);
    case ListRole::Recover:
        // A take named "A001" is marked for recovery when the folder held "A001_journal" at the
        // last reload. The name is compared exactly as stored, without the trimming that
        // bareName() does.
        return m_journalNames.contains(text(take.name) + QStringLiteral("_journal"));
    case ListRole::DateModified:
        return row.modified;
    case ListRole::DateModifiedString:
        // A row without a file time shows an empty text; otherwise the date follows the default
        // locale's short format. DateModified above hands out the date itself, which can be
        // compared as a time.
        return row.modified.isNull() ? QString() : QLocale().toString(row.modified, QLocale::ShortFormat);
    case ListRole::PixelFormat:
        return text(pixelFormatToShortString(take.pixelFormat));
    default:
        return {};
    }
}

QHash<int, QByteArray> TakeModel::roleNames() const
{
    // Built once and shared by all instances. A role added to data() also needs a name here before
    // QML can read it by name.
    static const QHash<int, QByteArray> names{
        {ListRole::Name, "name"},
        {ListRole::Selected, "selected"},
        {ListRole::Start, "start"},
        {ListRole::Duration, "duration"},
        {ListRole::Thumbnail, "thumbnail"},
        {ListRole::HasThumbnail, "hasThumbnail"},
        {ListRole::Codec, "codec"},
        {ListRole::Wrapper, "wrapper"},
        {ListRole::Quality, "quality"},
        {ListRole::Resolution, "resolution"},
        {ListRole::Fps, "fps"},
        {ListRole::AudioChannels, "audioChannels"},
        {ListRole::Recover, "recover"},
        {ListRole::DateModified, "dateModified"},
        {ListRole::DateModifiedString, "dateModifiedString"},
        {ListRole::PixelFormat, "pixelFormat"},
    };
    return names;
}

QString TakeModel::currentText() const
{
    // No selection gives a null pointer, hence the empty text.
    const TakeItem* first = firstSelected();
    return first ? bareName(first->info.name) : QString();
}
