// Qt's own dialogs speak German under the programs' application object,
// whatever language the user's environment asks for.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <fstream>

#include "platform/TempDir.h"

namespace {

// Copies the test's environment but forces the offscreen platform and all three locale variables
// to English. Any German in the output must therefore come from the programs' own setup, not the
// session.
QProcessEnvironment EnglishSession() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANG", "en_US.UTF-8");
    env.insert("LC_ALL", "en_US.UTF-8");
    env.insert("LANGUAGE", "en");
    return env;
}

}  // namespace

TEST(QtGermanTest, QtsOwnDialogTextsAreGermanInAnEnglishSession) {
    QProcess process;
    process.setProcessEnvironment(EnglishSession());
    process.start(QT_TEXTS_HELPER, {});
    ASSERT_TRUE(process.waitForFinished(30000));
    // On failure, the helper's standard error is shown.
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The helper prints one text per line; the final empty entry comes from its closing newline.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).split('\n'),
              (QStringList{"Suchen in:", "Öffnen", "Abbrechen", "Schriftart auswählen", "Farbauswahl", "Drucken",
                           "Ränder", "&Rückgängig\tStrg+Z", ""}));
}

TEST(QtGermanTest, TheOpenDialogListsSizeTypeAndDateInGermanInAnEnglishSession) {
    TempDir dir;
    const std::string path = dir.Path("liste.html");
    std::ofstream(path) << std::string(58, 'x');
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A fixed modification time gives the date column a known text.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 12, 11), QTime(15, 4)), QFileDevice::FileModificationTime));
    file.close();

    QProcess process;
    process.setProcessEnvironment(EnglishSession());
    // The helper is given the folder and the file whose list row it reports.
    process.start(FILE_LIST_HELPER, {QString::fromStdString(dir.Path()), "liste.html"});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).split('\n'),
              (QStringList{"58 Bytes", "HTML-Dokument", "11.12.24 15:04", ""}));
}

// Sizes of a thousand bytes and more, types of several words: in the list's
// details each column of them is wide enough for its caption and every text.
TEST(QtGermanTest, TheOpenDialogsDetailColumnsHoldTheirTextsWhole) {
    TempDir dir;
    std::ofstream(dir.Path("liste.html")) << std::string(58, 'x');
    // 1018 bytes show with a German thousands separator as "1.018 Bytes", and the unknown
    // extension shows as "unbekannt".
    std::ofstream(dir.Path("tiere.plk")) << std::string(1018, '\0');
    std::ofstream(dir.Path("export.csv")) << "a;b\n";
    std::ofstream(dir.Path("notizen.txt")) << std::string(123456, 'x');

    QProcess process;
    process.setProcessEnvironment(EnglishSession());
    process.start(FILE_LIST_HELPER, {QString::fromStdString(dir.Path()), "tiere.plk", "widths"});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    // Seven lines are expected: size, type, one line left unchecked, three column verdicts, and
    // the empty entry after the last newline. mid(3) skips the unchecked line.
    ASSERT_EQ(lines.size(), 7) << lines.join('|').toStdString();
    EXPECT_EQ(lines.mid(0, 2).join('|').toStdString(), "1.018 Bytes|unbekannt");
    EXPECT_EQ(lines.mid(3).join('|').toStdString(), "Größe ok|Typ ok|Änderungsdatum ok|");
}
