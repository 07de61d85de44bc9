// SPDX-License-Identifier: GPL-3.0-or-later
// velquor-cli's import-csv and plan run the document's own operations: from the same data file
// and the same channel list, the file the command line writes is byte for byte the document the
// window makes, and what it counts is what the operation counted.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/image_document.h"
#include "files/data_file.h"
#include "files/data_file_io.h"
#include "files/file_io.h"
#include "image/function_settings.h"
#include "tests/document/document_test_support.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using testing::kEnglishPoint;

class DocumentAndCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("velquor-doc-cli-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // A base with channels in use, a setting and a factory row of its own, so that an
        // operation that took more than the channels from somewhere would show.
        testing::StartWithChannels(base_, {{0, "440"}, {3, "443.5"}, {4, "444"}, {40, "470"}});
        base_.chooseSetting(2, 7);
        base_.markWrite();
        ASSERT_TRUE(SaveDataFile(PathOf("base.tw"), base_.image()).ok);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(PathOf(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs velquor-cli with its arguments; its standard error lands in err.txt.
    int Cli(const std::string& arguments) {
        const std::string command = "VELQUOR_PLANS_DIR='" VELQUOR_PLANS_SOURCE "' '" VELQUOR_CLI
                                    "' " +
                                    arguments + " 2>'" + PathOf("err.txt") + "'";
        return std::system(command.c_str());
    }
    // The document as the window has it after opening base.tw.
    ImageDocument Opened() {
        ImageDocument doc;
        const LoadedDataFile loaded = LoadDataFile(PathOf("base.tw"), Language::English);
        doc.loadFile(loaded.image, PathOf("base.tw"));
        return doc;
    }
    void ExpectSameFile(const ImageDocument& doc, const std::string& written) {
        const std::string bytes = Read(PathOf(written));
        const ByteBuffer expected = BuildDataFile(doc.image());
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
    }

    fs::path folder_;
    ImageDocument base_;
};

TEST_F(DocumentAndCommandLine, ImportCsvWritesTheDocumentsImage) {
    const std::string csv =
        "Location,Frequency,Duplex,Offset,Tone,rToneFreq,Power\n"
        "4,446.006250,,0,Tone,88.5,Low\n"
        "5,446.101000,-,0.6,,,Mid\n"
        "9,700.000000,,0,,,H\n";
    Write("in.csv", csv);
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge);
        ASSERT_EQ(Cli("import-csv '" + PathOf("in.csv") + "' '" + PathOf("base.tw") + "' '" +
                      PathOf("out.tw") + "'" + (merge ? " --merge" : "")),
                  0)
            << Read(PathOf("err.txt"));
        ImageDocument doc = Opened();
        const CsvImportOutcome outcome = doc.importCsv(csv, merge);
        ASSERT_TRUE(outcome.done());
        EXPECT_FALSE(outcome.import.adjustments.empty());
        ExpectSameFile(doc, "out.tw");
    }
}

TEST_F(DocumentAndCommandLine, PlanWritesTheDocumentsImageAndSaysWhatItCounted) {
    const std::string plan = Read(VELQUOR_PLANS_SOURCE "/PMR446.csv");
    ASSERT_FALSE(plan.empty());
    ASSERT_EQ(Cli("plan PMR446 '" + PathOf("base.tw") + "' '" + PathOf("pmr.tw") + "' --at 4"), 0)
        << Read(PathOf("err.txt"));
    ImageDocument doc = Opened();
    const PlanOutcome outcome = doc.placePlan(plan, "PMR446", 3, 128);
    ASSERT_TRUE(outcome.done());
    EXPECT_EQ(outcome.replaced, 2);  // channels 4 and 5; channel 41 lies past the run
    EXPECT_EQ(outcome.emptied, 0);
    ExpectSameFile(doc, "pmr.tw");
    EXPECT_NE(Read(PathOf("err.txt"))
                  .find(": 2 channels in use were replaced by channels the "
                        "file lists\n"),
              std::string::npos)
        << Read(PathOf("err.txt"));

    // A user's plan that leaves a place of its run out empties the channel in use there.
    Write("Gap.csv", "Location,Frequency\n1,446.1\n3,446.2\n");
    const std::string plans = "VELQUOR_PLANS_DIR='" + folder_.string() + "' ";
    const std::string command = plans + "'" VELQUOR_CLI "' plan Gap '" + PathOf("base.tw") + "' '" +
                                PathOf("gap.tw") + "' --at 3 2>'" + PathOf("err.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << Read(PathOf("err.txt"));
    ImageDocument gap = Opened();
    const PlanOutcome gapped = gap.placePlan(Read(PathOf("Gap.csv")), "Gap", 2, 128);
    EXPECT_EQ(gapped.replaced, 1);
    EXPECT_EQ(gapped.emptied, 1);
    ExpectSameFile(gap, "gap.tw");
    const std::string said = Read(PathOf("err.txt"));
    EXPECT_NE(said.find("Gap.csv: 1 channels in use were replaced by channels the file lists\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Gap.csv: 1 channels in use that the file does not list were emptied\n"),
              std::string::npos)
        << said;
}

}  // namespace
}  // namespace velquor
