// 8-bit speech: a line of 8-bit text said at once, or held back by the spam limiter.
#include "render/text/narrow_speech.h"

#include <cstring>
#include <memory>

#include "base/wide_string.h"
#include "render/text/spam_limiter.h"
#include "render/text/unicode_speech.h"

void SayNarrowText(const char* text, int32_t length, int32_t mode) {
    if (text == nullptr || length < 0) return;
    // Widening stops at the given length as well as at the terminator, so a length that overstates the
    // text never reads past it.
    auto units = std::make_unique<char16_t[]>(static_cast<size_t>(length) + 1);
    WideStrNFromBytes(units.get(), text, length);
    SendSpeechLineW(units.get(), length, mode);
}

void SayNarrowTextThrottled(const char* text, int32_t length, int32_t mode) {
    if (text == nullptr) return;
    if (IsSpeechBelowSpamLimit()) {
        SayNarrowText(text, length, mode);
        AddSpeechToSpamCounter(static_cast<int32_t>(std::strlen(text)));
    } else {
        ReportSpeechQueued();
        QueueNarrowSpeechLine(text, length, mode);
    }
}
