// Saving a file that others share, or that lies in a folder the saver may
// not write: owner, group, mode and hard links stay, a backup is a copy
// where the old file cannot be renamed, and a write in place that breaks off
// leaves the old content.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "documents/DocumentTestFiles.h"
#include "documents/FileFormatTestSupport.h"
#include "documents/LoadSave.h"
#include "documents/ui/Childwin.h"
#include "platform/Dialogs.h"

using namespace fmt_test;
namespace fs = std::filesystem;

namespace {

// Only the first field differs between these two, and the tests use kBackup wherever a save should
// also leave a backup copy.
const FileFormatOptions kBackup{true, true, true};
const FileFormatOptions kNoBackup{false, true, true};
// Each file starts with this content before a save, so a later comparison with kOld shows whether
// the old bytes survived, whether in the file or in its backup.
const std::string kOld = "alter Inhalt";

struct User {
    uid_t uid;
    gid_t gid;
    // An empty list makes UserArguments clear every supplementary group, so the saver then has
    // only its own gid.
    QStringList groups;  // supplementary groups
};

// exitCode stays -1 when the helper does not finish in time, which no expectation in the tests
// accepts.
struct Saved {
    int exitCode = -1;
    std::string message;
};

// For {1001, 1001, {"1234"}} this gives --reuid=1001 --regid=1001 --groups=1234, and for an empty
// group list it gives --clear-groups.
QStringList UserArguments(const User& user) {
    QStringList args = {QString("--reuid=%1").arg(user.uid), QString("--regid=%1").arg(user.gid)};
    args << (user.groups.isEmpty() ? QStringLiteral("--clear-groups") : "--groups=" + user.groups.join(','));
    return args;
}

// Whether setpriv may take on another user here (root may, others not).
bool CanActAsAnotherUser() {
    QProcess probe;
    // The probe asks for the same switch of user and groups that the first test uses, and it runs
    // `true` so that only the switch itself can fail.
    probe.start("setpriv", UserArguments({1001, 1001, {"1234"}}) << "--" << "true");
    // A timeout after ten seconds, a crash or a nonzero code all count as "cannot", and the tests
    // that call this then skip.
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// The program's save of kind (plk, plv, csv, vok) to file, done as user.
Saved SaveAs(const User& user, const std::string& kind, const std::string& file, bool backup) {
    QStringList args = UserArguments(user);
    // Everything after "--" is the helper's command line, and setpriv runs it under the new ids.
    args << "--" << SAVE_FILE_HELPER << QString::fromStdString(kind) << QString::fromStdString(file);
    if (backup) args << "backup";
    QProcess process;
    process.start("setpriv", args);
    Saved saved;
    // On a timeout the default Saved is returned, with exitCode -1 and no message.
    if (!process.waitForFinished(30000)) return saved;
    saved.exitCode = process.exitCode();
    saved.message = process.readAllStandardOutput().toStdString();
    // The tests read exit code 0 as saved and 1 as refused with a message on standard output; any
    // higher code also records a failure showing the helper's standard error.
    if (saved.exitCode > 1) ADD_FAILURE() << process.readAllStandardError().toStdString();
    return saved;
}

struct Attributes {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    friend bool operator==(const Attributes&, const Attributes&) = default;
};

std::ostream& operator<<(std::ostream& out, const Attributes& a) {
    // The mode is printed in octal so a failure reads like 1000:1234 664, and std::dec is restored
    // so later output is not left in octal.
    return out << a.uid << ":" << a.gid << " " << std::oct << a.mode << std::dec;
}

Attributes AttributesOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Masking with 07777 drops the file-type bits but keeps setuid, setgid and sticky, so the
    // 02775 of a folder compares in full; after a failed stat the zeroed struct yields 0:0 0.
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// An access list as the system stores it that lets one more user read and
// write, and leaves the mode as it is: the owner, that user, the group, the
// mask and the others.
std::string AccessListFor(uid_t user, mode_t mode) {
    std::string list = U32(2);
    const std::pair<uint16_t, mode_t> entries[] = {
        {1, mode >> 6 & 7}, {2, 6}, {4, mode >> 3 & 7}, {0x10, mode >> 3 & 7}, {0x20, mode & 7}};
    for (const auto& [tag, permissions] : entries) {
        // Each entry is 2 + 2 + 4 bytes, so the five entries and the 4-byte header make 44 bytes;
        // only the added user's entry carries a real id.
        list += U16(tag) + U16(uint16_t(permissions)) + U32(tag == 2 ? user : 0xFFFFFFFFu);
    }
    return list;
}

constexpr const char* kAccessList = "system.posix_acl_access";

std::string AccessListOf(const std::string& path) {
    char list[256];
    // A list longer than the 256-byte buffer makes getxattr fail, just as a missing one does, and
    // both come back as an empty string.
    const ssize_t size = ::getxattr(path.c_str(), kAccessList, list, sizeof list);
    return size < 0 ? std::string() : std::string(list, std::size_t(size));
}

// A folder of its own, with owner and mode, holding the file as given.
std::string MakeFolder(const TempDir& dir, const std::string& name, Attributes folder, Attributes file,
                       const std::string& fileName = "a.plk") {
    const std::string path = dir.Path(name);
    fs::create_directory(path);
    const std::string filePath = path + "/" + fileName;
    WriteFile(filePath, kOld);
    EXPECT_EQ(::chown(filePath.c_str(), file.uid, file.gid), 0);
    EXPECT_EQ(::chmod(filePath.c_str(), file.mode), 0);
    // The folder gets its owner and mode only after the file inside it has been written and set
    // up.
    EXPECT_EQ(::chown(path.c_str(), folder.uid, folder.gid), 0);
    EXPECT_EQ(::chmod(path.c_str(), folder.mode), 0);
    return path;
}

std::string LoadedWord(const std::string& path) {
    auto d = NewData();
    const LoadResult r = LoadVocabularyFile(path, *d, true, 1, kNoBackup);
    // Returning the load message when there is one makes a failed load show its reason in the
    // assertion output, rather than an empty word.
    return r.Message.empty() ? d->Entries[1].FS1.Get() : r.Message;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorting makes the comparison with literal lists independent of directory order; upper case
    // sorts before lower case, so "Sicherungskopie…" comes before "a.plk".
    std::sort(names.begin(), names.end());
    return names;
}

class SharedFilesTest : public ::testing::Test {
protected:
    // The savers run under other uids, and they need search permission on the temporary folder to
    // reach the subfolders made inside it.
    void SetUp() override { ::chmod(dir.Path().c_str(), 0755); }

    TempDir dir;
    platform::ScriptedDialogs dialogs;
    // Declared after dialogs, so it is built after it and removed before it, and no dialog reaches
    // the user while a test runs.
    platform::ScopedDialogs scope{dialogs};
};

// A teacher's file (owner 1000, group 1234, and user 1002 by its access
// list) in the group's folder.
TEST_F(SharedFilesTest, ASavedFileKeepsItsOwnerGroupModeAndAccessList) {
    if (!CanActAsAnotherUser()) GTEST_SKIP() << "setpriv cannot take on another user here";
    // The group's folder has the setgid bit, with owner and group writing.
    const Attributes groupFolder{1000, 1234, 02775};
    struct Case {
        const char* saver;
        User user;
        mode_t mode;
    } cases[] = {
        {"a member of the group", {1001, 1001, {"1234"}}, 0664},
        {"the owner, a member of the group", {1000, 1000, {"1234"}}, 0640},
        {"the owner, no member of the group", {1000, 1000, {}}, 0660},
        {"root", {0, 0, {}}, 0604},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saver);
        const Attributes teachers{1000, 1234, c.mode};
        // Each case gets its own folder, f0, f1 and so on, so its backup and its file list cannot
        // mix with those of another case.
        const std::string folder = MakeFolder(dir, "f" + std::to_string(n++), groupFolder, teachers);
        const std::string file = folder + "/a.plk";
        const std::string list = AccessListFor(1002, c.mode);
        // The access list is set before the save, so the expectation below shows that the save
        // kept the list as it was, byte for byte.
        ASSERT_EQ(::setxattr(file.c_str(), kAccessList, list.data(), list.size(), 0), 0);
        const Saved saved = SaveAs(c.user, "plk", file, true);
        EXPECT_EQ(saved.exitCode, 0) << saved.message;
        EXPECT_EQ(AttributesOf(file), teachers);
        EXPECT_EQ(AccessListOf(file), list);
        EXPECT_EQ(LoadedWord(file), "Haus");
        EXPECT_EQ(ReadFile(folder + "/Sicherungskopie von a.SIC"), kOld);
        // Exactly these two names are allowed: no temporary file is left and there is no second
        // backup.
        EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Sicherungskopie von a.SIC", "a.plk"}));
    }
}

// The file is the user's, the folder is not.
TEST_F(SharedFilesTest, AWritableFileInAFolderTheUserMayNotWriteIsOverwritten) {
    if (!CanActAsAnotherUser()) GTEST_SKIP() << "setpriv cannot take on another user here";
    const User user{1001, 1001, {}};
    // The folder belongs to root with 0755, so user 1001 cannot create or rename anything in it
    // and can only write the file it owns in place.
    const Attributes rootFolder{0, 0, 0755};
    const Attributes usersFile{1001, 1001, 0644};
    const std::string q = "Sicherungskopie von a.SIC";
    struct Case {
        std::string kind;
        bool backup;
        // Exit code 1 and the unchanged content are expected exactly when a message is given.
        std::string message;  // "" = saved; %s stands for the folder
    } cases[] = {
        {"plk", false, ""},
        {"plv", false, ""},
        {"csv", false, ""},
        {"plk", true, "Die Sicherungskopie \"%s/" + q + "\" kann nicht angelegt werden: Zugriff verweigert."},
        {"vok", false, "Fehler beim Anlegen der Sicherungskopie (Umbenennen nach %s/" + q + ")"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + (c.backup ? " with backup" : ""));
        const std::string name = "a." + c.kind;
        const std::string folder = MakeFolder(dir, "r" + std::to_string(n++), rootFolder, usersFile, name);
        const std::string file = folder + "/" + name;
        const Saved saved = SaveAs(user, c.kind, file, c.backup);
        std::string expected = c.message;
        // Only the first "%s" is replaced, with this case's folder path, which is enough for
        // messages that name the folder once.
        if (const auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, folder);
        EXPECT_EQ(saved.message, expected);
        EXPECT_EQ(saved.exitCode, expected.empty() ? 0 : 1);
        EXPECT_EQ(AttributesOf(file), usersFile);
        if (expected.empty()) {
            EXPECT_NE(ReadFile(file), kOld);
        } else {
            EXPECT_EQ(ReadFile(file), kOld);
        }
        // Even a refused save leaves nothing else beside the file.
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{name});
    }
}

// Attributes a user or a program gave the file (a note, a tag, what a
// backup tool keeps there) stay with it whichever way it is saved.
TEST_F(SharedFilesTest, ASavedFileKeepsEveryExtendedAttribute) {
    // The values cover bytes beyond ASCII, embedded NUL bytes, an empty value and a 3000-byte
    // value; all of these fit the 8192-byte read buffer below.
    const std::pair<std::string, std::string> attributes[] = {
        {"user.pelko.notiz", "Vokabeln f\xFCr die 7b"},
        {"user.pelko.binaer", std::string("\0\x01\xFF\0", 4)},
        {"user.pelko.leer", ""},
        {"user.pelko.lang", std::string(3000, 'z')},
    };
    {
        const std::string probe = dir.Path("probe");
        WriteFile(probe, "");
        // The probe file tells a file system without user attributes apart from a real failure;
        // only ENOTSUP or EPERM lead to a skip.
        if (::setxattr(probe.c_str(), "user.probe", "1", 1, 0) != 0 && (errno == ENOTSUP || errno == EPERM)) {
            GTEST_SKIP() << "the file system of " << dir.Path() << " takes no user attributes";
        }
        fs::remove(probe);
    }
    DefaultOptionsForTest options;
    const FileFormatOptions noBackup{false, true, true};
    const auto data = SampleData();
    struct Case {
        const char* what;
        std::string name;
        bool backup;
        std::function<std::string(const std::string& file)> save;  // "" or the message
    } cases[] = {
        {"the window's save", "a.plk", false, nullptr},
        {"the window's save with a backup", "b.plk", true, nullptr},
        {"a template", "c.plv", false, [&](const std::string& f) { return SaveTemplate(f, *data, noBackup); }},
        {"semicolon text", "d.csv", false,
         [&](const std::string& f) { return ExportCsv(f, data->Entries, data->ColumnNames); }},
        {"DOS text", "e.vok", false, [&](const std::string& f) { return SaveVocabularyFile(f, *data, 0, noBackup); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.Path(c.name);
        // Each file starts as an empty document saved with 0 for ".vok" names and 15 for all
        // others, before the attributes are set on it.
        ASSERT_EQ(SaveVocabularyFile(file, *NewData(), c.name.ends_with(".vok") ? 0 : 15, noBackup), "");
        for (const auto& [name, value] : attributes) {
            ASSERT_EQ(::setxattr(file.c_str(), name.c_str(), value.data(), value.size(), 0), 0) << name;
        }
        // The content before the save is kept so the expectation after it can show the save really
        // wrote something new.
        const std::string before = ReadFile(file);
        if (c.save) {
            EXPECT_EQ(c.save(file), "");
        } else {
            // Cases without a save function go through a window's own save command, with the
            // backup option set for that case.
            Optionen.Sicherungskopien = c.backup;
            std::unique_ptr<TMDIChild> window(TMDIChild::Create(DocumentRequest::FromMarker(file)));
            ASSERT_TRUE(window);
            window->Document().Entries[1] = MakeEntry("Haus", "house");
            window->Speichern1->trigger();
            EXPECT_EQ(LoadedWord(file), "Haus");
        }
        // A save that wrote nothing would keep the attributes trivially, so the content must have
        // changed.
        EXPECT_NE(ReadFile(file), before);
        for (const auto& [name, value] : attributes) {
            char got[8192];
            const ssize_t size = ::getxattr(file.c_str(), name.c_str(), got, sizeof got);
            ASSERT_GE(size, 0) << name << " is gone";
            EXPECT_EQ(std::string(got, std::size_t(size)), value) << name;
        }
    }
    // None of the saves may have shown a dialog.
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(SharedFilesTest, AHardLinkedFileIsWrittenInPlaceAndItsBackupIsACopy) {
    const std::string file = dir.Path("a.plk");
    const std::string other = dir.Path("b.plk");
    WriteFile(file, kOld);
    ::chmod(file.c_str(), 0640);
    // With a second name on the same inode, the saver cannot replace the file by a rename without
    // splitting the two names apart.
    fs::create_hard_link(file, other);
    const ino_t inode = InodeOf(file);

    ASSERT_EQ(SaveVocabularyFile(file, *SampleData(), 15, kBackup), "");
    // The same inode and still two links mean the file was written in place, so the other name
    // sees the new content.
    EXPECT_EQ(InodeOf(file), inode);
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(LoadedWord(other), "Haus");
    EXPECT_EQ(AttributesOf(file).mode, 0640u);
    const std::string backup = dir.Path("Sicherungskopie von a.SIC");
    EXPECT_EQ(ReadFile(backup), kOld);
    // One link means the backup is a separate copy, not a new name for the old inode.
    EXPECT_EQ(fs::hard_link_count(backup), 1u);
    EXPECT_EQ(AttributesOf(backup).mode, 0640u);  // no more open than the file

    // A shorter content leaves nothing of the longer one behind.
    ASSERT_EQ(SaveVocabularyFile(file, *NewData(), 15, kBackup), "");
    // The length of the empty document's content, as the test sums it; any tail left over from the
    // longer first save would make the file larger.
    EXPECT_EQ(ReadFile(other).size(), 360u + 360 + 296 + 1 + 9);
    // The backup now holds what the first save wrote.
    EXPECT_EQ(LoadedWord(backup), "Haus");
    EXPECT_TRUE(dialogs.Texts().empty());
}

// A file-size limit breaks the write off, as a full disk would.
TEST_F(SharedFilesTest, AWriteInPlaceThatBreaksOffLeavesTheOldContent) {
    const std::string file = dir.Path("voll.plk");
    const std::string q = "\"" + file + "\"";
    const std::string full = " schreiben. Eventuell ist die Festplatte/Diskette voll.";
    struct Case {
        const char* what;
        std::string old;
        bool backup;
        rlim_t limit;
        std::string message;
    } cases[] = {
        // The old bytes are put back over the 500 written.
        {"broken off", std::string(5000, 'x'), false, 500, "Konnte nur 500 Bytes in die Datei " + q + full},
        {"broken off in the fonts", std::string(5000, 'x'), false, 1000,
         "Konnte nur 640 Bytes der Schriftarten-Informationen in die Datei " + q + full},
        // No room for the longer content: nothing is written at all.
        {"no room", kOld, true, 300, "Konnte nur 0 Bytes in die Datei " + q + full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts in a freshly made folder, so a backup or link from the case before
        // cannot count.
        fs::remove_all(dir.Path());
        fs::create_directory(dir.Path());
        WriteFile(file, c.old);
        // The hard link makes the saver write in place, as in the test above.
        fs::create_hard_link(file, dir.Path("b.plk"));
        std::string message;
        {
            // The limit is scoped to this block, so reading and checking the files afterwards runs
            // without it.
            FileSizeLimit limit(c.limit);
            message = SaveVocabularyFile(file, *SampleData(), 15, c.backup ? kBackup : kNoBackup);
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(ReadFile(file), c.old);
        EXPECT_EQ(ReadFile(dir.Path("b.plk")), c.old);
        // Sorted order, as FilesIn returns; the backup's upper-case name goes in front.
        std::vector<std::string> left = {"b.plk", "voll.plk"};
        if (c.backup) {
            EXPECT_EQ(ReadFile(dir.Path("Sicherungskopie von voll.SIC")), c.old);
            left.insert(left.begin(), "Sicherungskopie von voll.SIC");
        }
        EXPECT_EQ(FilesIn(dir.Path()), left);  // no temporary file
    }
}

}  // namespace
