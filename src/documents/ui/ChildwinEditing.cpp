// The document window's editing: cells, the description line, both
// clipboards, undo, the row commands and the grid's mouse.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <algorithm>

#include "documents/CellEditing.h"
#include "documents/EntryClipboard.h"
#include "documents/EntryEditorLink.h"
#include "documents/LoadSave.h"
#include "documents/RowOperations.h"
#include "documents/TabelleLayout.h"
#include "documents/ui/Childwin.h"
#include "documents/ui/DocumentFrame.h"
#include "documents/ui/EditFieldCaret.h"
#include "documents/ui/FieldInput.h"
#include "documents/ui/TabelleModel.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/ui/Hourglass.h"

using platform::Dialogs;
using platform::MsgDlgType;

namespace {

// The memo's text as Description bytes: CR LF line ends, "?" for what the
// code page lacks.
std::string DescriptionBytes(const QString& memoText, uint8_t charset) {
    // The memo's text is copied before its LF line ends become CR LF, so a memo "a\nb" is
    // converted as "a\r\nb" and then mapped to the memo's code page.
    return FieldBytes(QString(memoText).replace(QLatin1Char('\n'), QStringLiteral("\r\n")), charset);
}

// QGuiApplication::clipboard() needs a running application object; every clipboard command in this
// window goes through this one helper.
QClipboard& SystemClipboard() { return *QGuiApplication::clipboard(); }

// The marking column of the row numbers.
constexpr int kMarkColumnWidth = 30;

}  // namespace

// ---- Undo ------------------------------------------------------------------

void TMDIChild::UndoStateChanged() {
    // Runs through DocumentView whenever the undo stack changes: the menu captions name the step
    // that would be undone or redone, and each item is enabled only while such a step exists.
    UndoMenu->setText(QString::fromStdString(doc_->UndoCaption()));
    UndoMenu->setEnabled(doc_->UndoEnabled());
    UnundoMenu->setText(QString::fromStdString(doc_->RedoCaption()));
    UnundoMenu->setEnabled(doc_->RedoEnabled());
    // The toolbar's undo buttons and the password indicator (an undo past a
    // "Save as" brings passwords back) follow.
    if (formShown_) TheDocumentFrame().UpdateMenuItems();
}

void TMDIChild::UndoMenuClick() {
    // UndoStep and RedoStep report false when there is nothing to take back or redo, and the beep
    // is then the only response.
    if (!doc_->UndoStep()) QApplication::beep();
}

void TMDIChild::UnundoMenuClick() {
    if (!doc_->RedoStep()) QApplication::beep();
}

// ---- Cells and description --------------------------------------------------

void TMDIChild::TabelleSetEditText(int column, int row, const QString& text) {
    // The model turns the grid's edit text into field bytes for that column, and StoreCellEdit
    // writes them into the document.
    StoreCellEdit(*doc_, column, row, model_->CellBytes(column, text));
}

void TMDIChild::CellChanged(int column, int row) {
    // The grid's row count follows the last used row first, so a cell written below the old last
    // row is inside the grid before it is refreshed.
    model_->SetGridRowCount(tabelle::RowCount(doc_->LastUsedRow()));
    // A text cut to 50 shows as it is kept.
    model_->RefreshCell(column, row);
    // The entry count in the status bar.
    if (formShown_) TheDocumentFrame().UpdateMenuItems();
}

void TMDIChild::DescMemoChange() {
    // While the memo is being filled from Description, its change signal must not count as an
    // edit, or loading the text would mark the document modified and push an undo step.
    if (settingMemo_) return;
    const std::string text = DescriptionBytes(DescMemo->toPlainText(), memoCharset_);
    // Comparing the converted bytes, not the memo text, means no undo step and no modified flag
    // when the change leaves the stored description the same.
    if (text == doc_->Description) return;
    doc_->SetModified(true);
    doc_->PushUndo("Beschreibung geändert");
    doc_->Description = text;
    // The description line's height depends on its line count, so the layout is redone after each
    // stored change.
    FormResize();
}

void TMDIChild::GuardDescMemo() {
    FieldInput::Rules rules;
    // The code page is read through a lambda at every check, so a later change of memoCharset_
    // takes effect without guarding the memo again.
    rules.charset = [this] { return memoCharset_; };
    rules.maxBytes = kMaxDescription;
    // The guard is kept because Einfgen1Click checks pasted text through it before inserting it.
    descGuard_ = FieldInput::Guard(DescMemo, std::move(rules));
}

// The window's focused control, also while a menu of the frame has the
// keyboard.
bool TMDIChild::MemoFocused() const { return focusWidget() == DescMemo; }

// On false, column and row may still have been written.
bool TMDIChild::CurrentCell(int& column, int& row) const {
    const QModelIndex index = Tabelle->currentIndex();
    if (!index.isValid()) return false;
    // Model indices count from 0 and document columns and rows from 1: model index (0, 2) gives
    // column 3, row 1, and anything past column 7 or kMaxEntries is refused.
    column = index.column() + 1;
    row = index.row() + 1;
    return column >= 1 && column <= 7 && row >= 1 && row <= kMaxEntries;
}

void TMDIChild::Kopieren1Click() {
    // The focused description line comes before marked rows, and marked rows come before the
    // current cell; cut and paste keep the same order.
    if (MemoFocused()) {
        if (DescMemo->toPlainText().isEmpty()) return;
        const QTextCursor cursor = DescMemo->textCursor();
        // Without a selection the whole description is copied.
        SystemClipboard().setText(cursor.hasSelection() ? cursor.selection().toPlainText() : DescMemo->toPlainText());
        return;
    }
    // With rows marked, the copy goes to the entry clipboard, not to the system clipboard.
    if (MarksAny(doc_->Marks)) {
        Kopieren3Click();
        return;
    }
    int column = 0;
    int row = 0;
    // An empty field copies nothing, so the system clipboard keeps what it held.
    if (!CurrentCell(column, row) || doc_->Entries[row].Field(column).Empty()) return;
    SystemClipboard().setText(model_->CellText(column, row));
}

void TMDIChild::Ausschneiden1Click() {
    if (MemoFocused()) {
        if (DescMemo->toPlainText().isEmpty()) return;
        // The undo step is pushed and the modified flag set before any text leaves the memo;
        // without a selection the whole description is cut.
        doc_->PushUndo("Beschreibung geändert");
        doc_->SetModified(true);
        QTextCursor cursor = DescMemo->textCursor();
        if (!cursor.hasSelection()) cursor.select(QTextCursor::Document);
        SystemClipboard().setText(cursor.selection().toPlainText());
        cursor.removeSelectedText();
        return;
    }
    if (MarksAny(doc_->Marks)) {
        Ausschneiden3Click();
        return;
    }
    int column = 0;
    int row = 0;
    if (!CurrentCell(column, row) || doc_->Entries[row].Field(column).Empty()) return;
    SystemClipboard().setText(model_->CellText(column, row));
    // The cell is cleared through the same StoreCellEdit path as typing, with empty bytes.
    StoreCellEdit(*doc_, column, row, "");
}

void TMDIChild::Einfgen1Click() {
    const QString text = SystemClipboard().text();
    if (MemoFocused()) {
        // In the description line an empty clipboard only brings a message; in the grid it instead
        // inserts the entry clipboard before the current row.
        if (text.isEmpty()) {
            Dialogs().MessageDlg("Kein Text in der Zwischenablage!", MsgDlgType::Information, platform::mbOK);
            return;
        }
        // Without a selection everything is selected, so the paste replaces the whole description.
        if (!DescMemo->textCursor().hasSelection()) DescMemo->selectAll();
        // A non-empty refusal rejects the paste outright; a cut text is still inserted, after a
        // beep.
        const FieldInput::Outcome pasted = descGuard_->Check(text);
        if (!pasted.refusal.empty()) {
            Dialogs().MessageDlg(pasted.refusal, MsgDlgType::Error, platform::mbOK);
            return;
        }
        if (pasted.cut) QApplication::beep();
        doc_->PushUndo("Text in Beschreibung eingefügt");
        doc_->SetModified(true);
        DescMemo->insertPlainText(pasted.text);
        return;
    }
    int column = 0;
    int row = 0;
    if (!CurrentCell(column, row)) return;
    if (text.isEmpty()) {
        // InhaltvordieserZeileeinfgen1Click reads its row from TabMenuZTag, so the current row is
        // put there first.
        TabMenuZTag = row;
        InhaltvordieserZeileeinfgen1Click();
        return;
    }
    PasteIntoCell(column, row, text);
}

void TMDIChild::PasteIntoCell(int column, int row, const QString& text) {
    // ExactFieldBytes gives nothing when a letter is missing from the column's code page; the
    // message tells that case apart from a text refused by CellPasteAcceptable.
    const std::optional<std::string> bytes = ExactFieldBytes(text, model_->FieldFont(column).Charset);
    if (!bytes || !CellPasteAcceptable(*bytes)) {
        Dialogs().MessageDlg(bytes ? kCellPasteRefused : kLetterNotInCodePage, MsgDlgType::Error, platform::mbOK);
        return;
    }
    StoreCellEdit(*doc_, column, row, *bytes);
}

void TMDIChild::Zwischenablageleeren1Click() { SystemClipboard().clear(); }

// ---- Entry clipboard ---------------------------------------------------------

void TMDIChild::Vokabelkopieren1Click() { CopyEntry(*doc_, TabMenuZTag); }

void TMDIChild::Kopieren3Click() {
    // Without marked rows nothing is copied or cut, and the entry clipboard is left as it was.
    if (!MarksAny(doc_->Marks)) return;
    Hourglass hourglass;
    CopyMarkedEntries(*doc_);
}

void TMDIChild::Ausschneiden3Click() {
    if (!MarksAny(doc_->Marks)) return;
    Hourglass hourglass;
    CutMarkedEntries(*doc_);
}

// This command and the one below both insert the entry clipboard before TabMenuZTag; only their
// undo captions differ.
void TMDIChild::Einfgen3Click() { InsertEntriesBefore(*doc_, TabMenuZTag, "Vokabeln einfügen"); }

void TMDIChild::InhaltvordieserZeileeinfgen1Click() {
    InsertEntriesBefore(*doc_, TabMenuZTag, "Inhalt vor Zeile einfügen");
}

// ---- Row commands -------------------------------------------------------------

void TMDIChild::SortByColumn(int x, int y, int column) {
    // Column 0 means the column is found from the header position; the position 0, 0 gets a beep,
    // and a y of 25 or more returns without one.
    if (column == 0) {
        if (x == 0 && y == 0) {
            QApplication::beep();
            return;
        }
        if (y >= 25) return;
        tabelle::FieldWidths widths;
        // The widths of columns 1 to 7, in the grid's current layout.
        for (int c = 1; c <= 7; ++c) widths[c - 1] = ColWidth(c);
        // The first visible column, counted from 1; an empty header gives -1, which becomes column
        // 1.
        const int left = std::max(0, Tabelle->horizontalHeader()->logicalIndexAt(0)) + 1;
        // Counted from 30 on, not from the number column's edge.
        column = tabelle::ColumnAtX(std::max(x, kMarkColumnWidth), kMarkColumnWidth, left, widths);
    }
    // Right of the last column there is nothing to sort by.
    if (column < 1 || column > 7) {
        // Right of the last column there is nothing to sort by.
        QApplication::beep();
        return;
    }
    SortRows(*doc_, column);
}

void TMDIChild::SortierenClick() {
    Hourglass hourglass;
    // The entry editor's typing goes into the snapshot, as in every row command.
    RowsChanging rows(*doc_);
    doc_->PushUndo("Alphabetisch sortieren");
    // TabMenuSTag is the x of the header popup; y 10 lies below the 25 that SortByColumn rejects.
    SortByColumn(TabMenuSTag, 10, 0);
    RemoveGaps(*doc_, false);
}

void TMDIChild::Vermischen1Click() {
    Hourglass hourglass;
    ShuffleEntries(*doc_);
}

void TMDIChild::Lckenlschen1Click() {
    Hourglass hourglass;
    RemoveGaps(*doc_);
}

void TMDIChild::DoppelteVokabelnlschen1Click() {
    Hourglass hourglass;
    RemoveDuplicates(*doc_);
}

// The single-row commands act on TabMenuZTag, which the right press in the number column sets
// before the row popup opens.
void TMDIChild::DelLineClick() { DeleteLine(*doc_, TabMenuZTag); }

void TMDIChild::leereZeileeinfgen1Click() { InsertBlankLine(*doc_, TabMenuZTag); }

void TMDIChild::Inhaltlschen1Click() { ClearLine(*doc_, TabMenuZTag); }

void TMDIChild::Lschen1Click() {
    if (!MarksAny(doc_->Marks)) return;
    Hourglass hourglass;
    DeleteMarkedRows(*doc_);
}

void TMDIChild::MarkMenuPopup() {
    // Paste and edit are offered only when MarksSeveral is false.
    const bool single = !MarksSeveral(doc_->Marks);
    Einfgen3->setEnabled(single);
    Bearbeiten4->setEnabled(single);
}

void TMDIChild::TabMenuZPopup() {
    // The row popup works on a single row, so opening it drops any marks.
    MarksClear(doc_->Marks);
    RefreshGrid();
}

// ---- Mouse ---------------------------------------------------------------------

int TMDIChild::TopRow() const { return std::max(0, Tabelle->rowAt(0)) + 1; }

// y is in grid client pixels, so the header height comes off first; the grid's last row never
// counts, e.g. with 11 grid rows only rows 1 to 10 are returned.
int TMDIChild::RowAtY(int y) const {
    const int modelRow = Tabelle->rowAt(y - Tabelle->horizontalHeader()->height());
    if (modelRow < 0) return 0;
    const int row = modelRow + 1;
    return row >= 1 && row <= std::min(kMaxEntries, model_->GridRowCount() - 1) ? row : 0;
}

void TMDIChild::RepaintMarks() {
    // Marks show in the cells and in the number column, so both viewports are repainted.
    Tabelle->viewport()->update();
    Tabelle->verticalHeader()->viewport()->update();
}

bool TMDIChild::TabelleMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y,
                                 const QPoint& globalPos) {
    // Right presses go to one of three places: the header popup, a drag that scrolls the grid, or
    // a row popup in the number column.
    const int headerHeight = Tabelle->horizontalHeader()->height();
    const int numberWidth = ColWidth(0);
    if (button == Qt::RightButton) {
        if (y < headerHeight) {
            MarksClear(doc_->Marks);
            RepaintMarks();
            // The header x is kept for SortierenClick, and sorting is disabled when the press lies
            // over the number column.
            TabMenuSTag = x;
            Sortieren->setEnabled(x >= numberWidth);
            TabMenuS->popup(globalPos);
            return true;
        }
        if (x >= numberWidth) {
            // The start y and top row are kept for TabelleMouseMove's scrolling; TabelleMouseUp
            // ends the drag.
            doc_->DragStartY = y;
            doc_->DragTopRow = TopRow();
            Tabelle->viewport()->setCursor(Qt::SizeVerCursor);
            return true;
        }
        const int row = RowAtY(y);
        if (row == 0) return true;
        TabMenuZTag = row;
        Tabelle->setCurrentIndex(model_->index(row - 1, 0));
        const QRect rowRect = Tabelle->visualRect(model_->index(row - 1, 0));
        // The popup opens at the mouse's x, one pixel below the bottom of the clicked row.
        const QPoint below(globalPos.x(), Tabelle->viewport()->mapToGlobal(rowRect.bottomLeft()).y() + 1);
        // A marked row gets the popup for the marks; any other row gets the single-row popup,
        // which clears the marks.
        if (MarksGet(doc_->Marks, row)) {
            MarkMenuPopup();
            MarkMenu->popup(below);
        } else {
            TabMenuZPopup();
            TabMenuZ->popup(below);
        }
        return true;
    }
    if (button != Qt::LeftButton) return false;
    // Left of kMarkColumnWidth is the marking strip; a left press elsewhere clears any marks and
    // returns false, so the grid handles it as usual.
    if (x >= kMarkColumnWidth) {
        if (MarksAny(doc_->Marks)) {
            MarksClear(doc_->Marks);
            RepaintMarks();
        }
        return false;
    }
    if (y < headerHeight) {
        MarkByLeftClick(doc_->Marks, MarkArea::NumberHeader, 0, false, false, doc_->LastUsedRow());
        RefreshGrid();
        RepaintMarks();
        return true;
    }
    const int row = RowAtY(y);
    if (row == 0) return true;
    // The current column is kept while the current row moves to the clicked row; Shift and Ctrl go
    // to MarkByLeftClick.
    const int column = std::max(0, Tabelle->currentIndex().column());
    Tabelle->setCurrentIndex(model_->index(row - 1, column));
    MarkByLeftClick(doc_->Marks, MarkArea::NumberColumn, row, (modifiers & Qt::ShiftModifier) != 0,
                    (modifiers & Qt::ControlModifier) != 0, doc_->LastUsedRow());
    RepaintMarks();
    return true;
}

void TMDIChild::TabelleMouseMove(Qt::MouseButtons buttons, int y) {
    // Without the right button held there is no drag, and the cursor goes back to normal.
    if ((buttons & Qt::RightButton) == 0) {
        Tabelle->viewport()->unsetCursor();
        return;
    }
    // A DragStartY of 0 means no drag was started by a right press on the cells.
    if (doc_->DragStartY <= 0) return;
    const int clientHeight = Tabelle->horizontalHeader()->height() + Tabelle->viewport()->height();
    const int top = tabelle::DragTopRow(doc_->DragTopRow, y - doc_->DragStartY, doc_->LastUsedRow(), clientHeight,
                                        RowHeight());
    // The top row is limited to the grid's last row and converted to a model index, e.g. top row 5
    // scrolls model row 4 to the top.
    const int modelRow = std::min(top, model_->GridRowCount() - 1) - 1;
    if (modelRow >= 0) {
        Tabelle->scrollTo(model_->index(modelRow, std::max(0, Tabelle->columnAt(0))), QAbstractItemView::PositionAtTop);
    }
}

void TMDIChild::TabelleMouseUp(Qt::MouseButton button, int y, const QPoint& globalPos) {
    if (button != Qt::RightButton) return;
    // A right release at the drag's start y opens the grid's main menu; a release anywhere else
    // only ends the drag.
    if (doc_->DragStartY > 0 && y == doc_->DragStartY) tabelle_main_menu->popup(globalPos);
    doc_->DragStartY = 0;
    doc_->DragTopRow = 0;
    Tabelle->viewport()->unsetCursor();
}

bool TMDIChild::GridMouseEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The clipboard keys on the grid itself are the window's commands: with
    // rows marked they take the marked entries, else the current cell (an
    // empty one copies nothing); paste puts the text into the current cell,
    // or the entry clipboard before the current row.
    if (watched == Tabelle && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            Kopieren1Click();
            return true;
        }
        if (key->matches(QKeySequence::Cut)) {
            Ausschneiden1Click();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            Einfgen1Click();
            return true;
        }
    }
    // Only mouse presses, moves, releases and double clicks pass on to the coordinate handling.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick) {
        return false;
    }
    // Grid client pixels: the header row and the number column count in.
    QPoint offset;
    // Each watched part's positions are shifted into one grid client system, e.g. a viewport press
    // at 10, 5 with a 30-pixel number column and a 25-pixel header becomes 40, 30.
    if (watched == Tabelle->viewport()) {
        offset = QPoint(ColWidth(0), Tabelle->horizontalHeader()->height());
    } else if (watched == Tabelle->verticalHeader()->viewport()) {
        offset = QPoint(0, Tabelle->horizontalHeader()->height());
    } else if (watched == Tabelle->horizontalHeader()->viewport()) {
        offset = QPoint(ColWidth(0), 0);
    } else if (qobject_cast<QAbstractButton*>(watched) == nullptr || watched->parent() != Tabelle) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint() + offset;
    const QPoint global = mouse->globalPosition().toPoint();
    switch (type) {
        case QEvent::MouseButtonPress:
            return TabelleMouseDown(mouse->button(), mouse->modifiers(), p.x(), p.y(), global);
        case QEvent::MouseButtonDblClick:
            // The number column's double click belongs to the entry editor.
            return p.x() < kMarkColumnWidth;
        case QEvent::MouseMove:
            TabelleMouseMove(mouse->buttons(), p.y());
            // Move events are taken only while a right drag is running.
            return doc_->DragStartY > 0;
        default:
            // The release is handled here but still passed on to the grid.
            TabelleMouseUp(mouse->button(), p.y(), global);
            return false;
    }
}
