// SPDX-License-Identifier: GPL-3.0-or-later
// The channel card's content, the one rule every front end lays out: which channels it lists,
// what it says of the file, and the settings, in both languages.
#include <gtest/gtest.h>

#include "document/channel_card_content.h"
#include "document/image_document.h"
#include "image/radio_model.h"
#include "tests/document/document_test_support.h"

namespace velquor::testing {
namespace {

// Builds channel cards from small documents and compares their text with fixed expectations. One
// test takes the image out of a document, changes only that copy and hands it to the card builder
// with the document's band, so the builder sees a channel count that disagrees with the channels
// in use. The other test runs a new document without a name through two locales. Channel positions
// count from 0 in the image and from 1 on the card.
TEST(ChannelCardContent, ListsTheUsedChannelsOfAll128WhateverRow130Says) {
    ImageDocument doc;
    StartWithChannels(doc, {{0, "446.00625"}, {16, "446.1"}, {127, "433.075"}});
    MemoryImage image = doc.image();
    StoreChannelCount(image, ModelT54);  // a file saved in the 16-channel layout
    const ChannelCardContent card =
        BuildChannelCard(image, doc.band(), "club.tw", "2026-12-16", kEnglishPoint);
    // The size is asserted before the rows are indexed, because indexing past the end of the list
    // would be undefined.
    ASSERT_EQ(card.channels.size(), 3u);
    EXPECT_EQ(card.channels[0][0], "1");
    EXPECT_EQ(card.channels[0][1], "446.00625");
    EXPECT_EQ(card.channels[1][0], "17");
    EXPECT_EQ(card.channels[2][0], "128");
    // The card shows five decimals however the frequency was entered: 433.075 reads 433.07500.
    EXPECT_EQ(card.channels[2][1], "433.07500");
    EXPECT_EQ(card.channelsInUse, "Channels in use: 3");
    // This list keeps the zero-based positions, so 16 here is the row numbered 17 on the card.
    EXPECT_EQ(ChannelCardChannels(image), (std::vector<int>{0, 16, 127}));
}

TEST(ChannelCardContent, SaysTheFileAndTheSettingsInTheUsersLanguage) {
    const ImageDocument doc;
    const struct {
        DisplayLocale locale;
        const char* untitled;
        const char* rxHeader;
        const char* model;
    } cases[] = {{{Language::English, '.'}, "Untitled", "Rx Frequency", "K37"},
                 {{Language::Chinese, '.'}, "未命名", "接收频率", "K37"}};
    for (const auto& c : cases) {
        const ChannelCardContent card = BuildChannelCard(doc.image(), doc.band(), "", "2026-12-16", c.locale);
        ASSERT_EQ(card.facts.size(), 4u);
        EXPECT_EQ(card.facts[0].second, c.model);
        // The empty name passed to the builder is what brings up the word for an untitled file.
        EXPECT_EQ(card.facts[2].second, c.untitled);
        EXPECT_EQ(card.facts[3].second, "2026-12-16");
        EXPECT_EQ(card.headers[1], c.rxHeader);
        EXPECT_TRUE(card.channels.empty());
        EXPECT_EQ(card.settings.size(), 13u);
        for (const auto& [label, item] : card.settings) {
            EXPECT_FALSE(label.empty());
            EXPECT_FALSE(item.empty()) << label;
        }
    }
}

}  // namespace
}  // namespace velquor::testing
