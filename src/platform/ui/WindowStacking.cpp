#include "platform/ui/WindowStacking.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QInputEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/WindowStackingRules.h"
#include "platform/ui/X11WindowManager.h"

namespace platform {

namespace {

constexpr char kName[] = "WindowStacking";
constexpr char kInFront[] = "pelkoInFrontWhileActive";
// Set while the window is kept off the keyboard: the X time of its last map
// or minimising by the window manager, 0 before its first.
constexpr char kOffTheKeyboard[] = "pelkoOffTheKeyboardSince";
// Window managers offer a window the keyboard (a window shown without the
// keyboard gets it only so) when the user clicks on its frame, but also when
// it maps and when another window unmaps. An offer counts as the user's when
// its time is later than this after the map (in X time, which the busy event
// loop of a page being laid out does not delay), with the pointer on the
// window.
constexpr uint32_t kOfferOnMapMs = 150;
// After a window closed, how long until the keyboard is handed back once more.
constexpr int kHandBackAgainMs = 250;
// To be stacked below the active window once it is up: true when the
// window manager restores it (on top), false when it maps it anew.
constexpr char kIntoSight[] = "pelkoIntoSight";
// Set while a window shown already is raised beside the active one: an
// offer of the keyboard meanwhile comes of the raise (xfwm4 makes one), not
// of the user. Watched that long for the window manager to raise it.
constexpr char kBeingRaised[] = "pelkoBeingRaised";
constexpr int kRaisedPollMs = 25;
constexpr int kRaisedWithinTries = 40;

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

bool OffTheKeyboard(const QWidget* w) { return w->property(kOffTheKeyboard).isValid(); }

void SetTakesKeyboard(QWidget* w, bool takes) {
    // The widget's flags change without making the window anew.
    w->overrideWindowFlags(takes ? w->windowFlags() & ~Qt::WindowDoesNotAcceptFocus
                                 : w->windowFlags() | Qt::WindowDoesNotAcceptFocus);
    if (QWindow* handle = w->windowHandle()) handle->setFlag(Qt::WindowDoesNotAcceptFocus, !takes);
}

void KeepOff(QWidget* w) {
    // Shown already: only the pointer tells an offer from the user's.
    const bool mapped = w->windowHandle() != nullptr && w->windowHandle()->isExposed();
    w->setProperty(kOffTheKeyboard, mapped ? 1u : 0u);
    SetTakesKeyboard(w, false);
    // Window managers that honour it do not even try to activate it at its map.
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
}

// Once the window manager has raised the window, the active window comes
// back over it.
void StackActiveOverOnceRaised(QWidget* window, int tries) {
    QTimer::singleShot(kRaisedPollMs, window, [window, tries] {
        if (!x11::RaiseActiveOver(window->windowHandle()) && tries > 1) {
            StackActiveOverOnceRaised(window, tries - 1);
            return;
        }
        // An offer made at the raise may still be on its way.
        QTimer::singleShot(int(kOfferOnMapMs), window, [window] { window->setProperty(kBeingRaised, QVariant()); });
    });
}

void StandBelowActiveWithOwners(QWindow* window) {
    if (QWindow* owner = window->transientParent()) StandBelowActiveWithOwners(owner);
    x11::StandBelowActive(window);
}

// The widget of a window of the program.
QWidget* WidgetOf(QObject* window) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == window) return w;
    }
    return nullptr;
}

class Stacking : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Stacking(QApplication& app) : QObject(&app) {
        setObjectName(QLatin1String(kName));
        connect(&app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // A box needs the above state only to stand above a window of
            // another program that holds it; and it gives it up while the
            // user works in another program.
            boxesAbove_ = state == Qt::ApplicationActive && AnyBoxOpen(Windows()) && x11::OtherProgramAbove();
            // Back in the program after the one it started.
            if (state == Qt::ApplicationActive) givingWay_ = false;
            Restack();
        });
        app.installEventFilter(this);
        app.installNativeEventFilter(this);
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
        // A key that is a shortcut or a mnemonic comes only as its override.
        if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::MouseButtonPress) {
            userTime_ = uint32_t(static_cast<QInputEvent*>(event)->timestamp());
            // A click into a window kept off the keyboard turns to it.
            if (type == QEvent::MouseButtonPress && watched->isWidgetType()) {
                QWidget* window = static_cast<QWidget*>(watched)->window();
                if (OffTheKeyboard(window)) TakeKeyboard(window, userTime_);
            }
            return false;
        }
        if (type == QEvent::Expose && watched->isWindowType()) {
            if (QWidget* w = WidgetOf(watched)) InSight(w);
            return false;
        }
        // Some window managers keep a minimised window mapped.
        if (type == QEvent::WindowStateChange && watched->isWidgetType()) {
            InSight(static_cast<QWidget*>(watched));
            return false;
        }
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate &&
            type != QEvent::WindowDeactivate) {
            return false;
        }
        if (!watched->isWidgetType() || !Stacked(static_cast<QWidget*>(watched))) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (type == QEvent::WindowActivate) {
            Use(w);
        } else if (type == QEvent::WindowDeactivate) {
            // Qt lets go of a window being hidden before it unmaps it.
            if (w->isHidden() && !w->isModal()) Leaving(w);
        } else if (!event->spontaneous()) {
            if (type == QEvent::Show) Shown(w);
            if (type == QEvent::Hide) Hidden(w);
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        const std::optional<x11::KeyboardOffer> offer = x11::KeyboardOfferIn(eventType, message);
        const std::optional<x11::KeyboardOffer> mapped = x11::StateChangeIn(eventType, message);
        if (!offer.has_value() && !mapped.has_value()) return false;
        for (const QPointer<QWidget>& w : used_) {
            if (w == nullptr || !OffTheKeyboard(w) || w->windowHandle() == nullptr) continue;
            const auto id = uintptr_t(w->windowHandle()->winId());
            const uint32_t since = w->property(kOffTheKeyboard).toUInt();
            if (mapped.has_value() && mapped->window == id) w->setProperty(kOffTheKeyboard, mapped->time);
            // X times wrap; an offer at no time (0) or before the map is none of the user's.
            if (offer.has_value() && offer->window == id && since != 0 && offer->time != 0 &&
                !w->property(kBeingRaised).isValid() &&
                int32_t(offer->time - since) > int32_t(kOfferOnMapMs) &&
                w->frameGeometry().contains(QCursor::pos())) {
                TakeKeyboard(w, offer->time);
            }
        }
        return false;
    }

    // Windows that take the above state again do so in the order they were
    // used, so the one used last ends in front. Each is compared with what
    // the window manager holds: a state lost there is asked for again.
    void Restack() {
        const WindowsByUse windows = Windows();
        const bool boxOpen = AnyBoxOpen(windows);
        const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
        const bool inFront = active && std::any_of(windows.begin(), windows.end(), [](const StackedWindow& w) {
                                 return w.inFrontWhileActive;
                             }) && x11::OtherProgramAbove();
        for (const StackedWindow& w : windows) {
            // Minimised windows too: they keep their state.
            if (!AsWidget(w.id)->isVisible()) continue;
            QWindow* handle = AsWidget(w.id)->windowHandle();
            const bool above = HoldsAbove(w, boxOpen, inFront, boxesAbove_, givingWay_);
            if (const std::optional<bool> held = x11::HeldAbove(handle)) {
                // Only the state: anything more makes some window managers raise the window.
                if (*held != above) x11::RequestAbove(handle, above);
                // Some put a window that gives it up on top of the others,
                // with the windows it stands on (a box's): back below the
                // window the user turned to, those first.
                if (*held && !above && !active) StandBelowActiveWithOwners(handle);
            } else if (bool(handle->flags() & Qt::WindowStaysOnTopHint) != above) {
                // Not managed yet: the window manager reads it at the map.
                handle->setFlag(Qt::WindowStaysOnTopHint, above);
            }
        }
    }

    void TakeKeyboard(QWidget* w, uint32_t time) {
        w->setProperty(kOffTheKeyboard, QVariant());
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        SetTakesKeyboard(w, true);
        Activate(w, time);
    }

    // Qt asks with the time of the last event it saw, which window managers
    // may take for no user's action.
    static void Activate(QWidget* w, uint32_t time) {
        if (time == 0 || !x11::Activate(w->windowHandle(), time)) w->activateWindow();
    }

    void GiveWay() {
        givingWay_ = true;
        Restack();
    }

    uint32_t UserTime() const { return userTime_; }
    void StartedAt(uint32_t time) { startedAt_ = time; }

private:
    void Use(QWidget* w) {
        std::erase_if(used_, [w](const QPointer<QWidget>& p) { return p == nullptr || p == w; });
        used_.emplace_back(w);
    }

    // Once a window brought into sight has come up.
    static void InSight(QWidget* w) {
        const bool up = w->windowHandle() != nullptr && w->windowHandle()->isExposed() && !w->isMinimized();
        if (!up || !w->property(kIntoSight).isValid()) return;
        // Some window managers follow no request of a window restored on
        // top to stack it lower, or put it at the bottom.
        if (w->property(kIntoSight).toBool()) {
            x11::RaiseActiveOver(w->windowHandle());
        } else {
            x11::StandBelowActive(w->windowHandle());
        }
        w->setProperty(kIntoSight, QVariant());
    }

    // Before the window is mapped.
    void Shown(QWidget* w) {
        Use(w);
        // The windows the program shows before the user's first key or
        // click in it come of the action that started it.
        if (userTime_ == 0 && startedAt_ != 0) x11::SetUserTime(w->windowHandle(), startedAt_);
        if (w->isModal()) {
            const WindowsByUse windows = Windows();
            const QWidget* below = AsWidget(WindowBelowBox(windows, w));
            w->windowHandle()->setTransientParent(below != nullptr ? below->windowHandle() : nullptr);
            cameFrom_.emplace_back(w, AsWidget(WindowUsedLast(windows, w)));
            boxesAbove_ = x11::OtherProgramAbove();
        }
        Restack();
    }

    // A window that had the keyboard and is no box is being hidden: the
    // window used before it gets the keyboard while the window manager still
    // has the hidden one mapped, so that it has nothing to hand on at the
    // unmap, where some give the keyboard to the window on top. A box cannot
    // do so: window managers hand an activation of its window on to the box.
    void Leaving(QWidget* w) {
        leaving_ = {w, AsWidget(WindowUsedLast(Windows(), w))};
        if (leaving_.second != nullptr && QGuiApplication::applicationState() == Qt::ApplicationActive) {
            Activate(leaving_.second, userTime_);
        }
    }

    // The keyboard goes back to the window it came from: a box's, or, for
    // another window that had it, the window used before it. Window managers
    // give it to a window of their choice when a window unmaps.
    void Hidden(QWidget* w) {
        QPointer<QWidget> from;
        if (w->isModal()) {
            std::erase_if(cameFrom_, [w, &from](const auto& entry) {
                if (entry.first == w) from = entry.second;
                return entry.first == nullptr || entry.first == w;
            });
            // Shown again later, it stands on the window of that moment.
            w->windowHandle()->setTransientParent(nullptr);
        } else if (leaving_.first == w) {
            from = leaving_.second;
        }
        leaving_ = {};
        // Only while the user works in the program.
        const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
        // Once the window has gone and a box's loop has ended.
        QTimer::singleShot(0, this, [this, from, active] {
            Restack();
            if (!active || from == nullptr || !from->isVisible() || from->isMinimized()) return;
            if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != from) return;
            Activate(from, userTime_);
            // A window manager that gave the keyboard to a window of its
            // choice meanwhile may hold the time of the user's key for older
            // than that: once more with the time of that change.
            QTimer::singleShot(kHandBackAgainMs, from, [from] {
                if (!from->isActiveWindow() && from->isVisible() && QApplication::activeModalWidget() == nullptr) {
                    from->activateWindow();
                }
            });
        });
    }

    std::vector<QPointer<QWidget>> used_;  // the window used least recently first
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> cameFrom_;  // box, window used before it
    std::pair<QPointer<QWidget>, QPointer<QWidget>> leaving_;  // window being hidden, window used before it
    bool boxesAbove_ = false;
    bool givingWay_ = false;
    uint32_t userTime_ = 0;
    uint32_t startedAt_ = 0;
};

Stacking* Instance() {
    return qApp != nullptr ? qApp->findChild<Stacking*>(QLatin1String(kName), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

void KeepWindowsStacked(QApplication& app) {
    if (Instance() != nullptr) return;
    new Stacking(app);
}

void InFrontWhileActive(QWidget* window) { window->setProperty(kInFront, true); }

void StaysOnTop(QWidget* window, bool on) {
    // The widget's flag only: what the window manager holds follows from it.
    window->overrideWindowFlags(on ? window->windowFlags() | Qt::WindowStaysOnTopHint
                                   : window->windowFlags() & ~Qt::WindowStaysOnTopHint);
    if (Stacking* stacking = Instance(); stacking != nullptr && window->isVisible()) stacking->Restack();
}

void BringIntoSight(QWidget* window) {
    const bool shown = window->windowHandle() != nullptr && window->isVisible() && !window->isMinimized();
    if (!shown || !x11::IsActive(window->windowHandle()).value_or(window->isActiveWindow())) KeepOff(window);
    if (shown) {
        // Up over the windows that cover it, then the active window over it:
        // some window managers follow no request to stack it in between, or
        // put it at the bottom.
        window->setProperty(kBeingRaised, true);
        x11::Raise(window->windowHandle());
        StackActiveOverOnceRaised(window, kRaisedWithinTries);
        return;
    }
    // Once the window manager has mapped it.
    const bool minimised = window->isMinimized();
    window->setProperty(kIntoSight, minimised);
    if (minimised && !x11::Restore(window->windowHandle())) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
}

void GiveWayToAProgramStarted() {
    if (Stacking* stacking = Instance()) stacking->GiveWay();
}

void StartedAt(uint32_t time) {
    if (Stacking* stacking = Instance()) stacking->StartedAt(time);
}

uint32_t UserTime() {
    const Stacking* stacking = Instance();
    return stacking != nullptr ? stacking->UserTime() : 0;
}

void ActivateForUser(QWidget* window, uint32_t time) { Stacking::Activate(window, time); }

bool AnyBoxOpen() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (Stacked(w) && w->isVisible() && w->isModal()) return true;
    }
    return false;
}

}  // namespace platform
