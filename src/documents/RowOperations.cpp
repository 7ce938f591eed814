/*
 * Row-level edits of a VocabDocument: sorting by one column, shuffling, closing gaps, removing
 * duplicate entries, deleting, inserting and clearing rows, and the marking rules of a left click.
 * Every editing command first opens a RowsChanging guard over the document. Most of them push an
 * undo snapshot before they touch a row. Each command moves a row's SourceFiles string together
 * with its entry, so the two arrays stay aligned by row. Sorting builds one key per row up front
 * and moves entries, keys and source files in the same swaps, while gap closing reorders through a
 * heap copy of the whole entry array.
 */
#include "documents/RowOperations.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "documents/AppTools.h"
#include "documents/EntryEditorLink.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"

using platform::Dialogs;
using platform::MsgDlgType;

namespace {

// The replacement of each Windows-1252 byte, or nothing when it stays.
const char* Folded(uint8_t c) {
    switch (c) {
        case 0x8A: return "S";
        case 0x9A: return "s";
        case 0x9F: case 0xDD: return "Y";
        case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC5: return "A";
        case 0xC4: return "Ae";
        case 0xC7: return "C";
        case 0xC8: case 0xC9: case 0xCA: case 0xCB: return "E";
        case 0xCC: case 0xCD: case 0xCE: case 0xCF: return "I";
        case 0xD1: return "N";
        case 0xD2: case 0xD3: case 0xD4: case 0xD5: return "O";
        case 0xD6: return "Oe";
        case 0xD9: case 0xDA: case 0xDB: return "U";
        case 0xDC: return "Ue";
        case 0xDF: return "ss";
        case 0xE0: case 0xE1: case 0xE2: case 0xE3: case 0xE5: return "a";
        case 0xE4: return "ae";
        case 0xE7: return "c";
        case 0xE8: case 0xE9: case 0xEA: case 0xEB: return "e";
        case 0xEC: case 0xED: case 0xEE: case 0xEF: return "i";
        case 0xF1: return "n";
        case 0xF2: case 0xF3: case 0xF4: return "o";
        case 0xF6: return "oe";
        case 0xF9: case 0xFA: case 0xFB: return "u";
        case 0xFC: return "ue";
        case 0xFD: case 0xFF: return "y";
        default: return nullptr;
    }
}

// Rows are 1-based, so index 0 of the kMaxEntries + 1 slot arrays is never a row here.
bool ValidRow(int row) { return row >= 1 && row <= kMaxEntries; }

// Keys are compared as unsigned bytes, a shorter prefix first, which is
// what std::string's comparison does.
using Companions = std::array<std::string, kMaxEntries + 1>;

// Hoare partition around the middle key. The pivot is a copy, not a reference, because the swaps
// below move strings inside keys and would otherwise change it in the middle of a pass. Each swap
// moves an entry, its key and, when given, its companion string together, so all three stay
// aligned by index. Equal keys may change their order, so the sort is not stable.
void QuickSort(VokabelArrayTyp& entries, std::vector<std::string>& keys, Companions* companions, int lo, int hi) {
    const std::string pivot = keys[std::size_t((lo + hi) / 2)];
    int i = lo;
    int j = hi;
    do {
        while (keys[std::size_t(i)] < pivot) ++i;
        while (pivot < keys[std::size_t(j)]) --j;
        if (i <= j) {
            std::swap(entries[std::size_t(i)], entries[std::size_t(j)]);
            std::swap(keys[std::size_t(i)], keys[std::size_t(j)]);
            if (companions != nullptr) std::swap((*companions)[std::size_t(i)], (*companions)[std::size_t(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    // After the pass, rows lo..j hold keys no greater than the pivot and rows i..hi keys no
    // smaller, so only parts with at least two rows are sorted further.
    if (lo < j) QuickSort(entries, keys, companions, lo, j);
    if (i < hi) QuickSort(entries, keys, companions, i, hi);
}

// Used rows up over unused ones; both keep their order, and the source
// files go with their rows.
void CloseGaps(VocabDocument& doc) {
    // order[k] is the old row that lands in row k+1: first the used rows in their order, then the
    // unused ones. Example: row 1 used, row 2 unused, row 3 used gives order 1, 3, 2, so the new
    // row 2 holds the old row 3.
    std::vector<std::size_t> order;
    order.reserve(kMaxEntries);
    for (std::size_t r = 1; r <= kMaxEntries; ++r) {
        if (doc.Entries[r].InUse != 0) order.push_back(r);
    }
    for (std::size_t r = 1; r <= kMaxEntries; ++r) {
        if (doc.Entries[r].InUse == 0) order.push_back(r);
    }
    const auto entries = std::make_unique<VokabelArrayTyp>(doc.Entries);  // 180 KB: not on the stack
    // The sources are moved out and doc.SourceFiles is reset, so each string is moved back into
    // place exactly once.
    Companions sources = std::move(doc.SourceFiles);
    doc.SourceFiles = Companions{};
    // The loop reads from the copies because it overwrites doc.Entries while later rows still need
    // the old positions.
    for (std::size_t r = 1; r <= kMaxEntries; ++r) {
        doc.Entries[r] = (*entries)[order[r - 1]];
        doc.SourceFiles[r] = std::move(sources[order[r - 1]]);
    }
}

}  // namespace

std::string FoldLetters(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 4);
    // Works one byte at a time. A folded byte may become two letters, so the result can be longer
    // than the text.
    for (char c : text) {
        const char* folded = Folded(uint8_t(c));
        if (folded != nullptr) {
            out += folded;
        } else {
            out += c;
        }
    }
    return out;
}

// The key is the field numbered column, folded first when fold is set and then passed through
// UpAscii.
std::string SortKey(const VokabelTyp& entry, int column, bool fold) {
    const std::string key = entry.Field(column).Get();
    return UpAscii(fold ? FoldLetters(key) : key);
}

// lo is clamped to 0 and hi to kMaxEntries, and a range of fewer than two rows is left alone. keys
// has entries.size() slots so that row numbers index it directly, but only lo..hi are filled.
void QuickSortEntries(VokabelArrayTyp& entries, int lo, int hi, int column, bool fold, Companions* companions) {
    lo = std::max(lo, 0);
    hi = std::min(hi, kMaxEntries);
    if (lo >= hi) return;
    // Keys are made once and travel with their entries.
    std::vector<std::string> keys(entries.size());
    for (int r = lo; r <= hi; ++r) keys[std::size_t(r)] = SortKey(entries[std::size_t(r)], column, fold);
    QuickSort(entries, keys, companions, lo, hi);
}

void SortRows(VocabDocument& doc, int column) {
    RowsChanging rows(doc);
    // Sorts rows 1 to the last used one, including gaps between them. A row with an empty field in
    // that column gets an empty key, which is the smallest, so it moves to the top.
    // Optionen.UmlauteUmwandeln chooses folding, and no undo snapshot is taken.
    QuickSortEntries(doc.Entries, 1, doc.LastUsedRow(), column, Optionen.UmlauteUmwandeln, &doc.SourceFiles);
    doc.SetModified(true);
    doc.RefreshGrid();
}

void ShuffleEntries(VocabDocument& doc) {
    RowsChanging rows(doc);
    MarksClear(doc.Marks);
    doc.PushUndo("Vermischen");
    std::array<bool, kMaxEntries + 1> used{};
    int count = 0;
    int firstUsed = 0;
    for (int r = 1; r <= kMaxEntries; ++r) {
        used[std::size_t(r)] = doc.Entries[std::size_t(r)].InUse != 0;
        if (!used[std::size_t(r)]) continue;
        if (firstUsed == 0) firstUsed = r;
        ++count;
    }
    // With fewer than two used rows there is nothing to shuffle: a message is shown and no row
    // changes.
    if (count < 2) {
        Dialogs().MessageDlg("Keine oder nicht genügend Vokabeln eingegeben!", MsgDlgType::Error, platform::mbOK);
        return;
    }
    // The walk builds one cycle over all used rows. The held entry goes into a random unvisited
    // used row, and that row's entry is picked up in turn; the last entry held goes to the first
    // used row. Example: used rows 1, 2, 3 with draws 3 then 2 put the entry of 1 in row 3, that
    // of 3 in row 2 and that of 2 in row 1. No entry stays in place, and gaps keep their rows.
    std::array<bool, kMaxEntries + 1> visited{};
    visited[std::size_t(firstUsed)] = true;
    VokabelTyp held = doc.Entries[std::size_t(firstUsed)];
    std::string heldSource = doc.SourceFiles[std::size_t(firstUsed)];
    for (int left = count - 1; left > 0;) {
        // A draw that hits a gap or a visited row is repeated. The loop ends once count - 1 new
        // rows have been taken.
        const int r = platform::Random(kMaxEntries) + 1;
        if (!used[std::size_t(r)] || visited[std::size_t(r)]) continue;
        visited[std::size_t(r)] = true;
        std::swap(doc.Entries[std::size_t(r)], held);
        std::swap(doc.SourceFiles[std::size_t(r)], heldSource);
        --left;
    }
    doc.Entries[std::size_t(firstUsed)] = held;
    doc.SourceFiles[std::size_t(firstUsed)] = std::move(heldSource);
    doc.RefreshGrid();
    doc.SetModified(true);
}

void RemoveGaps(VocabDocument& doc, bool takeSnapshot) {
    RowsChanging rows(doc);
    MarksClear(doc.Marks);
    if (takeSnapshot) doc.PushUndo("Lücken löschen");
    // Flags are recomputed first, so rows whose text is all empty count as gaps even if they were
    // flagged in use.
    doc.RecomputeUsedFlags();
    CloseGaps(doc);
    doc.SetModified(true);
    doc.RecomputeUsedFlags();
    doc.RefreshGrid();
}

void RemoveDuplicates(VocabDocument& doc, bool takeSnapshot) {
    RowsChanging rows(doc);
    MarksClear(doc.Marks);
    if (takeSnapshot) doc.PushUndo("Doppelte löschen");
    doc.RecomputeUsedFlags();
    // Counted after the flags are made true, or rows the recompute finds in
    // use would show up as removed (or as added).
    const int before = doc.CountUsedEntries();
    const int last = doc.LastUsedRow();
    if (last == 0) {
        Dialogs().MessageDlg(
            "Es sind noch keine Vokabeln eingegeben! Daher können auch keine doppelten vorhanden sein.",
            MsgDlgType::Information, platform::mbOK);
        return;
    }
    // Up to the last used row, so copies beyond a gap are found too.
    for (int d = 1; d <= last; ++d) {
        VokabelTyp& kept = doc.Entries[std::size_t(d)];
        if (VocabDocument::IsEntryEmpty(kept)) continue;
        for (int j = d + 1; j <= last; ++j) {
            VokabelTyp& other = doc.Entries[std::size_t(j)];
            if (VocabDocument::EntriesEqual(kept, other)) {
                VocabDocument::ClearEntry(other);
                doc.SourceFiles[std::size_t(j)].clear();
            }
        }
    }
    CloseGaps(doc);
    doc.SetModified(true);
    doc.RecomputeUsedFlags();
    doc.RefreshGrid();
    // Only cleared rows stop being in use, so this difference is the number of copies deleted.
    const int removed = before - doc.CountUsedEntries();
    Dialogs().MessageDlg(removed == 0 ? std::string("Es wurden keine doppelten Vokabeln gefunden.")
                                      : "Es wurden " + std::to_string(removed) + " Vokabeln gelöscht.",
                         MsgDlgType::Information, platform::mbOK);
}

// DeleteRow itself shifts the rows, marks the document modified and refreshes the grid. An invalid
// row returns before any undo snapshot is taken.
void DeleteLine(VocabDocument& doc, int row) {
    if (!ValidRow(row)) return;
    RowsChanging rows(doc);
    doc.PushUndo("Zeile löschen");
    doc.DeleteRow(row);
}

void InsertBlankLine(VocabDocument& doc, int row) {
    if (!ValidRow(row)) return;
    RowsChanging rows(doc);
    doc.PushUndo("Leere Zeile einfügen");
    MarksClear(doc.Marks);
    // InsertRow shows its own warning and changes nothing when the last row is already used.
    doc.InsertRow(row, BlankEntry);
    doc.SetModified(true);
}

void ClearLine(VocabDocument& doc, int row) {
    if (!ValidRow(row)) return;
    RowsChanging rows(doc);
    doc.PushUndo("Inhalt löschen");
    doc.StoreEntry(row, BlankEntry);
    // The row keeps its place; only its text and its source file are emptied.
    doc.SourceFiles[std::size_t(row)].clear();
    doc.RefreshGrid();
}

void DeleteMarkedRows(VocabDocument& doc, const std::string& actionText) {
    RowsChanging rows(doc);
    doc.PushUndo(actionText);
    // BulkUpdate stays 1 for the whole loop, and the grid is refreshed once after it.
    doc.BulkUpdate = 1;
    // From the bottom up, so the rows still to go keep their numbers.
    for (int r = kMaxEntries; r >= 1; --r) {
        if (MarksGet(doc.Marks, r)) doc.DeleteRow(r);
    }
    doc.BulkUpdate = 0;
    MarksClear(doc.Marks);
    doc.RefreshGrid();
    doc.SetModified(true);
}

// A click on the header marks rows 1..lastUsedRow, which is at least row 1 even in an empty
// document and at most kMaxEntries. A click in the body clears every mark. In the number column
// the first mark is set alone, shift extends the marks to the row, ctrl toggles the row, and a
// plain click leaves only that row marked.
void MarkByLeftClick(MarkierungTyp& marks, MarkArea area, int row, bool shift, bool ctrl, int lastUsedRow) {
    switch (area) {
        case MarkArea::NumberHeader:
            MarksSetRange(marks, 1, uint16_t(std::clamp(lastUsedRow, 1, kMaxEntries)));
            return;
        case MarkArea::Body:
            MarksClear(marks);
            return;
        case MarkArea::NumberColumn:
            if (!ValidRow(row)) return;
            if (!MarksAny(marks)) {
                MarksSet(marks, row);
            } else if (shift) {
                MarksExtendTo(marks, row);
            } else if (ctrl) {
                MarksToggle(marks, row);
            } else {
                MarksClear(marks);
                MarksSet(marks, row);
            }
            return;
    }
}
