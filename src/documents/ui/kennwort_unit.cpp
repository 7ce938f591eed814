#include "documents/ui/kennwort_unit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "documents/ui/PasswordEdit.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/ui/Glyphs.h"

namespace {

bool FitsInto(const QLabel& label, const QString& text) {
    const QRect room = label.contentsRect();
    const QRect needed =
        QFontMetrics(label.font()).boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// The name with about `kept` of its characters, the first half of them
// from its start and the rest from its end, around an ellipsis; a character
// of two UTF-16 units is never cut in two.
QString ShortenedName(const QString& name, qsizetype kept) {
    qsizetype front = (kept + 1) / 2;
    if (front < name.size() && name[front].isLowSurrogate()) ++front;
    qsizetype back = kept - (kept + 1) / 2;
    if (back > 0 && back < name.size() && name[name.size() - back].isLowSurrogate()) ++back;
    return name.left(front) + QChar(0x2026) + name.right(back);
}

// A quoted file name too long for the label loses its middle, so that the
// words after it ("eingeben:") stay in sight. It always keeps some letters
// of its start and its extension: with two files open the user must tell
// which one is asked for; the label then grows to what that needs.
QString FittedPrompt(const QLabel& label, const QString& prompt) {
    const qsizetype open = prompt.indexOf(QLatin1Char('"'));
    const qsizetype close = prompt.lastIndexOf(QLatin1Char('"'));
    constexpr qsizetype kLeastKept = 8;
    if (FitsInto(label, prompt) || open < 0 || close - open - 1 <= kLeastKept) return prompt;
    const QString before = prompt.left(open + 1);
    const QString name = prompt.mid(open + 1, close - open - 1);
    const QString after = prompt.mid(close);
    // The most characters that still fit.
    qsizetype low = kLeastKept + 1;
    qsizetype high = name.size() - 1;
    qsizetype best = kLeastKept;
    while (low <= high) {
        const qsizetype kept = (low + high) / 2;
        if (FitsInto(label, before + ShortenedName(name, kept) + after)) {
            best = kept;
            low = kept + 1;
        } else {
            high = kept - 1;
        }
    }
    return before + ShortenedName(name, best) + after;
}

// Two lines of the prompt at least, as many pixels as the font needs.
int TwoLines(const QLabel& label) { return std::max(26, 2 * QFontMetrics(label.font()).lineSpacing()); }

}  // namespace

TKennwortForm::TKennwortForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Kennwort-Abfrage"));
    // A title bar with a help button only: no such button here, so the one
    // button is close, which cancels like Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    KennwortTxt = new QLabel(this);
    KennwortTxt->setObjectName(QStringLiteral("KennwortTxt"));
    KennwortTxt->setTextFormat(Qt::PlainText);  // the prompt names a file
    KennwortTxt->setGeometry(16, 8, 295, TwoLines(*KennwortTxt));
    KennwortTxt->setWordWrap(true);

    Kennwort = new QLineEdit(this);
    Kennwort->setObjectName(QStringLiteral("Kennwort"));
    Kennwort->setGeometry(16, 42, 295, 24);
    MakePasswordEdit(Kennwort);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(72, 82, 89, 28);
    BitBtn1->setDefault(true);
    BitBtn1->setIcon(platform::Glyph("dialog-ok", "ok"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(168, 82, 89, 28);
    BitBtn2->setIcon(platform::Glyph("dialog-cancel", "abbrechen"));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects as well
    LayOut();
}

void TKennwortForm::LayOut() {
    // The prompt's lines, then the edit and the buttons below it, each as
    // high as its font needs; the form's own size is the least.
    KennwortTxt->resize(KennwortTxt->width(),
                        std::max(TwoLines(*KennwortTxt), KennwortTxt->heightForWidth(KennwortTxt->width())));
    Kennwort->setGeometry(16, std::max(42, KennwortTxt->geometry().bottom() + 1 + 8), 295,
                          std::max(24, Kennwort->sizeHint().height()));
    const int buttonTop = std::max(82, Kennwort->geometry().bottom() + 1 + 16);
    for (QPushButton* button : {BitBtn1, BitBtn2}) {
        button->setGeometry(button->x(), buttonTop, 89, std::max(28, button->sizeHint().height()));
    }
    setFixedSize(327, std::max(121, BitBtn1->geometry().bottom() + 1 + 11));
}

void TKennwortForm::FormShow() {
    Kennwort->clear();
    Kennwort->setFocus();
}

void TKennwortForm::showEvent(QShowEvent* event) {
    FormShow();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

std::string TKennwortForm::AskPassword(const std::string& prompt) {
    KennwortTxt->resize(KennwortTxt->width(), TwoLines(*KennwortTxt));
    KennwortTxt->setText(FittedPrompt(*KennwortTxt, QString::fromStdString(prompt)));
    LayOut();
    if (exec() != QDialog::Accepted) {
        return platform::kCancelMarker;
    }
    return platform::Utf8ToBytes(platform::CodePage::Cp1252, Kennwort->text().toStdString()).value_or(std::string());
}

std::string AskPasswordWithForm(const std::string& prompt, QWidget* parent) {
    TKennwortForm form(parent);
    return form.AskPassword(prompt);
}
