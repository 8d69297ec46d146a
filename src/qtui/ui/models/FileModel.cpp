/*
 * Lists a folder's files as rows and keeps two kinds of selection: a single current row, and one
 * mark per row for multiple selection. updateModel collects the files for each name filter and
 * passes them to reload, which replaces the rows and clears both selections. Clicks reach click,
 * which toggles a mark or moves the current row depending on the mode. m_marks must stay as long
 * as m_files, since both are indexed by the same row.
 */
#include "qtui/ui/models/FileModel.h"

#include "qtui/ui/models/DirModel.h"
#include "qtui/ui/models/ListRoles.h"
#include "system/TessarayFileMgr.h"

#include <QLocale>
#include <QRegularExpression>

#include <string>

namespace {

// The files of `folder` whose names match the wildcard `pattern` in either letter case.
void appendMatching(const QString& folder, const QString& pattern, QList<QFileInfo>& files)
{
    // The converted wildcard is anchored at both ends: "*.csv" takes "list.CSV" but not
    // "list.csv.bak".
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    TessarayFileMgr::listDirectory(
            folder.toStdString(), true, false, false,
            [&](const std::string& path, bool) {
                const QFileInfo file(QString::fromStdString(path));
                if (match.match(file.fileName()).hasMatch())
                    files.append(file);
                return true;
            },
            "*", true);
}

QString shortDateTime(const QDateTime& time)
{
    return QLocale().toString(time, QLocale::ShortFormat);
}

} // namespace

FileModel::FileModel(QObject* parent) : QAbstractListModel(parent) {}

void FileModel::showNoFolder()
{
    reload({});
}

void FileModel::updateModel(QDir dir)
{
    const QString folder = dir.absolutePath();
    QList<QFileInfo> files;
    const QStringList filters = dir.nameFilters();
    // Without name filters every listed file is wanted; with them, the rows come in the order of
    // the filters.
    if (filters.isEmpty())
        appendMatching(folder, QStringLiteral("*"), files);
    for (const QString& filter : filters)
        appendMatching(folder, filter, files);
    reload(std::move(files));
}

void FileModel::reload(QList<QFileInfo> files)
{
    // Noted before the index is cleared, so that the change is announced only if there was a
    // current row to lose.
    const bool hadCurrent = m_currentIndex != -1;
    beginResetModel();
    m_files = std::move(files);
    // Marks belong to row numbers, not to files, so old ones would land on other files after a new
    // listing.
    m_marks.assign(size_t(m_files.size()), false);
    // Inside the reset no layout change may be announced; the current row goes quietly and is
    // announced once the rows are there.
    m_currentIndex = -1;
    endResetModel();
    if (hadCurrent)
        emit currentIndexChanged();
}

void FileModel::handleClickByIndex(int index)
{
    // While only folders can be chosen, clicks on files do nothing; selectNone calls click
    // directly and still works then.
    if (!m_onlyDirectories)
        click(index);
}

void FileModel::selectNone()
{
    click(-1);
}

void FileModel::click(int index)
{
    // In multiple selection a valid row only flips its mark and leaves the current row as it is.
    // An index outside the rows, such as the -1 of selectNone, goes on to the single-row path
    // below.
    if (m_multiselect && index >= 0 && size_t(index) < m_marks.size()) {
        m_marks[size_t(index)] = !m_marks[size_t(index)];
        emit dataChanged(this->index(index), this->index(index));
        return;
    }
    // A repeated click on the current row announces nothing, unlike in the folder columns.
    if (index == m_currentIndex)
        return;
    emit layoutAboutToBeChanged();
    m_currentIndex = index;
    emit layoutChanged();
    // Comes after the layout change has ended, so a listener may list the files anew, which starts
    // a model reset.
    emit currentIndexChanged();
}

QString FileModel::shownName(const QFileInfo& file) const
{
    // Without its last extension: "list.2024.csv" shows "list.2024".
    return m_showExtension ? file.fileName() : file.completeBaseName();
}

QString FileModel::currentFileName() const
{
    // The index is stored unchecked by click, so its range is tested here.
    return m_currentIndex >= 0 && m_currentIndex < m_files.size() ? shownName(m_files[m_currentIndex]) : QString();
}

QStringList FileModel::selectedFilePaths() const
{
    QStringList paths;
    // The paths come in row order, not in the order the files were marked.
    for (size_t row = 0; row < m_marks.size(); ++row) {
        if (m_marks[row])
            paths.append(QDir::toNativeSeparators(m_files[int(row)].absoluteFilePath()));
    }
    return paths;
}

int FileModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant FileModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QFileInfo& file = m_files[index.row()];
    switch (role) {
    case ListRole::Name:
        return shownName(file);
    case ListRole::Selected:
        // Keeps files from looking chosen while only folders can be, even if a mark or a current
        // row is still stored.
        if (m_onlyDirectories)
            return false;
        return m_multiselect ? bool(m_marks[size_t(index.row())]) : index.row() == m_currentIndex;
    case ListRole::DateCreated:
        return creationTime(file);
    // The text roles give the same times as the date roles, in the short format of the default
    // locale.
    case ListRole::DateCreatedString:
        return shortDateTime(creationTime(file));
    case ListRole::DateModified:
        return file.lastModified();
    case ListRole::DateModifiedString:
        return shortDateTime(file.lastModified());
    default:
        // The list's other roles are empty texts; Qt's own roles (size hints, fonts) stay unset,
        // as views expect values of their types there or none.
        return role > Qt::UserRole ? QVariant(QString()) : QVariant();
    }
}

QHash<int, QByteArray> FileModel::roleNames() const
{
    // QML delegates can use only the roles named here; a role that data answers also needs an
    // entry in this table to be reached by name.
    static const QHash<int, QByteArray> names{{ListRole::Name, "name"},
                                              {ListRole::Selected, "selected"},
                                              {ListRole::DateCreated, "dateCreated"},
                                              {ListRole::DateCreatedString, "dateCreatedString"},
                                              {ListRole::DateModified, "dateModified"},
                                              {ListRole::DateModifiedString, "dateModifiedString"}};
    return names;
}
