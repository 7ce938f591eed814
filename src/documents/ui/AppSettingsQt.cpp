/*
 * Converts between the settings' font records and Qt fonts, and starts the default settings with
 * the primary screen's size. FontRecToFont and FontToFontRec convert in opposite directions.
 * TableFonts chooses a document's font block, or the options when there is none, and converts both
 * table fonts through FontRecToFont. SetScreenFont then puts a converted font and its colour onto
 * a widget. Face names pass through Windows-1252 in both directions, so a record's name bytes and
 * a Qt family name map onto each other.
 */
#include "documents/ui/AppSettingsQt.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "documents/FontChoice.h"
#include "documents/ui/CodePageText.h"
#include "platform/CodePage.h"

namespace {

// Sizes out of a damaged file must not reach the font engine.
constexpr int kLargestPointSize = 1000;

// Face names are Windows-1252 in the record.
QString FaceName(const std::string& bytes) { return TextFromBytes(platform::CodePage::Cp1252, bytes); }

std::string FaceNameBytes(const QString& name) { return BytesFromText(platform::CodePage::Cp1252, name); }

}  // namespace

// Each channel is one byte of the record: 0x00336699 gives red 0x99, green 0x66 and blue 0x33. The
// top byte is ignored, and ColorToRec always writes it as zero.
QColor ColorFromRec(uint32_t color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

uint32_t ColorToRec(const QColor& color) {
    return uint32_t(color.red()) | (uint32_t(color.green()) << 8) | (uint32_t(color.blue()) << 16);
}

void SetScreenFont(QWidget& widget, const TFontObject& font) {
    widget.setFont(font.Font);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, font.Color);
    widget.setPalette(palette);
}

void FontRecToFont(const SchriftartTyp& rec, TFontObject& font, FontPlace place) {
    font.Font.setFamily(FaceName(rec.Name.Get()));
    font.Color = ColorFromRec(rec.Color);
    // Whatever ShownFontSize returns for this place, the point size stays between 1 and 1000, so a
    // zero, negative or huge size from a record still yields a usable font.
    font.Font.setPointSize(std::clamp<int32_t>(ShownFontSize(rec, place, Optionen), 1, kLargestPointSize));
    font.Charset = rec.Charset;
    font.Font.setBold((rec.Style & fsBold) != 0);
    font.Font.setItalic((rec.Style & fsItalic) != 0);
    font.Font.setUnderline((rec.Style & fsUnderline) != 0);
    font.Font.setStrikeOut((rec.Style & fsStrikeOut) != 0);
}

void TableFonts(const SchriftartenTyp* documentFonts, const OptionenTyp& options, TFontObject& ms, TFontObject& fs) {
    FontRecToFont(documentFonts != nullptr ? documentFonts->TableMS : options.SchriftMS, ms, &SchriftartenTyp::TableMS);
    FontRecToFont(documentFonts != nullptr ? documentFonts->TableFS : options.SchriftFS, fs, &SchriftartenTyp::TableFS);
}

void FontToFontRec(SchriftartTyp& rec, const TFontObject& font) {
    rec.Name.Set(FaceNameBytes(font.Font.family()));
    rec.Color = ColorToRec(font.Color);
    int size = font.Font.pointSize();
    // QFont::pointSize is -1 for a font set in pixels. For example, 16 px becomes 16 * 72 / 96 =
    // 12 points, and a 1 px font computes 0, which is raised to 1.
    if (size <= 0) {
        // A font sized in pixels: points at 96 dpi.
        size = std::max(1, font.Font.pixelSize() * 72 / 96);
    }
    rec.Size = size;
    rec.Charset = font.Charset;
    rec.Style = 0;
    if (font.Font.bold()) rec.Style |= fsBold;
    if (font.Font.italic()) rec.Style |= fsItalic;
    if (font.Font.underline()) rec.Style |= fsUnderline;
    if (font.Font.strikeOut()) rec.Style |= fsStrikeOut;
}

LoadSettingsResult InitDefaultSettings() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the defaults are computed for 800 × 600.
    const QSize size = screen != nullptr ? screen->size() : QSize(800, 600);
    return InitDefaultSettings(size.width(), size.height());
}
