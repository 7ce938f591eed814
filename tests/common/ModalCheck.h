#pragma once
// Looks at a modal dialog while it is up: `open` shows it (and returns once
// it is gone); once the dialog is up, `look` gets it, and then it is
// cancelled.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

inline bool LookAtModal(const std::function<void()>& open, const std::function<void(QDialog&)>& look) {
    bool looked = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || looked) return;
        looked = true;
        poll.stop();
        QPointer<QDialog> guard(dialog);
        look(*dialog);
        if (guard != nullptr && guard->isVisible()) guard->reject();
    });
    poll.start();
    open();
    return looked;
}
