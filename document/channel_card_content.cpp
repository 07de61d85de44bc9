// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/channel_card_content.h"

#include "image/catalogue.h"
#include "image/channel.h"
#include "image/channel_plan.h"
#include "image/channel_value.h"
#include "image/function_settings.h"
#include "image/radio_model.h"

namespace velquor {

namespace {
// The card names the K37 and lists its 128 channels, even for a file whose row 130 says it was
// saved in the 16-channel layout. That byte is only a note of the layout last used: nothing reads
// it back, the window lays every image out as 128 channels, and a write to the radio sends all 128
// channel rows and stores the 128-channel count first. So a channel past the sixteenth of such a
// file is one the window shows and the radio receives, and a card that left it out (or a front
// end that read the byte and another that did not) would tell the user something else than the
// radio holds.
constexpr std::uint8_t kCardModel = ModelK37;
}  // namespace

std::vector<int> ChannelCardChannels(const MemoryImage& image) {
    std::vector<int> used;
    for (int n = 0; n < ChannelsOfModel(kCardModel); ++n)
        if (ReadChannel(image, n)) used.push_back(n);
    return used;
}

ChannelCardContent BuildChannelCard(const MemoryImage& image, const BandState& band,
                                    std::string_view fileName, std::string_view isoDate,
                                    const DisplayLocale& locale) {
    const Language lang = locale.language;
    const auto word = [lang](Word w) { return std::string(Text(w, lang)); };
    ChannelCardContent card;
    card.title = word(Word::CardTitle);
    card.facts = {
        {word(Word::Model), word(kCardModel == ModelT54 ? Word::ModelT54 : Word::ModelK37)},
        {word(Word::Range), BandText(band)},
        {word(Word::CardFile), fileName.empty() ? word(Word::Untitled) : std::string(fileName)},
        {word(Word::CardDate), std::string(isoDate)},
    };
    const std::vector<int> used = ChannelCardChannels(image);
    card.channelsInUse = Fill(Word::CardChannelsInUse, lang, std::to_string(used.size()));
    for (int c = 0; c <= ChannelTexts::Columns; ++c)
        card.headers[static_cast<std::size_t>(c)] = std::string(ChannelColumnHeader(c, lang));
    for (const int n : used) {
        const ChannelTexts texts = RenderChannel(*ReadChannel(image, n), locale);
        std::array<std::string, 9> row;
        row[0] = std::to_string(n + 1);
        for (int c = 1; c <= ChannelTexts::Columns; ++c)
            row[static_cast<std::size_t>(c)] = std::string(texts.column(c));
        card.channels.push_back(row);
    }
    card.settingsTitle = word(Word::FunctionSettings);
    const auto shown = ShownFunctionItems(image, locale);
    for (int i = 0; i < FunctionSettingCount; ++i)
        card.settings.emplace_back(FunctionSettingLabel(i, lang), shown[static_cast<std::size_t>(i)]);
    return card;
}

}  // namespace velquor
