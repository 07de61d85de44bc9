// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/window_texts.h"

#include <filesystem>

#include "image/band.h"
#include "image/catalogue.h"
#include "image/texts.h"

namespace velquor {

std::string DocumentWindowTitle(const ImageDocument& doc, const DisplayLocale& locale) {
    const MainTitle title = BuildMainTitle(doc.band(), locale);
    std::string prefix;
    // A path gives a prefix even without changes; without one, only a modified document gets a
    // prefix, such as one just read from a radio.
    if (doc.hasPath())
        prefix = std::filesystem::path(doc.path()).filename().string();
    else if (doc.isModified())
        prefix = std::string(Text(Word::Untitled, locale.language));
    if (prefix.empty()) return title.title;
    // A changed /data/club.tw gives "club.tw* - " before the band's title. Untitled carries the
    // star too, since only a modified document gets that word.
    return prefix + (doc.isModified() ? "*" : "") + " - " + title.title;
}

// OK cannot be undone, because newFile() clears the history; Cancel is therefore the answer put
// first.
Message NewFileQuestion(Language language) {
    return {std::string(Text(Word::AllDataCleared, language)),
            std::string(Text(Word::Alert, language)), Buttons::OkCancel, Icon::Warning,
            Answer::Cancel};
}

Message SaveChangesQuestion(Language language) {
    return {std::string(Text(Word::FileModified, language)), std::string(ProductName),
            Buttons::YesNoCancel, Icon::Warning, Answer::Yes};
}

Message ChangeBandQuestion(Language language) {
    return {std::string(Text(Word::ChangeBandQuestion, language)), std::string(ProductName),
            Buttons::OkCancel, Icon::Information, Answer::Cancel};
}

Message CsvImportQuestion(Language language) {
    Message question{std::string(Text(Word::CsvImportQuestion, language)), std::string(ProductName),
                     Buttons::YesNoCancel, Icon::Information, Answer::Yes};
    // Only the button texts change: the caller still gets Answer::Yes for the whole table and
    // Answer::No for the listed channels.
    question.yesText = Text(Word::CsvReplaceWholeTable, language);
    question.noText = Text(Word::CsvOnlyListedChannels, language);
    return question;
}

}  // namespace velquor
