/*
 * Keeps one running instance per name and user: a later start hands its command line over a Unix
 * stream socket to the first one and ends. InstanceFolder picks a private folder, InstancePathsFor
 * names the lock and socket files in it, and StartInstance holds an flock on the lock file while
 * it tries SendHandOver and, when nothing listens, binds its own socket with ListenAt, so two
 * starts at once cannot both become first. A hand-over is a 4-byte little-endian length followed
 * by the text; the answer is 4 bytes, and a positive value means accepted. HandOverReader
 * assembles the text on the receiving side, DeliverCommandLine passes it on, and
 * RemoveOwnSocketFile removes only the socket this instance bound.
 */
#include "frame/InstanceManager.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>

// Overwritten by each delivery; the callback reads the newest text from here.
std::string ReceivedCommandLine;
std::function<void()> OnCommandLineReceived;

// The text is stored before the callback runs so that the callback sees it; without a callback it
// is only stored.
void DeliverCommandLine(const std::string& commandLine) {
    ReceivedCommandLine = commandLine;
    if (OnCommandLineReceived) {
        OnCommandLineReceived();
    }
}

namespace {

using Clock = std::chrono::steady_clock;

// Must follow the failing call directly, before anything else can change errno.
[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Clamped to 0 because a negative time-out would make poll wait without end.
int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for one poll event on fd; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    // After EINTR the wait starts again with the time that is left, so the deadline still holds.
    for (;;) {
        pollfd p{fd, events, 0};
        int n = ::poll(&p, 1, RemainingMs(deadline));
        if (n > 0) {
            return true;
        }
        if (n == 0 || errno != EINTR) {
            return false;
        }
    }
}

// A socket file's address. A path too long for an address is reached
// through an open descriptor of its folder.
class SocketAddress {
public:
    // Long paths: the folder is opened with O_PATH and the socket is named through /proc/self/fd,
    // e.g. descriptor 7 and "/x.sock" give "/proc/self/fd/7/x.sock". If even that does not fit, or
    // the folder cannot be opened, the address stays invalid.
    explicit SocketAddress(const std::string& path) {
        std::memset(&address_, 0, sizeof address_);
        address_.sun_family = AF_UNIX;
        std::string reachable = path;
        if (path.size() >= sizeof address_.sun_path) {
            const size_t slash = path.rfind('/');
            const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
            folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (folder_ < 0) {
                return;
            }
            reachable = "/proc/self/fd/" + std::to_string(folder_) + path.substr(slash);
        }
        // The memset leaves the rest of sun_path zero, so a path shorter than the field is always
        // NUL-terminated.
        if (reachable.size() < sizeof address_.sun_path) {
            std::memcpy(address_.sun_path, reachable.data(), reachable.size());
            valid_ = true;
        }
    }
    // The folder descriptor is part of the address, so this object has to live until connect or
    // bind has used it.
    ~SocketAddress() {
        if (folder_ >= 0) {
            ::close(folder_);
        }
    }
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    bool Valid() const { return valid_; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    // The whole structure is passed; the NUL-terminated path inside it marks where the name ends.
    socklen_t Size() const { return sizeof address_; }

private:
    sockaddr_un address_{};
    int folder_ = -1;
    bool valid_ = false;
};

bool IsPrivateFolder(const struct stat& st) {
    // Private means a directory owned by the calling user with no group or other permission bits.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// Makes the folder (mode 0700) when it is missing. 0 when it is then a
// folder, not a link, of this user's that no one else may enter; ENOTDIR
// when something else stands there, EPERM for a folder that is not private;
// else the error.
int MakePrivateFolder(const std::string& folder) {
    // An existing entry is not an error here; the checks below decide whether it can serve.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return errno;
    }
    struct stat st {};
    // lstat does not follow links, so a link to a folder counts as no folder and gives ENOTDIR.
    if (::lstat(folder.c_str(), &st) != 0) {
        return errno;
    }
    if (!S_ISDIR(st.st_mode)) {
        return ENOTDIR;
    }
    return IsPrivateFolder(st) ? 0 : EPERM;
}

// Why a folder cannot serve, and what the user can do about it.
struct FolderTrouble {
    const char* why;
    const char* remedy;
};

// Unknown errors give no reason, and the caller then shows the bare error number; EROFS has no
// remedy, so no sentence is added for it.
FolderTrouble TroubleOf(int error) {
    switch (error) {
    case ENOTDIR:
    case ELOOP:
        return {"An seiner Stelle oder auf dem Weg dorthin steht eine Datei oder ein Link statt eines Ordners.",
                "Entfernen oder verschieben Sie diese Datei."};
    case EPERM:
        return {"Er gehört nicht Ihnen, oder andere Benutzer dürfen ihn öffnen.",
                "Entfernen Sie ihn, oder geben Sie ihn mit „chmod 700“ nur sich selbst frei."};
    case EACCES:
        return {"Sie dürfen darin nichts anlegen.",
                "Geben Sie sich mit „chmod 700“ das Recht dazu, oder entfernen Sie ihn."};
    case EROFS:
        return {"Er liegt auf einem Laufwerk, auf das nicht geschrieben werden kann.", ""};
    case ENOSPC:
    case EDQUOT:
        return {"Auf seinem Laufwerk ist kein Platz mehr.", "Schaffen Sie dort Platz."};
    default:
        return {nullptr, ""};
    }
}

std::string GuardFolderText(int error, const std::string& folder) {
    const char* const otherFolder =
        "Sie können auch die Umgebungsvariable XDG_RUNTIME_DIR auf einen Ordner setzen, der Ihnen gehört und den "
        "nur Sie öffnen dürfen.";
    // An empty folder is how InstanceFolder reports that no home folder was found.
    if (folder.empty()) {
        return std::string("Das Programm kann nicht starten: Es findet Ihren persönlichen Ordner nicht, in dem es "
                           "sich merkt, dass es bereits läuft (die Umgebungsvariable HOME ist nicht gesetzt). ") +
               otherFolder;
    }
    const FolderTrouble trouble = TroubleOf(error);
    std::string text = "Das Programm kann nicht starten: Es kann den Ordner „" + folder +
                       "“ nicht verwenden, in dem es sich merkt, dass es bereits läuft. ";
    text += trouble.why != nullptr ? std::string(trouble.why) : "Systemfehler " + std::to_string(error) + ".";
    text += " ";
    if (trouble.remedy[0] != '\0') text += std::string(trouble.remedy) + " ";
    return text + otherFolder;
}

// Unset or relative values count as unset.
std::string AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

std::string WithoutTrailingSlashes(std::string folder) {
    // A bare "/" is kept: "///" becomes "/".
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// $XDG_CACHE_HOME, else ~/.cache; the folders missing on the way are
// created with mode 0700.
std::string CacheFolder() {
    // The order is XDG_CACHE_HOME, then HOME, then the user's passwd entry.
    std::string cache = AbsoluteFromEnvironment("XDG_CACHE_HOME");
    if (cache.empty()) {
        std::string home = AbsoluteFromEnvironment("HOME");
        if (home.empty()) {
            if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
                home = user->pw_dir;
            }
        }
        if (home.empty()) {
            return "";
        }
        cache = WithoutTrailingSlashes(home) + "/.cache";
    }
    cache = WithoutTrailingSlashes(cache);
    // Every parent is created from the second character on, e.g. "/home/a/.cache" gives "/home",
    // "/home/a", then the whole path. Failures are ignored here; MakePrivateFolder checks the
    // subfolder that is used in the end.
    for (size_t slash = cache.find('/', 1); slash != std::string::npos; slash = cache.find('/', slash + 1)) {
        ::mkdir(cache.substr(0, slash).c_str(), 0700);
    }
    ::mkdir(cache.c_str(), 0700);
    return cache;
}

// Owns one descriptor and closes it on every way out; Take gives it up, so a socket that is handed
// on is not closed.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    int Take() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Little-endian: 300 gives the bytes 0x2C, 0x01, 0, 0.
std::string EncodeLength(uint32_t n) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = char((n >> (8 * i)) & 0xff);
    }
    return bytes;
}

// Needs at least four bytes in the string.
uint32_t DecodeLength(const std::string& bytes) {
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) {
        n |= uint32_t(uint8_t(bytes[i])) << (8 * i);
    }
    return n;
}

}  // namespace

GuardFolderError::GuardFolderError(int error, const std::string& folder)
    : std::system_error(error, std::generic_category(), folder), text_(GuardFolderText(error, folder)) {}

std::string InstanceFolder() {
    // The runtime folder is used directly, but only when it is private; otherwise the cache folder
    // below is used.
    if (std::string runtime = AbsoluteFromEnvironment("XDG_RUNTIME_DIR"); !runtime.empty()) {
        struct stat st {};
        if (::stat(runtime.c_str(), &st) == 0 && IsPrivateFolder(st)) {
            return WithoutTrailingSlashes(runtime);
        }
    }
    // Never a shared folder such as /tmp: another user could make or remove
    // our name there between two starts and so send them to different places.
    const std::string cache = CacheFolder();
    if (cache.empty()) {
        throw GuardFolderError(ENOENT, "");
    }
    // The user id in the name keeps the folders of different users apart.
    const std::string folder = cache + "/pelko32-" + std::to_string(::getuid());
    if (const int error = MakePrivateFolder(folder); error != 0) {
        throw GuardFolderError(error, folder);
    }
    return folder;
}

InstancePaths InstancePathsFor(const std::string& folder, const std::string& name) {
    // E.g. the folder "/run/user/1000" and the name "x" give "/run/user/1000/<class name>.x.lock"
    // and "/run/user/1000/<class name>.x.sock".
    std::string base = folder + "/" + kInstanceClassName + "." + name;
    return InstancePaths{base + ".lock", base + ".sock"};
}

InstanceLock::InstanceLock(const std::string& path) {
    // The file stays open for the life of the object; the lock is an flock on this descriptor, so
    // closing the descriptor also drops the lock.
    fd_ = ::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        ThrowErrno(path);
    }
}

InstanceLock::~InstanceLock() {
    Release();
    ::close(fd_);
}

// Tries without blocking every 10 ms until the deadline; a time-out of 0 means a single try.
// Errors other than EWOULDBLOCK and EINTR fail at once. A lock that is already held counts as
// acquired.
bool InstanceLock::Acquire(int timeoutMs) {
    if (held_) {
        return true;
    }
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void InstanceLock::Release() {
    if (held_) {
        ::flock(fd_, LOCK_UN);
        held_ = false;
    }
}

std::string EncodeHandOver(const std::string& commandLine) {
    return EncodeLength(uint32_t(commandLine.size())) + commandLine;
}

std::string EncodeAnswer(int32_t answer) {
    // A negative answer comes back negative on decoding, so it is refused, as 0 is.
    return EncodeLength(uint32_t(answer));
}

// Bytes may come in chunks of any size: the 4-byte header first, then the text up to the length it
// gives. A length of 0 completes as soon as the header is in. Bytes after a complete text are not
// read, and TooLarge stays once it is set.
HandOverReader::State HandOverReader::Feed(const char* data, size_t size) {
    while (size > 0 && state_ == State::Incomplete) {
        if (header_.size() < 4) {
            size_t take = std::min(size, 4 - header_.size());
            header_.append(data, take);
            data += take;
            size -= take;
            if (header_.size() < 4) {
                break;
            }
            length_ = DecodeLength(header_);
            if (length_ > maxBytes_) {
                state_ = State::TooLarge;
                break;
            }
        }
        size_t take = std::min<size_t>(size, length_ - text_.size());
        text_.append(data, take);
        data += take;
        size -= take;
        if (text_.size() == length_) {
            state_ = State::Complete;
        }
    }
    return state_;
}

SendResult SendHandOver(const std::string& socketFile, const std::string& commandLine, int waitMs) {
    SocketAddress address(socketFile);
    if (!address.Valid()) {
        return SendResult::NoListener;
    }
    // The socket does not block; each wait goes through WaitFor against a single deadline shared
    // by connect, send and receive.
    Fd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (sock.Get() < 0) {
        ThrowErrno("socket");
    }
    auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    if (::connect(sock.Get(), address.Get(), address.Size()) != 0) {
        // A stopped instance whose queue of connections is full.
        if (errno == EAGAIN) {
            return SendResult::NoAnswer;
        }
        // A missing file, a stale socket or anything else that does not accept.
        return SendResult::NoListener;
    }

    std::string message = EncodeHandOver(commandLine);
    size_t sent = 0;
    while (sent < message.size()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error, and so into BrokenOff, instead of
        // a SIGPIPE.
        ssize_t n = ::send(sock.Get(), message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(sock.Get(), POLLOUT, deadline)) {
                return SendResult::NoAnswer;
            }
        } else {
            return SendResult::BrokenOff;
        }
    }

    std::string answer;
    while (answer.size() < 4) {
        char buffer[4];
        ssize_t n = ::recv(sock.Get(), buffer, 4 - answer.size(), 0);
        if (n > 0) {
            answer.append(buffer, size_t(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(sock.Get(), POLLIN, deadline)) {
                return SendResult::NoAnswer;
            }
        } else {
            // recv returning 0 means the other side closed before answering.
            return SendResult::BrokenOff;
        }
    }
    return int32_t(DecodeLength(answer)) > 0 ? SendResult::Accepted : SendResult::Refused;
}

Listener ListenAt(const std::string& socketFile) {
    SocketAddress address(socketFile);
    if (!address.Valid()) {
        throw std::system_error(ENAMETOOLONG, std::generic_category(), socketFile);
    }
    // A socket file left behind makes bind fail, so an old one is removed first; StartInstance
    // calls this only after no one answered on it.
    if (::unlink(socketFile.c_str()) != 0 && errno != ENOENT) {
        ThrowErrno(socketFile);
    }
    Fd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (sock.Get() < 0) {
        ThrowErrno("socket");
    }
    if (::bind(sock.Get(), address.Get(), address.Size()) != 0) {
        ThrowErrno(socketFile);
    }
    // The folder already keeps others out; the file says so too.
    ::chmod(socketFile.c_str(), 0600);
    if (::listen(sock.Get(), 16) != 0) {
        ThrowErrno(socketFile);
    }
    struct stat st {};
    if (::stat(socketFile.c_str(), &st) != 0) {
        ThrowErrno(socketFile);
    }
    // Device, inode and change time are kept so that RemoveOwnSocketFile can tell this socket file
    // from a later one at the same path.
    return Listener{sock.Take(), st.st_dev, st.st_ino, st.st_ctim};
}

void RemoveOwnSocketFile(const std::string& socketFile, const Listener& listener) {
    struct stat st {};
    // A file replaced by another instance differs in inode or change time and is left alone; an
    // inode of 0 means no socket is recorded.
    if (listener.inode != 0 && ::lstat(socketFile.c_str(), &st) == 0 && st.st_dev == listener.device &&
        st.st_ino == listener.inode && st.st_ctim.tv_sec == listener.changed.tv_sec &&
        st.st_ctim.tv_nsec == listener.changed.tv_nsec) {
        ::unlink(socketFile.c_str());
    }
}

// The lock is held only while checking and starting to listen; the Unlock guard releases it on
// every return, also when ListenAt throws. A lock not got in time ends this start.
InstanceStartResult StartInstance(InstanceLock& lock, const InstancePaths& paths, const std::string& commandLine,
                                  int lockWaitMs, int answerWaitMs) {
    if (!lock.Acquire(lockWaitMs)) {
        return {InstanceStart::End, {}};
    }
    struct Unlock {
        InstanceLock& lock;
        ~Unlock() { lock.Release(); }
    } unlock{lock};

    auto deadline = Clock::now() + std::chrono::milliseconds(answerWaitMs);
    for (;;) {
        // Each try gets only the time that is left; once the deadline has passed, it gets 0.
        switch (SendHandOver(paths.socketFile, commandLine, RemainingMs(deadline))) {
        case SendResult::Accepted:
        case SendResult::NoAnswer:
            // A slow instance still gets the text when it reads it.
            return {InstanceStart::End, {}};
        case SendResult::Refused:
            return {InstanceStart::WithoutGuard, {}};
        case SendResult::BrokenOff:
            // An instance on its way out, or one that turned the message
            // down: ask again until nothing listens or the time is up.
            if (RemainingMs(deadline) == 0) {
                return {InstanceStart::End, {}};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        case SendResult::NoListener:
            break;
        }
        // Reached only for NoListener; this start becomes the first and listens itself.
        return {InstanceStart::First, ListenAt(paths.socketFile)};
    }
}
