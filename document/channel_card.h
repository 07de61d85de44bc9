// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel card: the used channels of an image as a table to keep on paper with the radio
// (number, Rx, Rx tone, Tx, Tx tone, power, busy lock, bandwidth, scan), headed by the model, the
// band, the file's name and the date, and followed by the function settings, all in one language.
// The window prints it and exports it as PDF, `velquor-cli print` writes the same PDF. The table
// takes the page's width in fixed shares and runs onto further pages with its column heads
// repeated, so the card fits A4 and Letter alike.

#include <QDate>
#include <QPageSize>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "document/channel_card_content.h"  // ChannelCardChannels
#include "files/file_io.h"
#include "image/band.h"
#include "image/display_locale.h"
#include "image/memory_image.h"

class QPagedPaintDevice;

namespace velquor {

struct ChannelCard {
    MemoryImage image;
    BandState band;
    std::string fileName;  // the data file's name, or "" for a document without a file
    QDate date;
    DisplayLocale locale;
};


// Prints the card onto a printer or PDF writer, page after page; false when the device cannot be
// painted on (a printer that failed to start).
bool PrintChannelCard(const ChannelCard& card, QPagedPaintDevice& device);

// The card as the bytes of a PDF file on paper of the given size.
QByteArray ChannelCardPdf(const ChannelCard& card, QPageSize::PageSizeId paper);

// The PDF written to output through the program's safe writing (a temporary file renamed over a
// regular file, a stream for anything else, an input never replaced).
FileWriteResult WriteChannelCardPdf(const ChannelCard& card, QPageSize::PageSizeId paper,
                                    const std::filesystem::path& output,
                                    std::span<const std::filesystem::path> inputs = {});

// The paper a locale's users have in their printers: Letter in the United States, Canada and
// Mexico, A4 elsewhere.
QPageSize::PageSizeId UsualPaper(const QLocale& locale);

}  // namespace velquor
