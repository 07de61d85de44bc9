// SPDX-License-Identifier: GPL-3.0-or-later
// fuzz_clone_run: the radio's side of the line, played from the script. For every frame the
// engine sends, one record says what comes back, in how many pieces, when, and what else happens.
#include "fuzz/clone_session.h"

namespace velquor::fuzz {

namespace rec = record;

void Session::playRecord(std::vector<std::uint8_t> honest) {
    const std::uint8_t c = script_.byte();
    std::vector<std::uint8_t> answer;
    bool clean = true;
    switch (rec::Source(c)) {
        case rec::Radio:
            answer = std::move(honest);
            break;
        case rec::Literal:
            answer = script_.bytes(script_.byte());
            clean = false;
            break;
        case rec::Damaged:
            answer = std::move(honest);
            damage(answer);
            clean = false;
            break;
        default:
            clean = false;
            break;
    }
    const long arrival = deliverPieces(c, cut(answer, rec::Pieces(c)));
    if (arrival > kCleanArrivalMs) clean = false;
    if (!playExtra(c)) clean = false;
    if (!clean) allClean_ = false;
}

// The answer cut into pieces, each at least one byte.
std::vector<std::vector<std::uint8_t>> Session::cut(const std::vector<std::uint8_t>& answer,
                                                    int pieces) {
    std::vector<std::vector<std::uint8_t>> out;
    std::size_t at = 0;
    for (int p = 1; p < pieces; ++p) {
        const std::uint8_t where = script_.byte();
        const std::size_t left = answer.size() - at;
        if (left < 2) continue;
        const std::size_t n = 1 + where % (left - 1);
        out.emplace_back(answer.begin() + static_cast<std::ptrdiff_t>(at),
                         answer.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    if (at < answer.size())
        out.emplace_back(answer.begin() + static_cast<std::ptrdiff_t>(at), answer.end());
    return out;
}

// Hands the pieces to the line at their times; returns when the last one arrives.
long Session::deliverPieces(std::uint8_t c, const std::vector<std::vector<std::uint8_t>>& pieces) {
    long when = 0;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        long step = 0;
        switch (rec::Timing(c)) {
            case rec::TimingQuick:
                step = p == 0 ? 2 : 1;
                break;
            case rec::TimingBytes:
                step = script_.byte();
                break;
            case rec::TimingLong:
                step = 4L * script_.byte();
                break;
            default:
                step = p == 0 ? 296 + script_.byte() % 9 : script_.byte();
                break;
        }
        when += step;
        host_.deliverAt(when, pieces[p]);
    }
    return when;
}

// What else happens beside the answer; false when anything does.
bool Session::playExtra(std::uint8_t c) {
    switch (rec::Extra(c)) {
        case rec::ExtraUnasked: {
            const long delay = script_.byte();
            host_.deliverAt(delay, script_.bytes(script_.byte()));
            return false;
        }
        case rec::ExtraLineDies:
            clock_.post(script_.byte(), [this] { host_.pullCable(); });
            return false;
        case rec::ExtraUserCloses:
            clock_.post(4 * script_.byte(), [this] {
                // A modal box keeps the window from closing; a page's question does not.
                if ((questionOpen_ && !answersLater_) || ended_) return;
                userClosed_ = true;
                engine_->close();
            });
            return false;
        default:
            return true;
    }
}

void Session::damage(std::vector<std::uint8_t>& answer) {
    const std::uint8_t m = script_.byte(), position = script_.byte(), value = script_.byte();
    const std::size_t n = answer.size();
    switch (m % 4) {
        case 0:
            if (n) answer[position % n] ^= static_cast<std::uint8_t>(value | 1);
            break;
        case 1:
            if (n) answer.resize(position % n);
            break;
        case 2: {
            const auto more = script_.bytes(value % 8 + 1u);
            answer.insert(answer.end(), more.begin(), more.end());
            break;
        }
        default:
            if (n) answer[position % n] = value;
            break;
    }
}

}  // namespace velquor::fuzz
