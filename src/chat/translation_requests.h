// The translation client's requests without the connection: their numbers, the bytes each sends, the
// answers cut out of the received stream and matched to their requests, and cancelling by requester. The
// client (translation_client.cpp) moves the bytes through its socket; tests and the fuzzer drive this
// directly.
//
// Wire form, both ways, low byte first: a 12-byte head (request number, source language word, target
// language word), then the text in UTF-16 ending with a zero unit. A language word is the language's id
// byte, 0, the code's third letter, 0. An answer may arrive in any number of pieces and several may arrive
// together, so the stream is cut at each answer's terminating zero unit, not at receive boundaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

/// What a request does with its answer: gets its prefix text and the translated text, once.
using TranslationReply = std::function<void(const char16_t* prefix, const char16_t* translated)>;
/// What a request does when it is dropped unanswered (the connection closed, or newer requests pushed it
/// out): a request that holds something back shows it after all. Never after the reply or a cancel.
using TranslationDropped = std::function<void()>;

class TranslationRequests {
public:
    /// At most this many requests wait for the connection to take their bytes; more are refused.
    static constexpr size_t kMaxUnsent = 64;
    /// An answer longer than this (head included) without its terminator breaks the stream.
    static constexpr size_t kMaxAnswerBytes = 64 * 1024;
    /// At most this many requests wait for their answers (sent or not); a newer one drops the oldest, whose
    /// answer, should it still come, is then dropped quietly.
    static constexpr size_t kMaxPending = 256;
    /// Finished requests without a reply routine keep their result for `Result`, the newest this many.
    static constexpr size_t kMaxKeptResults = 64;
    static constexpr size_t kHeadBytes = 12;

    /// A language word of the head.
    static uint32_t LanguageWord(uint8_t languageId, const char* code);

    /// Queues a request; its number, or -1 when too many wait to be sent. `keys` are what
    /// `Cancel` matches (the requester's owner and user data; null never matches). A null reply keeps the
    /// result for `Result` instead. `dropped` runs if the request goes unanswered by `Clear` or by the
    /// `kMaxPending` bound.
    int32_t Add(std::u16string_view prefix, std::u16string_view text, uint32_t sourceWord,
                uint32_t targetWord, TranslationReply reply, const void* ownerKey, const void* userDataKey,
                TranslationDropped dropped = {});

    /// The bytes the connection should take next (the rest of the oldest unsent request), empty when none.
    std::span<const uint8_t> NextBytes() const;
    /// The connection took n of `NextBytes`.
    void Sent(size_t n);

    /// Takes received bytes and hands every complete answer on: to its request's reply, or, when no waiting
    /// request has its number, to `unmatched` with the answer's text. False when an answer outgrew
    /// `kMaxAnswerBytes`: the stream cannot be trusted any more (the bytes are dropped).
    bool Feed(std::span<const uint8_t> bytes, const std::function<void(const char16_t* text)>& unmatched);

    /// Waiting requests of that owner or user data never call their reply. One whose bytes have not started
    /// to go is dropped; the others stay so that their answers are recognised and dropped quietly.
    void Cancel(const void* key);
    /// Forgets every request, the received bytes and the kept results; the numbering goes on. The dropped
    /// routines of the requests that waited run last, oldest first.
    void Clear();
    /// The requests whose reply has not come (cancelled ones included), and those not yet sent.
    size_t PendingCount() const { return pending_.size(); }
    size_t UnsentCount() const { return unsent_.size(); }
    // Serves tests.
    /// Whether a request of that number waits (cancelled or not).
    bool IsPending(int32_t number) const;
    /// The kept result of a finished request without reply routine, or null.
    const char16_t* Result(int32_t number) const;

private:
    struct Request {
        int32_t number = 0;
        std::u16string prefix;
        TranslationReply reply;
        TranslationDropped dropped;
        const void* ownerKey = nullptr;
        const void* userDataKey = nullptr;
        bool cancelled = false;
        bool keepsResult = false;
    };
    /// A message not yet all sent; it owns its bytes, so that an answered or cancelled request whose first
    /// bytes went still sends the rest and the stream stays whole.
    struct Outgoing {
        int32_t number = 0;
        std::vector<uint8_t> bytes;
    };
    struct KeptResult {
        int32_t number = 0;
        std::u16string text;
    };

    void Answer(int32_t number, const std::u16string& text,
                const std::function<void(const char16_t* text)>& unmatched);
    /// Drops the oldest waiting request (its message too, if none of it went) and runs its dropped routine.
    void DropOldest();

    int32_t counter_ = 1;
    /// Grows with every `Clear`, so that answers handed on after a reply cleared everything stop.
    uint32_t generation_ = 0;
    /// Waiting requests, oldest first; answers are matched from the newest.
    std::vector<std::unique_ptr<Request>> pending_;
    /// Messages whose bytes have not all gone, oldest first; `sentOfFirst_` bytes of the first went.
    std::deque<Outgoing> unsent_;
    size_t sentOfFirst_ = 0;
    std::vector<uint8_t> received_;
    std::deque<KeptResult> kept_;
    /// The numbers of requests dropped by the bound, newest last (at most `kMaxPending`): their late answers
    /// are recognised and dropped quietly.
    std::deque<int32_t> droppedNumbers_;
};
