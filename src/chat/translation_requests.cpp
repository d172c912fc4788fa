// The translation client's requests: numbering, the bytes sent, answers cut from the stream and matched.
#include "chat/translation_requests.h"

#include <algorithm>
#include <climits>

#include "base/little_endian_writer.h"
#include "base/log.h"

namespace {

/// The little-endian 32-bit value at the offset; the caller has checked that four bytes are there.
uint32_t U32At(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

}  // namespace

uint32_t TranslationRequests::LanguageWord(uint8_t languageId, const char* code) {
    const bool hasThird = code != nullptr && code[0] != 0 && code[1] != 0;
    const uint8_t third = hasThird ? static_cast<uint8_t>(code[2]) : 0;
    return static_cast<uint32_t>(languageId) | static_cast<uint32_t>(third) << 16;
}

int32_t TranslationRequests::Add(std::u16string_view prefix, std::u16string_view text, uint32_t sourceWord,
                                 uint32_t targetWord, TranslationReply reply, const void* ownerKey,
                                 const void* userDataKey, TranslationDropped dropped) {
    if (unsent_.size() >= kMaxUnsent) return -1;
    const int32_t number = counter_ <= 0 ? 1 : counter_;
    counter_ = number == INT32_MAX ? 1 : number + 1;

    LittleEndianWriter message;
    message.bytes.reserve(text.size() * 2 + kHeadBytes + 2);
    message.I32(number);
    message.U32(sourceWord);
    message.U32(targetWord);
    for (const char16_t unit : text) message.U16(unit);
    message.U16(0);
    unsent_.push_back({number, std::move(message.bytes)});

    auto request = std::make_unique<Request>();
    request->number = number;
    request->prefix = prefix;
    request->keepsResult = !reply;
    request->reply = std::move(reply);
    request->ownerKey = ownerKey;
    request->userDataKey = userDataKey;
    request->dropped = std::move(dropped);
    pending_.push_back(std::move(request));
    // A program that takes requests and never answers would let the list grow for ever.
    if (pending_.size() > kMaxPending) DropOldest();
    return number;
}

void TranslationRequests::DropOldest() {
    if (pending_.empty()) return;
    std::unique_ptr<Request> oldest = std::move(pending_.front());
    pending_.erase(pending_.begin());
    auto queued = std::find_if(unsent_.begin(), unsent_.end(),
                               [&](const Outgoing& o) { return o.number == oldest->number; });
    const bool started = queued == unsent_.begin() && sentOfFirst_ > 0;
    if (queued != unsent_.end() && !started) unsent_.erase(queued);
    if (droppedNumbers_.empty()) {
        LogWarning("translation requests: more than %zu wait for answers; the oldest are dropped",
                   kMaxPending);
    }
    droppedNumbers_.push_back(oldest->number);
    if (droppedNumbers_.size() > kMaxPending) droppedNumbers_.pop_front();
    if (!oldest->cancelled && oldest->dropped) oldest->dropped();
}

std::span<const uint8_t> TranslationRequests::NextBytes() const {
    if (unsent_.empty()) return {};
    return std::span<const uint8_t>(unsent_.front().bytes).subspan(sentOfFirst_);
}

void TranslationRequests::Sent(size_t n) {
    while (n > 0 && !unsent_.empty()) {
        const size_t left = unsent_.front().bytes.size() - sentOfFirst_;
        const size_t taken = std::min(n, left);
        sentOfFirst_ += taken;
        n -= taken;
        if (sentOfFirst_ == unsent_.front().bytes.size()) {
            unsent_.pop_front();
            sentOfFirst_ = 0;
        }
    }
}

bool TranslationRequests::Feed(std::span<const uint8_t> bytes,
                               const std::function<void(const char16_t* text)>& unmatched) {
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    // 1. Cut every complete answer out first, so that a reply that makes or cancels requests finds the
    // received bytes in order.
    std::vector<std::pair<int32_t, std::u16string>> answers;
    size_t start = 0;
    for (;;) {
        const std::span<const uint8_t> rest = std::span<const uint8_t>(received_).subspan(start);
        if (rest.size() < kHeadBytes) break;
        size_t end = kHeadBytes;
        while (rest.size() - end >= 2 && (rest[end] != 0 || rest[end + 1] != 0)) end += 2;
        if (rest.size() - end < 2) break;  // the terminator has not come yet
        std::u16string text;
        text.reserve((end - kHeadBytes) / 2);
        for (size_t i = kHeadBytes; i < end; i += 2) {
            text.push_back(static_cast<char16_t>(rest[i] | rest[i + 1] << 8));
        }
        answers.emplace_back(static_cast<int32_t>(U32At(rest, 0)), std::move(text));
        start += end + 2;
    }
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(start));
    // 2. An answer that never ends would hold the stream for ever.
    const bool whole = received_.size() <= kMaxAnswerBytes;
    if (!whole) received_.clear();
    // 3. Hand them on; a reply that cleared everything ends the rest.
    const uint32_t generation = generation_;
    for (const auto& [number, text] : answers) {
        if (generation_ != generation) break;
        Answer(number, text, unmatched);
    }
    return whole;
}

void TranslationRequests::Answer(int32_t number, const std::u16string& text,
                                 const std::function<void(const char16_t* text)>& unmatched) {
    auto found = std::find_if(pending_.rbegin(), pending_.rend(),
                              [number](const std::unique_ptr<Request>& r) { return r->number == number; });
    if (found == pending_.rend()) {
        // A request dropped by the bound has had its say; its late answer is not news.
        auto late = std::find(droppedNumbers_.begin(), droppedNumbers_.end(), number);
        if (late != droppedNumbers_.end()) {
            droppedNumbers_.erase(late);
            return;
        }
        if (unmatched) unmatched(text.c_str());
        return;
    }
    // Out of the list before the reply runs: the reply may make or cancel requests, and never runs twice.
    std::unique_ptr<Request> request = std::move(*found);
    pending_.erase(std::next(found).base());
    if (request->cancelled) return;
    if (request->keepsResult) {
        kept_.push_back({number, request->prefix + text});
        if (kept_.size() > kMaxKeptResults) kept_.pop_front();
        return;
    }
    request->reply(request->prefix.c_str(), text.c_str());
}

void TranslationRequests::Cancel(const void* key) {
    if (key == nullptr) return;
    for (auto it = pending_.begin(); it != pending_.end();) {
        Request& request = **it;
        if (request.ownerKey != key && request.userDataKey != key) {
            ++it;
            continue;
        }
        // A message none of whose bytes went is taken back whole; one under way must finish.
        auto queued = std::find_if(unsent_.begin(), unsent_.end(),
                                   [&](const Outgoing& o) { return o.number == request.number; });
        const bool started = queued == unsent_.begin() && sentOfFirst_ > 0;
        if (queued != unsent_.end() && !started) {
            unsent_.erase(queued);
            it = pending_.erase(it);
            continue;
        }
        request.cancelled = true;
        request.reply = nullptr;
        request.dropped = nullptr;
        ++it;
    }
}

void TranslationRequests::Clear() {
    ++generation_;
    // The list is empty before any dropped routine runs: one may ask for a new request.
    std::vector<std::unique_ptr<Request>> waiting = std::move(pending_);
    pending_.clear();
    unsent_.clear();
    sentOfFirst_ = 0;
    received_.clear();
    kept_.clear();
    droppedNumbers_.clear();
    for (const std::unique_ptr<Request>& request : waiting) {
        if (!request->cancelled && request->dropped) request->dropped();
    }
}

bool TranslationRequests::IsPending(int32_t number) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [number](const std::unique_ptr<Request>& r) { return r->number == number; });
}

const char16_t* TranslationRequests::Result(int32_t number) const {
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
        if (it->number == number) return it->text.c_str();
    }
    return nullptr;
}
