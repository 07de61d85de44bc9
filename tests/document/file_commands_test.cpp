// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/file_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "files/data_file.h"
#include "files/file_io.h"
#include "tests/support/scripted_prompts.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedPrompts;

// Wires a document, preferences and scripted dialogs to one FileCommands and gives the test a
// folder on disk. A test queues the answers, runs a command, then checks the recorded prompts, the
// document and the files written.
class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side out of each other's
        // files; what an earlier run left under the same name is removed first.
        folder_ = fs::temp_directory_path() /
                  ("velquor-cmd-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Flag 0 gives the English texts that the tests compare with.
        prefs_.LanguageFlag = 0;
        // Edits are announced too, so the filter lets a test tell a new starting point from a
        // change within the document.
        doc_.setListener([this](ImageDocument::Event event) {
            if (event == ImageDocument::Event::Replaced) ++replacements_;
        });
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    std::vector<std::uint8_t> Bytes(const std::string& path) const {
        return ReadWholeFile(path, 1 << 20).bytes;
    }
    // Writes the bytes as given, without building a data file, so a test can make damaged ones.
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a command opens it.
    void WriteRaw(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // One byte changed as a step of the history, as a hidden window's edit would change it.
    void Put(int row, int col, std::uint8_t value) {
        ImageCopy copy = doc_.copy({});
        copy.image.at(row, col) = value;
        doc_.takeBack(copy, Word::TuningStep);
    }
    // 0x25 differs from the erased 0xFF found there in a fresh image, so the document becomes
    // modified.
    void EditChannelZero() { Put(0, 0, 0x25); }

    fs::path folder_;
    ProgramState prefs_;
    ImageDocument doc_;
    int replacements_ = 0;
    ScriptedPrompts prompts_;
    // Keep this member last: it is built from the three above, and members are initialised in the
    // order of their declaration.
    FileCommands commands_{doc_, prefs_, prompts_};
};

TEST_F(FileCommandsTest, NewAsksWithCancelAsDefaultAndClearsOnlyChannels) {
    // Marks one byte in every row, so the check after the second New can tell exactly where the
    // erasing stopped.
    for (int r = 0; r < 512; ++r) Put(r, 3, 0x11);
    const MemoryImage before = doc_.image();

    // Answers are used up in order: the first New gets Cancel, the second gets Ok.
    prompts_.answers = {Answer::Cancel, Answer::Ok};
    commands_.NewFile();
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "All data will be cleared.");
    EXPECT_EQ(prompts_.asked[0].title, "Alert!");
    EXPECT_EQ(prompts_.asked[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(prompts_.asked[0].defaultButton, Answer::Cancel);
    EXPECT_EQ(prompts_.asked[0].icon, Icon::Warning);
    EXPECT_EQ(doc_.image(), before);
    EXPECT_EQ(replacements_, 0);

    commands_.NewFile();
    // Rows 0 to 127 are the channels and go back to 0xFF; row 128 and those after it keep their
    // 0x11.
    for (int r = 0; r < 512; ++r) EXPECT_EQ(doc_.image().at(r, 3), r < 128 ? 0xFF : 0x11) << r;
    EXPECT_FALSE(doc_.isModified());
    EXPECT_EQ(replacements_, 1);
    EXPECT_EQ(doc_.history().count(), 0);  // a new starting point
}

TEST_F(FileCommandsTest, FirstSaveAsksForANameThenSavesWithoutADialog) {
    const std::string path = PathOf("radio.tw");
    EditChannelZero();
    prompts_.saveFiles = {path};
    ASSERT_TRUE(commands_.SaveFile());
    ASSERT_EQ(prompts_.saveRequests.size(), 1u);
    // The name proposed by a first Save carries the extension, unlike the bare "Untitled" that
    // Save As proposes.
    EXPECT_EQ(prompts_.saveRequests[0].fileName, "Untitled.tw");
    EXPECT_EQ(prompts_.saveRequests[0].filter, "tw Files (*.tw)|*.tw");
    EXPECT_TRUE(prompts_.saveRequests[0].confirmOverwrite);
    EXPECT_EQ(doc_.path(), path);
    EXPECT_EQ(Bytes(path), BuildDataFile(doc_.image()));
    EXPECT_EQ(doc_.image().at(0, 0), 0x25);  // the pending edit went into the file
    EXPECT_FALSE(doc_.isModified());

    // No further file name is queued: this save has to reuse the path from the first one, and the
    // count of requests stays at 1.
    Put(1, 1, 0x42);
    ASSERT_TRUE(commands_.SaveFile());
    EXPECT_EQ(prompts_.saveRequests.size(), 1u);
    EXPECT_EQ(ParseDataFile(Bytes(path)).image.at(1, 1), 0x42);
}

TEST_F(FileCommandsTest, CancelledOrFailedSaveChangesNothing) {
    Put(2, 2, 0x01);
    // An empty optional stands for a cancelled save dialog. That is the user's choice and not an
    // error, so no message may follow.
    prompts_.saveFiles = {std::nullopt};
    EXPECT_FALSE(commands_.SaveFile());
    EXPECT_FALSE(doc_.hasPath());
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_TRUE(doc_.isModified());

    // The folder "missing" does not exist, so the dialog succeeds and the write fails; the
    // system's reason must reach the user.
    prompts_.saveFiles = {PathOf("missing/x.tw")};
    EXPECT_FALSE(commands_.SaveFileAs());
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_NE(prompts_.asked[0].text.find("No such file or directory"), std::string::npos);
    EXPECT_EQ(prompts_.asked[0].title, "Velquor");
    EXPECT_EQ(prompts_.asked[0].icon, Icon::Warning);
    // If a failed write counted as a save, closing would no longer ask and the edit would be lost.
    EXPECT_TRUE(doc_.isModified());
}

TEST_F(FileCommandsTest, SaveAsAlwaysAsksAndProposesTheCurrentPath) {
    const std::string first = PathOf("a.tw"), second = PathOf("b.tw");
    prompts_.saveFiles = {first, second};
    ASSERT_TRUE(commands_.SaveFileAs());
    EXPECT_EQ(prompts_.saveRequests[0].fileName, "Untitled");
    ASSERT_TRUE(commands_.SaveFileAs());
    // Once the document has a path, the whole path is proposed, not just the file name.
    EXPECT_EQ(prompts_.saveRequests[1].fileName, first);
    EXPECT_EQ(doc_.path(), second);
    // Nothing changed between the two saves, so the second file equals the first.
    EXPECT_EQ(Bytes(first), Bytes(second));
}

TEST_F(FileCommandsTest, ATypedNameWithoutExtensionGetsTw) {
    const struct {
        std::string typed, saved;
    } cases[] = {
        {PathOf("edit1"), PathOf("edit1.tw")},
        {PathOf("radio.tw"), PathOf("radio.tw")},
        {PathOf("fleet.backup"), PathOf("fleet.backup")},  // an extension of the user's own stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts_.saveFiles = {c.typed};
        ASSERT_TRUE(commands_.SaveFileAs());
        // The request names the suffix without its dot. The path that results has it added where
        // the typed name has no extension, as "edit1" becomes "edit1.tw".
        EXPECT_EQ(prompts_.saveRequests.back().defaultSuffix, "tw");
        EXPECT_EQ(doc_.path(), c.saved);
        EXPECT_EQ(Bytes(c.saved), BuildDataFile(doc_.image()));
    }
    // The bare name must not be left behind as a second file.
    EXPECT_FALSE(fs::exists(PathOf("edit1")));

    // The first Save of an untitled document follows the same rule.
    doc_.forgetPath();
    prompts_.saveFiles = {PathOf("first")};
    ASSERT_TRUE(commands_.SaveFile());
    EXPECT_EQ(doc_.path(), PathOf("first.tw"));
}

TEST_F(FileCommandsTest, OpenLoadsDetectsTheBandAndCountsAsSaved) {
    MemoryImage other = doc_.image();
    // The digits 13 60 and 17 40 mean 136 to 174, which is band 1. A fresh document is in band 0,
    // so finding index 1 after the load proves that the band was read from the file.
    other.at(130, 6) = 0x13;
    other.at(130, 7) = 0x60;
    other.at(130, 8) = 0x17;
    other.at(130, 9) = 0x40;
    other.at(5, 0) = 0x77;
    const std::string path = PathOf("other.tw");
    ASSERT_TRUE(WriteFileAtomically(path, BuildDataFile(other)).ok);

    prompts_.openFiles = {path};
    commands_.OpenFile();
    ASSERT_EQ(prompts_.openRequests.size(), 1u);
    EXPECT_EQ(prompts_.openRequests[0].fileName, "");
    EXPECT_TRUE(prompts_.openRequests[0].mustExist);
    EXPECT_TRUE(prompts_.openRequests[0].hideReadOnly);
    // The document was unmodified, so the question about saving had no reason to appear.
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_EQ(doc_.image(), other);
    EXPECT_EQ(doc_.path(), path);
    EXPECT_FALSE(doc_.isModified());
    EXPECT_EQ(doc_.band().ConfirmedBandIndex, 1);
    EXPECT_EQ(replacements_, 1);

    // Save after Open writes back to the opened file without a dialog.
    Put(5, 0, 0x78);
    ASSERT_TRUE(commands_.SaveFile());
    EXPECT_TRUE(prompts_.saveRequests.empty());
    EXPECT_EQ(ParseDataFile(Bytes(path)).image.at(5, 0), 0x78);
}

TEST_F(FileCommandsTest, OpenRefusalsLeaveEverythingAsItWas) {
    // The next three variants all end in a zero byte. For a plain form of n bytes they are n, n +
    // 2 and n + 1 bytes long: one short, one long, and one of the length between them with its
    // first byte altered.
    ByteBuffer plain = BuildPlainForm(doc_.image());
    ByteBuffer shorter(plain.begin(), plain.end() - 1);
    shorter.push_back(0);
    ByteBuffer longer = plain;
    longer.push_back(1);
    longer.push_back(0);
    ByteBuffer wrongMagic = plain;
    wrongMagic[0] = 'X';
    wrongMagic.push_back(0);
    // Half of a properly built data file, so it breaks off before its end.
    ByteBuffer truncated = BuildDataFile(doc_.image());
    truncated.resize(truncated.size() / 2);

    // The text is the same for all the refusals that show one, but the title differs: "Velquor"
    // for the altered plain forms, "Error" for the cut file and for the one a single byte over 1
    // MiB. An empty file is passed over in silence.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* text;  // nullptr: no message at all
        const char* title;
        Icon icon;
    } cases[] = {
        {"empty.tw", {}, nullptr, nullptr, Icon::None},
        {"short.tw", shorter, "Incorrect File Type.", "Velquor", Icon::Error},
        {"long.tw", longer, "Incorrect File Type.", "Velquor", Icon::Error},
        {"magic.tw", wrongMagic, "Incorrect File Type.", "Velquor", Icon::Error},
        {"broken.tw", truncated, "Incorrect File Type.", "Error", Icon::Error},
        {"huge.tw", std::vector<std::uint8_t>((1 << 20) + 1, 0), "Incorrect File Type.", "Error",
         Icon::Error},
    };
    Put(7, 7, 0x01);  // not the default image, so a wrongly loaded one would show
    // The byte just put would make the document modified, and Open would first ask about saving.
    // Starting anew from the same image as Saved avoids that question, and the counter is reset
    // because this start is counted too.
    doc_.replace(doc_.image(), BandOfLoadedImage(doc_.image()), ImageDocument::Start::Saved);
    replacements_ = 0;
    const MemoryImage before = doc_.image();
    for (const auto& c : cases) {
        const std::string path = PathOf(c.name);
        WriteRaw(path, c.bytes);
        // The list grows with every prompt, so it is emptied to look at this case alone.
        prompts_.asked.clear();
        prompts_.openFiles = {path};
        commands_.OpenFile();
        if (c.text) {
            ASSERT_EQ(prompts_.asked.size(), 1u) << c.name;
            EXPECT_EQ(prompts_.asked[0].text, c.text) << c.name;
            EXPECT_EQ(prompts_.asked[0].title, c.title) << c.name;
            EXPECT_EQ(prompts_.asked[0].icon, c.icon) << c.name;
        } else {
            EXPECT_TRUE(prompts_.asked.empty()) << c.name;
        }
        EXPECT_EQ(doc_.image(), before) << c.name;
        EXPECT_FALSE(doc_.hasPath()) << c.name;
        // A refused file must be turned down before the document is touched; even loading it and
        // putting the old image back would be counted here.
        EXPECT_EQ(replacements_, 0) << c.name;
    }

    // A folder or a missing file: the system's own words.
    fs::create_directories(folder_ / "folder.tw");
    prompts_.asked.clear();
    prompts_.openFiles = {PathOf("folder.tw")};
    commands_.OpenFile();
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_NE(prompts_.asked[0].text.find("Is a directory"), std::string::npos);
    EXPECT_EQ(doc_.image(), before);
}

TEST_F(FileCommandsTest, OpenAsksAboutEditsStillHeldInTheWindow) {
    // Saved before the edit, this file has 0xFF in its first byte, so an edit of 0x25 there is
    // visibly gone once the file is open.
    const std::string other = PathOf("other.tw");
    ASSERT_TRUE(WriteFileAtomically(other, BuildDataFile(doc_.image())).ok);

    // Cancel: no dialog, the edit stays in the image.
    EditChannelZero();
    prompts_.answers = {Answer::Cancel};
    commands_.OpenFile();
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text, "File has been modified, save it now?");
    EXPECT_EQ(prompts_.asked[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(prompts_.asked[0].title, "Velquor");
    // The question comes before the file dialog, so after Cancel no file was asked for.
    EXPECT_TRUE(prompts_.openRequests.empty());
    EXPECT_EQ(doc_.image().at(0, 0), 0x25);

    // Yes, then the save dialog is cancelled: the Open ends and nothing is lost.
    prompts_.answers = {Answer::Yes};
    // Yes on a document without a path leads to the save dialog, and cancelling that has to stop
    // the Open as well; going on would drop the edit the user wanted to keep.
    prompts_.saveFiles = {std::nullopt};
    commands_.OpenFile();
    EXPECT_TRUE(prompts_.openRequests.empty());
    EXPECT_EQ(doc_.image().at(0, 0), 0x25);

    // Yes and a save: the edit is in the saved file, then the other file opens.
    const std::string saved = PathOf("saved.tw");
    prompts_.answers = {Answer::Yes};
    prompts_.saveFiles = {saved};
    prompts_.openFiles = {other};
    commands_.OpenFile();
    // The order matters: the save must be finished before the other image takes the place of this
    // one.
    EXPECT_EQ(ParseDataFile(Bytes(saved)).image.at(0, 0), 0x25);
    EXPECT_EQ(doc_.image().at(0, 0), 0xFF);
    EXPECT_EQ(doc_.path(), other);

    // No: the edit is dropped.
    EditChannelZero();
    // No save name is queued, since No goes straight to the file dialog.
    prompts_.answers = {Answer::No};
    prompts_.openFiles = {other};
    commands_.OpenFile();
    EXPECT_EQ(doc_.image().at(0, 0), 0xFF);
}

TEST_F(FileCommandsTest, ClosingAsksOnlyWhenModifiedAndNeverLosesEdits) {
    EXPECT_TRUE(commands_.QueryClose());  // fresh start: nothing to ask
    EXPECT_TRUE(prompts_.asked.empty());

    EditChannelZero();
    // The result tells whether the window may close: Cancel keeps it open, No lets it go without
    // saving.
    prompts_.answers = {Answer::Cancel};
    EXPECT_FALSE(commands_.QueryClose());
    prompts_.answers = {Answer::No};
    EXPECT_TRUE(commands_.QueryClose());

    // Yes always shows Save As, even with a path chosen before; cancelling it keeps the window.
    doc_.markSaved(PathOf("known.tw"));
    Put(0, 0, 0x26);
    // Two attempts to close: in the first the save dialog is cancelled, in the second it returns a
    // name.
    prompts_.answers = {Answer::Yes, Answer::Yes};
    prompts_.saveFiles = {std::nullopt, PathOf("closing.tw")};
    EXPECT_FALSE(commands_.QueryClose());
    EXPECT_EQ(prompts_.saveRequests.back().fileName, PathOf("known.tw"));
    EXPECT_TRUE(commands_.QueryClose());
    EXPECT_EQ(ParseDataFile(Bytes(PathOf("closing.tw"))).image, doc_.image());
    EXPECT_FALSE(fs::exists(PathOf("known.tw")));
}

TEST_F(FileCommandsTest, MessagesFollowTheLanguage) {
    // Set after the commands were built, so the language has to be looked up when a message is
    // shown.
    prefs_.LanguageFlag = 1;
    Put(0, 0, 0x01);
    // Cancel in both prompts leaves the document alone, so the second command still finds the
    // edit.
    prompts_.answers = {Answer::Cancel, Answer::Cancel};
    EXPECT_FALSE(commands_.QueryClose());
    commands_.NewFile();
    EXPECT_EQ(prompts_.asked[0].text, "文件已被修改，是否保存？");
    // The program's name stays the same in both languages, while the title of the alert below is
    // translated.
    EXPECT_EQ(prompts_.asked[0].title, "Velquor");
    EXPECT_EQ(prompts_.asked[1].text, "所有数据将被清空。");
    EXPECT_EQ(prompts_.asked[1].title, "警告!");
}

}  // namespace
}  // namespace velquor
