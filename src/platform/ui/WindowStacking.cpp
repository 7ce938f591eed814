#include "platform/ui/WindowStacking.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/WindowStackingRules.h"

namespace platform {

namespace {

constexpr char kName[] = "WindowStacking";
constexpr char kInFront[] = "pelkoInFrontWhileActive";

// A window that the window manager stacks: no menu, tooltip or splash.
bool Stacked(const QWidget* w) {
    if (!w->isWindow() || w->windowHandle() == nullptr || (w->windowFlags() & Qt::X11BypassWindowManagerHint)) {
        return false;
    }
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

StackedWindow Traits(const QWidget* w) {
    return {w, w->isVisible() && !w->isMinimized(), w->isModal(), bool(w->windowFlags() & Qt::WindowStaysOnTopHint),
            w->property(kInFront).toBool()};
}

QWidget* AsWidget(const void* id) { return const_cast<QWidget*>(static_cast<const QWidget*>(id)); }

class Stacking : public QObject {
public:
    explicit Stacking(QApplication& app) : QObject(&app) {
        setObjectName(QLatin1String(kName));
        connect(&app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            boxesAbove_ = state == Qt::ApplicationActive;
            Restack();
        });
        app.installEventFilter(this);
    }

    WindowsByUse Windows() const {
        WindowsByUse windows;
        for (const QPointer<QWidget>& w : used_) {
            if (w != nullptr && Stacked(w)) windows.push_back(Traits(w));
        }
        return windows;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate) return false;
        if (!watched->isWidgetType() || !Stacked(static_cast<QWidget*>(watched))) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (type == QEvent::WindowActivate) {
            Use(w);
        } else if (!event->spontaneous()) {
            if (type == QEvent::Show) Shown(w);
            if (type == QEvent::Hide && w->isModal()) BoxHidden(w);
        }
        return false;
    }

private:
    void Use(QWidget* w) {
        std::erase_if(used_, [w](const QPointer<QWidget>& p) { return p == nullptr || p == w; });
        used_.emplace_back(w);
    }

    // Before the window is mapped.
    void Shown(QWidget* w) {
        Use(w);
        if (w->isModal()) {
            const WindowsByUse windows = Windows();
            const QWidget* below = AsWidget(WindowBelowBox(windows, w));
            w->windowHandle()->setTransientParent(below != nullptr ? below->windowHandle() : nullptr);
            cameFrom_.emplace_back(w, AsWidget(WindowUsedLast(windows, w)));
            boxesAbove_ = true;
        }
        Restack();
    }

    void BoxHidden(QWidget* box) {
        QPointer<QWidget> from;
        std::erase_if(cameFrom_, [box, &from](const auto& entry) {
            if (entry.first == box) from = entry.second;
            return entry.first == nullptr || entry.first == box;
        });
        // Shown again later, it stands on the window of that moment.
        box->windowHandle()->setTransientParent(nullptr);
        // Only while the user works in the program: the keyboard goes back.
        const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
        // Once the box has gone and its loop has ended.
        QTimer::singleShot(0, this, [this, from, active] {
            Restack();
            if (!active || from == nullptr || !from->isVisible() || from->isMinimized()) return;
            if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != from) return;
            from->raise();
            from->activateWindow();
        });
    }

    // Windows that take the above state again do so in the order they were
    // used, so the one used last ends in front.
    void Restack() {
        const WindowsByUse windows = Windows();
        const bool boxOpen = AnyBoxOpen(windows);
        const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
        for (const StackedWindow& w : windows) {
            if (!w.visible) continue;
            QWindow* handle = AsWidget(w.id)->windowHandle();
            const bool above = HoldsAbove(w, boxOpen, active, boxesAbove_);
            if (bool(handle->flags() & Qt::WindowStaysOnTopHint) != above) handle->setFlag(Qt::WindowStaysOnTopHint, above);
        }
    }

    std::vector<QPointer<QWidget>> used_;  // the window used least recently first
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> cameFrom_;  // box, window used before it
    bool boxesAbove_ = false;
};

}  // namespace

void KeepWindowsStacked(QApplication& app) {
    if (app.findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly) != nullptr) return;
    new Stacking(app);
}

void InFrontWhileActive(QWidget* window) { window->setProperty(kInFront, true); }

bool AnyBoxOpen() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (Stacked(w) && w->isVisible() && w->isModal()) return true;
    }
    return false;
}

}  // namespace platform
