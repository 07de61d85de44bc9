// SPDX-License-Identifier: GPL-3.0-or-later
// The page's document: channel plans, CSV import and export, the clipboard's text.
#include "image/catalogue.h"
#include "image/channel_csv.h"
#include "image/channel_plan.h"
#include "image/shown_text.h"
#include "web/module/js_values.h"
#include "web/module/web_document.h"

namespace velquor::web {

namespace {
// A head line and the window's list of CSV messages under it, as the window's boxes show them.
std::string Report(Word head, const std::vector<ChannelCsvMessage>& lines, Language language) {
    // Each message is preceded by its line break, so the text has no trailing one, and an empty
    // list gives the head line alone.
    std::string text(Text(head, language));
    for (const std::string& line : ChannelCsvMessageTexts(lines, language)) text += "\n" + line;
    return text;
}

// Why a paste was refused, as the window says it; empty for a paste that was taken.
std::string PasteRefusal(const PastedChannels& pasted, Language language) {
    // The first reason that applies is the only one told: channels that don't fit, then the list
    // of refused lines, then a single bad line. With an overflow of 3 and two refused lines, only
    // the 3 is reported. A badLine of 0 means there is none.
    if (pasted.overflow > 0)
        return Fill(Word::PasteDoesNotFit, language, std::to_string(pasted.overflow));
    if (!pasted.refusals.empty()) return Report(Word::PasteRefusedLines, pasted.refusals, language);
    if (pasted.badLine > 0)
        return Fill(Word::PasteRefused, language, {std::to_string(pasted.badLine), pasted.badText});
    return {};
}

// What a paste that was taken says once for all of it: the values it changed.
std::string PasteWarning(const PastedChannels& pasted, Language language) {
    // Adjustments from a paste in CSV layout take precedence, so a range warning set at the same
    // time gets no head line of its own. Without that layout, adjustments are shown only under the
    // range warning.
    if (pasted.csvLayout && !pasted.adjustments.empty())
        return Report(Word::PasteAdjusted, pasted.adjustments, language);
    if (pasted.rangeWarning) return Report(Word::FrequencyOutOfRange, pasted.adjustments, language);
    return {};
}
}  // namespace

// Nothing is placed here: the plan is read and compared with the document's band, and a plan that
// can't be read still yields an item with text for the menu.
val WebDocument::describePlan(const std::string& csv, const std::string& name) const {
    const ChannelPlanInfo info = ReadChannelPlanInfo(csv);
    const std::string shown = ShownName(name);
    PlanMenuItem item;
    if (info.readable()) {
        item = DescribePlanForMenu(info, shown, doc_.band(), language_);
    } else {
        const std::vector<std::string> reasons = ChannelCsvMessageTexts(info.refusals, language_);
        // Only the first reason goes into the item. The empty check guards front(), which is
        // undefined on an empty vector.
        item.text = Fill(Word::PlanItemUnreadable, language_,
                         {shown, reasons.empty() ? std::string() : reasons.front()});
    }
    val object = val::object();
    object.set("text", item.text);
    object.set("fits", item.fits);
    return object;
}

val WebDocument::placePlan(const std::string& csv, const std::string& name, int first) {
    // This return comes before the plan is read and before the keys below are set, so the answer
    // holds only what OutcomeObject puts in it.
    if (!isChannel(first)) return OutcomeObject({EditStatus::Refused});
    const PlanOutcome outcome = doc_.placePlan(csv, name, first, channelCount());
    val object = OutcomeObject(outcome);
    const bool refused = outcome.status == EditStatus::Refused;
    // The key is set in either case, with empty text when the plan was not refused, so the page
    // can read it without checking the status first.
    object.set("refusal",
               refused ? PlanRefusalText(name, outcome.placement, doc_.band(), first, language_)
                       : std::string());
    object.set("refusals", CsvMessages(outcome.placement.refusals, language_));
    object.set("adjustments", CsvMessages(outcome.placement.adjustments, language_));
    object.set("replaced", outcome.replaced);
    object.set("emptied", outcome.emptied);
    return object;
}

val WebDocument::importCsv(const val& input, bool merge) {
    std::string text;
    if (input.isString()) {
        text = input.as<std::string>();
    } else {
        const std::vector<std::uint8_t> bytes = BytesOf(input);
        // The bytes are copied one for one with no decoding at this point. The iterator pair
        // carries the length, so a zero byte doesn't cut the text short.
        text.assign(bytes.begin(), bytes.end());
    }
    const CsvImportOutcome outcome = doc_.importCsv(text, merge);
    val object = OutcomeObject(outcome);
    object.set("refusals", CsvMessages(outcome.import.refusals, language_));
    object.set("adjustments", CsvMessages(outcome.import.adjustments, language_));
    object.set("emptied", outcome.import.emptied);
    object.set("cleared", outcome.import.cleared);
    return object;
}

// Export reads the image and leaves the document as it is; the warnings travel beside the CSV
// text, not inside it.
val WebDocument::exportCsv() const {
    const ChannelCsvExport exported = ExportChannelsCsv(doc_.image());
    val object = val::object();
    object.set("csv", exported.csv);
    object.set("warnings", CsvMessages(exported.warnings, language_));
    return object;
}

val WebDocument::paste(const std::string& text, int first) {
    if (!isChannel(first)) return OutcomeObject({EditStatus::Refused});
    const PasteOutcome outcome = doc_.paste(text, first, channelCount(), locale());
    val object = OutcomeObject(outcome);
    // No status test is needed here because PasteRefusal returns empty text when it finds no
    // reason. The warning does depend on done(), so a paste that wasn't carried out never reports
    // changed values.
    object.set("refusal", PasteRefusal(outcome.pasted, language_));
    object.set("warning", outcome.done() ? PasteWarning(outcome.pasted, language_) : std::string());
    return object;
}

std::string WebDocument::copy(const val& channels) const {
    const auto list = chosen(channels);
    // One invalid channel makes the whole copy empty. Otherwise the channels are passed in
    // ascending order, each once, whatever order the page listed them in: 7, 3, 7 is copied as 3,
    // 7.
    return list ? doc_.copyChannels(*list, locale()) : std::string();
}

}  // namespace velquor::web
