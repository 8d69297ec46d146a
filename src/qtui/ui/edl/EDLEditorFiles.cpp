/*
 * Moves the edit list between disk and the model. Opening a file and starting anew both build
 * fresh entries and hand them to resetList, which swaps the rows, clears the undo stack and sets
 * the path; the dirty flag is set after it. Saving runs the other way, from the model's entries
 * through a plain list to the writer, and touches path and flag only once the write has succeeded.
 */
#include "qtui/ui/edl/EDLEditor.h"

#include "qtui/ui/PostPopup.h"

#include <QFileInfo>

QString EDLEditor::filename() const { return m_filepath.isEmpty() ? QString() : QFileInfo(m_filepath).fileName(); }

const QStringList& EDLEditor::edlSaveFileFilters()
{
    static const QStringList filters{QStringLiteral("*.cdl"), QStringLiteral("*.csv")};
    return filters;
}

const QStringList& EDLEditor::edlLoadFileFilters()
{
    static const QStringList filters = edlSaveFileFilters() + QStringList{QStringLiteral("*.edl")};
    return filters;
}

QString EDLEditor::applySaveSuffix(const QString& filename)
{
    // Only the last component is searched, so a dot in a folder name is no extension: "v1.csv/cut"
    // becomes "v1.csv/cut.cdl", and "cut.edl" becomes "cut.edl.cdl".
    const QString name = QFileInfo(filename).fileName();
    const int dot = name.lastIndexOf('.');
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    if (edlSaveFileFilters().contains(QStringLiteral("*.") + suffix, Qt::CaseSensitive))
        return filename;
    return filename + QStringLiteral(".cdl");
}

void EDLEditor::resetList(EDLEntryList entries, const QString& path)
{
    m_model->resetSegments(std::move(entries));
    applySelectionRule();
    // The recorded actions were made for the old rows and would act on the wrong ones in the new
    // list.
    if (!m_undo.empty()) {
        m_undo.clear();
        emit canUndoChanged();
    }
    if (m_filepath != path) {
        m_filepath = path;
        emit filepathChanged();
    }
}

void EDLEditor::newFile()
{
    resetList({std::make_shared<EDLEntry>(TessarayEDLSegment())}, QString());
    markDirty(true);
}

void EDLEditor::openFile(const QString& filename)
{
    const std::string path = filename.toUtf8().toStdString();
    TessarayEditList list;
    const bool read = isEdlFileName(path) ? readEditListFromEDLFile(list, path) : readWholeEditListFromCSVFile(list, path);
    EDLEntryList entries;
    for (const TessarayEDLSegment& segment : list)
        entries.push_back(std::make_shared<EDLEntry>(segment));
    // A list read in part carries no file: saved under that file's name, it would replace what
    // could not be read.
    resetList(std::move(entries), read ? filename : QString());
    markDirty(!read);
    // A name with no file behind it gets no popup; the list is then still dirty and without a
    // path.
    if (!read && QFileInfo::exists(filename))
        postPopup<EDLEditor>(m_popups, PopupBox::TYPE_ERROR,
                             tr("The edit list %1 could not be read whole.").arg(QFileInfo(filename).fileName()),
                             nullptr);
}

void EDLEditor::saveFile(const QString& filename)
{
    EDLEntryList snapshot = m_model->segments();
    TessarayEditList list;
    for (const auto& entry : snapshot)
        list.push_back(entry->segment());
    const QString completed = applySaveSuffix(filename);
    if (!writeEditListToCSVFile(list, completed.toUtf8().toStdString())) {
        postPopup<EDLEditor>(m_popups, PopupBox::TYPE_ERROR,
                             tr("The edit list could not be saved to %1.").arg(QFileInfo(completed).fileName()), nullptr);
        return;
    }
    if (m_filepath != completed) {
        m_filepath = completed;
        emit filepathChanged();
    }
    markDirty(false);
}
