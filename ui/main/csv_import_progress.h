// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A CSV import that leaves the window alive: a large file is read on a worker thread while a
// progress dialog shows how far it is and the window keeps repainting. The reading works on its
// own copies of the text, the table and the band, and touches nothing the window holds.

#include <QString>
#include <string>

#include "image/band.h"
#include "image/channel_csv.h"
#include "image/memory_image.h"

class QWidget;

namespace velquor {

// Files up to this size are read at once: they take a few milliseconds, less than a dialog
// takes to appear.
inline constexpr std::size_t CsvReadAtOnce = 256 << 10;

// ImportChannelsCsv of text onto base; for a larger file on a worker thread, with a modal
// progress dialog over parent labelled label until it is done.
ChannelCsvImport ImportChannelsCsvShowingProgress(QWidget* parent, const QString& label,
                                                  std::string text, const MemoryImage& base,
                                                  const BandState& band, bool merge);

}  // namespace velquor
