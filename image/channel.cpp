#include "image/channel.h"

#include <cmath>
#include <cstdlib>

#include "image/catalogue.h"
#include "image/channel_value.h"

namespace velquor {

std::string& ChannelTexts::column(int c) {
    return const_cast<std::string&>(static_cast<const ChannelTexts&>(*this).column(c));
}

const std::string& ChannelTexts::column(int c) const {
    switch (c) {
        case 1:
            return rxFreq;
        case 2:
            return rxTone;
        case 3:
            return txFreq;
        case 4:
            return txTone;
        case 5:
            return power;
        case 6:
            return busyLock;
        case 7:
            return bandwidth;
        default:
            return scanAdd;
    }
}

const ChannelWords& ChannelWordsOf(Language language) {
    static const auto wordsOf = [](Language l) {
        return ChannelWords{Text(Word::PowerLow, l), Text(Word::PowerHigh, l), Text(Word::Off, l),
                            Text(Word::Carrier, l),  Text(Word::Narrow, l),    Text(Word::Wide, l),
                            Text(Word::No, l),       Text(Word::Yes, l)};
    };
    // Indexed by the language flag: 0 English, 1 Chinese.
    static const std::array<ChannelWords, 2> words{wordsOf(Language::English),
                                                   wordsOf(Language::Chinese)};
    return words[LanguageFlagOf(language)];
}

std::string_view ChannelColumnHeader(int column, Language language) {
    if (column < 0 || column >= static_cast<int>(ChannelColumnWords.size())) return {};
    return Text(ChannelColumnWords[column], language);
}

namespace {
int FreqOffset(FreqKind kind) {
    return kind == FreqKind::Rx ? channel_field::RxFreq : channel_field::TxFreq;
}
int ToneOffset(FreqKind kind) {
    return kind == FreqKind::Rx ? channel_field::RxTone : channel_field::TxTone;
}

constexpr std::int64_t kUnitsPerMHz = 100000;  // the record counts in 10 Hz
}  // namespace

std::string GetFreq(const MemoryImage& image, FreqKind kind, int n, char decimal) {
    const int at = FreqOffset(kind);
    const FreqBytes bytes{image.at(n, at), image.at(n, at + 1), image.at(n, at + 2),
                          image.at(n, at + 3)};
    const auto units = FreqFieldValue(bytes);
    return units ? FreqText(*units, decimal) : "";
}

bool SetFreq(MemoryImage& image, FreqKind kind, int n, std::string_view text, char decimal) {
    const int at = FreqOffset(kind);
    if (text.empty()) {
        for (int b = 0; b < 4; ++b) image.at(n, at + b) = Erased;
        return true;
    }
    const auto units = ParseFreqText(text, decimal);
    if (!units) return false;
    const FreqBytes bytes = FreqFieldBytes(*units);
    for (int b = 0; b < 4; ++b) image.at(n, at + b) = bytes[b];
    return true;
}

std::string GetTone(const MemoryImage& image, FreqKind kind, int n, const DisplayLocale& locale) {
    const int at = ToneOffset(kind);
    return DecodeToneWord({image.at(n, at), image.at(n, at + 1)}, locale);
}

bool SetTone(MemoryImage& image, FreqKind kind, int n, std::string_view text,
             const DisplayLocale& locale) {
    const int at = ToneOffset(kind);
    ToneWord word{image.at(n, at), image.at(n, at + 1)};
    if (!EncodeToneWord(text, locale, word)) return false;
    image.at(n, at) = word.low;
    image.at(n, at + 1) = word.high;
    return true;
}

NormalizedFreq NormalizeFreq(std::string_view text, const BandState& band, char decimal) {
    const auto Normalized = [decimal](std::int64_t units, bool outOfRange) {
        return NormalizedFreq{FormatScaled(units, 5, decimal), outOfRange, units};
    };
    double mhz;
    if (text.find(',') != std::string_view::npos) {
        const auto parsed = ParseLocaleNumber(text, decimal);
        if (!parsed) return Normalized(std::llround(band.BandLow * kUnitsPerMHz), false);
        mhz = *parsed;
    } else {
        mhz = LeadingNumber(text);
    }

    if (mhz > band.BandHighWhole)
        return Normalized(std::llround(band.BandHigh * kUnitsPerMHz), true);
    if (mhz < band.BandLowWhole) return Normalized(std::llround(band.BandLow * kUnitsPerMHz), true);

    // Snap down onto the 5 kHz (500 units) or 6.25 kHz (625 units) raster, whichever is nearer.
    const double exact = mhz * kUnitsPerMHz;
    const auto units = static_cast<std::int64_t>(RoundHalfEven(exact));
    const std::int64_t on5k = units / 500 * 500;
    const std::int64_t on625 = units / 625 * 625;
    const double d5k = std::fabs(exact - static_cast<double>(on5k));
    const double d625 = std::fabs(exact - static_cast<double>(on625));
    return Normalized(d625 < d5k ? on625 : on5k, false);
}

bool ScanBit(const MemoryImage& image, int n) {
    return (image.at(rows::ScanBitmap, n / 8) >> (n % 8)) & 1;
}

void SetScanBit(MemoryImage& image, int n, bool set) {
    std::uint8_t& byte = image.at(rows::ScanBitmap, n / 8);
    const auto bit = static_cast<std::uint8_t>(1u << (n % 8));
    byte = set ? (byte | bit) : (byte & ~bit);
}

ChannelTexts DecodeChannel(const MemoryImage& image, int n, const DisplayLocale& locale) {
    return RenderChannel(ReadChannel(image, n), locale);
}

void EncodeChannel(MemoryImage& image, int n, const ChannelTexts& t, const DisplayLocale& locale) {
    using namespace channel_field;
    if (t.rxFreq.empty()) {
        for (auto& byte : image.row(n)) byte = Erased;
        return;
    }
    SetFreq(image, FreqKind::Rx, n, t.rxFreq, locale.decimal);
    SetFreq(image, FreqKind::Tx, n, t.txFreq, locale.decimal);
    SetTone(image, FreqKind::Rx, n, t.rxTone, locale);
    SetTone(image, FreqKind::Tx, n, t.txTone, locale);

    const ChannelWords& w = ChannelWordsOf(locale.language);
    std::uint8_t& flags = image.at(n, PowerBandwidth);
    flags = t.power == w.low ? (flags & ~PowerHigh) : (flags | PowerHigh);
    flags = t.bandwidth == w.narrow ? (flags & ~BandwidthWide) : (flags | BandwidthWide);
    std::uint8_t& busy = image.at(n, BusyLock);
    busy &= static_cast<std::uint8_t>(~BusyLockMask);
    if (t.busyLock == w.carrier) busy |= BusyLockCarrier;

    if (t.scanAdd == w.yes)
        SetScanBit(image, n, false);
    else if (t.scanAdd == w.no)
        SetScanBit(image, n, true);
}

bool StoreChannelTexts(MemoryImage& image, int n, const ChannelTexts& texts,
                       const DisplayLocale& locale) {
    if (DecodeChannel(image, n, locale) == texts) return false;
    EncodeChannel(image, n, texts, locale);
    return true;
}

bool setChannelRx(ChannelTexts& t, std::string_view rx, const BandState& band,
                  const DisplayLocale& locale) {
    if (rx.empty()) {
        t = ChannelTexts{};
        return false;
    }
    const NormalizedFreq f = NormalizeFreq(rx, band, locale.decimal);
    // A receive tone without text is an empty channel or an unlisted tone word: either way the
    // channel counts as new and takes the defaults (the same rule as ApplyRxEntry).
    if (t.rxTone.empty())
        t = RenderChannel(NewChannel(static_cast<std::uint32_t>(f.units)), locale);
    t.rxFreq = f.text;
    return f.outOfRange;
}

bool setChannelTx(ChannelTexts& t, std::string_view tx, const BandState& band,
                  const DisplayLocale& locale) {
    if (tx.empty()) {
        t.txFreq.clear();
        t.txTone.clear();
        return false;
    }
    const NormalizedFreq f = NormalizeFreq(tx, band, locale.decimal);
    t.txFreq = f.text;
    if (t.txTone.empty()) t.txTone = std::string(NoToneText(locale.language));
    return f.outOfRange;
}

}  // namespace velquor
