/*
 * Counts, for one scroll, the lines sent and the prefix of them the server has handled. Lines are
 * confirmed by a PONG answering a PING sent after them, by their echo (matched through a label, or
 * else by arrival order), by an ACK, or up to a refusal. Labels carry the scroll counter and the
 * line's 1-based number; LabeledLine reads them back, also through an open BATCH for messages
 * inside a labelled reply. Begin must open every scroll: raising scrolls_ stops labels of earlier
 * scrolls from matching.
 */
#include "irc/delivery.h"

#include <algorithm>

namespace qv::irc {

// pingCount_ is not reset, so PING tokens stay distinct across scrolls; clearing pings_ makes
// PONGs to earlier scrolls' PINGs match nothing.
void Delivery::Begin(bool echo, bool labels) {
    sent_ = confirmed_ = pingedUpTo_ = 0;
    pings_.clear();
    echo_ = echo;
    labels_ = echo && labels;
    ++scrolls_;
    batches_.clear();
}

std::string Delivery::Label() const {
    if (!labels_) return {};
    // Names the line about to be sent, so it must come before LineSent: in scroll 3 after six
    // lines it gives "@label=qv3-7 ".
    return "@label=qv" + std::to_string(scrolls_) + "-" + std::to_string(sent_ + 1) + " ";
}

std::string Delivery::PingSent(std::size_t number) {
    // The PING records sent_ at this moment: its PONG confirms exactly those lines.
    pings_.push_back({"qv" + std::to_string(++pingCount_), sent_, number});
    pingedUpTo_ = sent_;
    return pings_.back().token;
}

std::optional<std::size_t> Delivery::Pong(std::string_view token) {
    const auto ping = std::ranges::find_if(pings_, [&](const Ping& p) { return p.token == token; });
    if (ping == pings_.end()) return std::nullopt;
    // max keeps an old PING from lowering a count that echoes already raised.
    confirmed_ = std::max(confirmed_, ping->linesBefore);
    const std::size_t number = ping->number;
    // Older PINGs are erased with the matched one, as its PONG covers their lines too; a repeated
    // PONG then finds nothing.
    pings_.erase(pings_.begin(), ping + 1);
    return number;
}

bool Delivery::Echoed(const Message& m) {
    if (!echo_) return false;
    // Without a label, echoes come in the order the lines went.
    const std::optional<std::size_t> line = LabeledLine(m);
    // With labels, an echo without one of ours confirms nothing.
    if (!line && labels_) return false;
    // Unlabelled, confirmed_ is the index of the next unconfirmed line, so each echo advances the
    // count by one.
    return Confirm(line ? *line : confirmed_);
}

bool Delivery::Acknowledged(const Message& m) {
    const std::optional<std::size_t> line = LabeledLine(m);
    return line && Confirm(*line);
}

void Delivery::OnBatch(const Message& m) {
    // A labelled reply of several messages comes as a batch that the label
    // opens; its messages name the batch, not the label.
    const std::string_view ref = m.Param(0);
    // At most 64 open batches are remembered; a batch opened without a label is not kept.
    if (ref.starts_with('+') && m.Tag("label") && batches_.size() < 64) {
        batches_.emplace_back(ref.substr(1), *m.Tag("label"));
    } else if (ref.starts_with('-')) {
        std::erase_if(batches_, [&](const auto& b) { return b.first == ref.substr(1); });
    }
}

std::optional<std::size_t> Delivery::Refused(const Message& m) {
    const std::optional<std::size_t> line = LabeledLine(m);
    // Lines before the refused one count as handled; the refused line itself does not.
    if (line) confirmed_ = std::max(confirmed_, *line);
    return line;
}

bool Delivery::Confirm(std::size_t line) {
    if (line >= sent_ || line < confirmed_) return false;
    confirmed_ = line + 1;
    return true;
}

std::optional<std::size_t> Delivery::LabeledLine(const Message& m) const {
    std::optional<std::string_view> label = m.Tag("label");
    if (!label) {
        const std::optional<std::string_view> batch = m.Tag("batch");
        if (!batch) return std::nullopt;
        const auto found =
            std::ranges::find_if(batches_, [&](const auto& b) { return b.first == *batch; });
        if (found == batches_.end()) return std::nullopt;
        label = found->second;
    }
    // "qv<scroll>-<line>", the line counted from 1.
    const std::string ours = "qv" + std::to_string(scrolls_) + "-";
    // One to nine digits only, so the number below cannot overflow.
    if (!label->starts_with(ours) || label->size() == ours.size() ||
        label->size() > ours.size() + 9)
        return std::nullopt;
    std::size_t number = 0;
    for (const char c : label->substr(ours.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    if (number == 0 || number > sent_) return std::nullopt;
    return number - 1;
}

}  // namespace qv::irc
