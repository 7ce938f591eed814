// Every help page of the source tree and every page fixture, laid out
// and painted on the fixed measurer at two widths, against the committed
// reference of what that gave (page-references/). A deliberate change of
// layout or painting writes new references, to be committed with it:
//
//   PELKO_WRITE_PAGE_REFERENCES=1 build-test/tests/test_htmlengine --gtest_filter='PageReferences.*'
#include "PageRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace htmlengine::testing {
namespace {

namespace fs = std::filesystem;

#if !defined(PELKO_PAGE_REFERENCES) || !defined(PELKO_HELP_PAGES)
#error "PELKO_PAGE_REFERENCES and PELKO_HELP_PAGES must name the references and the help pages"
#endif

// The reference's name (folder of pages, then the page's path in it) and the page.
struct PageFile {
    std::string name;
    std::string path;
};

// Gathers every .htm or .html file under the help folder and the fixtures' html folder. Each page
// is named by its folder's label, then its path relative to that folder with forward slashes. For
// example, fixtures/html/a/B.HTM is named "fixtures/a/B.HTM", and its reference becomes
// page-references/fixtures/a/B.HTM.txt. The list is sorted by that name so the pages are checked
// in a fixed order.
std::vector<PageFile> Pages() {
    std::vector<PageFile> pages;
    const std::pair<std::string, std::string> folders[] = {
        {"Hilfe", PELKO_HELP_PAGES},
        {"fixtures", std::string(PELKO_FIXTURES) + "/html"},
    };
    for (const auto& [name, folder] : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            std::string extension = entry.path().extension().string();
            // The extension is lowercased first, so .HTM and .Html files count as pages too.
            std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
            if (entry.is_regular_file() && (extension == ".htm" || extension == ".html")) {
                pages.push_back({name + "/" + fs::relative(entry.path(), folder).generic_string(), entry.path()});
            }
        }
    }
    // recursive_directory_iterator gives no fixed order, so sorting keeps failures and written
    // references in the same order on every run.
    std::sort(pages.begin(), pages.end(), [](const PageFile& a, const PageFile& b) { return a.name < b.name; });
    return pages;
}

// Records the page at width 800 and then at 300 and puts both logs into one list, in that order.
// The reference file holds the two widths back to back, so changing a width or their order changes
// every reference. Each line passes through Printable before it is compared or written.
std::vector<std::string> Recorded(const std::string& page) {
    std::vector<std::string> lines;
    for (const int32_t width : {800, 300}) {
        for (const std::string& line : RecordPage(page, width)) lines.push_back(Printable(line));
    }
    return lines;
}

std::vector<std::string> Lines(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Where two logs part: the first line that differs, or the end of the shorter.
::testing::AssertionResult SameLog(const std::vector<std::string>& want, const std::vector<std::string>& got) {
    const auto [w, g] = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
    if (w == want.end() && g == got.end()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "line " << (w - want.begin() + 1) << "\n  reference: "
                                         << (w == want.end() ? "(end)" : *w)
                                         << "\n  now:       " << (g == got.end() ? "(end)" : *g);
}

}  // namespace

TEST(PageReferences, PagesPaintAsTheirReferencesSay) {
    const fs::path references = PELKO_PAGE_REFERENCES;
    // Only the variable's presence matters: any value, even an empty one, switches the test to
    // writing references instead of comparing them.
    const bool write = std::getenv("PELKO_WRITE_PAGE_REFERENCES") != nullptr;
    const std::vector<PageFile> pages = Pages();
    std::set<fs::path> expected;
    std::set<std::string> folders;
    for (const PageFile& page : pages) {
        // Every expected reference is remembered, so the scan at the end can tell which files
        // under page-references/ belong to no page.
        const fs::path reference = references / (page.name + ".txt");
        expected.insert(reference);
        // The folder label is the part of the name before the first '/', for example "Hilfe" for
        // "Hilfe/x/y.htm".
        folders.insert(page.name.substr(0, page.name.find('/')));
        const std::vector<std::string> got = Recorded(page.path);
        if (write) {
            // In write mode the page's log replaces its reference, lines joined by '\n'. The loop
            // then moves on without comparing.
            fs::create_directories(reference.parent_path());
            std::ofstream out(reference, std::ios::binary);
            for (const std::string& line : got) out << line << '\n';
            continue;
        }
        if (!fs::exists(reference)) {
            ADD_FAILURE() << page.name << " has no reference; write it with PELKO_WRITE_PAGE_REFERENCES=1";
            continue;
        }
        EXPECT_TRUE(SameLog(Lines(reference), got)) << page.name << " paints otherwise than its reference";
    }
    // Fails when a folder yields no pages at all, so an empty or misnamed folder cannot pass with
    // nothing compared.
    EXPECT_EQ(folders, (std::set<std::string>{"Hilfe", "fixtures"})) << "no pages found";
    std::vector<fs::path> stale;
    // Every regular file under the references folder that no page expects is stale. In write mode
    // it is deleted; otherwise it fails the test. The iterator throws if the references folder
    // does not exist.
    for (const auto& entry : fs::recursive_directory_iterator(references)) {
        if (entry.is_regular_file() && !expected.count(entry.path())) stale.push_back(entry.path());
    }
    for (const fs::path& reference : stale) {
        if (write) {
            fs::remove(reference);
        } else {
            ADD_FAILURE() << reference << " is the reference of no page";
        }
    }
}

}  // namespace htmlengine::testing
