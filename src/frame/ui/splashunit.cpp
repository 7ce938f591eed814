/*
 * Draws and runs the start-up splash window: a gradient picture with the program name, and a
 * version line painted on the black window below it. The constructor centres the window on the
 * primary screen and installs an application-wide event filter, so the window sees every object's
 * events. When the timer handed to CloseWith delivers its timer event, the filter hides the window
 * and schedules its deletion. A modal window being shown hides the splash, and once such a window
 * hides, ComeBack shows it again if no box is left open. StandOn replaces the native window so
 * that the new one is transient for the given window.
 */
#include "frame/ui/splashunit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/ui/WindowStacking.h"

namespace {
const QColor kVersionColour(255, 128, 192);
}

QPixmap SplashPicture(int width, int height) {
    QPixmap picture(width, height);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(20, 40, 120));
    gradient.setColorAt(1, Qt::black);
    painter.fillRect(picture.rect(), gradient);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // The text is half the picture's height, e.g. 49 pixels for the 98-pixel picture.
    font.setPixelSize(height / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Pelko32"));
    return picture;
}

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(341, 214);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    // Wider than the window: two pixels are cut off at each side.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(SplashPicture(345, 98));
    // (341 − 345) / 2 gives x = −2, so the 345-wide label is centred on the 341-wide window.
    Image1->setGeometry((width() - 345) / 2, 0, 345, 98);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Without a primary screen the window keeps its default position.
        move(screen->geometry().center() - rect().center());
    }
    qApp->installEventFilter(this);
}

void TSplashForm::ShowNow() {
    show();
    repaint();
}

void TSplashForm::CloseWith(QTimer* timer) { timer_ = timer; }

void TSplashForm::StandOn(QWidget* window) {
    const bool shown = isVisible();
    // Mapped again at once, the same window may get lost to a window manager
    // that has not let it go yet: a new one.
    hide();
    // destroy() then create() gives a new native window, and the transient parent is set on that
    // new handle, so the given window must already have its own native handle, e.g. by having been
    // shown.
    destroy();
    create();
    windowHandle()->setTransientParent(window->windowHandle());
    // Stepped back, it comes back so.
    if (shown) ShowNow();
}

namespace {

bool IsBox(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr && widget->isWindow() && widget->isModal();
}

}  // namespace

bool TSplashForm::eventFilter(QObject* watched, QEvent* event) {
    // An application filter gets the timer's event before the timer does, and returning false
    // still lets the timer's own handler run afterwards.
    if (watched == timer_ && event->type() == QEvent::Timer) {
        timer_ = nullptr;
        qApp->removeEventFilter(this);
        hide();
        deleteLater();
    } else if (watched != this && event->type() == QEvent::Show && IsBox(watched)) {
        steppedBack_ = true;
        hide();
    } else if (steppedBack_ && event->type() == QEvent::Hide && IsBox(watched)) {
        // The box is still counted as open while it hides.
        QTimer::singleShot(0, this, &TSplashForm::ComeBack);
    }
    return false;
}

void TSplashForm::ComeBack() {
    if (!steppedBack_ || platform::AnyBoxOpen()) return;
    steppedBack_ = false;
    ShowNow();
}

void TSplashForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    QFont font(QStringLiteral("Arial"), 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kVersionColour);
    const QString text = QStringLiteral("Version 2.93");
    const QFontMetrics metrics(font);
    // A baseline of 120 plus the ascent puts the top of the line at y 120, just below the 98-pixel
    // picture; the x centres the text's advance width.
    painter.drawText((width() - metrics.horizontalAdvance(text)) / 2, 120 + metrics.ascent(), text);
}
