// SPDX-License-Identifier: GPL-3.0-or-later
// File > Channel plans, Print and Export PDF: ready-made channel runs placed into the table, and
// the channel card on paper.

#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableView>
#include <algorithm>

#include "document/channel_card.h"
#include "files/channel_plan_files.h"
#include "files/file_io.h"
#include "image/catalogue.h"
#include "image/channel_csv.h"
#include "image/channel_plan.h"
#include "image/radio_model.h"
#include "image/shown_text.h"
#include "image/texts.h"
#include "platform/qt_text.h"
#include "ui/main/channel_grid.h"
#include "ui/main/command_keys.h"
#include "ui/main/frm_main.h"
#include "ui/main/printer_prompt.h"

namespace velquor {

bool PrintDialogPrompt::choosePrinter(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // The toolkit's own dialog proposes the document's name in the working or home folder; the
    // card belongs beside its data file. (Dialogs without a file field keep the document's name.)
    if (auto* file = dialog.findChild<QLineEdit*>("filename"); file && !pdfFile.isEmpty())
        file->setText(pdfFile);
    return dialog.exec() == QDialog::Accepted;
}

namespace {
constexpr const char* kPdfFilter = "PDF Files (*.pdf)|*.pdf";

Message Note(const std::string& text, Icon icon) {
    return {text, std::string(ProductName), Buttons::Ok, icon, Answer::Ok};
}

}  // namespace

void frmMain::buildPlanAndCardItems(QMenu* file) {
    QMenu* plans = file->addMenu(QString());
    plans->setObjectName("mnuFile_Plans");
    // Read anew each time the menu opens: the band may have changed, and a plan the user dropped
    // into the folder shows at once.
    connect(plans, &QMenu::aboutToShow, this, [this, plans] { fillPlansMenu(plans); });
    addItem(file, "mnuFile_Print", [this] {
        TransferFocus();
        printChannelCard();
    })->setShortcuts(CommandKeys(QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence::Print));
    addItem(file, "mnuFile_ExportPdf", [this] {
        TransferFocus();
        exportChannelCardPdf();
    });
}

void frmMain::refreshPlanAndCardCaptions() {
    const Language lang = prefs_.language();
    findChild<QMenu*>("mnuFile_Plans")->setTitle(Q(Text(Word::MenuFilePlans, lang)));
    action("mnuFile_Print")->setText(Q(Text(Word::MenuFilePrint, lang)));
    action("mnuFile_ExportPdf")->setText(Q(Text(Word::MenuFileExportPdf, lang)));
}

void frmMain::setPrinterPrompt(PrinterPrompt* prompt) {
    printerPrompt_ = prompt;
}

namespace {
// A menu of thousands of plans can be neither read nor laid out quickly: past this many plans,
// the user's go into submenus of this many each, named by their first and last plan, and a
// submenu's plans are read only when it opens.
constexpr std::size_t kPlansPerMenu = 40;

// What the plans menu shows for one plan: its text, why it cannot be chosen in more words (a
// tooltip), and whether it fits the band in force.
struct PlanEntry {
    std::string text, details;
    bool fits = false;
};

// A name in a menu: escaped as every name in a message, and "&" doubled so that it is no
// mnemonic.
std::string MenuName(const std::string& name) {
    std::string shown;
    for (const char c : ShownName(name)) shown += c == '&' ? std::string("&&") : std::string(1, c);
    return shown;
}

PlanEntry DescribePlan(const ChannelPlanFile& plan, const BandState& band, Language lang) {
    const std::string name = MenuName(plan.name);
    const ChannelPlanSummary summary = SummarizeChannelPlan(plan, lang);
    const ChannelPlanInfo& info = summary.info;
    if (!info.readable()) {
        // The reasons velquor-cli plans gives: the file's, or the import's line by line.
        std::vector<std::string> reasons{summary.error};
        if (summary.error.empty()) reasons = ChannelCsvMessageTexts(info.refusals, lang);
        std::string details;
        for (const std::string& reason : reasons) details += (details.empty() ? "" : "\n") + reason;
        const std::string first = reasons.empty() ? std::string() : reasons.front();
        return {Fill(Word::PlanItemUnreadable, lang, {name, first}), details, false};
    }
    const PlanMenuItem item = DescribePlanForMenu(info, name, band, lang);
    return {item.text, {}, item.fits};
}
}  // namespace

// Every plan, those of the band in force to choose, the others greyed with the band they need or
// why they cannot be read; a plans folder that cannot be looked through is said first. Many plans
// of the user's are grouped into submenus, each filled when it opens.
void frmMain::fillPlansMenu(QMenu* menu) {
    for (QMenu* group : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        delete group;
    menu->clear();
    menu->setToolTipsVisible(true);
    const Language lang = prefs_.language();
    ChannelPlanList found = FindChannelPlans();
    for (const ChannelPlanFolderProblem& problem : found.problems) {
        QAction* item = menu->addAction(Q(ChannelPlanFolderProblemText(problem, lang)));
        item->setObjectName("mnuFile_PlansProblem");
        item->setEnabled(false);
    }
    if (found.plans.empty()) menu->addAction(Q(Text(Word::PlanNoneFound, lang)))->setEnabled(false);
    if (found.plans.size() <= kPlansPerMenu) {
        addPlanItems(menu, found.plans);
        return;
    }
    const auto users = std::stable_partition(found.plans.begin(), found.plans.end(),
                                             [](const ChannelPlanFile& p) { return !p.user; });
    addPlanItems(menu, {found.plans.begin(), users});
    for (auto first = users; first != found.plans.end();) {
        const auto last =
            first + std::min<std::ptrdiff_t>(kPlansPerMenu, found.plans.end() - first);
        const std::vector<ChannelPlanFile> group(first, last);
        QMenu* sub = menu->addMenu(Q(Fill(
            Word::PlanGroup, lang, {MenuName(group.front().name), MenuName(group.back().name)})));
        sub->setObjectName("mnuFile_PlanGroup");
        sub->setToolTipsVisible(true);
        connect(sub, &QMenu::aboutToShow, this, [this, sub, group] {
            sub->clear();
            addPlanItems(sub, group);
        });
        first = last;
    }
}

void frmMain::addPlanItems(QMenu* menu, const std::vector<ChannelPlanFile>& plans) {
    const Language lang = prefs_.language();
    for (const ChannelPlanFile& plan : plans) {
        const PlanEntry entry = DescribePlan(plan, doc_.band(), lang);
        QAction* item = menu->addAction(Q(entry.text));
        item->setObjectName("mnuFile_Plan");
        item->setData(Q(plan.name));
        if (!entry.details.empty()) item->setToolTip(Q(entry.details));
        item->setEnabled(entry.fits && !doc_.isLocked());
        connect(item, &QAction::triggered, this, [this, plan] { placeChannelPlan(plan); });
    }
}

// The plan from the first channel chosen by its number, or from the current channel, on: one
// step of the history.
void frmMain::placeChannelPlan(const ChannelPlanFile& plan) {
    TransferFocus();
    if (doc_.isLocked()) return;
    const Language lang = prefs_.language();
    std::string error;
    const auto text = ReadChannelPlanText(plan, lang, error);
    if (!text) {
        prompts_->ask(Note(error, Icon::Warning));
        return;
    }
    const std::vector<int> chosen = grid_->selectedChannels();
    const int first =
        !chosen.empty() ? chosen.front() : std::max(0, grid_->grid()->currentIndex().row());
    const PlanOutcome outcome =
        doc_.placePlan(*text, plan.name, first, ChannelsOfModel(modelIndex_));
    const ChannelPlanPlacement& placed = outcome.placement;
    if (outcome.status == EditStatus::Refused) {
        prompts_->ask(
            Note(PlanRefusalText(plan.name, placed, doc_.band(), first, lang), Icon::Warning));
        return;
    }
    if (placed.adjustments.empty()) return;
    std::string report(Text(Word::PlanPlacedAdjusted, lang));
    for (const std::string& line : ChannelCsvMessageTexts(placed.adjustments, lang))
        report += "\n" + line;
    prompts_->ask(Note(report, Icon::Information));
}

std::filesystem::path frmMain::channelCardPdf() const {
    // FILE.pdf beside FILE.tw; a document without a file is untitled.
    if (!doc_.hasPath()) return std::string(Text(Word::Untitled, prefs_.language())) + ".pdf";
    std::filesystem::path pdf(doc_.path());
    return pdf.replace_extension(".pdf");
}

ChannelCard frmMain::channelCard() const {
    return {doc_.image(), doc_.band(),
            doc_.hasPath() ? std::filesystem::path(doc_.path()).filename().string() : "",
            QDate::currentDate(), prefs_.locale()};
}

void frmMain::printChannelCard() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(UsualPaper(QLocale())));
    // The job carries the document's name, in the printer's queue and in a file printed to.
    printer.setDocName(Q(channelCardPdf().stem().string()));
    PrintDialogPrompt dialog;
    dialog.pdfFile = Q(channelCardPdf().string());
    PrinterPrompt& prompt = printerPrompt_ ? *printerPrompt_ : dialog;
    if (!prompt.choosePrinter(printer, this)) return;
    if (!PrintChannelCard(channelCard(), printer) || printer.printerState() == QPrinter::Error)
        prompts_->ask(
            Note(std::string(Text(Word::CardPrintFailed, prefs_.language())), Icon::Warning));
}

void frmMain::exportChannelCardPdf() {
    FileDialogRequest request;
    request.filter = kPdfFilter;
    request.defaultSuffix = "pdf";
    request.confirmOverwrite = true;
    request.fileName = channelCardPdf().string();
    const auto chosen = prompts_->chooseSaveFile(request);
    if (!chosen) return;
    std::vector<std::filesystem::path> inputs;
    if (doc_.hasPath()) inputs.push_back(doc_.path());
    const FileWriteResult written =
        WriteChannelCardPdf(channelCard(), UsualPaper(QLocale()), *chosen, inputs);
    if (!written.ok) prompts_->ask(Note(written.error, Icon::Warning));
}

}  // namespace velquor
