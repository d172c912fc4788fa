// The notice texts of channel chat.
#include "chat/chat_notices.h"

#include "assets/legacy/localisation.h"
#include "assets/legacy/string_table.h"
#include "base/wide_string.h"
#include "chat/chat_options.h"
#include "chat/client_language.h"
#include "net/client_state.h"
#include "render/text/unicode_speech.h"

namespace {

// Turns a notice code and two arguments into a line on screen. `ShowChatNotice` formats through
// `FormatChatNotice`, which takes the raw text from `ChatNoticeText` and fills its placeholders,
// and then hands the result to `ShowChatLine`. The "chat" table is loaded on demand by
// `ChatString`, which the chat window also uses for its labels.
constexpr const char* kChatTable = "chat";

/// The notice codes whose texts are localised texts rather than "chat" table entries.
struct ClilocNotice {
    int32_t code;
    uint32_t cliloc;
};
// A code listed here bypasses the "chat" table completely, even when the table has an entry for
// it.
constexpr ClilocNotice kClilocNotices[] = {
    {27, 1078933},  {28, 1078934},  {31, 1114069},  {33, 1078939},  {46, 1078952},
    {61, 1078964},  {95, 1078966},  {104, 1114068}, {105, 1151671}, {106, 1114313},
};

/// What a code shows when the "chat" table lacks it: the two arguments, so a speaker's line still reads.
constexpr const char16_t* kMissingNotice = u"%1: %2";

}  // namespace

const CWideString* ChatString(int32_t n) {
    // Program lifetime: whether the table was read for once already.
    static bool tried = false;
    // The search runs on every call, so a table that is loaded by other means is still found;
    // `tried` limits the loading alone.
    CStringTable* table = FindStringTable(kChatTable, GetLanguageCode(), kChatTable, false);
    if (table == nullptr && !tried) {
        tried = true;
        table = LoadStringTable(kChatTable, GetLanguageCode(), kChatTable, false, false, false);
    }
    return table != nullptr ? table->GetString(n) : nullptr;
}

std::u16string ChatNoticeText(int32_t code) {
    for (const ClilocNotice& notice : kClilocNotices) {
        if (notice.code != code) continue;
        CWideString text;
        CliLocLookup(text, notice.cliloc);
        // A localised text that is missing gives an empty string, not the "%1: %2" fallback used
        // below.
        return text.GetText() != nullptr ? std::u16string(text.GetText()) : std::u16string();
    }
    const CWideString* text = ChatString(code);
    if (text == nullptr || text->GetText() == nullptr) return kMissingNotice;
    return text->GetText();
}

// One pass over `text`, so placeholders inside an argument are not expanded: "%1: %2" with "50%2"
// and "hi" gives "50%2: hi". A "%" at the very end is copied as it is.
std::u16string FillChatNotice(std::u16string_view text, std::u16string_view first, std::u16string_view second) {
    std::u16string out;
    out.reserve(text.size() + first.size() + second.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && (text[i + 1] == u'1' || text[i + 1] == u'2')) {
            out += text[i + 1] == u'1' ? first : second;
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

std::u16string FormatChatNotice(int32_t code, std::u16string_view first, std::u16string_view second) {
    return FillChatNotice(ChatNoticeText(code), first, second);
}

void ShowChatLine(const std::u16string& text, const char* languageCode) {
    ShowSystemMessageW(static_cast<uint16_t>(ConferenceChatColor), g_playerSpeech.speechFont, text.c_str(),
                       languageCode != nullptr ? languageCode : ClientLanguageCode);
}

void ShowChatNotice(int32_t code, std::u16string_view first, std::u16string_view second, const char* languageCode) {
    ShowChatLine(FormatChatNotice(code, first, second), languageCode);
}
