/*
 * Builds the engine's QFonts from FontSpecs and keeps, per font, its metrics and a table of the
 * advance of each of the 256 bytes, so that a run's width is the sum of its bytes' advances. Find
 * first checks a ring of eight recently used specs, then LookupKey checks the string-keyed cache
 * and builds the entry on a miss. GlyphsOf adds to an entry, on its first call, a raw face and the
 * glyph indexes of the bytes that can be painted straight from it. Entries are heap-owned by the
 * map and nothing here removes them, so the Entry pointers in the ring stay valid.
 */
#include "htmlengine/ui/QtMeasurer.h"

#include "htmlengine/CodePages.h"
#include "htmlengine/MulDiv.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>

namespace htmlengine {

QFont QtMeasurer::MakeFont(const FontSpec& fontSpec) {
    QFont f(QString::fromStdString(fontSpec.Name));
    // The style hint picks the kind of face Qt falls back to when the named family is not
    // installed: Courier New a typewriter face, Times New Roman a serif one, any other name a
    // sans-serif one.
    if (fontSpec.Name == "Courier New") {
        f.setStyleHint(QFont::TypeWriter);
    } else if (fontSpec.Name == "Times New Roman") {
        f.setStyleHint(QFont::Serif);
    } else {
        f.setStyleHint(QFont::SansSerif);
    }
    // Points to pixels at 96 per inch: 12 pt gives MulDiv(12, 96, 72) = 16 px. A size of zero or
    // less still gives 1 px.
    f.setPixelSize(std::max(1, MulDiv(fontSpec.Size, 96, 72)));
    f.setBold(fontSpec.Style & fsBold);
    f.setItalic(fontSpec.Style & fsItalic);
    f.setUnderline(fontSpec.Style & fsUnderline);
    f.setStrikeOut(fontSpec.Style & fsStrikeOut);
    // Kerning and shaping off, so that what is drawn is as wide as the sum of the advance table.
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QString QtMeasurer::Decode(const FontSpec& font, std::string_view bytes) {
    // Byte 0xA0 becomes a plain space, just as in the advance table, so painted and measured
    // widths agree.
    std::u16string u = CharsetBytesToUtf16(font.Charset, bytes);
    for (char16_t& c : u) {
        if (c == 0xA0) c = u' ';
    }
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

bool QtMeasurer::IsControl(uint8_t charset, uint8_t byte) {
    // The byte is mapped through the code page first, then Qt's character category decides.
    return QChar::category(char32_t(CharsetByteToUnicode(charset, byte))) == QChar::Other_Control;
}

QtMeasurer::Entry& QtMeasurer::Find(const FontSpec& fontSpec) {
    // An empty slot (entry still null) never matches, even when its default FontSpec equals the
    // one asked for.
    auto same = [&](const Recent& r) {
        return r.entry && fontSpec.Size == r.font.Size && fontSpec.Style == r.font.Style &&
               fontSpec.Charset == r.font.Charset && fontSpec.Name == r.font.Name;
    };
    // The slot hit last is tried first, since consecutive runs mostly ask for the same font.
    if (same(recent_[lastRecent_])) return *recent_[lastRecent_].entry;
    for (size_t i = 0; i < recent_.size(); ++i) {
        if (same(recent_[i])) {
            lastRecent_ = i;
            return *recent_[i].entry;
        }
    }
    // On a miss the slots are reused in turn (0, 1, … 7, 0, …), not by least recent use.
    // nextRecent_ only grows; the modulo keeps the index in range.
    lastRecent_ = nextRecent_++ % recent_.size();
    Recent& r = recent_[lastRecent_];
    r.entry = &LookupKey(fontSpec);
    r.font = fontSpec;
    return *r.entry;
}

QtMeasurer::Entry& QtMeasurer::LookupKey(const FontSpec& fontSpec) {
    // The \x01 separators keep fields from running together, so a name ending in a digit cannot
    // read as part of the size.
    std::string key = fontSpec.Name + '\x01' + std::to_string(fontSpec.Size) + '\x01' + std::to_string(fontSpec.Style) +
                      '\x01' + std::to_string(fontSpec.Charset);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        return *it->second;
    }
    auto e = std::make_unique<Entry>();
    e->font = MakeFont(fontSpec);
    QFontMetrics fm(e->font);
    e->metrics.Ascent = fm.ascent();
    e->metrics.Descent = fm.descent();
    // Height leaves out the leading; ExternalLeading takes it, clamped at 0 because Qt can report
    // a negative leading.
    e->metrics.Height = fm.ascent() + fm.descent();
    e->metrics.ExternalLeading = std::max(0, fm.leading());
    e->metrics.Overhang = 0;
    for (int b = 0; b < 256; ++b) {
        char16_t c = CharsetByteToUnicode(fontSpec.Charset, static_cast<uint8_t>(b));
        if (c == 0xA0) c = u' ';
        // No face has a glyph for a control character, and asking for one
        // makes Qt open every installed font in search of it.
        e->advance[b] = IsControl(fontSpec.Charset, static_cast<uint8_t>(b)) ? 0 : fm.horizontalAdvance(QChar(c));
    }
    // The key was just found absent, so emplace inserts and the returned reference is the new
    // entry's.
    return *cache_.emplace(key, std::move(e)).first->second;
}

const QtMeasurer::Glyphs& QtMeasurer::GlyphsOf(const FontSpec& fontSpec) {
    // Built once per entry; later calls return the same Glyphs.
    Entry& e = Find(fontSpec);
    if (e.glyphs) return *e.glyphs;
    auto g = std::make_unique<Glyphs>();
    // The face Qt's layout tries first for Latin and common characters.
    g->face = QRawFont::fromFont(e.font);
    // With an invalid face the loop stops at once and no byte is direct, so every byte goes
    // through the text layout.
    for (int b = 0; b < 256 && g->face.isValid(); ++b) {
        char16_t c = CharsetByteToUnicode(fontSpec.Charset, static_cast<uint8_t>(b));
        if (c == 0xA0) c = u' ';
        const QChar q(c);
        // Only printable, non-mark characters of the Common or Latin script count, and never the
        // soft hyphen 0xAD.
        const bool plain = q.isPrint() && !q.isMark() && c != 0xAD &&
                           (q.script() == QChar::Script_Common || q.script() == QChar::Script_Latin);
        if (!plain || !g->face.supportsCharacter(q)) continue;
        const QList<quint32> index = g->face.glyphIndexesForString(QString(q));
        // Exactly one glyph, and not glyph 0 (the font's missing-glyph box), or the byte stays
        // with the layout.
        if (index.size() == 1 && index[0] != 0) {
            g->index[size_t(b)] = index[0];
            g->direct.set(size_t(b));
        }
    }
    const QFontMetricsF fm(e.font);
    // Rounded down to a whole pixel row and centred on it: underlinePos 1.2 gives 2.5. When the
    // position lies within the descent it is kept half a pixel inside it: with a descent of 2, 2.5
    // becomes 1.5.
    g->underline = std::ceil(fm.underlinePos()) + 0.5;
    if (fm.underlinePos() <= fm.descent()) g->underline = std::min(g->underline, fm.descent() - 0.5);
    // A third of the ascent above the baseline; negative means upward.
    g->strikeOut = -fm.ascent() / 3;
    g->lineWidth = fm.lineWidth();
    e.glyphs = std::move(g);
    return *e.glyphs;
}

int32_t QtMeasurer::Extent(const FontSpec& font, std::string_view run, int32_t n) {
    const Entry& e = Lookup(font);
    // n below 0 measures nothing; n past the end measures the whole run.
    n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(run.size()));
    int32_t w = 0;
    for (int32_t i = 0; i < n; ++i) {
        w += e.advance[static_cast<uint8_t>(run[i])];
    }
    return w;
}

int32_t QtMeasurer::FitCount(const FontSpec& font, std::string_view run, int32_t overhang, int32_t room,
                             int32_t& width) {
    // Extents are sums of advances: the first byte that does not fit ends the count.
    const Entry& e = Lookup(font);
    const int32_t size = static_cast<int32_t>(run.size());
    // The overhang counts as room gained. Advances 7, 7, 7, room 15, overhang 0: 7 and 14 fit, 21
    // does not, so 2 bytes and a width of 14.
    int32_t w = -overhang, k = 0;
    for (; k < size; ++k) {
        const int32_t next = w + e.advance[static_cast<uint8_t>(run[static_cast<size_t>(k)])];
        if (next > room) break;
        w = next;
    }
    // Nothing fits: the width is 0 rather than the negative start value.
    width = k ? w : 0;
    return k;
}

FontSpec QtMeasurer::DefaultGuiFont() {
    QFont sys = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    FontSpec fontSpec;
    fontSpec.Name = sys.family().toStdString();
    // pointSize() is -1 when the system font is given in pixels; 8 points is taken then.
    fontSpec.Size = sys.pointSize() > 0 ? sys.pointSize() : 8;
    fontSpec.Charset = DEFAULT_CHARSET;
    return fontSpec;
}

}  // namespace htmlengine
