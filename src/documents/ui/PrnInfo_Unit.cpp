/*
 * A modal progress dialog that also runs the print job. Showing it sets the "preparing" text and
 * starts a single-shot timer. The timer's handler switches to the "sending" text, runs RunJob on a
 * PagePrinter for OutputFileName and then accepts. RunJob marks the used entries and lays the list
 * out with CanvasFonts, which measures on the printer's own canvas. It may show the print dialog,
 * lays the job out again after a selection and on the chosen paper, and picks the pages. Each page
 * is drawn with DrawPage, and empty choices, start failures and end failures are reported in
 * message boxes. Esc cancels only before the timer fires.
 */
#include "documents/ui/PrnInfo_Unit.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "documents/FileAccess.h"
#include "documents/FontChoice.h"
#include "documents/PrintLayout.h"
#include "documents/VocabDocument.h"
#include "documents/ui/AppSettingsQt.h"
#include "platform/Dialogs.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/PagePrinter.h"

namespace {

const char* const kPreparingText = "Bitte warten, bereite die Druckdaten vor...";
const char* const kSendingText = "Bitte warten, sende die Daten zum Drucker...";
const char* const kCannotStartText = "Der Drucker konnte nicht angesprochen werden. Es wurde nichts gedruckt.";
const char* const kFailedText = "Beim Drucken ist ein Fehler aufgetreten. Der Ausdruck ist vielleicht unvollständig.";
// The delay between showing the "preparing" text and starting the job.
constexpr int kStartDelayMs = 250;

// Example: 1 gives "1 Seite", 3 gives "3 Seiten".
std::string PageCountText(int pageCount) {
    return std::to_string(pageCount) + (pageCount == 1 ? " Seite" : " Seiten");
}

// True only for a single page range whose start equals its end, such as 4–4, which selects the
// singular wording.
bool OnePageChosen(const platform::PrintDialogResult& chosen) {
    return chosen.range == platform::PrintDialogResult::Range::Pages && chosen.pages.size() == 1 &&
           chosen.pages[0].from == chosen.pages[0].to;
}

// The range chosen, named; onPaper: the pages were there before the paper
// chosen took them away.
std::string RangeMissingText(const platform::PrintDialogResult& chosen, int pageCount, bool onPaper) {
    return std::string(OnePageChosen(chosen) ? "Die gewählte Seite „" : "Die gewählten Seiten „") +
           platform::PageRangeText(chosen.pages) + "“ gibt es " +
           (onPaper ? "auf dem gewählten Papier nicht: Dort hat die Liste nur " : "nicht: Die Liste hat nur ") +
           PageCountText(pageCount) + ". Es wurde nichts gedruckt.";
}

std::string PageSetEmptyText(const platform::PrintDialogResult& chosen, int pageCount, bool onPaper) {
    const bool even = chosen.pageSet == platform::PrintDialogResult::PageSet::Even;
    return std::string("Mit „") + (even ? "Gerade" : "Ungerade") + " Seiten“ bleibt " +
           (onPaper ? "auf dem gewählten Papier " : "") +
           "nichts zu drucken: Unter den gewählten Seiten ist keine mit " + (even ? "gerader" : "ungerader") +
           " Nummer (" + (onPaper ? "dort hat die Liste nur " : "die Liste hat ") + PageCountText(pageCount) +
           "). Es wurde nichts gedruckt.";
}

// Names what leaves nothing to print. The choice is judged on the job as the
// dialog's paper holds it, the selection already taken out: when it had
// pages there, the paper chosen took them away, and the message says so.
std::string NothingToPrintText(const platform::PrintDialogResult& chosen, int pagesBeforePaper, int pageCount) {
    using platform::NothingChosen;
    // The choice is judged first on the page count before the paper change. If nothing was wrong
    // there, the paper caused the empty result, and it is judged again on the new count. Example:
    // pages 5–6 chosen with 6 pages before and 4 after gives a Range message with onPaper set.
    const NothingChosen beforePaper = platform::WhyNothingChosen(chosen, pagesBeforePaper);
    const bool onPaper = beforePaper == NothingChosen::No;
    const NothingChosen why = onPaper ? platform::WhyNothingChosen(chosen, pageCount) : beforePaper;
    return why == NothingChosen::Range ? RangeMissingText(chosen, pageCount, onPaper)
                                       : PageSetEmptyText(chosen, pageCount, onPaper);
}

// Name and style come from the font record of the given place; the size comes from the caller.
// Bold is set when either the role asks for it or the record has it.
platform::PageFont PageFontOf(const SchriftartenTyp& fonts, FontPlace place, int points, bool bold) {
    TFontObject font;
    FontRecToFont(fonts.*place, font, place);
    platform::PageFont page;
    page.name = font.Font.family().toStdString();
    page.points = points;
    page.bold = bold || font.Font.bold();
    page.italic = font.Font.italic();
    page.underline = font.Font.underline();
    page.strikeOut = font.Font.strikeOut();
    page.color = ColorToRec(font.Color);
    return page;
}

// The print fonts on the canvas: measuring and drawing use the same.
class CanvasFonts : public PrintMeasurer {
public:
    CanvasFonts(platform::PageCanvas& canvas, const SchriftartenTyp& fonts) : canvas_(canvas), fonts_(fonts) {}

    // Each role maps to one font place of the print fonts and a bold flag; only PrintBold forces
    // bold.
    void Use(PrintFontRole role, int points) {
        switch (role) {
        case PrintFontRole::Print:
            canvas_.SetPageFont(PageFontOf(fonts_, &SchriftartenTyp::Print, points, false));
            break;
        case PrintFontRole::PrintBold:
            canvas_.SetPageFont(PageFontOf(fonts_, &SchriftartenTyp::Print, points, true));
            break;
        case PrintFontRole::ForeignLanguage:
            canvas_.SetPageFont(PageFontOf(fonts_, &SchriftartenTyp::PrintFS, points, false));
            break;
        case PrintFontRole::MotherTongue:
            canvas_.SetPageFont(PageFontOf(fonts_, &SchriftartenTyp::PrintMS, points, false));
            break;
        }
    }
    // Measuring sets the canvas font as a side effect, the same way drawing does, so widths match
    // what is printed.
    int TextWidth(PrintFontRole role, int points, const std::string& text) override {
        Use(role, points);
        return canvas_.TextWidth(text);
    }
    int TextHeight(PrintFontRole role, int points, const std::string& text) override {
        Use(role, points);
        return canvas_.TextHeight(text);
    }

private:
    platform::PageCanvas& canvas_;
    const SchriftartenTyp& fonts_;
};

// Items are drawn in list order, each line with its own pen width.
void DrawPage(platform::PageCanvas& canvas, CanvasFonts& fonts, const std::vector<PrintItem>& items) {
    for (const PrintItem& item : items) {
        if (item.kind == PrintItem::Kind::Line) {
            canvas.SetPenWidth(item.pen);
            canvas.Line(item.x, item.y, item.x2, item.y2);
        } else {
            fonts.Use(item.role, item.points);
            canvas.TextOut(item.x, item.y, item.text);
        }
    }
    // The pen is reset to 1 after each page.
    canvas.SetPenWidth(1);
}

}  // namespace

TPrintForm::TPrintForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      PrintEntries(std::make_unique<VokabelArrayTyp>()) {
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Pelko32"));
    setModal(true);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(platform::Glyph("printer", "drucken").pixmap(32, 32));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    MSC_Image = new QLabel(this);
    MSC_Image->setObjectName(QStringLiteral("MSC_Image"));
    MSC_Image->hide();
    FSC_Image = new QLabel(this);
    FSC_Image->setObjectName(QStringLiteral("FSC_Image"));
    FSC_Image->hide();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Image1);
    layout->addWidget(Label1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a dialog border: neither resized nor maximised
    Timer9 = new QTimer(this);
    Timer9->setObjectName(QStringLiteral("Timer9"));
    // The timer fires once per showing; showEvent starts it again.
    Timer9->setSingleShot(true);
    Timer9->setInterval(kStartDelayMs);
    connect(Timer9, &QTimer::timeout, this, &TPrintForm::Timer9Timer);
    platform::InstallPrintDialog();
}

TPrintForm::~TPrintForm() = default;

void TPrintForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Set on every showing, since the same form is reused.
    Label1->setText(QString::fromUtf8(kPreparingText));
    Timer9->start();
}

void TPrintForm::Timer9Timer() {
    // Stopping it first marks the job as under way, and reject checks exactly that.
    Timer9->stop();
    Label1->setText(QString::fromUtf8(kSendingText));
    {
        // The block ends the printer's lifetime before the dialog is accepted.
        platform::PagePrinter printer(OutputFileName);
        RunJob(printer);
    }
    accept();
}

void TPrintForm::reject() {
    // Esc before the job starts cancels it; a job under way runs to its end.
    if (!Timer9->isActive()) return;
    Timer9->stop();
    QDialog::reject();
}

void TPrintForm::RunJob(platform::PagePrinter& printer) {
    using namespace platform;
    // The wait cursor, but not over the print dialog or a message.
    std::optional<Hourglass> busy(std::in_place);
    VokabelArrayTyp& entries = *PrintEntries;
    // InUse is recomputed for entries 1 to kMaxEntries from whether each one is empty; entry 0 is
    // not touched.
    for (int r = 1; r <= kMaxEntries; ++r) entries[size_t(r)].InUse = VocabDocument::IsEntryEmpty(entries[size_t(r)]) ? 0 : 1;
    const SchriftartenTyp shownFonts = ShownFonts(PrintFonts, Optionen);
    CanvasFonts fonts(printer, shownFonts);
    const PrintOptions options = PrintOptions::From(Optionen);
    // Each call lays the job out anew from the printer's current resolution and page size and the
    // current entries. That way it reflects both BlankUnmarkedRows and UsePrinter.
    const auto layout = [&] {
        return PrintJobLayout({printer.Resolution(), printer.PageWidth(), printer.PageHeight()}, shownFonts, options,
                              fonts, PrintFileName, PrintDescription, entries);
    };

    PrintDialogResult chosen;
    // The job's pages on the paper the dialog counted them on.
    int pagesBeforePaper = 0;
    if (PrintWithDialog) {
        // The page count on the paper before the dialog sets the dialog's page limits.
        pagesBeforePaper = layout().PageCount();
        PrintDialogRequest request;
        request.maxPage = pagesBeforePaper;
        request.toPage = pagesBeforePaper;
        // Selection is offered only when some row is marked.
        request.selectionEnabled = MarksAny(PrintMarks);
        busy.reset();
        chosen = Dialogs().PrintDialog(request);
        // A cancelled print dialog ends the job with no message.
        if (!chosen.accepted) return;
        busy.emplace();
        if (chosen.range == PrintDialogResult::Range::Selection) {
            // The unmarked rows are blanked in the form's own entries, and the pages are counted
            // again for that selection.
            BlankUnmarkedRows(entries, PrintMarks);
            pagesBeforePaper = layout().PageCount();
        }
        // The job is laid out again on the page chosen.
        printer.UsePrinter(chosen.setup);
    }
    const PrintJobLayout job = layout();
    // Without the dialog, chosen keeps its default values.
    const std::vector<int> pages = PagesToPrint(chosen, job.PageCount());
    if (pages.empty()) {
        busy.reset();
        Dialogs().MessageDlg(NothingToPrintText(chosen, pagesBeforePaper, job.PageCount()), MsgDlgType::Warning, mbOK);
        return;
    }

    // A file name equal to kCancelMarker gives the document an empty name.
    const bool unnamed = PrintFileName == kCancelMarker;
    if (!printer.BeginDoc(unnamed ? std::string() : FileNameOnly(PrintFileName))) {
        busy.reset();
        Dialogs().MessageDlg(kCannotStartText, MsgDlgType::Error, mbOK);
        return;
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        // Events are processed between pages; reject ignores Esc while this runs because the timer
        // is already stopped.
        QCoreApplication::processEvents();
        // A new page is started only between pages, never before the first.
        if (i > 0) printer.NewPage();
        DrawPage(printer, fonts, job.PageItems(pages[i]));
    }
    const bool done = printer.EndDoc();
    busy.reset();
    if (!done) Dialogs().MessageDlg(kFailedText, MsgDlgType::Error, mbOK);
}

TPrintForm& PrintForm() {
    // Created on the first call and never deleted, so every caller shares the one form.
    static TPrintForm* form = new TPrintForm;
    return *form;
}
