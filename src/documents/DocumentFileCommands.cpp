/*
 * Runs a vocabulary document's file commands: save as, appending another file, CSV export, saving
 * as a template, and taking over edited properties. Save as turns the dialog's filter index into a
 * format version and extension, drops passwords from copies, lets ConfirmPasswordVersion settle
 * passwords against that version, and puts the passwords back on every path where nothing is
 * saved. Appending loads into a copy, so a failed read changes no rows or column names.
 */
#include "documents/DocumentFileCommands.h"

#include <unistd.h>

#include "documents/DocumentFiles.h"
#include "documents/FileAccess.h"

using platform::Dialogs;
using platform::FileDialogRequest;
using platform::FileDialogResult;
using platform::ModalResult;
using platform::MsgDlgType;

namespace {

// Filter indices count from 1 in the order of the filter strings: the fifth save-as entry and the
// second append entry are the *.VOK ones.
constexpr int kDosFilter = 5;        // of the save-as filters
constexpr int kAppendDosFilter = 2;  // of the append dialog's filters

void ShowInformation(const std::string& text) { Dialogs().MessageDlg(text, MsgDlgType::Information, platform::mbOK); }
void ShowError(const std::string& text) { Dialogs().MessageDlg(text, MsgDlgType::Error, platform::mbOK); }

// The chosen file, or nothing when the dialog was cancelled.
std::string ChosenFile(const FileDialogResult& result) {
    if (!result.accepted || result.files.empty()) return {};
    FollowChosenFolder(result.files.front());
    return result.files.front();
}

bool HasPassword(const VocabDocument& doc) { return !doc.ReadPassword.empty() || !doc.WritePassword.empty(); }

}  // namespace

// Filter 2 (from 2.4) gives 14, 3 (from 2.2) gives 13, 4 (up to 2.1) gives 11, the DOS filter 0;
// filter 1, "all files" (6) and any other index save as 15.
uint8_t SaveAsVersion(int filterIndex) {
    switch (filterIndex) {
        case 2: return 14;
        case 3: return 13;
        case 4: return 11;
        case kDosFilter: return 0;
        default: return 15;
    }
}

// A name whose FileNameOnly part already holds a dot keeps it whatever the filter; otherwise the
// DOS filter adds .VOK and any other .PLK, so "liste" with filter 5 becomes "liste.VOK".
std::string WithSaveAsExtension(const std::string& name, int filterIndex) {
    if (FileNameOnly(name).find('.') != std::string::npos) return name;
    return name + (filterIndex == kDosFilter ? ".VOK" : ".PLK");
}

void ApplyFolderOptions(FileDialogRequest& request) {
    if (Optionen.StandardArbeitsverzeichnisNutzen) request.initialDir = Optionen.StandardArbeitsverzeichnis;
}

// For "/home/u/liste.PLK" this enters "/home/u"; for "/liste.PLK" the slash at 0 gives "/"; a bare
// "liste.PLK" has no folder and changes nothing.
void FollowChosenFolder(const std::string& chosenFile) {
    if (!Optionen.VerzeichnisAutomatischWechseln) return;
    const std::size_t slash = chosenFile.find_last_of('/');
    if (slash == std::string::npos) return;
    const std::string folder = slash == 0 ? "/" : chosenFile.substr(0, slash);
    // A folder that cannot be entered only leaves the current one.
    if (chdir(folder.c_str()) != 0) return;
}

// The record takes both passwords as they stand when it is built, so SaveDocumentAs builds it only
// after clearing or keeping them.
std::unique_ptr<VocabularyFileData> DocumentFileData(const VocabDocument& doc) {
    auto data = std::make_unique<VocabularyFileData>();
    data->Description = doc.Description;
    data->Entries = doc.Entries;
    data->ColumnNames = doc.ColumnNames;
    data->Fonts = doc.Fonts;
    data->WritePassword = doc.WritePassword;
    data->ReadPassword = doc.ReadPassword;
    return data;
}

// Returns false only when the DOS warning is cancelled; answering No to the version question keeps
// the version and still saves, e.g. filter 4 gives 11, and Yes raises it to 14.
bool ConfirmPasswordVersion(const std::string& name, uint8_t& version, bool hasPassword) {
    if (!hasPassword) return true;
    if (EffectiveSaveVersion(name, version) == 0) {
        // Version 14 would not help: the name makes it DOS text all the same.
        return Dialogs().MessageDlg("Dateien von Pelko für DOS (*.VOK) können keine Kennwörter enthalten. Die Datei "
                                    "wird ohne Kennwörter gespeichert.",
                                    MsgDlgType::Warning, platform::mbOKCancel) == ModalResult::OK;
    }
    if (version < 14) {
        const ModalResult answer = Dialogs().MessageDlg(
            "Sie haben ein Kennwort für die Datei angegeben. Dies ist aber nur für Vokabeldateien ab Version 1.4 "
            "möglich. Möchten Sie die Datei mit der neuen Version, mit den Kennwörtern, abspeichern?",
            MsgDlgType::Confirmation, platform::mbYes | platform::mbNo);
        if (answer == ModalResult::Yes) version = 14;
    }
    return true;
}

bool SaveDocumentAs(VocabDocument& doc, const FileCommandHooks& hooks) {
    const std::string oldName = doc.FileName;
    FileDialogRequest request;
    request.title = "Vokabeldatei speichern...";
    request.filter =
        "Pelko32 ab Version 2.8 (*.PLK)|*.PLK|Pelko32 ab Version 2.4 (*.PLK)|*.PLK|Pelko32 ab Version 2.2 "
        "(*.PLK)|*.PLK|Pelko32 bis Version 2.1 (*.PLK)|*.PLK|Pelko für DOS-Dateien (*.VOK)|*.VOK|Alle Dateien "
        "(*.*)|*.*";
    ApplyFolderOptions(request);
    const FileDialogResult result = Dialogs().SaveFileDialog(request);
    std::string name = ChosenFile(result);
    if (name.empty()) return false;
    // The extension is added before comparing, so choosing "liste" for a document named
    // "liste.PLK" counts as the same file.
    name = WithSaveAsExtension(name, result.filterIndex);

    // The file layer asks for the write password of the file itself.
    if (name == oldName && !doc.WritePassword.empty()) return doc.Save();

    uint8_t version = SaveAsVersion(result.filterIndex);
    const std::string oldRead = doc.ReadPassword;
    const std::string oldWrite = doc.WritePassword;
    // Each path that returns false after this point calls it, since the passwords may have been
    // cleared for a copy.
    auto restorePasswords = [&] {
        doc.ReadPassword = oldRead;
        doc.WritePassword = oldWrite;
    };
    const bool hadPassword = HasPassword(doc);
    // A copy under a new name carries no passwords; the same file keeps its
    // own, and so does a document that was never saved: it is no copy.
    if (!oldName.empty() && name != oldName) {
        doc.ReadPassword.clear();
        doc.WritePassword.clear();
    }
    if (Optionen.BeschreibungBeimErstenSpeichern && hooks.editProperties) hooks.editProperties(doc);
    // DOS text keeps no password at all, so the user hears of those the
    // copy would have dropped too.
    const bool dosText = EffectiveSaveVersion(name, version) == 0;
    // Example: a protected "a.PLK" saved as a new "b.VOK" has no passwords left, yet dosText and
    // hadPassword make the warning appear; Cancel restores both passwords.
    if (!ConfirmPasswordVersion(name, version, HasPassword(doc) || (dosText && hadPassword))) {
        restorePasswords();
        return false;
    }
    const std::string message = Files().SaveVocabularyFile(name, *DocumentFileData(doc), version);
    if (!message.empty()) {
        ShowInformation(message);
        // FileName stays: its next plain save must not drop its protection.
        restorePasswords();
        return false;
    }
    doc.FileName = name;
    // The version stored is what EffectiveSaveVersion makes of the name and the chosen version,
    // the same value the password checks used.
    doc.FormatVersion = uint8_t(EffectiveSaveVersion(name, version));
    if (name != oldName && hooks.updateMRU) hooks.updateMRU(name);
    doc.SetModified(false);
    doc.Caption = doc.FileName;
    doc.CaptionChanged();
    return true;
}

// Refuses when the last row is already used; otherwise returns the chosen name, empty on cancel,
// with the filter index AppendVocabularyFile needs.
FileToAppend ChooseFileToAppend(const VocabDocument& doc) {
    if (doc.LastUsedRow() >= kMaxEntries) {
        Dialogs().MessageDlg("Die letzte Vokabel (Nr.500) ist schon ausgefüllt. Hinzufügen nicht möglich.",
                             MsgDlgType::Warning, platform::mbOK);
        return {};
    }
    FileDialogRequest request;
    request.title = "Vokabeldatei hinzufügen...";
    request.filter = "Pelko32 (*.PLK)|*.PLK|Pelko für DOS-Dateien (*.VOK)|*.VOK|Alle Dateien (*.*)|*.*";
    ApplyFolderOptions(request);
    const FileDialogResult result = Dialogs().OpenFileDialog(request);
    return {ChosenFile(result), result.filterIndex};
}

bool AppendVocabularyFile(VocabDocument& doc, const std::string& name, int filterIndex) {
    const int startRow = doc.LastUsedRow() + 1;
    if (startRow > kMaxEntries) return false;
    doc.PushUndo("Vokabeldatei hinzufügen");
    // Read into a copy: a file that breaks off halfway must leave no rows
    // and no column names behind.
    auto data = std::make_unique<VocabularyFileData>();
    data->Entries = doc.Entries;
    data->ColumnNames = doc.ColumnNames;
    data->Fonts = doc.Fonts;
    // The flag is false only for the append dialog's DOS filter index; the Pelko32 and all-files
    // filters both pass true.
    const LoadResult loaded = Files().LoadVocabularyFile(name, *data, filterIndex != kAppendDosFilter, startRow);
    if (loaded.Failed()) {
        ShowError(loaded.Message);
        return false;
    }
    if (!loaded.Message.empty()) Dialogs().MessageDlg(loaded.Message, MsgDlgType::Warning, platform::mbOK);
    // Only rows, column names and the description are taken back; the fonts go into the copy as
    // input and the document keeps its own.
    doc.Entries = data->Entries;
    doc.ColumnNames = data->ColumnNames;
    // A document described "Englisch" gaining a file described "Verben" reads "Englisch + Verben".
    doc.Description += " + " + data->Description;
    doc.SetModified(true);
    return true;
}

void ExportDocument(const VocabDocument& doc) {
    FileDialogRequest request;
    request.title = "Vokabeldatei exportieren...";
    request.filter = "CSV Dateien|*.csv";
    request.defaultExt = "csv";
    ApplyFolderOptions(request);
    const std::string name = ChosenFile(Dialogs().SaveFileDialog(request));
    if (name.empty()) return;
    const std::string message = ExportCsv(name, doc.Entries, doc.ColumnNames);
    if (!message.empty()) ShowInformation(message);
}

void SaveDocumentAsTemplate(const VocabDocument& doc) {
    if (doc.CountUsedEntries() >= 2 &&
        Dialogs().MessageDlg("In einer Vorlage werden nur Schriftart, -farbe, Beschriftung der Spalten und ähnliche "
                             "Informationen, ABER KEINE VOKABELN gespeichert!",
                             MsgDlgType::Warning, platform::mbOKCancel) != ModalResult::OK) {
        return;
    }
    FileDialogRequest request;
    request.title = "Als Vorlage speichern...";
    request.filter = "Pelko32-Vorlage|*.PLV|Alle Dateien|*.*";
    request.initialDir = Optionen.Settings.VorlagenVerzeichnis;
    request.defaultExt = "PLV";
    // The command asks in its own words.
    request.confirmOverwrite = false;
    const FileDialogResult result = Dialogs().SaveFileDialog(request);
    // Read without ChosenFile: the template folder comes from the settings, and choosing a
    // template never moves the working folder.
    if (!result.accepted || result.files.empty()) return;
    const std::string& name = result.files.front();
    if (FileExists(name) && Dialogs().MessageDlg("Die gewählte Datei existiert bereits. Überschreiben?",
                                                 MsgDlgType::Confirmation,
                                                 platform::mbYes | platform::mbNo) != ModalResult::Yes) {
        return;
    }
    auto data = std::make_unique<VocabularyFileData>();
    data->Description = doc.Description;
    data->ColumnNames = doc.ColumnNames;
    data->Fonts = doc.Fonts;
    const std::string message = SaveTemplate(name, *data, FileFormatOptions::From(Optionen));
    if (!message.empty()) ShowInformation(message);
}

// Only a new description records an undo step; a changed password marks the document modified
// without one. Returns whether any of the three differed.
bool ApplyProperties(VocabDocument& doc, const DocumentProperties& properties) {
    bool changed = false;
    if (properties.Description != doc.Description) {
        doc.SetModified(true);
        doc.PushUndo("Beschreibung ändern");
        doc.Description = properties.Description;
        changed = true;
    }
    if (properties.ReadPassword != doc.ReadPassword) {
        doc.SetModified(true);
        doc.ReadPassword = properties.ReadPassword;
        changed = true;
    }
    if (properties.WritePassword != doc.WritePassword) {
        doc.SetModified(true);
        doc.WritePassword = properties.WritePassword;
        changed = true;
    }
    return changed;
}

