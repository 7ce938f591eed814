/*
 * Converts between the editor's seven field strings and a stored entry, and moves an editor across
 * one document's rows. Free functions hold the field rules: one line cut to 50 bytes, closing up
 * gaps, where a semicolon sends the focus, and what a special-character caption inserts.
 * EntryEditorCore keeps the document pointer and the shown row; EditUpdate loads Fields from that
 * row and SaveCurrent writes them back. Open registers the document as the one in the editor, and
 * Document() turns null once that registration points elsewhere, so every command checks it first.
 */
#include "documents/EntryEditing.h"

#include <algorithm>
#include <utility>

#include "documents/AppTools.h"
#include "platform/Dialogs.h"

using platform::Dialogs;
using platform::MsgDlgType;

namespace {

// Longer input is cut to this length, not refused.
constexpr int kFieldLength = 50;

void TooMany() { Dialogs().MessageDlg("Zu viele Vokabeln.", MsgDlgType::Warning, platform::mbOK); }

bool AllEmpty(const EditorFields& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
}

struct NamedCharacter {
    const char* name;
    unsigned char code;
};

constexpr NamedCharacter kNamedCharacters[] = {
    {"c_hacek", 232},     {"e_hacek", 236},     {"n_hacek", 242},     {"r_hacek", 248},     {"s_hacek", 154},
    {"z_hacek", 158},     {"c_hacek_big", 200}, {"e_hacek_big", 204}, {"r_hacek_big", 216}, {"n_hacek_big", 210},
    {"s_hacek_big", 138}, {"z_hacek_big", 142}, {"u_kringel", 249},   {"u_kringel_big", 217},
};

}  // namespace

// Field k of the editor goes to the entry's field k + 1.
void ReadEntryFields(const EditorFields& fields, VokabelTyp& entry) {
    for (int k = 0; k < 7; ++k) {
        // A field is one line, whatever was pasted into the edit.
        const std::string line = OneLine(fields[k]);
        entry.Field(k + 1).Set(std::string_view(line).substr(0, kFieldLength));
    }
    // InUse is judged on the raw fields, so a field holding only a line break still counts as
    // text, although it is stored as a blank.
    entry.InUse = AllEmpty(fields) ? 0 : 1;
}

EditorFields EntryFields(const VokabelTyp& entry) {
    EditorFields fields;
    for (int k = 0; k < 7; ++k) fields[k] = entry.Field(k + 1).Get();
    return fields;
}

// Example: ["", "a", "", "x", "", "y", ""] becomes ["a", "", "x", "y", "", "", ""]. FS2 is not
// refilled after FS1 takes it, and the last meaning needs no pass because nothing stands behind
// it.
void CloseUpFields(EditorFields& fields) {
    if (fields[0].empty() && !fields[1].empty()) std::swap(fields[0], fields[1]);
    for (int k = 2; k < 6; ++k) {
        if (!fields[k].empty()) continue;
        for (int i = k + 1; i < 7; ++i) {
            if (fields[i].empty()) continue;
            std::swap(fields[k], fields[i]);
            break;
        }
    }
}

// Example: field 3 sends the focus to 4. Field 6 wraps to 0 and field 1 leads to 2, but only when
// sameLanguageOnly is off.
int SemicolonTarget(int field, bool sameLanguageOnly) {
    switch (field) {
        case 0:
            return 1;
        case 1:
            return sameLanguageOnly ? -1 : 2;
        case 6:
            return sameLanguageOnly ? -1 : 0;
        default:
            return field >= 2 && field < 6 ? field + 1 : -1;
    }
}

std::string SpecialCharacterBytes(const std::string& caption) {
    // A one-byte caption is inserted as it is; a longer caption must match a name exactly.
    if (caption.size() == 1) return caption;
    for (const NamedCharacter& named : kNamedCharacters) {
        if (caption == named.name) return std::string(1, char(named.code));
    }
    return {};
}

std::string EditorCaption(const std::string& fileName) {
    // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    return "Editieren/Eingeben, Vokabeldatei: " + fileName.substr(fileName.find_last_of('/') + 1);
}

// ---- The editor over its document --------------------------------------------

void EntryEditorCore::Open(VocabDocument& document, int startRow) {
    document_ = &document;
    SetDocumentInEditor(&document);
    MarksClear(document.Marks);
    // Example: 0 shows row 1, and 700 shows row kMaxEntries.
    editRow_ = std::clamp(startRow == 0 ? 1 : startRow, 1, kMaxEntries);
    EditUpdate();
}

void EntryEditorCore::Close() {
    // Clears the registration only while it is still this editor's, so a document another editor
    // has taken stays registered.
    if (document_ != nullptr && DocumentInEditor() == document_) SetDocumentInEditor(nullptr);
    document_ = nullptr;
}

VocabDocument* EntryEditorCore::Document() const {
    // A document being destroyed detaches itself; its pointer is not used.
    return document_ != nullptr && DocumentInEditor() == document_ ? document_ : nullptr;
}

int EntryEditorCore::UsedCount() const {
    const VocabDocument* doc = Document();
    return doc != nullptr ? doc->CountUsedEntries() : 0;
}

void EntryEditorCore::Beep() const {
    if (hooks_.beep) hooks_.beep();
}

void EntryEditorCore::RefreshRow(int row) const {
    if (hooks_.refreshRow) hooks_.refreshRow(row);
}

void EntryEditorCore::EditUpdate() {
    if (VocabDocument* doc = Document()) Fields = EntryFields(doc->Entries[editRow_]);
}

void EntryEditorCore::SaveCurrent() {
    VocabDocument* doc = Document();
    if (doc == nullptr) return;
    // A copy of the stored entry, so whatever ReadEntryFields does not set is kept.
    VokabelTyp entry = doc->Entries[editRow_];
    ReadEntryFields(Fields, entry);
    doc->StoreEntry(editRow_, entry);
    RefreshRow(editRow_);
}

void EntryEditorCore::CloseUpAndStore() {
    CloseUpFields(Fields);
    SaveCurrent();
}

bool EntryEditorCore::Next(bool toEmptyRow) {
    const VocabDocument* doc = Document();
    if (doc == nullptr) return false;
    // Storing an empty entry past the last used row would leave a gap in the file.
    if (AllEmpty(Fields) && editRow_ > doc->LastUsedRow()) {
        Dialogs().MessageDlg("Es sind keine Lücken in der Vokabeldatei erlaubt!", MsgDlgType::Error, platform::mbOK);
        return false;
    }
    CloseUpAndStore();
    if (toEmptyRow) {
        if (editRow_ >= kMaxEntries) {
            TooMany();
        } else {
            // Looks forward for the first empty row; when none is left, the editor beeps and the
            // row stays. Next still returns true, because the fields were stored.
            int row = editRow_ + 1;
            while (row <= kMaxEntries && !VocabDocument::IsEntryEmpty(doc->Entries[row])) ++row;
            if (row <= kMaxEntries) {
                editRow_ = row;
            } else {
                Beep();
            }
        }
    } else if (editRow_ < kMaxEntries) {
        ++editRow_;
    } else {
        Beep();
        TooMany();
    }
    EditUpdate();
    return true;
}

void EntryEditorCore::Previous(bool toEmptyRow, bool save) {
    const VocabDocument* doc = Document();
    if (doc == nullptr) return;
    if (save) SaveCurrent();
    RefreshRow(editRow_);
    if (toEmptyRow) {
        // Returns before EditUpdate, so on row 1 the Fields keep what was typed.
        if (editRow_ <= 1) return;
        int row = editRow_ - 1;
        while (row >= 1 && !VocabDocument::IsEntryEmpty(doc->Entries[row])) --row;
        if (row >= 1) {
            editRow_ = row;
        } else {
            Beep();
        }
    } else if (editRow_ <= 1) {
        Beep();
    } else {
        --editRow_;
    }
    EditUpdate();
}

void EntryEditorCore::Finish() {
    if (Document() == nullptr) return;
    CloseUpAndStore();
    if (editRow_ < kMaxEntries) {
        ++editRow_;
    } else {
        Beep();
        TooMany();
    }
}

void EntryEditorCore::Cancel() {
    if (Document() != nullptr) RefreshRow(editRow_);
}

void EntryEditorCore::GotoRow(int row) {
    if (Document() == nullptr || row < 1 || row > kMaxEntries) return;
    SaveCurrent();
    editRow_ = row;
    EditUpdate();
}

void EntryEditorCore::ShowFoundRow(int row) {
    if (Document() == nullptr || row < 1 || row > kMaxEntries) return;
    editRow_ = row;
    EditUpdate();
}

void EntryEditorCore::GotoAfterCount() {
    const int count = UsedCount();
    // With no used rows nothing happens. With 499 used rows the editor goes to row 500, and with
    // 500 it beeps.
    if (count < 1) return;
    if (count + 1 > kMaxEntries) {
        Beep();
        return;
    }
    GotoRow(count + 1);
}
