// The edit-list editor: each edit and its undo as rows, selection and notifications in their
// order; the read-outs of the selected entry; opening ".edl" and comma-separated files, saving
// under a completed name, and what a failed open or save leaves behind.

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "qtui/ui/PopupBox.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/edl/EDLEditor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The editor's and its model's notifications, by name, in the order they came.
class Notifications {
public:
    // The model pointer is read once here, so the log covers the model the editor has at this
    // moment. Notifications sent before construction are not recorded.
    explicit Notifications(EDLEditor& editor)
    {
        record(&editor, &EDLEditor::selectedIndexChanged, "selection");
        record(&editor, &EDLEditor::canUndoChanged, "canUndo");
        record(&editor, &EDLEditor::filepathChanged, "filepath");
        record(&editor, &EDLEditor::dirtyStateChanged, "dirty");
        EDLModel* model = editor.model();
        record(model, &QAbstractItemModel::rowsInserted, "inserted");
        record(model, &QAbstractItemModel::rowsRemoved, "removed");
        record(model, &QAbstractItemModel::dataChanged, "changed");
        record(model, &QAbstractItemModel::modelReset, "reset");
    }
    // Returns the names so far and empties the log, so that a test can drain the setup's
    // notifications and then compare just those of the next step.
    std::string take() { return std::exchange(m_names, {}); }

private:
    // Takes any signal whatever its arguments, since Qt lets a slot without parameters receive
    // them.
    template <class Sender, class Signal>
    void record(Sender* sender, Signal signal, const char* name)
    {
        // With m_context as the receiver, the connection ends when this object is destroyed, so
        // the lambda never runs with a dangling `this`. `name` is kept as a bare pointer and has
        // to outlive the connection, which string literals do.
        QObject::connect(sender, signal, &m_context, [this, name] { m_names += std::string(m_names.empty() ? "" : " ") + name; });
    }

    QObject m_context;
    std::string m_names;
};

// The rows by the seconds of their in points ("1,2,3"); the new entries the tests make start at 9 s.
std::string rows(const EDLEditor& editor)
{
    // Hours, minutes and frames are ignored: an entry starting at 01:00:00:00 shows as "0", and an
    // empty list gives an empty string.
    std::string all;
    const EDLModel& model = *editor.model();
    for (int row = 0; row < model.rowCount(); ++row)
        all += (row ? "," : "") + std::to_string(model.segmentAt(row).in.seconds);
    return all;
}

std::string writeText(const std::string& path, const std::string& content)
{
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned. Binary mode keeps line ends as given, which the byte comparisons rely
    // on.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Rows 1 to `count` (in at n s, out at n s 10 frames, file "fn", proxy "pn").
std::string csvRows(int count)
{
    // Holds for counts up to 9, since a single digit is put behind a fixed "0". Row 2 is
    // "00:00:02:00,00:00:02:10,f2,p2".
    std::string text;
    for (int n = 1; n <= count; ++n)
        text += "00:00:0" + std::to_string(n) + ":00,00:00:0" + std::to_string(n) + ":10,f" + std::to_string(n) + ",p" +
                std::to_string(n) + "\r\n";
    return text;
}

// The lists here have at most four rows, so a 9 in the result of rows() can only be the new entry.
const QString kNew = QStringLiteral("00:00:09:00");
const QString kNewOut = QStringLiteral("00:00:09:05");

// An edit on a list of `count` rows with row `selection` selected, and what it leaves.
struct EditCase {
    // Printed with a failing check to tell the cases apart.
    const char* name;
    int count;
    int selection;
    std::function<void(EDLEditor&)> edit;
    const char* rows;
    int selected;
    // The names exactly as Notifications joins them, separated by spaces; empty when nothing may
    // be announced.
    const char* notes;
};

// An editor with a list of known rows in a folder of its own. With count 0 no file is opened and
// the editor stays as constructed. The notifications of opening and selecting are drained, so a
// test sees just its own.
struct EditorRig {
    EditorRig(int count, int selection)
    {
        if (count > 0)
            editor.openFile(QString::fromStdString(writeText(folder / "list.cdl", csvRows(count))));
        // -1 is a valid argument and means that no row is selected.
        editor.setSelectedIndex(selection);
        notes.take();
    }
    // The folder comes first so that the constructor can write into it, and the editor before the
    // notifications that connect to it.
    TempFolder folder;
    EDLEditor editor;
    Notifications notes{editor};
};

} // namespace

TEST(EDLEditor, EditsAsRowsSelectionAndNotifications)
{
    // The dirty and undo states are announced before the row signal and the selection last, so a
    // selection listener already finds the new rows. With no selection, insertAfter() puts the
    // entry at row 0 and selects it, while insertBefore() does nothing. Inserting before row 2
    // moves the index to 3 without a selection notice, because the selected entry is the same one.
    const EditCase cases[] = {
        {"append on an empty list", 0, -1, [](EDLEditor& e) { e.append(kNew, kNewOut); }, "9", 0,
         "dirty canUndo inserted selection"},
        {"insert after with no selection", 3, -1, [](EDLEditor& e) { e.insertAfter(kNew, kNewOut); }, "9,1,2,3", 0,
         "dirty canUndo inserted selection"},
        {"insert after the selection", 3, 1, [](EDLEditor& e) { e.insertAfter(kNew, kNewOut); }, "1,2,9,3", 1,
         "dirty canUndo inserted"},
        {"insert before keeps the selected entry", 3, 2, [](EDLEditor& e) { e.insertBefore(kNew, kNewOut); },
         "1,2,9,3", 3, "dirty canUndo inserted"},
        {"insert before with no selection", 3, -1, [](EDLEditor& e) { e.insertBefore(kNew, kNewOut); }, "1,2,3", -1,
         ""},
        {"append at the end", 3, 0, [](EDLEditor& e) { e.append(kNew, kNewOut); }, "1,2,3,9", 0,
         "dirty canUndo inserted"},
        {"remove a middle row", 3, 1, [](EDLEditor& e) { e.remove(); }, "1,3", 1, "dirty canUndo removed"},
        {"remove the last row", 3, 2, [](EDLEditor& e) { e.remove(); }, "1,2", 1,
         "dirty canUndo removed selection"},
        {"remove the only row", 1, 0, [](EDLEditor& e) { e.remove(); }, "", -1, "dirty canUndo removed selection"},
        {"remove with no selection", 3, -1, [](EDLEditor& e) { e.remove(); }, "1,2,3", -1, ""},
        {"replace the in and out", 3, 0, [](EDLEditor& e) { e.replace(kNew, kNewOut, 2); }, "1,2,9", 0,
         "dirty canUndo changed"},
        {"replace at index -1", 3, 0, [](EDLEditor& e) { e.replace(kNew, kNewOut, -1); }, "1,2,3", 0, ""},
        {"replace the file name", 3, 0, [](EDLEditor& e) { e.replaceFilename("x.mov", 1); }, "1,2,3", 0,
         "dirty canUndo changed"},
        {"drop frame on an empty list", 0, -1, [](EDLEditor& e) { e.setCurrentDrop(true); }, "", -1, "dirty canUndo"},
        {"the timebase is no edit", 3, 0, [](EDLEditor& e) { e.setTimebase(25); }, "1,2,3", 0, "changed"},
    };
    for (const auto& c : cases) {
        // A fresh rig per case starts clean with an empty undo stack, so any edit must announce
        // both "dirty" and "canUndo".
        EditorRig rig(c.count, c.selection);
        c.edit(rig.editor);
        EXPECT_EQ(rows(rig.editor), c.rows) << c.name;
        EXPECT_EQ(rig.editor.selectedIndex(), c.selected) << c.name;
        EXPECT_EQ(rig.notes.take(), c.notes) << c.name;
        // The expected flags are derived from the expected notes: on a fresh editor an edit is
        // exactly what makes "canUndo" appear.
        const bool edited = std::string(c.notes).find("canUndo") != std::string::npos;
        EXPECT_EQ(rig.editor.canUndo(), edited) << c.name;
        EXPECT_EQ(rig.editor.dirtyState(), edited) << c.name;
    }
}

TEST(EDLEditor, UndoRestoresTheRowsButNotTheSelection)
{
    // The rows, selection and notifications after the undo.
    const EditCase cases[] = {
        {"insert before at row 2 of 4", 4, 2, [](EDLEditor& e) { e.insertBefore(kNew, kNewOut); }, "1,2,3,4", 3,
         "removed canUndo"},
        {"insert before at row 2 of 3: the last row", 3, 2, [](EDLEditor& e) { e.insertBefore(kNew, kNewOut); },
         "1,2,3", 2, "removed canUndo selection"},
        {"remove", 3, 1, [](EDLEditor& e) { e.remove(); }, "1,2,3", 1, "inserted canUndo"},
        {"remove the only row", 1, 0, [](EDLEditor& e) { e.remove(); }, "1", 0, "inserted canUndo selection"},
        {"replace", 3, 0, [](EDLEditor& e) { e.replace(kNew, kNewOut, 1); }, "1,2,3", 0, "changed canUndo"},
    };
    for (const auto& c : cases) {
        EditorRig rig(c.count, c.selection);
        c.edit(rig.editor);
        // Drops the edit's own notifications, leaving those of the undo.
        rig.notes.take();
        // Undo reports the rows first and canUndo after them, the reverse of an edit. Inserting
        // before row 2 moves the selection to 3. With four rows left after the undo, 3 is still a
        // valid index and stays, now on the fourth entry; with three rows it is past the end and
        // becomes 2, which is announced.
        rig.editor.undo();
        EXPECT_EQ(rows(rig.editor), c.rows) << c.name;
        EXPECT_EQ(rig.editor.selectedIndex(), c.selected) << c.name;
        EXPECT_EQ(rig.notes.take(), c.notes) << c.name;
        EXPECT_FALSE(rig.editor.canUndo()) << c.name;
        // Undoing the sole edit does not make the list clean again.
        EXPECT_TRUE(rig.editor.dirtyState()) << c.name;
    }

    // Two edits, two undos: canUndo changes with the first edit and the second undo only, and
    // the list stays dirty; an empty stack does nothing.
    EditorRig rig(2, 0);
    rig.editor.replaceFilename("x.mov", 0);
    // The list is already dirty and undoable, so this second edit announces just the changed row.
    rig.editor.replaceProxyname("x_proxy.mov", 0);
    EXPECT_EQ(rig.notes.take(), "dirty canUndo changed changed");
    EXPECT_EQ(rig.editor.getCurrentFilename() + "|" + rig.editor.getCurrentProxyname(), "x.mov|x_proxy.mov");
    rig.editor.undo();
    // The latest edit goes first: the proxy name is back to p1 while the file name keeps its edit.
    EXPECT_EQ(rig.editor.getCurrentFilename() + "|" + rig.editor.getCurrentProxyname(), "x.mov|p1");
    EXPECT_EQ(rig.notes.take(), "changed");
    rig.editor.undo();
    EXPECT_EQ(rig.editor.getCurrentFilename() + "|" + rig.editor.getCurrentProxyname(), "f1|p1");
    EXPECT_EQ(rig.notes.take(), "changed canUndo");
    EXPECT_TRUE(rig.editor.dirtyState());
    rig.editor.undo();
    EXPECT_EQ(rig.notes.take(), "");
}

// The drop choice covers the whole list, and its undo sets the opposite on every entry.
TEST(EDLEditor, DropFrameAppliesToEveryEntry)
{
    TempFolder folder;
    EDLEditor editor;
    editor.openFile(QString::fromStdString(
            writeText(folder / "mixed.csv", "00:00:01;00,00:00:02;00\n00:00:03:00,00:00:04:00\n")));
    // Selects the second entry, the one without drop frame in the file, since getCurrentDrop()
    // reports the selected entry.
    editor.setSelectedIndex(1);
    EXPECT_FALSE(editor.getCurrentDrop());
    editor.setCurrentDrop(true);
    EXPECT_TRUE(editor.getCurrentDrop());
    EXPECT_EQ(editor.getCurrentInPoint(), "00:00:03;00");
    editor.undo();
    editor.setSelectedIndex(0);
    // The file had 00:00:01;00 here. The undo of "drop on" is "drop off" for the whole list, so
    // this entry does not get its own flag back.
    EXPECT_FALSE(editor.getCurrentDrop());
    EXPECT_EQ(editor.getCurrentInPoint(), "00:00:01:00");
}

// The duration is out minus in as a frame count at the timebase, and 0 when out lies before in.
// From 00:00:59;29 to 00:01:00;02 is one frame, because drop frame has no ;00 or ;01 in that
// minute. At 50 a second counts as 50 frames, not halved.
TEST(EDLEditor, ReadOutsOfTheSelectedEntry)
{
    const struct {
        const char* in;
        const char* out;
        uint timebase;
        quint64 duration;
    } cases[] = {
        {"01:00:00:00", "01:00:01:00", 25, 25},
        {"01:00:00:00", "01:00:00:00", 25, 0},
        {"01:00:01:00", "01:00:00:00", 30, 0},
        {"00:01:00;02", "00:01:00;12", 30, 10},
        {"00:00:59;29", "00:01:00;02", 30, 1},
        {"00:10:00:00", "00:10:01:00", 50, 50},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        EDLEditor editor;
        // Opening a file selects its first entry, so the read-outs below need no
        // setSelectedIndex().
        editor.openFile(QString::fromStdString(
                writeText(folder / "one.csv", std::string(c.in) + "," + c.out + ",a.mov,a_proxy.mov\n")));
        // The timebase affects the duration but not the in and out texts, and it does not make the
        // list dirty.
        editor.setTimebase(c.timebase);
        EXPECT_EQ(editor.getCurrentDuration(), c.duration) << c.in << " " << c.out;
        EXPECT_EQ(editor.getCurrentInPoint().toStdString(), c.in);
        EXPECT_EQ(editor.getCurrentOutPoint().toStdString(), c.out);
        EXPECT_FALSE(editor.dirtyState());
    }
    // Nothing selected.
    EDLEditor editor;
    EXPECT_EQ(editor.selectedIndex(), -1);
    EXPECT_EQ(editor.maxIndex(), -1);
    EXPECT_FALSE(editor.getCurrentDrop());
    EXPECT_EQ(editor.getCurrentInPoint(), "00:00:00:00");
    EXPECT_EQ(editor.getCurrentOutPoint(), "00:00:00:00");
    EXPECT_EQ(editor.getCurrentDuration(), 0u);
    EXPECT_EQ(editor.getCurrentFilename(), "");
    EXPECT_EQ(editor.getCurrentProxyname(), "");
    // A text that is no timecode reads as 00:00:00:00.
    editor.append("1:2:3:4", "00:00:01:00");
    // Appending to an empty list selects the new entry, so the read-outs now come from it.
    EXPECT_EQ(editor.getCurrentInPoint(), "00:00:00:00");
}

// A name with a comma or a line break would shift the columns of the saved list: it is refused
// with a message, and the entry, the undo stack and the dirty state stay as they were.
TEST(EDLEditor, NamesTheListCannotKeepAreRefused)
{
    EditorRig rig(2, 0);
    PopupNotifier popups;
    rig.editor.setPopupNotifier(&popups);
    // A comma, a line feed and a carriage return are each tried as a file name and as a proxy
    // name, on different rows.
    for (const char* name : {"take,1.mov", "take\n1.mov", "take\r1.mov"}) {
        rig.editor.replaceFilename(name, 1);
        rig.editor.replaceProxyname(name, 0);
        // Fatal because the next line uses the pointer.
        ASSERT_NE(popups.popup(), nullptr) << name;
        EXPECT_EQ(popups.popup()->type(), PopupBox::TYPE_ERROR);
        // Closes messages until none is left, so that a message seen in the next pass must belong
        // to the next name.
        while (popups.popup())
            popups.popup()->close();
    }
    EXPECT_EQ(rig.notes.take(), "");
    EXPECT_FALSE(rig.editor.canUndo());
    EXPECT_FALSE(rig.editor.dirtyState());
    // Column 0 holds the file name and column 1 the proxy name.
    EXPECT_EQ(rig.editor.model()->segmentAt(1).column(0), "f2");
    EXPECT_EQ(rig.editor.model()->segmentAt(0).column(1), "p1");
    // Spaces and semicolons do not separate columns, so such a name is taken and raises no
    // message.
    rig.editor.replaceFilename("take 1; v2.mov", 1);
    EXPECT_EQ(rig.editor.model()->segmentAt(1).column(0), "take 1; v2.mov");
    EXPECT_EQ(popups.popup(), nullptr);
}

TEST(EDLEditor, SaveCompletesTheName)
{
    // The suffix is compared with its case, so take.CSV is completed too. An ".edl" name also gets
    // ".cdl", which keeps the edit list itself from being overwritten with comma-separated text. A
    // dot in a folder name is not taken for a suffix.
    const struct {
        const char* given;
        const char* written;
    } cases[] = {
        {"take.csv", "take.csv"},   {"take.cdl", "take.cdl"},         {"take", "take.cdl"},
        {"take.CSV", "take.CSV.cdl"}, {"take.edl", "take.edl.cdl"},   {"a.b/take", "a.b/take.cdl"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        // Needed for the last case, since a save into an absent folder fails.
        std::filesystem::create_directory(folder / "a.b");
        EditorRig rig(2, 1);
        // Makes the list dirty, so that the save has a state to clear and announce.
        rig.editor.replaceFilename("x.mov", 0);
        rig.notes.take();
        const QString written = QString::fromStdString(folder / c.written);
        rig.editor.saveFile(QString::fromStdString(folder / c.given));
        EXPECT_EQ(EDLEditor::applySaveSuffix(QString::fromStdString(folder / c.given)), written) << c.given;
        // Compares the exact bytes, including the CRLF after the last row.
        EXPECT_EQ(readFileText(folder / c.written), "00:00:01:00,00:00:01:10,x.mov,p1\r\n00:00:02:00,00:00:02:10,f2,p2\r\n")
                << c.given;
        EXPECT_EQ(rig.editor.filepath(), written) << c.given;
        // The rig opened another path, list.cdl, so the save changes the path first and then
        // clears the dirty state.
        EXPECT_EQ(rig.notes.take(), "filepath dirty") << c.given;
        // A save keeps the selection and the undo stack.
        EXPECT_EQ(rig.editor.selectedIndex(), 1);
        EXPECT_TRUE(rig.editor.canUndo());
    }
    // ".edl" is offered for loading but not for saving.
    EXPECT_EQ(EDLEditor::edlSaveFileFilters(), (QStringList{"*.cdl", "*.csv"}));
    EXPECT_EQ(EDLEditor::edlLoadFileFilters(), (QStringList{"*.cdl", "*.csv", "*.edl"}));
}

// A list from an ".edl" file saved and opened again: the same segments, each with two columns.
TEST(EDLEditor, ASavedListReadsBackEqualAlsoInPython)
{
    TempFolder folder;
    // The upper-case suffix is on purpose: unlike the save suffix, the one that picks the reader
    // is matched in either case.
    const std::string edl = writeText(folder / "show.EDL", "TITLE: SHOW\r\nFCM: DROP FRAME\r\n\r\n"
                                                          "001  TAPE1 V C 01:00:00:00 01:00:05:00 00:00:00:00 00:00:05:00\r\n"
                                                          "* FROM CLIP NAME: take one\r\n"
                                                          "002  TAPE2 V C 02:10:00:12 02:10:04:00 00:00:05:00 00:00:08:18\r\n");
    EDLEditor editor;
    editor.openFile(QString::fromStdString(edl));
    // Both in points fall on second 0 (01:00:00 and 02:10:00), so this proves the row count more
    // than the times.
    ASSERT_EQ(rows(editor), "0,0");
    EXPECT_EQ(editor.filename(), "show.EDL");
    EXPECT_FALSE(editor.dirtyState());
    // The file writes this time with colons; the frame-code line makes it drop frame, shown by the
    // ";".
    EXPECT_EQ(editor.getCurrentInPoint(), "01:00:00;00");
    // Events bring no name columns, and the clip-name note is not taken as one.
    EXPECT_EQ(editor.model()->segmentAt(0).columnCount, 0u);
    editor.setSelectedIndex(1);
    editor.replaceFilename("E:\\media\\take two.mov", 1);
    // Setting the file name creates both columns, leaving the proxy name empty.
    EXPECT_EQ(editor.model()->segmentAt(1).columnCount, 2u);
    EXPECT_EQ(editor.getCurrentProxyname(), "");

    editor.saveFile(editor.filepath());
    const std::string saved = folder / "show.EDL.cdl";
    EXPECT_EQ(editor.filepath().toStdString(), saved);
    // Python's csv module reads the file independently of the editor's own reader. The first entry
    // had no columns and is still written with two empty ones.
    EXPECT_EQ(runTool("python3 -c \"import csv,sys; [print('|'.join(r)) for r in "
                      "csv.reader(open(sys.argv[1], newline=''))]\" " + shellQuote(saved)),
              "01:00:00;00|01:00:05;00||\n02:10:00;12|02:10:04;00|E:\\media\\take two.mov|\n");

    EDLEditor back;
    back.openFile(QString::fromStdString(saved));
    ASSERT_EQ(back.model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const TessarayEDLSegment a = editor.model()->segmentAt(row), b = back.model()->segmentAt(row);
        // The texts are compared because they carry the drop flag in their separator as well as
        // the numbers.
        EXPECT_EQ(editListTimecodeText(b.in), editListTimecodeText(a.in));
        EXPECT_EQ(editListTimecodeText(b.out), editListTimecodeText(a.out));
        EXPECT_EQ(b.columnCount, 2u);
        // Row 0 of the first editor has no columns, yet its column texts equal the empty ones read
        // back.
        EXPECT_EQ(b.column(0), a.column(0));
        EXPECT_EQ(b.column(1), a.column(1));
    }
}

TEST(EDLEditor, OpenPicksTheReaderByTheName)
{
    TempFolder folder;
    // One text for two cases: the name alone decides the reader, so it gives one row as ".EDL" and
    // none as ".cdl".
    const char* const cmx = "TITLE: X\nFCM: NON-DROP FRAME\n001 A V C 00:00:01:00 00:00:02:00 00:00:00:00 00:00:01:00\n";
    const struct {
        const char* name;
        const char* content;
        int rows;
    } cases[] = {
        {"list.EDL", cmx, 1},
        {"list.txt", "00:00:01:00,00:00:02:00,a,b\n00:00:03:00,00:00:04:00\n", 2},
        // Read as a comma-separated list, the CMX text ends at its first line.
        {"cmx.cdl", cmx, 0},
    };
    for (const auto& c : cases) {
        EDLEditor editor;
        const QString path = QString::fromStdString(writeText(folder / c.name, c.content));
        editor.openFile(path);
        EXPECT_EQ(editor.model()->rowCount(), c.rows) << c.name;
    }

    // The file shown already, again: the list and the undo stack are reset, the path stays.
    EDLEditor editor;
    const QString path = QString::fromStdString(writeText(folder / "again.csv", csvRows(2)));
    editor.openFile(path);
    // Leaves the list dirty and undoable, so that reopening has both states to reset.
    editor.remove();
    Notifications notes(editor);
    editor.openFile(path);
    // No "filepath", since the path is the same, and no "selection", since the index is 0 before
    // and after.
    EXPECT_EQ(notes.take(), "reset canUndo dirty");
    EXPECT_EQ(rows(editor), "1,2");
    EXPECT_EQ(editor.filepath(), path);
}

TEST(EDLEditor, NewListIsOneBlankEntryOfNoFile)
{
    EditorRig rig(3, 2);
    rig.editor.remove();
    rig.editor.newFile();
    // The first four come from remove(), which moves the selection from 2 to 1. newFile() then
    // resets the rows, selects row 0, empties the undo stack and clears the path. It sends no
    // second "dirty", because the list was dirty already and stays so.
    EXPECT_EQ(rig.notes.take(), "dirty canUndo removed selection reset selection canUndo filepath");
    EXPECT_EQ(rig.editor.model()->rowCount(), 1);
    EXPECT_EQ(rig.editor.selectedIndex(), 0);
    EXPECT_EQ(rig.editor.filename(), "");
    EXPECT_EQ(rig.editor.filepath(), "");
    EXPECT_EQ(rig.editor.getCurrentInPoint(), "00:00:00:00");
    EXPECT_EQ(rig.editor.getCurrentFilename(), "");
    EXPECT_FALSE(rig.editor.canUndo());
    // A new list counts as unsaved from the start.
    EXPECT_TRUE(rig.editor.dirtyState());
}

// A list that could not be read whole carries no file name, so that a later save must be given
// one and cannot replace the file with the part that was read. A failed save changes nothing.
TEST(EDLEditor, FailedOpenAndSaveLeaveTheFilesAlone)
{
    // In the second case reading stops at the "notes" line, so the first entry is kept and the
    // third line is not reached. An edit list with a title but no events counts as a failed open
    // as well.
    const struct {
        const char* name;
        const char* content; // null: no file
        const char* rows;
    } cases[] = {
        {"absent.cdl", nullptr, ""},
        {"cut.cdl", "00:00:01:00,00:00:02:00,a,b\nnotes\n00:00:03:00,00:00:04:00,c,d\n", "1"},
        {"short.edl", "TITLE: ONLY\n", ""},
    };
    for (const auto& c : cases) {
        // Starts from a clean list with a path, so that the checks show the failed open replacing
        // the old rows and clearing the old path.
        EditorRig rig(2, 0);
        const std::string path = rig.folder / c.name;
        if (c.content)
            writeText(path, c.content);
        rig.editor.openFile(QString::fromStdString(path));
        EXPECT_EQ(rows(rig.editor), c.rows) << c.name;
        EXPECT_EQ(rig.editor.filepath(), "") << c.name;
        EXPECT_TRUE(rig.editor.dirtyState()) << c.name;
        EXPECT_FALSE(rig.editor.canUndo()) << c.name;
        if (c.content) {
            EXPECT_EQ(readFileText(path), c.content) << c.name;
        }
    }

    EditorRig rig(2, 0);
    rig.editor.remove();
    const QString before = rig.editor.filepath();
    rig.notes.take();
    // The folder does not exist, so the file cannot be created.
    rig.editor.saveFile(QString::fromStdString(rig.folder / "absent/list.cdl"));
    EXPECT_EQ(rig.notes.take(), "");
    EXPECT_EQ(rig.editor.filepath(), before);
    EXPECT_TRUE(rig.editor.dirtyState());
    // The file on disk still has both rows, although one has been removed in the editor.
    EXPECT_EQ(readFileText(rig.folder / "list.cdl"), csvRows(2));
}
