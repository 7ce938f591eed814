/*
 * Starts a quiz on a document window. It refuses a document without complete entries, lets an
 * optional options dialog choose which entries to ask, copies those entries into the quiz form's
 * session and runs the form with the list hidden. The options dialog is a function held in a
 * static slot set through SetQuizOptionsDialog. When that slot is empty or the options say not to
 * show it, the marked entries are asked after a start from marked rows, and the default choice
 * otherwise.
 */
#include "training/ui/QuizStart.h"

#include <memory>

#include "platform/Dialogs.h"
#include "training/QuizPick.h"
#include "training/ui/ModeFrame.h"
#include "training/ui/abfragen.h"

namespace {

const char* const kNoEntriesText =
    "Es wurden noch keine Vokabeln eingegeben. Wählen Sie \"Vokabeln/Eingabe-Maske\", um Vokabeln einzugeben "
    "oder \"Datei/Öffnen\" um eine bereits vorhandene Vokabeldatei zu öffnen.";
constexpr int kNoEntriesHelpContext = 5501;
const char* const kQuizErrorListText =
    "Wenn Pelko32 die Fehlerliste abfragen soll wird keine Fehlerliste davon erstellt. Fortfahren?";
constexpr int kErrorListHelpContext = 2003;

// A function-local static, so it exists before any registration fills it.
QuizOptionsDialog& OptionsDialog() {
    static QuizOptionsDialog dialog;
    return dialog;
}

void StartFromWindow(TMDIChild& window, ModeOrigin origin) { StartQuiz(window, origin, AbfrageForm()); }

}  // namespace

void SetQuizOptionsDialog(QuizOptionsDialog dialog) { OptionsDialog() = std::move(dialog); }

TAbfrageForm& AbfrageForm() {
    static TAbfrageForm* form = new TAbfrageForm;
    return *form;
}

// Quizzes started from a window use the one AbfrageForm.
void RegisterQuizStart() { TMDIChild::SetQuizStarter(&StartFromWindow); }

void StartQuiz(TMDIChild& window, ModeOrigin origin, TAbfrageForm& form) {
    using namespace platform;
    const VocabDocument& doc = window.Document();
    if (doc.CountCompleteEntries() == 0) {
        Dialogs().MessageDlg(kNoEntriesText, MsgDlgType::Information, mbOK | mbHelp, kNoEntriesHelpContext);
        return;
    }
    CloseEditorsBeforeMode();

    QuizChoice choice;
    // A start from marked rows asks the marked entries unless the options dialog chooses
    // otherwise; any other start keeps QuizChoice's default kind.
    if (origin == ModeOrigin::MarkedRows) choice.kind = QuizChoice::Kind::Marked;
    if (Optionen.Abfragen.OptionenVorAbfragenAnzeigen && OptionsDialog()) {
        const std::optional<QuizChoice> chosen =
            OptionsDialog()(doc.CountCompleteEntries(), origin == ModeOrigin::MarkedRows);
        // Cancelling the options dialog ends the start with nothing changed.
        if (!chosen) return;
        choice = *chosen;
    }
    auto entries = std::make_unique<VokabelArrayTyp>();
    switch (choice.kind) {
    case QuizChoice::Kind::RandomNumber:
        // When the random pick fails, the quiz does not start.
        if (!PickRandomEntries(doc.Entries, choice.count, *entries)) return;
        break;
    case QuizChoice::Kind::Marked:
        PickMarkedEntries(doc.Entries, doc.Marks, *entries);
        break;
    case QuizChoice::Kind::All:
        *entries = doc.Entries;
        break;
    }

    // A document captioned as the error list asks first, and anything but Yes stops the start.
    if (CaptionRole(doc.Caption) == ErrorListCaption &&
        Dialogs().MessageDlg(kQuizErrorListText, MsgDlgType::Confirmation, mbYes | mbNo | mbHelp,
                             kErrorListHelpContext) != ModalResult::Yes) {
        return;
    }
    // The entries are copied into the session and the window and file name are set before
    // RunWithListHidden shows the form.
    form.Session().Entries() = *entries;
    form.SetQuizDocument(&window);
    form.SetQuizFileName(doc.FileName);

    RunWithListHidden(window, origin, true, form);
}
