// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the factory tuning window that need no widget: where the tuning points of a band
// lie and how the grids are laid out, the clamps the cell editors apply, where Enter moves, and
// the band limit check and store behind Apply. The window calls these and only moves texts.
//
// The radio keeps four levels (high and low power, wide and narrow squelch) for every 10 MHz
// segment of its band, one byte per segment in rows 144..147, and eight deviation and noise
// values in row 148 bytes 0..7. Column k + 1 of the tuning grid shows point k.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "image/band.h"
#include "image/display_locale.h"
#include "image/memory_image.h"
#include "image/tuning_table.h"

namespace velquor::tuning {

inline constexpr int MaxPoints = TuningPointSlots;         // one byte per point in each tuning row
inline constexpr int TuningItems = TuningItemCount;        // rows 144..147
inline constexpr int DeviationKinds = DeviationKindCount;  // QT, DQT, voice, noise

// Layout in twips.
inline constexpr int TunGridWidth = 12000;
inline constexpr int CaptionColumnWidth = 1200;  // column 0 of the tuning and deviation grids
inline constexpr int GridRowHeight = 400;        // every row of the three grids
inline constexpr int FreqSetColumnWidth = 1600;

// Header cells of all three grids.
inline constexpr std::uint8_t HeaderRed = 19, HeaderGreen = 58, HeaderBlue = 149;

// Where the tuning points of a band lie. L and H are the limits in whole MHz (halves to even),
// D the start of the decade holding L. pointCount is what the radio's table holds for the band
// and may be 0 or negative when H's decade lies below L's; shownPoints is the number of point
// columns the grid shows.
struct TuningPoints {
    int L = 0;
    int H = 0;
    int D = 0;
    int pointCount = 0;
    int shownPoints = 0;

    // Points whose bytes the grids fill and store: 0..dataPoints()-1.
    int dataPoints() const { return pointCount < 0 ? 0 : pointCount; }
};

TuningPoints ComputeTuningPoints(double bandLow, double bandHigh);

// "135M": the middle of the segment that point k stands for.
std::string PointCaption(const TuningPoints& points, int k);

// Width in twips of column c (0..16) of the tuning grid; 0 for a point column that is not shown.
int TunColumnWidth(const TuningPoints& points, int column);

// Captions ------------------------------------------------------------------------------------

std::string_view AdvWindowCaption(const DisplayLocale& locale);
// Row captions of the tuning grid, item 0..3 for rows 1..4.
std::string_view TuningItemCaption(int item, const DisplayLocale& locale);
// Column captions of the deviation grid, kind 0..3 for columns 1..4.
std::string_view DeviationKindCaption(int kind, const DisplayLocale& locale);
// Row captions of the deviation grid: 0 wide, 1 narrow.
std::string_view DeviationRowCaption(int row, const DisplayLocale& locale);
// The band grid's captions: 0 Min, 1 Max, 2 Freq Band.
std::string_view FreqSetCaption(int cell, const DisplayLocale& locale);
std::string_view BandRefusedText(const DisplayLocale& locale);

// Image <-> cells -----------------------------------------------------------------------------

// The byte a cell text stands for: its leading digits, at most 255.
std::uint8_t CellByte(std::string_view text);

// Cell editors --------------------------------------------------------------------------------

// The commit of the tuning grid's editor: values above 255 become 255; a zero level is flagged so
// the window paints the cell red (a zero power or squelch level is almost never what the factory
// means to set).
struct TuningCommit {
    std::string text;
    bool zero = false;
};
TuningCommit CommitTuningText(std::string_view typed);

// The commit of the deviation grid's editor: the same clamp to 0..255, no flag.
std::string CommitDeviationText(std::string_view typed);

// The digit rule of the tuning window's editors: a digit goes in when the text it makes is at most
// three characters long (typing replaces the selection). A longer text the editor opened with
// stays whole; it only cannot grow.
bool AcceptsDigit(int textLength, int selectedLength);

// The commit of the band limit editor. Nothing (the cell keeps its text) when the text is the one
// the cell had when the editor opened or is empty; otherwise the value rounded to whole MHz (halves
// to even) and held to 100..550.
std::optional<std::string> CommitBandText(std::string_view typed, std::string_view before);

inline constexpr int LowestLimit = LowestBandLimit;
inline constexpr int HighestLimit = HighestBandLimit;

// Where Enter in an editor leaves the current cell.
struct Cell {
    int row;
    int column;
    bool operator==(const Cell&) const = default;
};
// Along the row, then to the first point of the next row; the last cell keeps the focus.
Cell NextTuningCell(Cell current, int shownPoints);
// Along the row; column 4 of the wide row goes on to the narrow row.
Cell NextDeviationCell(Cell current);
// Min <-> Max.
int OtherLimitColumn(int column);

// Band limits ---------------------------------------------------------------------------------

// The value of a limit cell: the number in the user's format, else its leading number.
double LimitValue(std::string_view text, char decimal);

// Apply's check: the lower limit's text must sort strictly before the upper's, character code by
// character code, and its value must be strictly below the upper's. The texts the editor writes
// are three-digit numbers, where both orders agree; limits read from an image can be shorter
// ("100" against "5"), and those sort in order as texts while the band is upside down.
bool LimitsInOrder(std::string_view lowText, std::string_view highText, char decimal);

// Takes the two limit texts into the band state and the image (SetBandLimits).
void StoreLimitTexts(std::string_view lowText, std::string_view highText, char decimal,
                     BandState& band, MemoryImage& image);

}  // namespace velquor::tuning
