// Fuzz target: the translation client's request list fed received bytes as answers (raw chunks, and whole
// or split answers to waiting numbers) between requests made by requester windows that open and close, as
// the GM chat window does. After every step: a reply runs only for a request that waits and was not
// cancelled, at most once, never into a closed window; no more requests wait to be sent than the cap; the
// list's waiting count is what the steps left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "chat/translation_requests.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"

namespace {

/// A requester window; its lines are written by the replies, so a reply into a closed one is a use after
/// free that the address sanitizer reports.
struct Window {
    int lines = 0;
};

struct Waiting {
    Window* owner = nullptr;
    bool cancelled = false;
};

std::vector<uint8_t> AnswerBytes(int32_t number, FuzzInput& in) {
    std::vector<uint8_t> bytes(12, 0);
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(number) >> (8 * i));
    for (uint8_t n = in.U8() % 16; n > 0; --n) {
        bytes.push_back(static_cast<uint8_t>('a' + n));
        bytes.push_back(0);
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-translation-replies");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    TranslationRequests list;
    std::map<int32_t, Waiting> waiting;
    std::vector<std::unique_ptr<Window>> windows;
    const auto unmatched = [](const char16_t* text) {
        if (text == nullptr) std::abort();
    };
    while (in.More()) {
        switch (in.U8() % 7) {
            case 0: {  // a request, from the newest open window or from nobody
                Window* owner = !windows.empty() && (in.U8() & 1) != 0 ? windows.back().get() : nullptr;
                // The reply learns its number once the list has given it; replies run only inside Feed.
                auto number = std::make_shared<int32_t>(0);
                auto reply = [&waiting, number, owner](const char16_t*, const char16_t* translated) {
                    auto found = waiting.find(*number);
                    if (found == waiting.end() || found->second.cancelled || translated == nullptr) std::abort();
                    waiting.erase(found);
                    if (owner != nullptr) ++owner->lines;
                };
                const size_t before = list.UnsentCount();
                const int32_t given = list.Add(u"p", u"text", 0, 0, reply, owner, nullptr);
                if (given < 0) {
                    if (before < TranslationRequests::kMaxUnsent) std::abort();
                    break;
                }
                if (waiting.count(given) != 0) std::abort();
                *number = given;
                waiting[given] = {owner, false};
                break;
            }
            case 1: {  // a raw chunk
                const std::vector<uint8_t> chunk = in.Take(in.U8());
                if (!list.Feed(chunk, unmatched)) {
                    // A broken stream: the client ends the connection and forgets everything.
                    list.Clear();
                    waiting.clear();
                }
                break;
            }
            case 2: {  // an answer to a waiting number (or a made-up one), in up to two pieces
                int32_t number = in.I32();
                if (!waiting.empty() && (in.U8() & 1) != 0) {
                    auto it = waiting.begin();
                    std::advance(it, in.U8() % waiting.size());
                    number = it->first;
                }
                const std::vector<uint8_t> answer = AnswerBytes(number, in);
                const size_t cut = in.U8() % (answer.size() + 1);
                const bool whole = list.Feed(std::span<const uint8_t>(answer).first(cut), unmatched) &&
                                   list.Feed(std::span<const uint8_t>(answer).subspan(cut), unmatched);
                if (!whole) {  // raw chunks before it left a stream that never ends
                    list.Clear();
                    waiting.clear();
                }
                break;
            }
            case 3: windows.push_back(std::make_unique<Window>()); break;
            case 4:  // the newest window closes, cancelling its requests first
                if (!windows.empty()) {
                    Window* closing = windows.back().get();
                    list.Cancel(closing);
                    for (auto& [number, entry] : waiting) {
                        if (entry.owner == closing) entry.cancelled = true;
                    }
                    windows.pop_back();
                }
                break;
            case 5: list.Sent(in.U8()); break;
            case 6:
                list.Clear();
                waiting.clear();
                break;
        }
        if (list.UnsentCount() > TranslationRequests::kMaxUnsent) std::abort();
        if (list.PendingCount() > waiting.size()) std::abort();
        for (const auto& [number, entry] : waiting) {
            if (!entry.cancelled && !list.IsPending(number)) std::abort();
        }
    }
    return 0;
}
