/*
 * Holds one vocabulary document: entry rows with a parallel list of source files, column names,
 * fonts, passwords, format version, undo slots, and a modified flag mirrored by a " *" at the end
 * of the caption. Row edits shift entries and source files together, mark the document modified
 * and forward grid and caption refreshes to the attached view, if any. Save and close questions go
 * through dialogs. CreateDocument builds a document from a DocumentRequest by loading a file or a
 * template. A module pointer records the document the entry editor shows, and such a document
 * can't be closed.
 */
#include "documents/VocabDocument.h"


#include "documents/DocumentFileCommands.h"
#include "documents/DocumentFiles.h"
#include "documents/FileAccess.h"
#include "documents/FontChoice.h"
#include "platform/Dialogs.h"

using platform::Dialogs;
using platform::ModalResult;
using platform::MsgDlgType;

namespace {

// Set through SetDocumentInEditor and cleared by the destructor of the document it names, so it is
// reset when that document is destroyed.
const VocabDocument* documentInEditor = nullptr;

bool EndsInCsv(const std::string& name) { return LastThreeUpper(name) == "CSV"; }

bool AnyText(const VokabelTyp& e, int first, int last) {
    for (int k = first; k <= last; ++k) {
        if (!e.Field(k).Empty()) return true;
    }
    return false;
}

void ShowError(const std::string& text) { Dialogs().MessageDlg(text, MsgDlgType::Error, platform::mbOK); }

}  // namespace

VocabDocument::VocabDocument() {
    Entries.fill(BlankEntry);
    ColumnNames = DefaultColumnNames();
    Fonts = OptionFonts(Optionen);
    // Undo slots 1..10 start as the empty document snapshot.
    for (int i = 1; i <= 10; ++i) UndoSlots[i] = EmptyDocumentSnapshot;
}

VocabDocument::~VocabDocument() {
    if (documentInEditor == this) documentInEditor = nullptr;
}

int VocabDocument::CountUsedEntries() const {
    int n = 0;
    for (int r = 1; r <= kMaxEntries; ++r) {
        if (Entries[r].InUse != 0) ++n;
    }
    return n;
}

int VocabDocument::CountCompleteEntries() const {
    int n = 0;
    for (int r = 1; r <= kMaxEntries; ++r) {
        // An entry is complete when it has text in a foreign field (1 or 2) and in a meaning field
        // (3..7). Only text is checked, not InUse.
        if (AnyText(Entries[r], 1, 2) && AnyText(Entries[r], 3, 7)) ++n;
    }
    return n;
}

int VocabDocument::LastUsedRow() const { return ::LastUsedRow(Entries); }

int VocabDocument::FirstFreeRow() const {
    for (int r = 1; r <= kMaxEntries; ++r) {
        if (Entries[r].InUse == 0) return r;
    }
    // Returns kMaxEntries + 1 when every row is used.
    return kMaxEntries + 1;
}

bool VocabDocument::IsEntryEmpty(const VokabelTyp& entry) { return !AnyText(entry, 1, 7); }

bool VocabDocument::EntriesEqual(const VokabelTyp& a, const VokabelTyp& b) {
    for (int k = 1; k <= 7; ++k) {
        if (!(a.Field(k) == b.Field(k))) return false;
    }
    return true;
}

void VocabDocument::ClearEntry(VokabelTyp& entry) {
    for (int k = 1; k <= 7; ++k) entry.Field(k).Clear();
    entry.InUse = 0;
}

void VocabDocument::RecomputeUsedFlags() {
    // InUse becomes 1 exactly when any of the seven fields has text.
    for (int r = 1; r <= kMaxEntries; ++r) Entries[r].InUse = IsEntryEmpty(Entries[r]) ? 0 : 1;
}

void VocabDocument::DeleteRow(int row) {
    if (row < 1 || row > kMaxEntries) return;
    // Rows below move up one, and the last row becomes blank with no source file.
    for (int r = row; r < kMaxEntries; ++r) {
        Entries[r] = Entries[r + 1];
        SourceFiles[r] = std::move(SourceFiles[r + 1]);
    }
    Entries[kMaxEntries] = BlankEntry;
    SourceFiles[kMaxEntries].clear();
    SetModified(true);
    RefreshGrid();
}

void VocabDocument::InsertRow(int row, VokabelTyp entry) {
    if (row < 1) return;
    const int last = LastUsedRow();
    // Past row 500 nothing fits either: a block pasted near the end is
    // refused entry by entry, wherever it starts.
    if (last == kMaxEntries || row > kMaxEntries) {
        Dialogs().MessageDlg("Die letzte Vokabel (Nr.500) ist schon ausgefüllt. Zeile einfügen nicht möglich.",
                             MsgDlgType::Warning, platform::mbOK);
        return;
    }
    // Rows row..last move down one, starting at the bottom so no row is overwritten before it is
    // copied. Example: last 10 and row 4 move rows 4..10 to 5..11.
    for (int r = last; r >= row; --r) {
        Entries[r + 1] = Entries[r];
        SourceFiles[r + 1] = std::move(SourceFiles[r]);
    }
    Entries[row] = entry;
    SourceFiles[row].clear();  // an entry from elsewhere has no source file here
    SetModified(true);
    RefreshGrid();
}

void VocabDocument::StoreEntry(int row, const VokabelTyp& entry) {
    if (row < 1 || row > kMaxEntries) return;
    const bool changed = !EntriesEqual(Entries[row], entry) || Entries[row].Reserve != entry.Reserve;
    Entries[row] = entry;
    // InUse alone follows the text, and a save recomputes it.
    if (changed) SetModified(true);
}

void VocabDocument::SetModified(bool modified) {
    Modified = modified ? 1 : 0;
    // The star is added only once. Clearing the flag leaves the caption as it is, and Save
    // rewrites it.
    if (modified && (Caption.empty() || Caption.back() != '*')) {
        Caption += " *";
        CaptionChanged();
    }
}

bool VocabDocument::AskSaveChanges() {
    if (Modified == 0) return true;
    const ModalResult answer = Dialogs().MessageDlg("Datei " + FileName + " wurde geändert. Änderungen speichern?",
                                                    MsgDlgType::Confirmation, platform::mbYesNoCancel);
    // true means go ahead: there were no changes, the answer was No, or a save left Modified at 0.
    // Cancel or a failed save gives false.
    if (answer == ModalResult::No) return true;
    if (answer != ModalResult::Yes) return false;
    Save();
    return Modified == 0;
}

bool VocabDocument::CloseQuery() {
    if (DocumentInEditor() == this) {
        ShowError("Bitte schließen Sie die Eingabemaske vor dem Schließen der Datei.");
        return false;
    }
    return AskSaveChanges();
}

bool VocabDocument::Save() {
    // A name ending in CSV marks an import, so Save refuses and points to "Save as".
    if (EndsInCsv(FileName)) {
        ShowError("Datei wurde importiert. Wählen Sie \"Speichern unter...\"");
        return false;
    }
    // An empty name or the "\x1b" marker goes to SaveAsHandler, and without a handler the result
    // is false.
    if (FileName.empty() || FileName == "\x1b") return SaveAsHandler ? SaveAsHandler() : false;
    uint8_t version = FormatVersion;
    // ConfirmPasswordVersion may change the version or refuse. The document takes the version only
    // when the check passes.
    if (!ConfirmPasswordVersion(FileName, version, !ReadPassword.empty() || !WritePassword.empty())) return false;
    FormatVersion = version;
    const std::string message = Files().SaveVocabularyFile(FileName, *DocumentFileData(*this), FormatVersion);
    if (!message.empty()) {
        ShowError(message);
        return false;
    }
    SetModified(false);
    // The caption is reset to the file name, dropping the star that SetModified(false) left.
    Caption = FileName;
    CaptionChanged();
    return true;
}

void VocabDocument::RefreshGrid() {
    if (view_ != nullptr) view_->RefreshGrid();
}

void VocabDocument::CaptionChanged() {
    if (view_ != nullptr) view_->CaptionChanged();
}

void VocabDocument::CellChanged(int column, int row) {
    if (view_ != nullptr) view_->CellChanged(column, row);
}

void VocabDocument::FormResize() {
    if (view_ != nullptr) view_->FormResize();
}

std::string CaptionRole(const std::string& caption) {
    // Strips one trailing " *".
    if (caption.size() >= 2 && caption.compare(caption.size() - 2, 2, " *") == 0) {
        return caption.substr(0, caption.size() - 2);
    }
    return caption;
}

std::string LayoutCaption(const std::string& caption, const std::string& fileName, int tag, bool modified,
                          bool minimised) {
    const std::string mark = modified ? " *" : "";
    const std::string role = CaptionRole(caption);
    // Error list and search result windows keep their role as caption, and unnamed documents show
    // their tag. A minimised one shows only the name after the last '/', or the whole name when
    // there is none, since npos + 1 wraps to 0.
    if (role == ErrorListCaption || role == SearchResultCaption) return role + mark;
    if (fileName.empty()) return "Vokabeldatei " + std::to_string(tag) + mark;
    if (minimised) return fileName.substr(fileName.find_last_of('/') + 1) + mark;
    return fileName + mark;
}

SpaltennamenTyp DefaultColumnNames() {
    SpaltennamenTyp names{};
    names.FS1.Set("1) Fremdsprache");
    names.FS2.Set("2) Fremdsprache");
    // The meaning columns get "1) Muttersprache " to "5) Muttersprache ", trailing space included.
    for (int i = 1; i <= 5; ++i) names.Field(2 + i).Set(std::to_string(i) + ") Muttersprache ");
    return names;
}

const VocabDocument* DocumentInEditor() { return documentInEditor; }
void SetDocumentInEditor(const VocabDocument* document) { documentInEditor = document; }

DocumentRequest DocumentRequest::FromMarker(const std::string& marker, int lastOpenFilterIndex) {
    DocumentRequest request;
    request.lastOpenFilterIndex = lastOpenFilterIndex;
    // The "\x1b" marker returns before kind and name are set.
    if (marker == "\x1b") return request;
    // A trailing '>' marks a template, so "list.vok>" asks for template "list.vok". Any other
    // marker, including an empty one, names a file.
    if (!marker.empty() && marker.back() == '>') {
        request.kind = Kind::Template;
        request.name = marker.substr(0, marker.size() - 1);
    } else {
        request.kind = Kind::File;
        request.name = marker;
    }
    return request;
}

namespace {

// Reads the file into the document; false when it could not be read.
bool LoadFile(VocabDocument& doc, const DocumentRequest& request) {
    // The reader starts from the document's current values, so whatever it leaves unset keeps
    // them. The data is on the heap because the entry array is large.
    auto data = std::make_unique<VocabularyFileData>();
    data->Description = doc.Description;
    data->Entries = doc.Entries;
    data->ColumnNames = doc.ColumnNames;
    data->Fonts = doc.Fonts;
    const LoadResult result =
        Files().LoadVocabularyFile(request.name, *data, request.lastOpenFilterIndex != 2, 1);
    // On failure nothing is copied into the document.
    if (result.Failed()) {
        ShowError(result.Message);
        return false;
    }
    if (!result.Message.empty()) {
        Dialogs().MessageDlg(result.Message, MsgDlgType::Warning, platform::mbOK);
    }
    doc.Description = data->Description;
    doc.Entries = data->Entries;
    doc.ColumnNames = data->ColumnNames;
    // Fonts are taken over only when the file carried them (Present set).
    if (data->Fonts.Present != 0) doc.Fonts = data->Fonts;
    doc.WritePassword = data->WritePassword;
    doc.ReadPassword = data->ReadPassword;
    doc.FormatVersion = DocumentFormatVersion(result);
    doc.FileName = request.name;
    return true;
}

// The reader's message is shown; the document opens with what was read.
void LoadTemplateInto(VocabDocument& doc, const DocumentRequest& request) {
    auto data = std::make_unique<VocabularyFileData>();
    data->Description = doc.Description;
    data->ColumnNames = doc.ColumnNames;
    data->Fonts = doc.Fonts;
    // Only description, column names and fonts are read, and the entries stay blank. An error
    // message does not stop the document from opening.
    const std::string message = Files().LoadTemplate(request.name, *data);
    doc.Description = data->Description;
    doc.ColumnNames = data->ColumnNames;
    if (data->Fonts.Present != 0) doc.Fonts = data->Fonts;
    if (!message.empty()) ShowError(message);
}

}  // namespace

std::unique_ptr<VocabDocument> CreateDocument(const DocumentRequest& request) {
    auto doc = std::make_unique<VocabDocument>();
    if (request.kind == DocumentRequest::Kind::Template) {
        LoadTemplateInto(*doc, request);
    } else if (request.kind == DocumentRequest::Kind::File) {
        if (!LoadFile(*doc, request)) return nullptr;
    }
    // With the write-protect notice option on, Abort on that notice cancels the opening and
    // returns nullptr.
    if (Optionen.Settings.HinweisBeiSchreibschutz && !doc->WritePassword.empty()) {
        const ModalResult answer =
            Dialogs().MessageDlg("Diese Datei ist mit einem Schreibschutz-Kennwort geschützt.",
                                 MsgDlgType::Information, platform::mbOK | platform::mbAbort | platform::mbHelp, 2002);
        if (answer == ModalResult::Abort) return nullptr;
    }
    // An imported CSV file gets no name and counts as modified, so the next Save goes to
    // SaveAsHandler.
    if (EndsInCsv(doc->FileName)) {
        doc->FileName.clear();
        doc->SetModified(true);
    }
    return doc;
}
