/*
 * Builds the about box as a fixed-size black dialog: a picture label, a version label, a caption
 * and a read-only memo with the acknowledgements. Two transparent click areas and the memo's
 * viewport send their events to the dialog's own event filter, and a mouse-button release on any
 * of them closes the box. FitToText widens the box and its children when the longest
 * acknowledgement line would not fit in the 449-pixel layout. The version text is set each time
 * the box is shown.
 */
#include "frame/ui/About.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>

#include "frame/ui/splashunit.h"

namespace {

// FitToText splits this on '\n' and measures each piece, so every line meant to stay whole must
// end with a newline.
const char* const kAcknowledgements =
    "allen, die Fehler gemeldet und Verbesserungen vorgeschlagen haben,\n"
    "allen, die Vokabeldateien für andere bereitgestellt haben,\n"
    "und allen, die beim Testen der Hilfeseiten geholfen haben.";

// A transparent area over the box that closes it when clicked.
QWidget* ClickArea(QWidget* parent, const char* name, int y, int height) {
    // The area paints nothing and only receives events; its width is the parent's at creation, and
    // FitToText resizes it later.
    auto* area = new QWidget(parent);
    area->setObjectName(QString::fromLatin1(name));
    area->setGeometry(0, y, parent->width(), height);
    return area;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info über Pelko32"));
    // 449 x 286 is the starting size; FitToText may widen it, but the height stays 286.
    setFixedSize(449, 286);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::Base, Qt::black);
    black.setColor(QPalette::Text, Qt::white);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 449, 105);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(SplashPicture(449, 105));

    Version = new QLabel(this);
    Version->setObjectName(QStringLiteral("Version"));
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(16);
    Version->setFont(font);
    Version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Version->setGeometry(0, 112, 449, 22);
    QPalette pink = Version->palette();
    pink.setColor(QPalette::WindowText, QColor(255, 128, 192));
    Version->setPalette(pink);

    Label1 = new QLabel(QStringLiteral("Bedanken möchte ich mich bei:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 150, 417, 18);

    // Below the labels, over the picture areas, so its clicks reach it.
    Image3 = ClickArea(this, "Image3", 0, 132);
    // 286 - 126 = 160, so this area covers y 160 to 286. Memo1 is created after it and lies above
    // it, which is why the memo's viewport gets its own filter.
    Image2 = ClickArea(this, "Image2", 286 - 126, 126);
    Memo1 = new QPlainTextEdit(QString::fromUtf8(kAcknowledgements), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setGeometry(16, 172, 417, 98);
    Memo1->setPalette(black);
    // Mouse events on a QPlainTextEdit go to its viewport, not to the widget itself, so the filter
    // sits on the viewport.
    Memo1->viewport()->installEventFilter(this);
    Image2->installEventFilter(this);
    Image3->installEventFilter(this);
    // Runs last because it reads Memo1's font and frame and resizes every child made above.
    FitToText();
}

void TAboutBox::FitToText() {
    // Each line of the acknowledgements on one line of the memo, whatever
    // the font; the picture's width is the least.
    const QFontMetrics metrics(Memo1->font());
    int widest = 0;
    for (const QString& line : QString::fromUtf8(kAcknowledgements).split('\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // Example: a widest line of 420 pixels, a document margin of 4 and a frame of 1 give 420 + 8 +
    // 2 + 4 = 434.
    const int memoWidth = widest + 2 * int(Memo1->document()->documentMargin()) + 2 * Memo1->frameWidth() + 4;
    // 32 is the 16-pixel left and right margin around the label and memo. Continuing the example,
    // max(449, 434 + 32) = 466, so the box grows by 17 pixels.
    const int boxWidth = std::max(449, memoWidth + 32);
    setFixedSize(boxWidth, height());
    for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Version), Image2, Image3}) {
        // Image1 keeps its pixmap centred, so a wider label leaves black bands on both sides.
        w->resize(boxWidth, w->height());
    }
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Memo1)}) {
        w->resize(boxWidth - 32, w->height());
    }
}

void TAboutBox::showEvent(QShowEvent* event) {
    // The version text is set before the base class shows the dialog, so it is never seen empty.
    FormShow();
    QDialog::showEvent(event);
}

void TAboutBox::FormShow() { Version->setText(QStringLiteral("Version 2.93")); }

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    // Image2Click, Image3Click and Memo1Click: each closes the box.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == Image2 || watched == Image3 || watched == Memo1->viewport())) {
        close();
        // Consuming the release keeps the memo from also handling it after the box has been
        // closed.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
