// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt adapter over the plain document: every change of the document, made through the adapter
// or straight on the plain class, reaches the views as changed() (and replaced() for a new
// starting point), and the Edit menu's Undo and Redo follow the one history and the lock.

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>

#include "document/document.h"

namespace velquor {
namespace {

const DisplayLocale kEnglish{Language::English, '.'};

struct Announced {
    int changed = 0, replaced = 0;
    explicit Announced(Document& doc) {
        QObject::connect(&doc, &Document::changed, [this] { ++changed; });
        QObject::connect(&doc, &Document::replaced, [this] { ++replaced; });
    }
};

TEST(DocumentAdapter, AnnouncesEveryChangeOfThePlainDocument) {
    Document doc;
    Announced seen(doc);
    ImageDocument& core = doc.core();
    core.enterCell(0, ChannelColumn::RxFrequency, "446", kEnglish);
    EXPECT_EQ(seen.changed, 1);
    core.undo();
    core.redo();
    core.markWrite();
    EXPECT_EQ(seen.changed, 4);
    EXPECT_EQ(seen.replaced, 0);
    core.newFile();
    EXPECT_EQ(seen.replaced, 1);
    EXPECT_EQ(seen.changed, 5);
    // Nothing changed, nothing announced.
    core.enterCell(0, ChannelColumn::RxFrequency, "", kEnglish);
    EXPECT_EQ(seen.changed, 5);
}

TEST(DocumentAdapter, UndoAndRedoFollowTheHistoryTheLanguageAndTheLock) {
    Document doc;
    QAction undo, redo;
    Language language = Language::English;
    int prepared = 0;
    doc.bindUndoRedo(
        &undo, &redo, [&] { return language; }, [&] { ++prepared; });
    EXPECT_EQ(undo.text(), "&Undo");
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_FALSE(redo.isEnabled());

    doc.core().enterCell(0, ChannelColumn::RxFrequency, "446", kEnglish);
    EXPECT_EQ(undo.text(), "&Undo Rx Frequency");
    EXPECT_TRUE(undo.isEnabled());
    language = Language::Chinese;
    doc.refreshUndoRedo();
    EXPECT_EQ(undo.text(), QString::fromUtf8("撤销(&U) 接收频率"));

    undo.trigger();
    EXPECT_EQ(prepared, 1);  // the window commits an open editor before the step is taken
    EXPECT_FALSE(ReadChannel(doc.core().image(), 0).has_value());
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_EQ(redo.text(), QString::fromUtf8("重做(&R) 接收频率"));

    doc.core().setLocked(true);
    EXPECT_FALSE(redo.isEnabled());
    redo.trigger();  // a trigger that still arrives changes nothing
    EXPECT_FALSE(ReadChannel(doc.core().image(), 0).has_value());
    doc.core().setLocked(false);
    EXPECT_TRUE(redo.isEnabled());
    redo.trigger();
    EXPECT_TRUE(ReadChannel(doc.core().image(), 0).has_value());
}

}  // namespace
}  // namespace velquor

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
