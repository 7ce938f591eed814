/*
 * A dialog that edits a TFontObject: face, point size from 1 to 200, four style boxes, a colour
 * button and a script choice. Chosen builds the result from the start font, overwriting it with
 * the widgets' values. The face is written only when pickedFace_ was set by a face change or
 * activation, so a start face that is not installed survives unless the user picks one.
 * eventFilter keeps Return on the unedited face text from counting as a pick. ChooseFont runs the
 * dialog unless SetFontChooser installed a function, which then answers instead.
 */
#include "documents/ui/FontChooser.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "platform/ui/ButtonRoom.h"

namespace {

// Empty by default, which makes ChooseFont show the dialog.
FontChooserFunction chooser;

// The charset value stored for "Mitteleuropäisch"; every other value is treated as Westlich.
constexpr uint8_t kCentralEuropean = 238;

}  // namespace

TFontChooser::TFontChooser(const TFontObject& start, QWidget* parent)
    : QDialog(parent), start_(start), color_(start.Color) {
    setWindowTitle(QStringLiteral("Schriftart"));
    auto* layout = new QFormLayout(this);
    Face = new QFontComboBox(this);
    Face->setCurrentFont(start.Font);
    Size = new QSpinBox(this);
    Size->setRange(1, 200);
    // pointSize() is -1 for a font sized in pixels, so the spin box starts at 1 at least.
    Size->setValue(std::max(1, start.Font.pointSize()));
    Bold = new QCheckBox(QStringLiteral("Fett"), this);
    Bold->setChecked(start.Font.bold());
    Italic = new QCheckBox(QStringLiteral("Kursiv"), this);
    Italic->setChecked(start.Font.italic());
    Underline = new QCheckBox(QStringLiteral("Unterstrichen"), this);
    Underline->setChecked(start.Font.underline());
    StrikeOut = new QCheckBox(QStringLiteral("Durchgestrichen"), this);
    StrikeOut->setChecked(start.Font.strikeOut());
    ColorButton = new QPushButton(QStringLiteral("Farbe..."), this);
    Script = new QComboBox(this);
    Script->addItem(QStringLiteral("Westlich"));
    Script->addItem(QString::fromUtf8("Mitteleuropäisch"));
    // Any charset other than 238 shows as Westlich, and Chosen then writes 0 back.
    Script->setCurrentIndex(start.Charset == kCentralEuropean ? 1 : 0);
    layout->addRow(QStringLiteral("Schriftart:"), Face);
    layout->addRow(QStringLiteral("Schriftgrad:"), Size);
    for (QCheckBox* box : {Bold, Italic, Underline, StrikeOut}) layout->addRow(box);
    layout->addRow(QStringLiteral("Farbe:"), ColorButton);
    layout->addRow(QStringLiteral("Schrift:"), Script);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    for (QAbstractButton* b : buttons->buttons()) platform::LeaveCaptionAir(*static_cast<QPushButton*>(b));
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A face that is not installed shows as its substitute; it keeps its
    // name unless the user picks a face, the substitute itself included
    // (that pick changes nothing in the box, so only "activated" tells).
    connect(Face, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) { pickedFace_ = font.family(); });
    connect(Face, &QComboBox::activated, this, [this](int index) { pickedFace_ = Face->itemText(index); });
    Face->installEventFilter(this);
    connect(ColorButton, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(color_, this, QStringLiteral("Farbe"));
        // A cancelled colour dialog returns an invalid colour, which leaves the previous colour in
        // place.
        if (chosen.isValid()) color_ = chosen;
        ShowColor();
    });
    ShowColor();
}

bool TFontChooser::eventFilter(QObject* watched, QEvent* event) {
    // Return on the face text as the box set it is no pick: it goes on,
    // unseen by the box, to the dialog's OK. The box would take it for a
    // pick of the substitute it shows for a missing face.
    if (watched == Face && event->type() == QEvent::KeyPress && !Face->lineEdit()->isModified()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFontChooser::ShowColor() {
    // The chosen colour is shown as the button's text colour.
    ColorButton->setStyleSheet(QStringLiteral("color: %1").arg(color_.name()));
}

// Starts from the start font, so font attributes this dialog does not show are kept.
TFontObject TFontChooser::Chosen() const {
    TFontObject font;
    font.Font = start_.Font;
    // An empty pickedFace_ keeps the start font's family, even one that is not installed.
    if (!pickedFace_.isEmpty()) font.Font.setFamily(pickedFace_);
    font.Font.setPointSize(Size->value());
    font.Font.setBold(Bold->isChecked());
    font.Font.setItalic(Italic->isChecked());
    font.Font.setUnderline(Underline->isChecked());
    font.Font.setStrikeOut(StrikeOut->isChecked());
    font.Color = color_;
    // Index 1 gives 238, index 0 gives 0.
    font.Charset = Script->currentIndex() == 1 ? kCentralEuropean : 0;
    return font;
}

std::optional<TFontObject> ChooseFont(const TFontObject& start, QWidget* parent) {
    // An installed function answers alone; the dialog is not shown.
    if (chooser) return chooser(start, parent);
    TFontChooser dialog(start, parent);
    // Cancel, Esc or closing the window gives nothing.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Chosen();
}

// An empty function makes ChooseFont show the dialog again.
void SetFontChooser(FontChooserFunction function) { chooser = std::move(function); }
