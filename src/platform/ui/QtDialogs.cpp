/*
 * Qt dialogs behind the program's Dialogs seam: message boxes built from button flags, text input,
 * open and save file dialogs, and a folder chooser. Captions come in German for the help viewer
 * and in English for any other program. Each dialog takes Parent() as its parent and runs modally
 * with exec.
 */
#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/FileFilter.h"
#include "platform/ui/QtGerman.h"
#include "platform/ui/TitleBar.h"

namespace platform {

// Function-local statics, so the references handed out stay valid to the end of the program. An &
// marks the letter of the button's keyboard shortcut.
const BoxTexts& BoxTextsFor(Program program) {
    static const BoxTexts kMain{"Warning", "Error", "Information", "Confirm", "&Yes",    "&No",
                                "OK",      "Cancel", "&Abort",      "&Retry",  "&Ignore", "&Help"};
    static const BoxTexts kHelpViewer{"Warnung", "Fehler",    "Information", "Bestätigen",
                                      "&Ja",     "&Nein",     "OK",          "Abbrechen",
                                      "&Abbrechen", "&Wiederholen", "&Ignorieren", "&Hilfe"};
    return program == Program::HelpViewer ? kHelpViewer : kMain;
}

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

namespace {

QString Caption(const BoxTexts& texts, MsgDlgType type) {
    switch (type) {
        case MsgDlgType::Warning: return texts.warning;
        case MsgDlgType::Error: return texts.error;
        case MsgDlgType::Information: return texts.information;
        case MsgDlgType::Confirmation: return texts.confirm;
        case MsgDlgType::Custom: break;
    }
    // Custom boxes have no type caption of their own and take the application title.
    return ApplicationTitle();
}

QStyle::StandardPixmap Icon(MsgDlgType type) {
    switch (type) {
        case MsgDlgType::Warning: return QStyle::SP_MessageBoxWarning;
        case MsgDlgType::Error: return QStyle::SP_MessageBoxCritical;
        case MsgDlgType::Information: return QStyle::SP_MessageBoxInformation;
        case MsgDlgType::Confirmation: return QStyle::SP_MessageBoxQuestion;
        case MsgDlgType::Custom: break;
    }
    // SP_CustomBase stands for no icon; the box then shows no icon label at all.
    return QStyle::SP_CustomBase;
}

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

// Qt's own dialog, not the desktop's: it speaks German and stands above the
// program's windows like every other box.
void PrepareFileDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ListFilesInGerman(dialog);
}

}  // namespace

MessageBox::MessageBox(Program program, const QString& text, MsgDlgType type, MsgDlgButtons buttons,
                       int helpContext, QWidget* parent)
    : QDialog(parent) {
    const BoxTexts& texts = BoxTextsFor(program);
    setWindowTitle(Caption(texts, type));
    setModal(true);

    auto* row = new QHBoxLayout;
    if (Icon(type) != QStyle::SP_CustomBase) {
        auto* icon = new QLabel;
        icon->setPixmap(style()->standardIcon(Icon(type)).pixmap(32, 32));
        icon->setAlignment(Qt::AlignTop);
        row->addWidget(icon);
    }
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    row->addWidget(label, 1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    struct Kind {
        MsgDlgBtn flag;
        // A reference into the static texts; the array's order is also the order of the buttons.
        const QString& caption;
        ModalResult result;
    };
    const Kind kinds[] = {
        {mbYes, texts.yes, ModalResult::Yes},          {mbNo, texts.no, ModalResult::No},
        {mbOK, texts.ok, ModalResult::OK},             {mbCancel, texts.cancel, ModalResult::Cancel},
        {mbAbort, texts.abort, ModalResult::Abort},    {mbRetry, texts.retry, ModalResult::Retry},
        {mbIgnore, texts.ignore, ModalResult::Ignore}, {mbHelp, texts.help, ModalResult::None},
    };
    // The defaults of the standard boxes: OK, else Yes, else the first button.
    QPushButton* defaultButton = nullptr;
    for (const Kind& kind : kinds) {
        if ((buttons & kind.flag) == 0) continue;
        auto* button = new QPushButton(kind.caption);
        // Without auto-default, moving the focus never changes which button Enter presses.
        button->setAutoDefault(false);
        buttons_.append(button);
        buttonRow->addWidget(button);
        if (kind.flag == mbHelp) {
            // Help shows its topic and leaves the box open.
            connect(button, &QPushButton::clicked, this, [helpContext] { ShowHelpContext(helpContext); });
            continue;
        }
        ModalResult result = kind.result;
        connect(button, &QPushButton::clicked, this, [this, result] {
            result_ = result;
            accept();
        });
        // Yes comes before OK in the list, so OK takes the default over an earlier Yes: Yes|No
        // makes Yes the default, OK|Cancel makes it OK.
        if (kind.flag == mbOK || (kind.flag == mbYes && defaultButton == nullptr)) defaultButton = button;
        // The button Escape presses: Cancel, else No, else OK. Abort|Retry|Ignore has none, and
        // Escape then does nothing.
        if (kind.flag == mbCancel || (kind.flag == mbNo && !(buttons & mbCancel)) ||
            (kind.flag == mbOK && !(buttons & (mbCancel | mbNo)))) {
            cancelButton_ = button;
        }
    }
    // With neither OK nor Yes, as in Abort|Retry|Ignore, the first button shown is the default.
    if (defaultButton == nullptr && !buttons_.isEmpty()) defaultButton = buttons_.first();
    if (defaultButton != nullptr) {
        defaultButton->setDefault(true);
        defaultButton->setFocus();
    }
    buttonRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttonRow);
    // A dialog border: as large as the text needs, neither resized nor maximised.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    WidenForCaptionAndFirstLine(*label, text);
}

void MessageBox::WidenForCaptionAndFirstLine(QLabel& label, const QString& text) {
    // The first line on one line, within most of the screen; longer ones wrap.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Three quarters of the available screen width; with no screen, 768 of an assumed 1024.
    const int most = (screen != nullptr ? screen->availableGeometry().width() : 1024) * 3 / 4;
    // The text up to the first CR or LF; + 1 pixel keeps that line from wrapping on a rounding
    // error.
    const QString firstLine = text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    label.setMinimumWidth(std::min(QFontMetrics(label.font()).horizontalAdvance(firstLine) + 1, most));
    // The whole caption in the title bar.
    layout()->activate();
    const int shortBy = std::min(CaptionWidth(font(), windowTitle()), most) - sizeHint().width();
    // The label is widened by what the box lacks for the caption's width, at most up to the same
    // three quarters of the screen.
    if (shortBy > 0) label.setMinimumWidth(label.minimumWidth() + shortBy);
}

void MessageBox::keyPressEvent(QKeyEvent* event) {
    // Escape presses the cancel button, which sets the result. Without one, Escape is swallowed,
    // so the box never closes with no button pressed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancelButton_ != nullptr) cancelButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

QWidget* QtDialogs::Parent() const {
    // An open box stands on the box in front, so boxes stack on one another.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // The splash goes away by itself; a box must not go with it.
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active->windowType() != Qt::SplashScreen) return active;
    return mainWindow_;
}

ModalResult QtDialogs::MessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons,
                                  int helpContext) {
    MessageBox box(program_, ToQt(text), type, buttons, helpContext, Parent());
    // The box returns the result of the button that closed it.
    box.exec();
    return box.Result();
}

// Custom: the application title and no icon.
void QtDialogs::ShowMessage(const std::string& text) { MessageDlg(text, MsgDlgType::Custom, mbOK); }

void QtDialogs::ShowException(const std::string& text) {
    MessageBox box(program_, ToQt(text), MsgDlgType::Error, mbOK, 0, Parent());
    // The error icon, under the application title rather than the Error caption.
    box.setWindowTitle(ApplicationTitle());
    box.exec();
}

std::string QtDialogs::AskPassword(const std::string&) {
    // Passwords are Windows-1252 bytes that only the main program's own
    // prompt gives; no program asks for one through this seam.
    return kCancelMarker;
}

std::optional<std::string> QtDialogs::InputQuery(const std::string& caption, const std::string& prompt,
                                                 const std::string& initial) {
    QInputDialog dialog(Parent());
    dialog.setWindowTitle(ToQt(caption));
    dialog.setLabelText(ToQt(prompt));
    dialog.setTextValue(ToQt(initial));
    dialog.setOkButtonText(BoxTextsFor(program_).ok);
    dialog.setCancelButtonText(BoxTextsFor(program_).cancel);
    // std::nullopt on cancel; otherwise the text as UTF-8.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

FileDialogResult QtDialogs::RunFileDialog(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(Parent(), ToQt(request.title), ToQt(request.initialDir));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save dialog accepts any name, an open dialog only files that exist, one or several as the
    // request asks.
    dialog.setFileMode(save ? QFileDialog::AnyFile
                            : request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList filters;
    QStringList descriptions;
    for (const FileFilter& filter : ParseFileFilter(request.filter)) {
        descriptions << ToQt(filter.description).simplified();
        // An open dialog lists files of any letter case. A save dialog keeps
        // the pattern as given, since it takes the new file's extension from it.
        QStringList patterns;
        for (const std::string& p : filter.patterns) patterns << ToQt(save ? p : AnyCasePattern(p));
        // Each filter reads "description (pattern pattern)", the form Qt splits into a name and
        // its patterns.
        filters << ToQt(filter.description) + " (" + patterns.join(' ') + ")";
    }
    if (!filters.isEmpty()) {
        // The description alone is shown; the patterns in brackets only match.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(filters);
        // filterIndex counts from 1; an index out of range, 0 included, selects the first filter.
        // Index 2 selects filters[1].
        dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
    }
    std::string ext = request.defaultExt;
    // ".txt" becomes "txt".
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    dialog.setDefaultSuffix(ToQt(ext));
    if (!request.fileName.empty()) dialog.selectFile(ToQt(request.fileName));
    // Overwriting an existing file is confirmed only when the request asks for it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);

    FileDialogResult result;
    result.filterIndex = request.filterIndex;
    // A cancelled dialog returns accepted false, no files, and the request's filter index
    // unchanged.
    if (dialog.exec() != QDialog::Accepted) return result;
    result.accepted = true;
    for (const QString& file : dialog.selectedFiles()) result.files.push_back(file.toStdString());
    if (!filters.isEmpty()) {
        // Qt's own dialog names the chosen filter by the description it shows.
        const QString chosen = dialog.selectedNameFilter();
        // The chosen name is looked up both as the full filter and as a bare description; indexOf
        // gives -1 where absent. Found as description 0, the index is 1; found in neither, it is
        // 0.
        result.filterIndex = static_cast<int>(std::max(filters.indexOf(chosen), descriptions.indexOf(chosen))) + 1;
    }
    return result;
}

FileDialogResult QtDialogs::OpenFileDialog(const FileDialogRequest& request) { return RunFileDialog(request, false); }

FileDialogResult QtDialogs::SaveFileDialog(const FileDialogRequest& request) { return RunFileDialog(request, true); }

std::optional<std::string> QtDialogs::ChooseFolder(const std::string& caption, const std::string& start) {
    QFileDialog dialog(Parent(), ToQt(caption), ToQt(start));
    PrepareFileDialog(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // std::nullopt on cancel or when nothing is selected; otherwise the first selected path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace platform
