// SPDX-License-Identifier: GPL-3.0-or-later
// The page's document: the commands over chosen channels (set for selected, sort, close gaps, fill
// a series, delete, insert, move).
#include <algorithm>
#include <optional>

#include "image/channel_batch.h"
#include "web/module/js_values.h"
#include "web/module/web_document.h"

namespace velquor::web {

namespace {
using Field = ChannelFieldChoice::Field;

// The field set for selected channels sets by its list item, by the page's name for it.
std::optional<Field> ListFieldNamed(const std::string& name) {
    if (name == "power") return Field::Power;
    if (name == "busyLock") return Field::BusyLock;
    if (name == "bandwidth") return Field::Bandwidth;
    if (name == "scanAdd") return Field::ScanAdd;
    if (name == "txAsRx") return Field::TxAsRx;
    if (name == "noTx") return Field::NoTx;
    // The match is exact and case-sensitive, so "Power" or an empty name ends here, and setFor
    // turns the missing value into a refusal.
    return std::nullopt;
}

// A key that is absent or holds something other than a string reads as empty text, so
// as<std::string>() is reached only for a real string.
std::string TextField(const val& object, const char* key) {
    const val value = object[key];
    return value.isString() ? value.as<std::string>() : std::string();
}

// An absent or non-numeric value reads as 0, which the caller can't tell from a 0 that was sent.
int NumberField(const val& object, const char* key) {
    const val value = object[key];
    return value.isNumber() ? value.as<int>() : 0;
}
// The refusal is built without touching the document and goes through ChannelEditObject, so the
// page gets it in the same way as the result of an edit that ran.
val Refused(Language language) {
    ChannelEdit refused;
    refused.status = EditStatus::Refused;
    return ChannelEditObject(refused, language);
}
}  // namespace

// One number that fails isChannel refuses the whole list instead of being dropped. The result is
// ascending and free of duplicates: 5, 2, 5 becomes 2, 5. An empty list passes the check and comes
// back as an empty vector, not as nullopt, so callers that test the optional still pass it on.
std::optional<std::vector<int>> WebDocument::chosen(const val& channels) const {
    std::vector<int> list = IntsOf(channels);
    if (!std::all_of(list.begin(), list.end(), [&](int n) { return isChannel(n); }))
        return std::nullopt;
    // std::unique removes only equal neighbours, so the sort has to come first.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

std::string WebDocument::seriesStart(int first) const {
    return isChannel(first) ? doc_.seriesStart(first, decimal_) : std::string();
}

val WebDocument::setFor(const val& channels, const std::string& field, int item) {
    const auto named = ListFieldNamed(field);
    const auto list = chosen(channels);
    // Both optionals are dereferenced below, so this test must stay ahead of them. The item is an
    // index into a two-entry list: 0 and 1 pass, while -1 and 2 are refused.
    if (!named || !list || item < 0 || item > 1) return Refused(language_);
    ChannelFieldChoice choice;
    choice.field = *named;
    choice.item = item;
    return ChannelEditObject(doc_.setFor(*list, choice, decimal_), language_);
}

val WebDocument::setToneFor(const val& channels, bool rx, const std::string& text) {
    const auto list = chosen(channels);
    if (!list) return Refused(language_);
    // The tone text is handed on as typed, together with locale(); setTxOffsetFor passes decimal_
    // instead.
    return ChannelEditObject(doc_.setToneFor(*list, rx, text, locale()), language_);
}

val WebDocument::setTxOffsetFor(const val& channels, const std::string& text) {
    const auto list = chosen(channels);
    if (!list) return Refused(language_);
    return ChannelEditObject(doc_.setTxOffsetFor(*list, text, decimal_), language_);
}

val WebDocument::sortChannels(const val& channels) {
    const auto list = chosen(channels);
    if (!list) return Refused(language_);
    return ChannelEditObject(doc_.sortChannels(*list, channelCount()), language_);
}

val WebDocument::closeGaps(const val& channels) {
    const auto list = chosen(channels);
    if (!list) return Refused(language_);
    return ChannelEditObject(doc_.closeGaps(*list, channelCount()), language_);
}

val WebDocument::fillSeries(const val& request, int first) {
    SeriesRequest series;
    series.start = TextField(request, "start");
    series.step = TextField(request, "step");
    series.count = NumberField(request, "count");
    series.rxTone = TextField(request, "rxTone");
    series.txTone = TextField(request, "txTone");
    // Only the exact text "low" selects low power; a missing or unknown value falls to High.
    // Bandwidth works the same way, with Wide as the fallback.
    series.power = TextField(request, "power") == "low" ? Power::Low : Power::High;
    series.bandwidth =
        TextField(request, "bandwidth") == "narrow" ? Bandwidth::Narrow : Bandwidth::Wide;
    // The request is only read up to this point, so refusing a bad first channel leaves the
    // document unchanged. The count isn't checked here: a missing one goes on as 0.
    if (!isChannel(first)) return Refused(language_);
    return ChannelEditObject(doc_.fillSeries(series, first, channelCount(), locale()), language_);
}

val WebDocument::deleteChannels(const val& channels) {
    const auto list = chosen(channels);
    if (!list) return Refused(language_);
    return ChannelEditObject(doc_.deleteChannels(*list), language_);
}

val WebDocument::insertEmptyChannel(const val& channels) {
    const auto list = chosen(channels);
    if (!list) return Refused(language_);
    return ChannelEditObject(doc_.insertEmptyChannel(*list, channelCount()), language_);
}

val WebDocument::moveChannels(const val& channels, int delta) {
    const auto list = chosen(channels);
    if (!list) return Refused(language_);
    // Only the sign of delta counts, so one call passes a single step: -5 becomes -1 and 3 becomes
    // 1. A delta of 0 also becomes 1.
    return ChannelEditObject(doc_.moveChannels(*list, delta < 0 ? -1 : 1, channelCount()),
                             language_);
}

}  // namespace velquor::web
