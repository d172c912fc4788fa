// The start-up wiring of overhead text labels.
#include "frame/overhead_links.h"

#include <cstring>

#include "chat/chat_options.h"
#include "chat/pending_chat.h"
#include "game_windows/bark_gump.h"
#include "game_windows/bark_links.h"
#include "gumps/gump_links.h"
#include "gumps/gump_manager.h"
#include "gumps/pending_gumps.h"
#include "render/text/unicode_speech.h"
#include "server_windows/pending_server_windows.h"
#include "server_windows/system_message.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/overhead_text.h"
#include "world/world_object.h"
#include "world/world_seams.h"

namespace {

// Reads the global at each call, so a font number changed after the wiring is still picked up.
int32_t ReadBarkFontNumber() { return BarkFontNumber; }

// A system label has no speaker and no window, hence the two nulls, and passes 0 for keep.
CGump* MakeSystemLabel(const char* text, uint16_t hue, uint16_t font) {
    return CreateBarkGump(nullptr, text, hue, font, nullptr, 0);
}

CGump* MakeLabel(CObj* speaker, const char* text, uint16_t hue, uint16_t font, CGump* window, int32_t keep) {
    return CreateBarkGump(speaker, text, hue, font, window, keep);
}

// The wide form carries a language and has no keep argument, so it needs a maker separate from
// MakeLabel.
CGump* MakeLabelW(CObj* speaker, const char16_t* text, uint16_t hue, uint16_t font, const char* language,
                  CGump* window) {
    return CreateUnicodeBarkGump(speaker, text, hue, font, language, window);
}

CGump* WindowShowing(CObj& object) { return FindPaperdollForDragged(&object); }

void SystemLine(uint16_t hue, uint16_t font, const char* text) { ShowSystemMessage(hue, font, text); }

void FollowMobileLabels(CMobile& mobile, bool stepping) { FollowObjectLabels(mobile, stepping); }

/// A text the object carried before it was replaced, shown again with its own times.
void ShowKeptText(CObj& object, const PendingOverheadText& text) {
    // The unicode flag decides which of the two stored strings is shown. Neither call names a
    // window, and the narrow one passes 0 for keep.
    CGump* made = text.unicode ? object.ShowOverheadTextW(text.wideText.c_str(), text.hue, text.font, nullptr, nullptr)
                               : object.ShowOverheadText(text.text.c_str(), text.hue, text.font, nullptr, 0);
    if (made == nullptr) return;
    // The cast relies on the installed label makers returning a CBarkGump; a maker that returns
    // another gump type would break the two writes below.
    auto* label = static_cast<CBarkGump*>(made);
    // Overwrites the times the new label was made with. A text created at 10000 and shown again at
    // 13000 keeps 10000, so its lifetime does not start over.
    label->createdTime = text.createdTime;
    label->duration = text.lifetime;
}

// Received speech keeps its speaker's name and message kind; the label reads them as the journal prefix.
void TakeSpeechPrefix() { SetJournalPrefix(g_lastMessageKind != 0 ? g_lastMessageKind : 1, g_lastSpeakerName); }

void SpeechOverObject(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font, const char* language,
                      bool attachToWindow) {
    // The prefix must be set before the label is made, because it is read during that call. A
    // message kind of 0 goes in as 1.
    TakeSpeechPrefix();
    ShowObjectOverheadTextW(serial, text, hue, font, language, attachToWindow);
    // A speaker that was gone made no label: its prefix must not reach the next one.
    SetJournalPrefix(1, nullptr);
}

void SpeechReplacingObjectTexts(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                                const char* language) {
    TakeSpeechPrefix();
    ReplaceObjectOverheadTextW(serial, text, hue, font, language);
    // Resets the prefix for the same reason as in SpeechOverObject: an unused speaker name would
    // otherwise stay for the next text.
    SetJournalPrefix(1, nullptr);
}

/// A step moved the player's screen position: the missiles move with it, the labels are placed again.
void FollowPlayerScreenMove(int32_t dx, int32_t dy) {
    // Missiles are shifted by the step's distance, while the labels get no distance and work out
    // their places afresh.
    ShiftMissileGumps(dx, dy);
    RefreshTextGumps();
}

void SpeechSystemLine(const char16_t* text, uint16_t hue, uint16_t font, const char* language) {
    // A system line has no speaker, so the prefix is cleared before the line is shown, not after.
    SetJournalPrefix(1, nullptr);
    ShowUnicodeBarkGump(text, hue, font, language);
}

}  // namespace

// Links are filled in place through references, whereas hooks and seams are built as local structs
// and take effect only when handed to their setter.
void RegisterOverheadTextLinks() {
    BarkLinks& bark = GetBarkLinks();
    bark.barkFontNumber = ReadBarkFontNumber;
    bark.translateOnRequest = IsTranslationOnRequest;
    bark.setTranslationSourceLanguage = SetTranslationSourceLanguage;
    bark.requestTranslation = RequestTranslation;
    bark.takeJournalPrefix = TakeJournalPrefix;
    bark.addJournalTextNarrow = AddJournalTextNarrow;
    bark.addJournalText = AddJournalText;

    GumpLinks& gumps = GetGumpLinks();
    gumps.overheadTextWindow = BarkOwnerWindow;
    gumps.timedGumpExpired = BarkGumpExpired;
    gumps.placeOverObject = PlaceBarkStack;

    // Starts from an empty struct, not the current hooks, so whatever was set before is replaced
    // as a whole.
    OverheadTextHooks hooks;
    hooks.makeLabel = MakeLabel;
    hooks.makeLabelW = MakeLabelW;
    hooks.trimLabels = TrimObjectLabels;
    hooks.windowShowing = WindowShowing;
    SetOverheadTextHooks(hooks);

    // Works on a copy of the current seams, so members not named here keep their values when the
    // struct is set again.
    WorldSeams seams = GetWorldSeams();
    seams.showOverheadText = ShowKeptText;
    seams.destroyOverheadTexts = DeleteObjectLabels;
    seams.moveAttachedTexts = FollowMobileLabels;
    seams.playerScreenMoved = FollowPlayerScreenMove;
    // Filled only when empty, so a handler installed earlier stays. The four seams above are
    // overwritten regardless.
    if (seams.showSystemMessage == nullptr) seams.showSystemMessage = SystemLine;
    SetWorldSeams(seams);

    SetSystemLabelMaker(MakeSystemLabel);

    // Also begins from the current hooks, so that the other speech hooks survive the write back.
    UnicodeSpeechHooks speech = GetUnicodeSpeechHooks();
    speech.showOverheadTextW = SpeechOverObject;
    speech.replaceOverheadTextW = SpeechReplacingObjectTexts;
    speech.showUnicodeBark = SpeechSystemLine;
    SetUnicodeSpeechHooks(speech);
}
