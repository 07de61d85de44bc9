// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the window tests of the tuning and embedded message windows in one application.

#include <QApplication>

int RunFrmAdvTests(int argc, char** argv);
int RunFrmAdvBandEditorTests(int argc, char** argv);
int RunFrmEmbTests(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = RunFrmAdvTests(argc, argv);
    failed |= RunFrmAdvBandEditorTests(argc, argv);
    failed |= RunFrmEmbTests(argc, argv);
    return failed;
}
