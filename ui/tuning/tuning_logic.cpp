// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tuning/tuning_logic.h"

#include <algorithm>
#include <cmath>

#include "image/catalogue.h"
#include "image/channel.h"

namespace velquor::tuning {

// Turns band limits into the layout of the tuning grid, cell texts into values a byte or a limit
// can hold, and a position into the cell Enter goes to. The points computed from the band drive
// captions, column widths and cell moves, so they must be computed again when the band changes.
// Typed text is held to its range at commit. Limits should pass LimitsInOrder before
// StoreLimitTexts, which hands the values straight on.
TuningPoints ComputeTuningPoints(double bandLow, double bandHigh) {
    TuningPoints p;
    // Rounding comes before the decades are taken, so an upper limit of 479.5 becomes 480 and
    // brings in one more point.
    p.L = static_cast<int>(RoundHalfEven(bandLow));
    p.H = static_cast<int>(RoundHalfEven(bandHigh));
    p.D = (p.L / 10) * 10;
    // Counts the decades touched, both ends included: 136 to 174 gives 17 - 13 + 1 = 5 points with
    // D = 130. Only the top is capped here; a negative count stays.
    p.pointCount = std::min(p.H / 10 - p.L / 10 + 1, MaxPoints);
    // Columns follow the points the table holds for the band, so a caption always names the segment
    // of the byte below it, also for limits with a fraction. An upside-down band (from an image)
    // shows no points even when both limits share a decade.
    p.shownPoints = bandLow <= bandHigh ? std::max(p.pointCount, 0) : 0;
    return p;
}

std::string PointCaption(const TuningPoints& points, int k) {
    return std::to_string(points.D + 10 * k + 5) + "M";
}

int TunColumnWidth(const TuningPoints& points, int column) {
    if (column == 0) return CaptionColumnWidth;
    // Must come before the division: with no shown points every column from 1 up returns here, so
    // the divisor is never zero.
    if (column > points.shownPoints) return 0;
    // Five points get 10800 / 5 = 2160 twips each. Each width is rounded alone, so seven columns
    // of 1543 add up to 10801.
    const double width = double(TunGridWidth - CaptionColumnWidth) / points.shownPoints;
    return static_cast<int>(RoundHalfEven(width));
}

// Captions ------------------------------------------------------------------------------------

std::string_view AdvWindowCaption(const DisplayLocale& locale) {
    return Text(Word::TuneWindowTitle, locale.language);
}

std::string_view TuningItemCaption(int item, const DisplayLocale& locale) {
    if (item < 0 || item >= static_cast<int>(TuningItemWords.size())) return {};
    return Text(TuningItemWords[item], locale.language);
}

std::string_view DeviationKindCaption(int kind, const DisplayLocale& locale) {
    if (kind < 0 || kind >= static_cast<int>(DeviationKindWords.size())) return {};
    return Text(DeviationKindWords[kind], locale.language);
}

std::string_view DeviationRowCaption(int row, const DisplayLocale& locale) {
    const ChannelWords& words = ChannelWordsOf(locale.language);
    return row == 0 ? words.wide : words.narrow;
}

std::string_view FreqSetCaption(int cell, const DisplayLocale& locale) {
    if (cell < 0 || cell >= static_cast<int>(FreqSetWords.size())) return {};
    return Text(FreqSetWords[cell], locale.language);
}

std::string_view BandRefusedText(const DisplayLocale& locale) {
    return Text(Word::BandRefused, locale.language);
}

// Image <-> cells -----------------------------------------------------------------------------

namespace {
// The value of a text's leading digits, saturating well above any byte.
int LeadingDigits(std::string_view text) {
    int value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') break;
        // The cap at each digit keeps the next multiplication far inside int, however long the
        // text. Empty text or a leading non-digit gives 0, and "12a3" gives 12.
        value = std::min(value * 10 + (ch - '0'), 100000);
    }
    return value;
}
}  // namespace

std::uint8_t CellByte(std::string_view text) {
    // The limit must precede the cast, or 300 would wrap to 44 instead of giving 255.
    return static_cast<std::uint8_t>(std::min(LeadingDigits(text), 255));
}

// Cell editors --------------------------------------------------------------------------------

TuningCommit CommitTuningText(std::string_view typed) {
    const int v = std::min(LeadingDigits(typed), 255);
    // The text is rebuilt from the number, so "007" becomes "7" and an empty cell becomes "0" with
    // the flag set.
    return {std::to_string(v), v == 0};
}

std::string CommitDeviationText(std::string_view typed) {
    return std::to_string(std::min(LeadingDigits(typed), 255));
}

bool AcceptsDigit(int textLength, int selectedLength) {
    // With three characters and one selected, 3 - 1 = 2 lets the digit in; with none selected it
    // is refused.
    return textLength - selectedLength < 3;
}

std::optional<std::string> CommitBandText(std::string_view typed, std::string_view before) {
    // Leaving an untouched cell must not round it: "136.5" read from an image would otherwise turn
    // into "136".
    if (typed == before || typed.empty()) return std::nullopt;
    const double v =
        std::clamp(RoundHalfEven(LeadingNumber(typed)), double(LowestLimit), double(HighestLimit));
    return std::to_string(static_cast<int>(v));
}

Cell NextTuningCell(Cell current, int shownPoints) {
    // With five points, row 1 column 5 goes to row 2 column 1, and row 4 column 5 stays put.
    if (current.column < shownPoints) return {current.row, current.column + 1};
    if (current.row < TuningItems) return {current.row + 1, 1};
    return current;
}

Cell NextDeviationCell(Cell current) {
    if (current.column < DeviationKinds) return {current.row, current.column + 1};
    if (current.row == 1) return {2, 1};
    return current;
}

int OtherLimitColumn(int column) {
    return column == 1 ? 2 : 1;
}

// Band limits ---------------------------------------------------------------------------------

double LimitValue(std::string_view text, char decimal) {
    if (auto v = ParseLocaleNumber(text, decimal)) return *v;
    return LeadingNumber(text);
}

bool LimitsInOrder(std::string_view lowText, std::string_view highText, char decimal) {
    // string_view compares by unsigned character code, a prefix sorting first.
    const bool textsInOrder = lowText < highText;
    // Both orders must hold, and equal limits fail. "95" against "136" is refused too, because '9'
    // sorts after '1' although the values are in order.
    return textsInOrder && LimitValue(lowText, decimal) < LimitValue(highText, decimal);
}

void StoreLimitTexts(std::string_view lowText, std::string_view highText, char decimal,
                     BandState& band, MemoryImage& image) {
    // Reads the texts exactly as LimitsInOrder does, so the values stored are the ones that were
    // compared.
    SetBandLimits(band, image, LimitValue(lowText, decimal), LimitValue(highText, decimal));
}

}  // namespace velquor::tuning
