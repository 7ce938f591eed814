/*
 * Reads and writes the text format of vocabulary files for DOS: a description line, then two lines
 * per entry, the foreign-language line and the meaning line. Reading maps each pair onto the seven
 * fields of an entry. It can translate bytes through a code table and can split long or
 * semicolon-separated lines over several fields, aiming at 50 bytes each. Writing joins the fields
 * back into lines of at most 65 bytes. One table per direction is built once from kCodePairs. The
 * text is written with CR LF line ends through WriteFileReplacing with a backup, and each failure
 * stage becomes its own message.
 */
#include "documents/VOKConvert.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "documents/AppTools.h"

namespace {

// DOS code, Windows-1252 code.
constexpr std::pair<uint8_t, uint8_t> kCodePairs[] = {
    {0x84, 0xE4}, {0x94, 0xF6}, {0x81, 0xFC}, {0xE1, 0xDF}, {0x8E, 0xC4}, {0x99, 0xD6}, {0x9A, 0xDC}, {0xA0, 0xE1},
    {0x85, 0xE0}, {0x8A, 0xE8}, {0x8D, 0xEC}, {0x95, 0xF2}, {0x97, 0xF9}, {0x82, 0xE9}, {0x90, 0xC9}, {0x83, 0xE2},
    {0x88, 0xEA}, {0x8C, 0xEE}, {0x93, 0xF4}, {0x96, 0xFB}, {0xA1, 0xED}, {0xA2, 0xF3}, {0xA3, 0xFA},
};

// Starts as an identity table, then each pair overrides one byte in the chosen direction. Bytes
// outside kCodePairs pass unchanged, and because one byte maps to one byte a translated text keeps
// its length.
std::array<uint8_t, 256> MakeTable(bool fromDos) {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = uint8_t(c);
    }
    for (auto [dos, ansi] : kCodePairs) {
        table[fromDos ? dos : ansi] = fromDos ? ansi : dos;
    }
    return table;
}

std::string Translate(const std::string& text, const std::array<uint8_t, 256>& table) {
    std::string out = text;
    for (char& c : out) {
        c = char(table[uint8_t(c)]);
    }
    return out;
}

// Positions below are 1-based, as the splitting rules count them.
std::string Sub(const std::string& s, std::size_t from, std::size_t to) {
    // Both ends are inclusive and are clamped to the string, and from > to gives "". Example:
    // Sub("abcdef", 2, 4) is "bcd", and Sub(s, 1, 0) is "".
    if (from < 1) {
        from = 1;
    }
    if (to > s.size()) {
        to = s.size();
    }
    return from > to ? std::string() : s.substr(from - 1, to - from + 1);
}

std::string From(const std::string& s, std::size_t from) { return Sub(s, from, s.size()); }

// The highest position from high down to low holding one of chars; 0 if none.
std::size_t LastOf(const std::string& s, std::size_t high, std::size_t low, std::string_view chars) {
    // The q >= 1 test keeps the unsigned counter from wrapping below zero. Positions are 1-based,
    // so 0 can mean none.
    for (std::size_t q = std::min(high, s.size()); q >= low && q >= 1; --q) {
        if (chars.find(s[q - 1]) != std::string_view::npos) {
            return q;
        }
    }
    return 0;
}

bool SkippedLine(const std::string& line) {
    // Such a line, once trimmed, makes the reader drop its whole pair.
    const std::string t = TrimCopy(line);
    return t.empty() || t == "." || t == "\x1b";
}

void SplitForeignLine(const std::string& w, VokabelTyp& entry) {
    const std::size_t n = w.size();
    // In a line over 50 bytes a ';' counts only in positions n-50..n; in a shorter line it counts
    // anywhere. The last one found splits the line, and the ';' itself is dropped.
    if (const std::size_t q = LastOf(w, n, n > 50 ? n - 50 : 1, ";")) {
        entry.FS1.Set(TrimCopy(Sub(w, 1, q - 1)));
        entry.FS2.Set(TrimCopy(From(w, q + 1)));
        return;
    }
    if (n <= 50) {
        entry.FS1.Set(w);
        entry.FS2.Set("");
        return;
    }
    std::size_t c = 0;
    if (n <= 100) {
        // For 51 to 100 bytes the cut is the last ',' between positions n-50 and 50, and failing
        // that the last of the other separators there. FS1 then gets at most 49 bytes and FS2 at
        // most 50. Example: n = 80 searches positions 30..50.
        c = LastOf(w, 50, n - 50, ",");
        if (c == 0) {
            c = LastOf(w, 50, n - 50, " .,;-/:");
        }
    }
    if (c == 0) {
        // For longer lines, or when no separator is found, the cut falls at n/2 and the byte there
        // is dropped: 120 bytes give 59 and 60.
        c = n / 2;
    }
    entry.FS1.Set(Sub(w, 1, c - 1));
    entry.FS2.Set(TrimCopy(From(w, c + 1)));
}

void SplitMeaningLine(const std::string& m, VokabelTyp& entry) {
    // j counts meaning fields 1..5, which are stored in fields 3..7. store ignores any j above 5,
    // so text for a sixth field is dropped.
    auto meaning = [&entry](int j) -> ShortString<50>* { return j <= 5 ? &entry.Field(j + 2) : nullptr; };
    auto store = [&](int j, const std::string& text) {
        if (auto* field = meaning(j)) {
            field->Set(text);
        }
    };
    std::string r = m;
    for (int j = 1; !r.empty();) {
        const std::size_t semicolon = r.find(';');
        // p is the 1-based position of the first ';', capped at the text's length and at 50.
        const std::size_t p = std::min({semicolon == std::string::npos ? r.size() : semicolon + 1, r.size(),
                                        std::size_t(50)});
        // p == 50 means there is no ';' in the first 49 bytes and at least 50 bytes remain. The
        // rest is then split once over fields j and j+1, by ',', another separator, an exact 50
        // bytes or halves, and the loop ends.
        if (p == 50) {
            const std::size_t low = r.size() > 50 ? r.size() - 50 : 1;
            std::size_t d = 0;
            if (r.size() <= 100) {
                d = LastOf(r, 50, low, ",");
                if (d == 0) {
                    d = LastOf(r, 50, low, " ,.-/:;");
                }
            }
            if (d != 0) {
                store(j, TrimCopy(Sub(r, 1, d - 1)));
                store(j + 1, TrimCopy(From(r, d + 1)));
            } else if (r.size() == 50) {
                store(j, r);
                store(j + 1, "");
            } else {
                // For halves an odd length leaves out its last byte: 101 bytes give positions
                // 1..50 and 51..100.
                const std::size_t h = r.size() / 2;
                store(j, TrimCopy(Sub(r, 1, h)));
                store(j + 1, TrimCopy(Sub(r, h + 1, 2 * h)));
            }
            r.clear();
            j += 2;
        } else if (j < 5) {
            store(j, r[p - 1] == ';' && p < r.size() ? TrimCopy(Sub(r, 1, p - 1)) : TrimCopy(r));
            r = From(r, p + 1);
            ++j;
        } else {
            store(j, TrimCopy(r));
            r.clear();
            ++j;
        }
    }
}

}  // namespace

std::string DosToAnsiText(const std::string& text) {
    static const auto table = MakeTable(true);
    return Translate(text, table);
}

std::string AnsiToDosText(const std::string& text) {
    static const auto table = MakeTable(false);
    return Translate(text, table);
}

void DosLinesToEntry(const std::string& foreignLine, const std::string& meaningLine, VokabelTyp& entry,
                     const FileFormatOptions& options) {
    const std::string w = options.DOSUmlauteErsetzen ? DosToAnsiText(foreignLine) : foreignLine;
    const std::string m = options.DOSUmlauteErsetzen ? DosToAnsiText(meaningLine) : meaningLine;
    // Without splitting, both lines are cut at byte 50. The rest of the foreign line, trimmed,
    // goes to FS2, the rest of the meaning line, untrimmed, goes to MS2, and MS3 to MS5 are
    // emptied.
    if (!options.DOSBedeutungenTrennen) {
        entry.FS1.Set(Sub(w, 1, 50));
        entry.FS2.Set(w.size() <= 50 ? std::string() : TrimCopy(From(w, 51)));
        entry.MS1.Set(Sub(m, 1, 50));
        entry.MS2.Set(From(m, 51));
        entry.MS3.Clear();
        entry.MS4.Clear();
        entry.MS5.Clear();
        return;
    }
    SplitForeignLine(w, entry);
    SplitMeaningLine(m, entry);
}

void EntryToDosLines(const VokabelTyp& entry, std::string& foreignLine, std::string& meaningLine,
                     const FileFormatOptions& options) {
    const std::string fs1 = entry.FS1.Get();
    const std::string fs2 = entry.FS2.Get();
    const std::size_t n = fs1.size() + fs2.size();
    // "; " joins the two fields while the line stays within 64 bytes, and a bare ";" is used up to
    // 65. Beyond that FS2 is cut so the line is 65 bytes. Example: 40 and 30 bytes give n = 70, so
    // FS2 is cut to 24 and 40 + 1 + 24 = 65.
    if (fs2.empty()) {
        foreignLine = fs1;
    } else if (n <= 62) {
        foreignLine = fs1 + "; " + fs2;
    } else if (n <= 64) {
        foreignLine = fs1 + ";" + fs2;
    } else {
        foreignLine = fs1 + ";" + fs2.substr(0, 64 - fs1.size());
    }
    meaningLine = entry.MS1.Get();
    // Fields 4..7 follow MS1, each after a ";", with empty ones skipped. The line is then cut at
    // 65 bytes, and translation comes after the cut.
    for (int k = 4; k <= 7; ++k) {
        if (!entry.Field(k).Empty()) {
            meaningLine += ";" + entry.Field(k).Get();
        }
    }
    if (meaningLine.size() > 65) {
        meaningLine.resize(65);
    }
    if (options.DOSUmlauteErsetzen) {
        foreignLine = AnsiToDosText(foreignLine);
        meaningLine = AnsiToDosText(meaningLine);
    }
}

LoadResult ReadDosVocabularyBytes(ByteSource& source, const std::string& name, std::string& description,
                                  VokabelArrayTyp& entries, int startRow, const FileFormatOptions& options) {
    LoadResult result;
    result.Kind = FileKind::DosText;
    // ctrlZEnds is set, so a byte 26 ends the text.
    LineReader lines(source, true);
    description = lines.ReadLine();
    if (lines.Failed()) {
        result.Message = "Exception beim Öffnen der Pelko für DOS-Datei " + Quoted(name) + ".";
        return result;
    }
    // Filling starts at startRow, or at row 1 when startRow is 0 or less, and rows before it are
    // not touched.
    int row = std::max(startRow, 1) - 1;
    while (!lines.AtEnd() && row < kMaxEntries) {
        const std::string w = lines.ReadLine();
        const std::string m = lines.ReadLine();
        if (lines.Failed()) {
            result.Message = "Fehler beim Einlesen der Vokabeln aus der Pelko für DOS-Datei " + Quoted(name) + ".";
            return result;
        }
        // A pair with a blank line is dropped whole without taking a row, so the empty pairs a
        // save writes for gaps never become entries.
        if (SkippedLine(w) || SkippedLine(m)) {
            continue;
        }
        ++row;
        DosLinesToEntry(w, m, entries[row], options);
        entries[row].InUse = 1;
    }
    // Text is still left after row kMaxEntries, so the warning is given; no rows remain to blank.
    if (!lines.AtEnd()) {
        result.Message = "Es sind zu viele Vokabeln in der Datei. Die restlichen Vokabeln wurden ignoriert.";
        result.Warning = true;
        return result;
    }
    // Rows after the last one read are reset to BlankEntry.
    for (int r = row + 1; r <= kMaxEntries; ++r) {
        entries[r] = BlankEntry;
    }
    return result;
}

LoadResult ReadDosVocabularyFile(const std::string& name, std::string& description, VokabelArrayTyp& entries,
                                 int startRow, const FileFormatOptions& options) {
    FileSource source;
    // An open failure gives the same message as a failed read of the description line.
    if (source.Open(name) != 0) {
        LoadResult result;
        result.Kind = FileKind::DosText;
        result.Message = "Exception beim Öffnen der Pelko für DOS-Datei " + Quoted(name) + ".";
        return result;
    }
    return ReadDosVocabularyBytes(source, name, description, entries, startRow, options);
}

std::string WriteDosVocabularyFile(const std::string& name, const std::string& description,
                                   const VokabelArrayTyp& entries, const FileFormatOptions& options) {
    // One line each: a line break inside would shift every pair after it.
    const std::string firstLine = OneLine(description) + "\r\n";
    std::string text = firstLine;
    const int last = LastUsedRow(entries);
    std::string w, m;
    for (int row = 1; row <= last; ++row) {
        if (entries[row].InUse != 0) {
            EntryToDosLines(entries[row], w, m, options);
            text += OneLine(w) + "\r\n" + OneLine(m) + "\r\n";
        } else {
            // Unused rows up to the last used one become two empty lines. The reader skips such
            // pairs, so gaps close on reload.
            text += "\r\n\r\n";
        }
    }
    const WriteOutcome outcome = WriteFileReplacing(name, text, true);
    switch (outcome.stage) {
        case WriteOutcome::Stage::Done: return "";
        case WriteOutcome::Stage::Backup:
            return "Fehler beim Anlegen der Sicherungskopie (Umbenennen nach " + outcome.path + ")";
        case WriteOutcome::Stage::Write:
            // When fewer bytes were stored than the description line holds, the failure is
            // reported like a failure to open.
            if (outcome.written < firstLine.size()) break;  // the description line did not fit
            return "Fehler beim Schreiben der Vokabeln in die Pelko für DOS-Datei " + Quoted(name) + "." +
                   LostContentNote(outcome);
        case WriteOutcome::Stage::Folder: return WriteFailureMessage(outcome);
        case WriteOutcome::Stage::Create:
        case WriteOutcome::Stage::Open:
        case WriteOutcome::Stage::Replace: break;
    }
    // The Create, Open and Replace stages also end here.
    return "Exception beim Öffnen der Pelko für DOS-Datei " + Quoted(name) + " zum Schreibzugriff." +
           LostContentNote(outcome);
}
