// SPDX-License-Identifier: GPL-3.0-or-later
// What the window promises outside its cells: every shortcut listed in the README bound and
// working, the names a screen reader reads in both languages, and dialog titles shown whole.

#include <QAccessible>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolBar>

#include "tests/ui_main/main_window_fixture.h"
#include "ui/main/printer_prompt.h"

namespace {
struct Shortcut {
    QList<QKeySequence> keys;
    QString command;  // "File > Save As"
};

// The table under "## Keyboard shortcuts" in the README: keys (several split by commas), then
// the menu and the item.
std::vector<Shortcut> ReadmeShortcuts() {
    QFile readme(QStringLiteral(VELQUOR_SOURCE_DIR) + "/README.md");
    if (!readme.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf("\n## Keyboard shortcuts\n");
    if (from < 0) return {};
    const qsizetype to = text.indexOf("\n## ", from + 1);
    std::vector<Shortcut> rows;
    static const QRegularExpression row(R"(^\| *([^|]+?) *\| *([^|]+?) *\|$)",
                                        QRegularExpression::MultilineOption);
    for (const auto& match : row.globalMatch(text.mid(from, to - from))) {
        if (!match.captured(2).contains(" > ")) continue;  // the head and the rule under it
        Shortcut s{{}, match.captured(2)};
        for (const QString& key : match.captured(1).split(", "))
            s.keys << QKeySequence::fromString(key, QKeySequence::PortableText);
        rows.push_back(s);
    }
    return rows;
}

// A caption without its mnemonic ("Exit(&Q)", "Save &As") and trailing dots.
QString Plain(QString caption) {
    static const QRegularExpression mnemonic(R"(\(&.\))");
    caption.remove(mnemonic).remove('&');
    if (caption.endsWith("...")) caption.chop(3);
    return caption.trimmed();
}

// The item of the menu bar a command names; Undo and Redo may name their step after their word
// ("Undo Beep").
QAction* MenuCommand(QMainWindow* window, const QString& command) {
    const QStringList path = command.split(" > ");
    const QString word = Plain(path.value(1));
    for (QAction* top : window->menuBar()->actions()) {
        if (!top->menu() || Plain(top->text()) != Plain(path.value(0))) continue;
        const QList<QAction*> items = top->menu()->actions();
        for (QAction* item : items)
            if (Plain(item->text()) == word) return item;
        for (QAction* item : items)
            if (item->objectName().startsWith("mnuEdit_") && (word == "Undo" || word == "Redo") &&
                Plain(item->text()).startsWith(word + ' '))
                return item;
    }
    return nullptr;
}

QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

struct CancellingPrinter : PrinterPrompt {
    bool choosePrinter(QPrinter&, QWidget*) override { return false; }
};
}  // namespace

class KeysAndNamesTest : public QObject, protected MainWindowFixture {
    Q_OBJECT

    // Undo and redo are off while there is nothing to take back or do again: a step of the
    // settings panel makes them useful.
    void readyToRun(QAction* a) {
        ImageDocument& document = w_->document();
        const DocumentHistory& history = document.history();
        const bool undo = a->objectName() == "mnuEdit_Undo";
        const bool redo = a->objectName() == "mnuEdit_Redo";
        if ((undo || redo) && !history.canUndo() && !history.canRedo())
            combo2(4)->setCurrentIndex(1 - combo2(4)->currentIndex());
        if (undo && !history.canUndo()) document.redo();
        if (redo && !history.canRedo()) document.undo();
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    }

private slots:
    void initTestCase() { startCase(); }
    void cleanup() { endCase(); }

    // Every row of the README's table names a menu item that carries those keys, the first one
    // shown in the menu; no two commands of the window share a key (both would be dead); and each
    // window-wide key, pressed in the channel table, runs its command once.
    void everyShortcutInTheReadmeIsBound() {
        start("0");
        const std::vector<Shortcut> rows = ReadmeShortcuts();
        QVERIFY2(!rows.empty(), "README.md has no table under \"## Keyboard shortcuts\"");
        QHash<QKeySequence, QString> owner;
        for (QAction* a : w_->findChildren<QAction*>()) {
            if (a->shortcutContext() != Qt::WindowShortcut) continue;
            for (const QKeySequence& k : a->shortcuts()) {
                QVERIFY2(!owner.contains(k),
                         qPrintable(k.toString() + " twice: " + owner[k] + ", " + a->objectName()));
                owner.insert(k, a->objectName());
            }
        }
        // Whatever a command opens is cancelled; a message is taken as read.
        CancellingPrinter printer;
        w_->setPrinterPrompt(&printer);
        QTimer dismiss;
        connect(&dismiss, &QTimer::timeout, this, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        dismiss.start(10);
        for (const Shortcut& row : rows) {
            QAction* a = MenuCommand(w_.get(), row.command);
            QVERIFY2(a, qPrintable(row.command + " is no menu item"));
            QVERIFY2(a->shortcut() == row.keys.front(),
                     qPrintable(row.command + " shows " + a->shortcut().toString()));
            for (const QKeySequence& k : row.keys) {
                QVERIFY2(a->shortcuts().contains(k),
                         qPrintable(row.command + " lacks " + k.toString()));
                if (a->shortcutContext() != Qt::WindowShortcut) continue;  // the table's own keys
                readyToRun(a);
                prompts_.answers = std::deque<Answer>(8, Answer::Cancel);
                prompts_.openFiles = {std::nullopt};
                prompts_.saveFiles = {std::nullopt};
                QSignalSpy ran(a, &QAction::triggered);
                // The offscreen platform has no window manager to give the focus back after a
                // dialog.
                QApplication::setActiveWindow(w_.get());
                QVERIFY(QTest::qWaitForWindowActive(w_.get()));
                grid()->setFocus();
                QTest::keySequence(grid(), k);
                QVERIFY2(ran.count() == 1, qPrintable(row.command + " by " + k.toString()));
                if (!w_->isVisible()) {  // Exit closed the window
                    start("0");
                    w_->setPrinterPrompt(&printer);
                }
            }
        }
        w_->setPrinterPrompt(nullptr);
    }

    // The function settings' lists are named by their captions, the toolbar's buttons by what they
    // do, the grid and the band box by what they hold, in the window's language, and renamed when
    // it changes.
    void screenReadersNameEveryControlInTheWindowsLanguage() {
        start("0");
        const struct {
            const char* menu;
            QStringList buttons;
            QString grid, band;
        } languages[] = {
            {"mnuLan_Eng",
             {"New", "Open", "Save", "Read", "Write", "Tuning", "About"},
             "Channel table",
             "Range"},
            {"mnuLan_CHS",
             {"新建", "打开", "保存", "读频", "写频", "电调", "关于"},
             "信道表",
             "频段"},
        };
        auto* toolbar = w_->findChild<QToolBar*>("tlbActions");
        const char* keys[] = {"New", "Open", "Save", "Read", "Write", "Tunning", "Help"};
        for (const auto& lang : languages) {
            act(lang.menu)->trigger();
            for (int i = 0; i < 13; ++i) {
                const QString caption = w_->findChild<QLabel*>(QString("Label2_%1").arg(i))->text();
                QCOMPARE(AccessibleName(combo2(i)), caption);
            }
            for (std::size_t b = 0; b < std::size(keys); ++b) {
                QAction* a = act((std::string("tlbActions_") + keys[b]).c_str());
                QCOMPARE(AccessibleName(toolbar->widgetForAction(a)), lang.buttons[b]);
            }
            QCOMPARE(AccessibleName(grid()), lang.grid);
            QCOMPARE(AccessibleName(w_->findChild<QComboBox*>("Combo1")), lang.band);
        }
        QCOMPARE(AccessibleName(combo2(1)), QString("发射超时"));
        act("mnuLan_Eng")->trigger();
        QCOMPARE(AccessibleName(combo2(1)), QString("Time-out Timer"));
        QVERIFY(combo2(1)->currentText() != "Time-out Timer");
    }

    // The small windows of the Edit menu show their titles whole in both languages: each is wider
    // than its title in bold plus room for the window's icon and close button.
    void dialogTitlesFitInBothLanguages() {
        for (const char* language : {"0", "1"}) {
            start(language);
            fillChannels({0, 1});
            clickNumber(1);
            clickNumber(2, Qt::ShiftModifier);
            for (const char* command :
                 {"mnuSetFor_RxTone", "mnuSetFor_TxTone", "mnuSetFor_TxOffset",
                  "mnuEdit_FillSeries", "mnuEdit_Find"}) {
                int room = 0, needed = 0;
                QString title;
                QTimer::singleShot(0, [&] {
                    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    if (!dialog) return;
                    QFont bold = QApplication::font();
                    bold.setBold(true);
                    title = dialog->windowTitle();
                    needed = QFontMetrics(bold).horizontalAdvance(title) + 3 * 24;
                    room = dialog->width();
                    dialog->reject();
                });
                act(command)->trigger();
                QVERIFY2(!title.isEmpty(), command);
                QVERIFY2(room >= needed, qPrintable(QString("%1 \"%2\": %3 of %4 pixels")
                                                        .arg(command, title)
                                                        .arg(room)
                                                        .arg(needed)));
            }
            finish();
        }
    }
};

int RunKeysAndNamesTest(int argc, char** argv) {
    KeysAndNamesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_keys_names_test.moc"
