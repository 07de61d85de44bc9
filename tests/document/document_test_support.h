// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the document's tests share: a listener that counts what the document announced, and
// channels entered as a user types them.

#include <string>

#include "document/image_document.h"

namespace velquor::testing {

// Counts the document's announcements.
struct Heard {
    int changed = 0, replaced = 0, lock = 0;
    explicit Heard(ImageDocument& doc) {
        doc.setListener([this](ImageDocument::Event event) {
            switch (event) {
                case ImageDocument::Event::Changed:
                    ++changed;
                    break;
                case ImageDocument::Event::Replaced:
                    ++replaced;
                    break;
                case ImageDocument::Event::LockChanged:
                    ++lock;
                    break;
            }
        });
    }
};

inline const DisplayLocale kEnglishPoint{Language::English, '.'};

// Channel n (0-based) given a receive frequency typed into the grid, as a file would bring it: a
// new starting point, so no test starts with steps of its own.
inline void StartWithChannels(ImageDocument& doc,
                              std::initializer_list<std::pair<int, const char*>> channels) {
    for (const auto& [n, rx] : channels)
        doc.enterCell(n, ChannelColumn::RxFrequency, rx, kEnglishPoint);
    doc.replace(doc.image(), BandOfLoadedImage(doc.image()), ImageDocument::Start::Saved);
}

// A copy of the document's image with one byte changed, to take back as a hidden window would.
inline ImageCopy WithByte(const ImageDocument& doc, int address, std::uint8_t value) {
    ImageCopy copy = doc.copy(kEnglishPoint);
    copy.image.bytes()[static_cast<std::size_t>(address)] = value;
    return copy;
}

}  // namespace velquor::testing
