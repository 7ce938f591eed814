/*
 * A modal dialog that asks which column to sort by. The constructor builds the label, the column
 * combo box, a hidden umlaut checkbox and OK/Cancel buttons wired to accept and reject. Run
 * refills the combo from the given column names each time it is called, decoding each name with
 * the code page of the given charset, then runs the dialog. FeldAuswahl hands out the one instance
 * that CreatedOnce gives.
 */
#include "documents/ui/FeldauswahlForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/SmallDialogs.h"
#include "documents/ui/CodePageText.h"
#include "documents/ui/CreatedOnce.h"
#include "documents/ui/DialogHelp.h"
#include "platform/ui/ButtonRoom.h"
#include "platform/ui/Hints.h"

using platform::Hint;

TFeldAuswahl::TFeldAuswahl(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FeldAuswahl"));
    setWindowTitle(QStringLiteral("FeldAuswahl"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("sortieren nach:"), this);
    AuswahlBox = new QComboBox(this);
    AuswahlBox->setObjectName(QStringLiteral("AuswahlBox"));
    AuswahlBox->setMaxVisibleItems(7);
    AuswahlBox->setToolTip(Hint("Wählen Sie die Spalte aus nach der sortiert werden soll|"));
    SetHelpContext(AuswahlBox, 401);
    UmlBox = new QCheckBox(QString::fromUtf8("Umlaute zum Sortieren umwandeln Ä -> Ae ..."), this);
    UmlBox->setObjectName(QStringLiteral("UmlBox"));
    UmlBox->setToolTip(Hint("Diese Einstellung wirkt sich nur beim Sortieren aus.\rAnschließend werden die Umlaute "
                            "wiederhergestellt!|"));
    SetHelpContext(UmlBox, 402);
    // The checkbox keeps its place in the layout but stays hidden; nothing in this file shows it.
    UmlBox->hide();
    layout->addWidget(Label1);
    layout->addWidget(AuswahlBox);
    layout->addWidget(UmlBox);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    SetHelpContext(BitBtn1, 403);
    BitBtn2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    SetHelpContext(BitBtn2, 404);
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        platform::LeaveCaptionAir(*b);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The box is cleared first because the same dialog is reused between calls, so names from an
// earlier run must not remain.
int TFeldAuswahl::Run(const SpaltennamenTyp& columnNames, uint8_t charset) {
    AuswahlBox->clear();
    for (const std::string& item : SortFieldItems(columnNames)) {
        AuswahlBox->addItem(TextFromBytes(platform::CodePageForCharset(charset), item));
    }
    AuswahlBox->setCurrentIndex(0);
    AuswahlBox->setFocus();
    // Returns exec's result, QDialog::Accepted for OK and QDialog::Rejected for Cancel or Esc.
    return exec();
}

void TFeldAuswahl::keyPressEvent(QKeyEvent* event) {
    // The help key is tried first; any other key goes on to QDialog, so Enter and Esc still accept
    // and reject.
    if (!HandleHelpKey(this, event)) QDialog::keyPressEvent(event);
}

TFeldAuswahl& FeldAuswahl() { return CreatedOnce<TFeldAuswahl>(); }
