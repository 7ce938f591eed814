/*
 * Starts programs detached, with arguments passed as a list, and hands addresses to the desktop
 * services. A start for the user carries a startup notification id with the time of the user's
 * last input, and the program's windows give way to it.
 */
#include "platform/ui/ShellQt.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "platform/StartupId.h"
#include "platform/ui/WindowStacking.h"

namespace platform {

bool QtShell::StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                           StartedFor startedFor) {
    QProcess process;
    process.setProgram(QFile::decodeName(QByteArray::fromStdString(program)));
    QStringList list;
    for (const std::string& argument : arguments) list << QFile::decodeName(QByteArray::fromStdString(argument));
    process.setArguments(list);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The id this program got is dropped, so the child gets only one built here.
    env.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    // The startup notification's way of telling the window manager when the
    // user asked for the program.
    static unsigned serial = 0;
    // No id without a known user time; the serial keeps ids of this process apart.
    if (const uint32_t time = UserTime(); startedFor == StartedFor::User && time != 0) {
        const std::string id = StartupIdWithTime(QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString(),
                                                 long(QCoreApplication::applicationPid()), ++serial, time);
        env.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromStdString(id));
    }
    if (startedFor == StartedFor::User) GiveWayToAProgramStarted();
    process.setProcessEnvironment(env);
    return process.startDetached();
}

bool QtShell::OpenAddress(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // Local files, addresses without a scheme and ones the strict parser rejects are refused.
    if (!url.isValid() || url.isLocalFile() || url.scheme().isEmpty()) return false;
    return QDesktopServices::openUrl(url);
}

}  // namespace platform
