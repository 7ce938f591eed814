/*
 * Stores one grid cell's edit in a vocabulary entry, and screens typed keys and pasted text before
 * they reach a cell. StoreCellEdit flattens the text to one line, pushes an undo step only when
 * the field really changes, recomputes the in-use flag, then stores the entry and tells the entry
 * editor and the document, in that order.
 */
#include "documents/CellEditing.h"

#include "documents/AppTools.h"
#include "documents/EntryEditorLink.h"
#include "platform/Dialogs.h"

using platform::Dialogs;
using platform::MsgDlgType;

std::string CellEditActionText(int column, int row) {
    return "Änderung des Feldes " + std::to_string(column) + "|" + std::to_string(row);
}

// Whitespace alone counts as empty; StoreCellEdit sets the field before calling, so that field is
// checked twice.
uint8_t CellEditInUse(const VokabelTyp& entry, const std::string& text) {
    if (!TrimCopy(text).empty()) return 1;
    for (int k = 1; k <= 7; ++k) {
        if (!TrimCopy(entry.Field(k).Get()).empty()) return 1;
    }
    return 0;
}

void StoreCellEdit(VocabDocument& doc, int column, int row, const std::string& text) {
    if (row < 1 || row > kMaxEntries) return;
    if (column < 1 || column > 7) {
        Dialogs().MessageDlg("Interner Fehler 0021a", MsgDlgType::Error, platform::mbOK);
        Dialogs().MessageDlg("Interner Fehler 0021b", MsgDlgType::Error, platform::mbOK);
        return;
    }
    // A field is one line: whatever road a line break took, it goes no further.
    const std::string line = OneLine(text);
    VokabelTyp entry = doc.Entries[row];
    if (line != entry.Field(column).Get()) doc.PushUndo(CellEditActionText(column, row));
    entry.Field(column).Set(line);
    entry.InUse = CellEditInUse(entry, line);
    doc.StoreEntry(row, entry);
    EntryEditorCellStored(doc, row);
    doc.CellChanged(column, row);
}

char GridKey(char key, std::size_t cellLength, bool replacesSelection, bool& beep) {
    beep = false;
    ComposeCaronChar(key);
    if (key == 0 || IsControlKey(key) || replacesSelection) return key;
    // Only a character that would lengthen a full cell is swallowed; a key that replaces a
    // selection passes even then.
    if (cellLength >= kCellLength) {
        beep = true;
        return 0;
    }
    return key;
}

bool CellPasteAcceptable(const std::string& text) {
    return text.size() <= kLongestCellPaste && text.find_first_of("\r\n") == std::string::npos;
}
