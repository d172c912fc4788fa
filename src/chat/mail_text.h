// The texts that the mail windows show and send: how an address entry reads as a recipient and travels in
// a command, who the player is as a sender, the account's own mail address, and the mail text of a sent
// message. The windows (chat/mail_gump.h and its siblings) call these; tests drive them without a window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// An address entry as the mail windows use it: the address, the name and the description (which, when
/// it starts with a character code 1 to 5, marks a system entry and is never shown).
struct MailRecipient {
    std::u16string address;
    std::u16string name;
    std::u16string description;
};

inline constexpr const char16_t* kNoRecipientText = u"[Click here to select recipient.]";
inline constexpr const char16_t* kSubjectPrompt = u"[Enter message subject here.]";
inline constexpr const char16_t* kBodyPrompt = u"[Enter message body here.]\n";
/// The most units of a messenger command's text; a longer mail is cut, never split inside a character.
inline constexpr size_t kMostMailUnits = 32000;
/// The most units of an edited description.
inline constexpr size_t kMostDescriptionUnits = 512;

/// A description whose first character code is 1 to 5 marks a system entry.
bool IsSystemDescription(std::u16string_view description);
/// The name, with " (" description ")" when the description is shown (not empty, first code above 5);
/// "[Click here to select recipient.]" without a recipient.
std::u16string RecipientText(const MailRecipient* recipient);
/// The entry as commands carry it: <address> "name" (description). Line breaks are dropped from each part,
/// so that no part can start a line of its own.
std::u16string EntryText(const MailRecipient& entry);
/// The messenger account number in decimal: the player's serial (0 without a player).
std::u16string MessengerAccountNumber();
/// The player's own mail address in angle brackets: <account number@mail domain>.
std::u16string OwnMailAddress();
/// The From text: the account name for a system recipient; otherwise the character's name, " of " and the
/// shard's name ("Nowhere" without one).
std::u16string SenderText(bool toSystemEntry);

/// What a compose window sends.
struct MailDraft {
    MailRecipient recipient;
    /// The part before the at sign of the From address; empty: the account number.
    std::u16string senderId;
    std::u16string sender;
    /// The subject box's text (the prompt itself counts as empty).
    std::u16string subject;
    /// The body box's first, editable block.
    std::u16string body;
    /// The quoted blocks, sent only with `includeQuotes`.
    std::vector<std::u16string> quotes;
    bool includeQuotes = true;
};
/// The mail text of command 7: To, From and Subject lines, an empty line, the body and, when included,
/// each quote as "<BQ>" + quote + "\n</BQ>"; lines end in CR LF; the whole cut to `kMostMailUnits`.
std::u16string ComposeMailText(const MailDraft& draft);

/// The text without its CR and LF characters.
std::u16string WithoutLineBreaks(std::u16string_view text);
/// Cuts to at most `units` UTF-16 units, one short when the cut would split a surrogate pair.
void CutAtCharacter(std::u16string& text, size_t units);
/// A number in decimal as UTF-16.
std::u16string DecimalText(long long value);
