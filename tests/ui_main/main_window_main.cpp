// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every test class of the main window in one program, each on a fresh window.

#include <QApplication>

#include "tests/ui_main/main_window_fixture.h"

// Runs the test classes one after another in a single process and returns the sum of their
// failures as the exit status. Each class is reached through a plain function, so its definition
// can stay in its own source file; a new class needs a declaration here and a call in main().
int RunGridTest(int argc, char** argv);
int RunGridLayoutAndLockTest(int argc, char** argv);
int RunRowsAndUndoTest(int argc, char** argv);
int RunHistoryTest(int argc, char** argv);
int RunFileMenuTest(int argc, char** argv);
int RunLanguageTest(int argc, char** argv);
int RunRadioTest(int argc, char** argv);
int RunPowerEditsTest(int argc, char** argv);
int RunPlansAndCardTest(int argc, char** argv);
int RunCsvImportTest(int argc, char** argv);
int RunChoiceTest(int argc, char** argv);
int RunKeysAndNamesTest(int argc, char** argv);

int main(int argc, char** argv) {
    // Built before the application and therefore destroyed after it.
    TestFolders folders;
    QApplication app(argc, argv);
    int failed = 0;
    // Failures are added up instead of ending the run, so later classes still run.
    failed += RunGridTest(argc, argv);
    failed += RunGridLayoutAndLockTest(argc, argv);
    failed += RunRowsAndUndoTest(argc, argv);
    failed += RunHistoryTest(argc, argv);
    failed += RunFileMenuTest(argc, argv);
    failed += RunLanguageTest(argc, argv);
    failed += RunRadioTest(argc, argv);
    failed += RunPowerEditsTest(argc, argv);
    failed += RunPlansAndCardTest(argc, argv);
    failed += RunCsvImportTest(argc, argv);
    failed += RunChoiceTest(argc, argv);
    failed += RunKeysAndNamesTest(argc, argv);
    return failed;
}
