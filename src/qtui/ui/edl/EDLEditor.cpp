/*
 * Edits the segments held by m_model and records how to reverse each insertion, removal,
 * replacement and change of the drop flag. Such an operation first pushes its undo action, which
 * also marks the list dirty, and then changes the model. undo runs the newest action on the model
 * directly, so undoing pushes nothing itself. After rows come or go, applySelectionRule brings the
 * selected index back into range.
 */
#include "qtui/ui/edl/EDLEditor.h"

#include "qtui/ui/PostPopup.h"
#include "qtui/ui/QmlModule.h"

#include <utility>

namespace {

// Column 0 holds the file name and column 1 the proxy name; the getters and the replace methods
// rely on this order.
constexpr size_t kNameColumns = 2;

// Frames since 00:00:00:00 at `base`, the dropped numbers left out for a drop-frame value
// whatever the base (a timecode at base 30 keeps its drop flag).
uint32_t frameCount(const TessarayTimecodeValue& value, uint32_t base)
{
    return TessarayTimecode(value, 30).toFrames(static_cast<int32_t>(base));
}

} // namespace

EDLEditor::EDLEditor(QObject* parent) : QObject(parent), m_model(new EDLModel(this)) { applySelectionRule(); }

EDLEditor::~EDLEditor() = default;

void EDLEditor::setSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

int EDLEditor::maxIndex() const { return m_model->rowCount() - 1; }

void EDLEditor::pushUndo(UndoAction action)
{
    // Noted before the push, because canUndoChanged is due only when the stack stops being empty;
    // undo emits it when the stack is empty again.
    const bool wasEmpty = m_undo.empty();
    m_undo.push_back(std::move(action));
    markDirty(true);
    if (wasEmpty)
        emit canUndoChanged();
}

void EDLEditor::markDirty(bool dirty)
{
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    emit dirtyStateChanged();
}

// An empty list has selection -1, and a list that gains its first entry selects it. With three
// entries and row 2 selected, removing that row leaves a count of 2, so the selection moves to row
// 1.
void EDLEditor::applySelectionRule()
{
    const int before = m_selectedIndex;
    const int count = m_model->rowCount();
    if (count == 0)
        m_selectedIndex = -1;
    else if (m_selectedIndex == -1)
        m_selectedIndex = 0;
    else if (m_selectedIndex >= count)
        m_selectedIndex = count - 1;
    if (m_selectedIndex != before)
        emit selectedIndexChanged();
}

void EDLEditor::insertEntry(int row, const QString& in, const QString& out)
{
    // The row kept in the action stays right because actions run strictly newest first: when this
    // one runs, later edits have been reversed and the new entry is at that row again.
    EDLModel* const model = m_model;
    pushUndo([model, row] { model->removeSegment(row); });
    TessarayEDLSegment segment(editListTimecode(in.toStdString()), editListTimecode(out.toStdString()), kNameColumns);
    m_model->insertSegment(row, segment);
    applySelectionRule();
}

void EDLEditor::insertBefore(const QString& in, const QString& out)
{
    if (m_selectedIndex < 0)
        return;
    // The selection stays on its entry, which moves down a row.
    const int row = m_selectedIndex++;
    insertEntry(row, in, out);
}

// With nothing selected the index is -1, so the entry goes in at row 0.
void EDLEditor::insertAfter(const QString& in, const QString& out) { insertEntry(m_selectedIndex + 1, in, out); }

void EDLEditor::append(const QString& in, const QString& out) { insertEntry(m_model->rowCount(), in, out); }

void EDLEditor::remove()
{
    if (!hasSelection())
        return;
    const int row = m_selectedIndex;
    // Copied before the removal, since the action must put back the timecodes and names as they
    // were.
    const TessarayEDLSegment removed = m_model->segmentAt(row);
    EDLModel* const model = m_model;
    pushUndo([model, row, removed] { model->insertSegment(row, removed); });
    m_model->removeSegment(row);
    applySelectionRule();
}

// The last step shared by the three replace methods. It stores the whole old segment, so one undo
// reverses the edit whichever part changed. The caller must have checked the index.
void EDLEditor::replaceEntry(int index, TessarayEDLSegment segment)
{
    const TessarayEDLSegment old = m_model->segmentAt(index);
    EDLModel* const model = m_model;
    pushUndo([model, index, old] { model->replaceSegment(index, old); });
    // Missing name columns are added empty and surplus ones dropped, and columnCount has to agree.
    // The copy held for undo keeps its own columns.
    segment.columns.resize(kNameColumns);
    segment.columnCount = kNameColumns;
    m_model->replaceSegment(index, segment);
}

void EDLEditor::replace(const QString& in, const QString& out, int index)
{
    if (index < 0 || index > maxIndex())
        return;
    // Starting from the present segment keeps its names while the two timecodes change.
    TessarayEDLSegment segment = m_model->segmentAt(index);
    segment.in = editListTimecode(in.toStdString());
    segment.out = editListTimecode(out.toStdString());
    replaceEntry(index, segment);
}

bool EDLEditor::acceptName(const QString& name) const
{
    if (isEditListCSVField(name.toStdString()))
        return true;
    // Line breaks become spaces in the message only; the name is refused, not repaired.
    postPopup<EDLEditor>(m_popups, PopupBox::TYPE_ERROR,
                         tr("The name \"%1\" holds a comma or a line break, which an edit list cannot keep.")
                                 .arg(QString(name).replace('\n', ' ').replace('\r', ' ')),
                         nullptr);
    return false;
}

void EDLEditor::replaceFilename(const QString& filename, int index)
{
    // The index is tested first, so a row that does not exist brings up no popup. A refused name
    // returns before anything is pushed for undo.
    if (index < 0 || index > maxIndex() || !acceptName(filename))
        return;
    TessarayEDLSegment segment = m_model->segmentAt(index);
    segment.columns.resize(kNameColumns);
    segment.columns[0] = filename.toStdString();
    replaceEntry(index, segment);
}

void EDLEditor::replaceProxyname(const QString& proxyname, int index)
{
    if (index < 0 || index > maxIndex() || !acceptName(proxyname))
        return;
    TessarayEDLSegment segment = m_model->segmentAt(index);
    // Makes sure that column 1 exists before it is written, however many columns the segment came
    // with.
    segment.columns.resize(kNameColumns);
    segment.columns[1] = proxyname.toStdString();
    replaceEntry(index, segment);
}

void EDLEditor::undo()
{
    if (m_undo.empty())
        return;
    // Taken off the stack before it runs, so anything that reacts to the model's change already
    // finds the stack without it.
    const UndoAction action = std::move(m_undo.back());
    m_undo.pop_back();
    action();
    if (m_undo.empty())
        emit canUndoChanged();
    // The action touched the model alone, so the selection is corrected here.
    applySelectionRule();
    markDirty(true);
}

bool EDLEditor::getCurrentDrop() const { return hasSelection() && m_model->segmentAt(m_selectedIndex).in.dropFrame; }

// setDrop gets no row, so the flag goes to the model as a whole, while getCurrentDrop reads it
// from the selected entry's in point.
void EDLEditor::setCurrentDrop(bool drop)
{
    EDLModel* const model = m_model;
    pushUndo([model, drop] { model->setDrop(!drop); });
    m_model->setDrop(drop);
}

void EDLEditor::setTimebase(uint timebase) { m_model->setTimebase(timebase); }

QString EDLEditor::getCurrentInPoint() const
{
    // With nothing selected, the text is that of a default timecode value.
    return QString::fromStdString(editListTimecodeText(hasSelection() ? m_model->segmentAt(m_selectedIndex).in
                                                                      : TessarayTimecodeValue()));
}

QString EDLEditor::getCurrentOutPoint() const
{
    return QString::fromStdString(editListTimecodeText(hasSelection() ? m_model->segmentAt(m_selectedIndex).out
                                                                      : TessarayTimecodeValue()));
}

quint64 EDLEditor::getCurrentDuration() const
{
    if (!hasSelection())
        return 0;
    const TessarayEDLSegment segment = m_model->segmentAt(m_selectedIndex);
    const uint32_t base = m_model->timebase();
    const uint32_t in = frameCount(segment.in, base);
    const uint32_t out = frameCount(segment.out, base);
    // The out point is not counted: 00:00:01:00 to 00:00:02:00 at base 25 is 50 - 25 = 25 frames.
    // The counts are unsigned, so an out point before the in point would wrap to a huge number; it
    // gives 0 instead.
    return out > in ? out - in : 0;
}

QString EDLEditor::getCurrentFilename() const
{
    return hasSelection() ? QString::fromStdString(m_model->segmentAt(m_selectedIndex).column(0)) : QString();
}

QString EDLEditor::getCurrentProxyname() const
{
    return hasSelection() ? QString::fromStdString(m_model->segmentAt(m_selectedIndex).column(1)) : QString();
}

void EDLEditor::registerQmlType(const QmlModule& module) { module.creatable<EDLEditor>("EDLEditor"); }
