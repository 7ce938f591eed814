/*
 * An event filter that checks every way text can reach a line edit or plain text edit against its
 * Rules before the widget takes it. Typed keys and input-method commits are only let through or
 * refused with a beep, via Refused. Pastes from the shortcut, the context menu, a middle click or
 * a drop all go through Paste. Paste queues PasteNow on the window's event loop, and PasteNow uses
 * Check to normalise line ends, require exact bytes in the field's charset, apply keep, cut to the
 * room left and ask refusal. Lengths are stored lengths, with a line break counted as two.
 */
#include "documents/ui/FieldInput.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "documents/ui/EditFieldCaret.h"
#include "platform/Dialogs.h"

namespace {

// On a platform without a selection clipboard this gives an empty string, and a middle click then
// pastes nothing.
QString SystemSelection() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
}

// One source shared by every guarded field; SetSelectionSource replaces it.
FieldInput::SelectionSource selectionSource = SystemSelection;

// Length as stored: a line break is CR LF.
std::size_t StoredLength(const QString& text) { return std::size_t(text.toUcs4().size() + text.count(QChar('\n'))); }

// Text cut, a whole character at a time, to a stored length.
QString CutTo(const QString& text, std::size_t room) {
    // Counts by code point, so a character outside the BMP is never split. Example: room 3 and
    // text "a\nb": 'a' uses 1, the line break brings it to 3, 'b' would make 4, so "a\n" is kept.
    QString kept;
    std::size_t used = 0;
    for (const char32_t c : text.toUcs4()) {
        used += c == U'\n' ? 2 : 1;
        if (used > room) break;
        kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

// The paste command of a context menu.
QAction* PasteAction(const QMenu& menu) {
    // A menu whose paste action carries the object name "edit-paste" is matched by that name
    // first.
    if (auto* named = menu.findChild<QAction*>(QStringLiteral("edit-paste"))) return named;
    // A line edit's standard menu names none of its commands: its paste goes
    // by its caption, in whatever language Qt speaks.
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu.actions()) {
        // The part before a tab is compared, because a shortcut may follow the caption after a
        // tab.
        if (action->text().section(QChar('\t'), 0, 0) == caption) return action;
    }
    // No paste found: the menu keeps its own paste command unchanged.
    return nullptr;
}

}  // namespace

// Passes TypedByte's result on unchanged and only adds a beep when there is no byte.
std::optional<char> TypedByteOrBeep(const QString& typed, uint8_t charset) {
    const std::optional<char> byte = TypedByte(typed, charset);
    if (!byte) QApplication::beep();
    return byte;
}

// Exactly one of line and memo is non-null, as the Guard overloads pass them. The field is the
// QObject parent, so the filter is deleted with the field.
FieldInput::FieldInput(QWidget* field, QLineEdit* line, QPlainTextEdit* memo, Rules rules)
    : QObject(field), field_(field), line_(line), memo_(memo), rules_(std::move(rules)) {
    field_->installEventFilter(this);
    // Mouse, menu and drop events of a text edit go to its viewport.
    if (memo_ != nullptr) memo_->viewport()->installEventFilter(this);
}

FieldInput* FieldInput::Guard(QLineEdit* field, Rules rules) {
    return new FieldInput(field, field, nullptr, std::move(rules));
}

FieldInput* FieldInput::Guard(QPlainTextEdit* field, Rules rules) {
    return new FieldInput(field, nullptr, field, std::move(rules));
}

// Only the charset is set; every other rule keeps the value a default Rules has.
FieldInput* FieldInput::Guard(QLineEdit* field, std::function<uint8_t()> charset) {
    Rules rules;
    rules.charset = std::move(charset);
    return Guard(field, std::move(rules));
}

void FieldInput::SetSelectionSource(SelectionSource source) {
    // A null source brings back the system selection.
    selectionSource = source != nullptr ? source : SystemSelection;
}

// Without a charset function the charset is 0.
uint8_t FieldInput::Charset() const { return rules_.charset ? rules_.charset() : 0; }

// The field's text as it would be with the selection, or the caret if nothing is selected,
// replaced by inserted. With an empty insert this is what stays of the field. Example: "abcdef"
// with "cd" selected and "X" inserted gives "abXef".
QString FieldInput::TextWith(const QString& inserted) const {
    if (line_ != nullptr) {
        QString text = line_->text();
        const bool selected = line_->hasSelectedText();
        text.replace(selected ? line_->selectionStart() : line_->cursorPosition(),
                     selected ? line_->selectionLength() : 0, inserted);
        return text;
    }
    const QTextCursor cursor = memo_->textCursor();
    QString text = memo_->toPlainText();
    text.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), inserted);
    return text;
}

// The steps run in order: line ends are normalised, the text must encode exactly, keep filters the
// bytes, the text is cut to the room left and refusal judges the whole resulting field. An early
// failure skips the later steps.
FieldInput::Outcome FieldInput::Check(QString text) const {
    // The clipboard's line ends are the system's; a text edit breaks at LF.
    if (memo_ != nullptr) text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    const uint8_t charset = Charset();
    const std::optional<std::string> bytes = ExactFieldBytes(text, charset);
    // A text that cannot be written in the charset is refused whole; nothing is inserted.
    if (!bytes) return {{}, kLetterNotInCodePage};
    Outcome outcome;
    // keep works on the encoded bytes, and its result is decoded back to text.
    outcome.text = rules_.keep ? FieldText(rules_.keep(*bytes), charset) : text;
    if (rules_.maxBytes > 0) {
        // The stored length of what stays in the field. Example: maxBytes 10 with 7 stored outside
        // the selection leaves room 3. When others is 10 or more the room is 0 and the whole
        // insert is cut.
        const std::size_t others = StoredLength(TextWith({}));
        const QString kept = CutTo(outcome.text, rules_.maxBytes > others ? rules_.maxBytes - others : 0);
        outcome.cut = kept != outcome.text;
        outcome.text = kept;
    }
    if (rules_.refusal) {
        outcome.refusal = rules_.refusal(FieldBytes(TextWith(outcome.text), charset));
        // A refused insert carries no text, so nothing can be inserted alongside the message.
        if (!outcome.refusal.empty()) outcome.text.clear();
    }
    return outcome;
}

// Unlike Check, nothing is cut: typed input that would overflow is refused whole, and keep and
// refusal are not consulted.
bool FieldInput::Refused(const QString& entered) const {
    if (!ExactFieldBytes(entered, Charset())) return true;
    return rules_.maxBytes > 0 && StoredLength(TextWith(entered)) > rules_.maxBytes;
}

bool FieldInput::KeyPressed(QKeyEvent* key) {
    // The paste shortcut is taken from the widget so the clipboard goes through Check; returning
    // true consumes the key.
    if (key->matches(QKeySequence::Paste)) {
        Paste(QGuiApplication::clipboard()->text());
        return true;
    }
    const QString text = key->text();
    // Keys with no text, such as arrows or modifiers, go on to the widget.
    if (text.toUcs4().size() != 1) return false;
    QString entered = text;
    // In a text edit Enter becomes a line break, so it is counted as two stored bytes.
    if (memo_ != nullptr && (text == QStringLiteral("\r") || text == QStringLiteral("\n"))) {
        entered = QStringLiteral("\n");
    } else if (!text[0].isPrint() && text != QStringLiteral("\t")) {
        // Backspace, Delete, Escape and the like do their work.
        return false;
    }
    // Input that passes returns false, so the widget inserts it itself.
    if (!Refused(entered)) return false;
    QApplication::beep();
    return true;
}

// A menu from rules_.menu takes the place of the widget's standard one.
void FieldInput::ShowMenu(const QPoint& globalPos) {
    QMenu* menu = rules_.menu ? rules_.menu()
                  : line_ != nullptr ? line_->createStandardContextMenu()
                                     : memo_->createStandardContextMenu();
    if (QAction* paste = PasteAction(*menu)) {
        // The action's existing connections are dropped so that only the guarded paste runs.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { Paste(QGuiApplication::clipboard()->text()); });
    }
    // A new menu is built for every request, so it deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void FieldInput::Paste(const QString& text) {
    // An empty text is ignored.
    if (text.isEmpty()) return;
    QPointer<FieldInput> self(this);
    // Queued so the insert happens after the current menu, key or drop event has finished. The
    // QPointer lets the call do nothing if the guard was destroyed in between.
    QMetaObject::invokeMethod(
        field_->window(), [self, text] {
            if (self != nullptr) self->PasteNow(text);
        },
        Qt::QueuedConnection);
}

void FieldInput::PasteNow(const QString& text) {
    const Outcome outcome = Check(text);
    if (!outcome.refusal.empty()) {
        // Nothing of the field is used after the box: its loop may take it.
        platform::Dialogs().MessageDlg(outcome.refusal, platform::MsgDlgType::Error, platform::mbOK);
        return;
    }
    // A shortened insert still goes in, with a beep.
    if (outcome.cut) QApplication::beep();
    if (line_ != nullptr) {
        // Inserts at the caret, replacing any selection, which is what TextWith measured.
        line_->insert(outcome.text);
    } else {
        memo_->insertPlainText(outcome.text);
    }
}

// Returning true consumes the event, so the widget never sees it.
bool FieldInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return KeyPressed(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: {
            const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
            // An empty commit, such as a composition still in progress, passes.
            if (commit.isEmpty() || !Refused(commit)) return false;
            QApplication::beep();
            return true;
        }
        case QEvent::ContextMenu:
            // The widget's own context menu is never shown; ShowMenu builds the guarded one.
            ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::MiddleButton) return false;
            // The press is consumed too, so the widget's own middle-click paste never runs; only
            // the release pastes.
            const QString text = event->type() == QEvent::MouseButtonRelease ? selectionSource() : QString();
            if (text.isEmpty()) return true;
            // The pointer, not the caret, says where the text goes.
            const QPoint at = mouse->position().toPoint();
            if (line_ != nullptr) {
                line_->setCursorPosition(line_->cursorPositionAt(at));
            } else {
                memo_->setTextCursor(memo_->cursorForPosition(at));
            }
            Paste(text);
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // A move inside the field keeps its own letters and its length.
            const bool inside = drop->source() == field_ || drop->source() == watched;
            if (inside && drop->dropAction() == Qt::MoveAction) return false;
            // The drop marker goes as after a drag that left.
            QDragLeaveEvent leave;
            // Because the drop is consumed here, the widget would otherwise keep its drop
            // indicator shown.
            QCoreApplication::sendEvent(watched, &leave);
            if (!drop->mimeData()->hasText()) {
                // A drop without text is refused but still consumed.
                drop->ignore();
                return true;
            }
            // Taken as a copy: a refused text must not vanish from where it was dragged.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // In a text edit the caret is moved to the drop point first, so the text goes where it
            // was dropped.
            if (memo_ != nullptr) memo_->setTextCursor(memo_->cursorForPosition(drop->position().toPoint()));
            Paste(drop->mimeData()->text());
            return true;
        }
        default:
            return false;
    }
}
