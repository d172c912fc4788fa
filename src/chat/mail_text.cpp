// The mail windows' texts: recipients, entries, the sender and the mail text.
#include "chat/mail_text.h"

#include <string>

#include "net/login_flow.h"
#include "net/wire_constants.h"
#include "world/player.h"

namespace {

std::u16string Widen(std::string_view text) {
    std::u16string wide;
    // The step through unsigned char prevents sign extension where char is signed: byte 0xE9
    // becomes 0x00E9, not 0xFFE9. Each byte gives one unit; no multi-byte decoding takes place.
    for (char c : text)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

}  // namespace

// The first unit acts as a marker, not as text: values 1 to 5 denote a system entry. An empty
// description is not one.
bool IsSystemDescription(std::u16string_view description) {
    return !description.empty() && description[0] >= 1 && description[0] <= 5;
}

std::u16string RecipientText(const MailRecipient* recipient) {
    if (recipient == nullptr) return kNoRecipientText;
    std::u16string text = recipient->name;
    const std::u16string& place = recipient->description;
    // Only a description starting above 5 is shown, as in "Ann (Vesper)"; a marker unit would
    // otherwise end up in the visible text.
    if (!place.empty() && place[0] > 5) text += u" (" + place + u")";
    return text;
}

std::u16string EntryText(const MailRecipient& entry) {
    return u"<" + WithoutLineBreaks(entry.address) + u"> \"" + WithoutLineBreaks(entry.name) + u"\" (" +
           WithoutLineBreaks(entry.description) + u")";
}

// Without a player the number is 0, so the address is still well formed.
std::u16string MessengerAccountNumber() { return DecimalText(g_player != nullptr ? GetPlayerSerial(g_player) : 0); }

std::u16string OwnMailAddress() {
    return u"<" + MessengerAccountNumber() + u"@" + Widen(Wire::kMessengerMailDomain) + u">";
}

std::u16string SenderText(bool toSystemEntry) {
    if (toSystemEntry) return Widen(GetLoginFlow().accountName);
    const std::string& shard = g_loginChoices.shardName;
    return Widen(g_loginChoices.characterName) + u" of " + Widen(shard.empty() ? std::string("Nowhere") : shard);
}

std::u16string ComposeMailText(const MailDraft& draft) {
    // The header lines take no line break of their own: a CR LF inside one would start a forged line.
    const std::u16string senderId = draft.senderId.empty() ? MessengerAccountNumber() : draft.senderId;
    std::u16string text = u"To: " + EntryText(draft.recipient) + u"\r\n";
    text += u"From: <" + WithoutLineBreaks(senderId) + u"@" + Widen(Wire::kMessengerMailDomain) + u"> \"" +
            WithoutLineBreaks(draft.sender) + u"\"\r\n";
    // A subject field still holding its prompt counts as unfilled and is sent empty.
    text += u"Subject: " + (draft.subject == kSubjectPrompt ? std::u16string() : WithoutLineBreaks(draft.subject));
    // The empty line ends the headers. The body keeps its own line breaks, as nothing after this
    // point is read as a header.
    text += u"\r\n\r\n" + draft.body;
    if (draft.includeQuotes)
        for (const std::u16string& quote : draft.quotes)
            text += u"<BQ>" + quote + u"\n</BQ>";
    // The cut comes last, so the limit covers headers, body and quotes together, and an overlong
    // mail loses its end while the headers stay in front.
    CutAtCharacter(text, kMostMailUnits);
    return text;
}

std::u16string WithoutLineBreaks(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // Breaks are dropped, not replaced by a space: "a\r\nb" becomes "ab".
    for (char16_t c : text)
        if (c != u'\r' && c != u'\n') out.push_back(c);
    return out;
}

void CutAtCharacter(std::u16string& text, size_t units) {
    if (text.size() <= units) return;
    // A high surrogate as the last kept unit would lose its partner: it goes too.
    if (units > 0 && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF) --units;
    // With a limit of 4 and a high surrogate as the fourth unit, 3 units remain.
    text.resize(units);
}

std::u16string DecimalText(long long value) {
    const std::string digits = std::to_string(value);
    // Digits and a minus sign are ASCII, so copying them unit by unit is exact.
    return std::u16string(digits.begin(), digits.end());
}
