// SPDX-License-Identifier: GPL-3.0-or-later
// The window's title around the document, as the desktop and the web page show it.
#include "document/window_texts.h"

#include <gtest/gtest.h>

#include "document/image_document.h"
#include "image/band.h"
#include "tests/document/document_test_support.h"

namespace velquor::testing {
namespace {

// Takes one document through an edit, a save and another edit, and compares the title after each
// step with the band text of a separate fresh document. The order matters, since each title
// depends on the path and modified state the steps before it left.
TEST(DocumentWindowTitle, NamesTheFileAndMarksChangesNotSaved) {
    const std::string band = BuildMainTitle(ImageDocument().band(), kEnglishPoint).title;
    ImageDocument doc;
    EXPECT_EQ(DocumentWindowTitle(doc, kEnglishPoint), band) << "a fresh document names nothing";
    doc.enterCell(0, ChannelColumn::RxFrequency, "446.1", kEnglishPoint);
    EXPECT_EQ(DocumentWindowTitle(doc, kEnglishPoint), "Untitled* - " + band);
    // In UTF-8 the three characters take 3 bytes each and "* - " takes 4, so 13 bytes end just
    // before the band text.
    EXPECT_EQ(DocumentWindowTitle(doc, {Language::Chinese, '.'}).substr(0, 13), "未命名* - ");
    doc.markSaved("/home/ham/radios/club.tw");
    EXPECT_EQ(DocumentWindowTitle(doc, kEnglishPoint), "club.tw - " + band)
        << "the name without folders";
    doc.enterCell(1, ChannelColumn::RxFrequency, "446.2", kEnglishPoint);
    EXPECT_EQ(DocumentWindowTitle(doc, kEnglishPoint), "club.tw* - " + band);
}

}  // namespace
}  // namespace velquor::testing
