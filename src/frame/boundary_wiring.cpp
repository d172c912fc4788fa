// The wiring of the calls up a floor: every slot of every boundary table claimed once, naming its owner.
// The few functions here turn an upper floor's operation into the shape a slot asks for.
#include "frame/boundary_wiring.h"

#include <cstdint>
#include <utility>

#include "assets/assets_boundary.h"
#include "audio/audio_boundary.h"
#include "audio/audio_options.h"
#include "audio/movie_gump.h"
#include "audio/movie_player.h"
#include "audio/sound_effects.h"
#include "audio/music_control.h"
#include "base/base_boundary.h"
#include "chat/channel_select_gump.h"
#include "chat/chat_options.h"
#include "chat/input_window.h"
#include "chat/mail_gump.h"
#include "chat/chat_boundary.h"
#include "chat/chat_state.h"
#include "chat/help_index.h"
#include "chat/help_requests.h"
#include "chat/translation_client.h"
#include "frame/client_config.h"
#include "frame/config_keys.h"
#include "frame/debug_screen.h"
#include "frame/diagnostics/hardware_survey.h"
#include "frame/key_routing.h"
#include "frame/main_window.h"
#include "frame/server_settings_sync.h"
#include "frame/shell_services.h"
#include "frame/world_entry.h"
#include "frontend/command_buttons.h"
#include "frontend/edit_list_gump.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_road.h"
#include "frontend/message_boxes.h"
#include "frontend/minimized_gumps.h"
#include "frontend/options_gump.h"
#include "net/world_requests.h"
#include "frontend/quit_logout.h"
#include "game_windows/bark_gump.h"
#include "game_windows/damage_numbers.h"
#include "game_windows/party_gump.h"
#include "game_windows/status_gump.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/layer_order.h"
#include "game_windows/map_gump.h"
#include "game_windows/object_handle_gump.h"
#include "game_windows/menu_bar.h"
#include "game_windows/paperdoll_gump.h"
#include "game_windows/target_markers.h"
#include "game_windows/target_system.h"
#include "game_windows/prof_gump.h"
#include "game_windows/radar_gump.h"
#include "game_windows/skill_groups.h"
#include "game_windows/skill_gump.h"
#include "game_windows/stack_gump.h"
#include "game_windows/status_bars.h"
#include "game_windows/window_globals.h"
#include "game_windows/tool_tip_gump.h"
#include "gumps/chat_control.h"
#include "gumps/context_menu.h"
#include "gumps/missile_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/mail_tables.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/effect_queue.h"
#include "gumps/standard_gumps.h"
#include "gumps/weather.h"
#include "gumps/unicode_edit_list.h"
#include "house/custom_house_state.h"
#include "house/house_components_gump.h"
#include "mahjong/mahjong_messages.h"
#include "mahjong/mahjong_text_gump.h"
#include "net/facet_table.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/handlers/handler_boundary.h"
#include "net/handlers/packet_handlers.h"
#include "net/handlers/object_state_handlers.h"
#include "net/handlers/play_commands.h"
#include "net/net_boundary.h"
#include "net/combat_state.h"
#include "net/target_cursor.h"
#include "render/frame_drawing.h"
#include "platform/window.h"
#include "render/back_buffer.h"
#include "render/game_view.h"
#include "render/mount_tables.h"
#include "render/render_boundary.h"
#include "render/seasons.h"
#include "render/text/bitmap_font.h"
#include "render/text/unicode_speech.h"
#include "server_windows/bb_gump.h"
#include "server_windows/bb_msg_gump.h"
#include "server_windows/ability_book_gump.h"
#include "server_windows/book_gump.h"
#include "server_windows/container_gump.h"
#include "server_windows/course_gump.h"
#include "server_windows/drag_gump.h"
#include "server_windows/generic_gump.h"
#include "server_windows/journal.h"
#include "server_windows/resize_gump.h"
#include "server_windows/skill_icon_gump.h"
#include "server_windows/spell_icon_gump.h"
#include "server_windows/spellbook_gump.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/shop_gump.h"
#include "server_windows/system_message.h"
#include "server_windows/text_gump.h"
#include "server_windows/trade_gump.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/placement_preview.h"
#include "world/speech_filters.h"
#include "world/picking.h"
#include "world/player.h"
#include "world/render_links.h"
#include "world/tile_data.h"
#include "world/update_range.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_objects.h"
#include "world/world_options.h"

namespace {

// ---- The frame's answers ----

bool ReadUserLanguageCode(char* out, size_t outSize) {
    // The slot passes a buffer and its size but no key, so the key is fixed here. The reader's own
    // success flag goes back unchanged, and a caller has to check it before it uses the buffer.
    return ReadConfigKey(ConfigKey::UserLanguageCodeString, out, outSize);
}
// The option is read when the slot is called, not when it is claimed, so a player who changes it
// later gets the new answer without any rewiring. The other one-line option readers here work the
// same way.
bool EnglishItemNamesOn() { return EnglishItemNames; }
// Floors below the frame name a setting by its text, because the `ConfigKey` values belong to the
// frame. The lookup turns the text into the key before the write, and the writer's result is
// handed back. The net, front end and chat tables share this one function.
bool WriteKey(const char* key, const char* value) {
    return WriteConfigKey(LookupConfigKey(key), value, false);
}
// Uses the same text lookup as `WriteKey` but ends in the global writer, which takes no third
// argument. The two stay separate slots, so a caller chooses the store by the slot it calls.
bool WriteGlobalKey(const char* key, const char* value) {
    return WriteGlobalConfigKey(LookupConfigKey(key), value);
}
// Fixes the key, so that the gump and world tables can ask about shift without knowing a key code.
// Gumps that need another key have the general `isKeyDown` slot beside it.
bool ShiftDown() { return IsKeyDown(VirtualKey::kShift); }

/// What the pointer's timer may read of the game: gathered on the main thread, published by the cursor.
CursorGameState GatherCursorGameState() {
    // The result is a plain copy built field by field and returned by value. Nothing in it refers
    // back to the game's globals, so a reader on another thread works from one gathered state
    // rather than from values that change under it.
    CursorGameState state;
    state.connected = IsGameConnectionUp();
    // Records just whether there is a player, not the pointer. A copy that is still being read
    // after the player object is gone therefore holds nothing that could dangle.
    state.hasPlayer = g_player != nullptr;
    state.warMode = IsPlayerInWarMode();
    state.facet = GetCurrentFacet();
    state.moviePlaying = IsMoviePlaying();
    state.gumpsDestroying = GumpDestroyingFlag;
    state.viewX = GameViewPos.x;
    state.viewY = GameViewPos.y;
    state.viewWidth = GetGameViewWidth();
    state.viewHeight = GetGameViewHeight();
    return state;
}

// Collects the filter switch and the guild and alliance settings into one value at the moment of
// the call. A later change of an option does not reach a copy already handed out, so the caller
// has to ask again to see it.
SpeechDisplayOptions ReadSpeechOptions() {
    SpeechDisplayOptions options;
    options.obscenityFilter = IsObscenityFilterOn();
    options.ignoreGuildChat = IgnoreGuildChat;
    options.guildChatColor = GuildChatColor;
    options.ignoreAllianceChat = IgnoreAllianceChat;
    options.allianceChatColor = AllianceChatColor;
    return options;
}

// ---- The front end's table ----

constexpr int kIntroMovieMode = 3;
constexpr int kIntroMovieSubtitles = 1;

// The full screen option is the player's stored wish. Whether the window is full screen at this
// moment is another question, answered by `IsMainWindowFullScreen` through its own slot, and the
// two can differ while a switch is under way.
bool FullScreenOption() { return FullScreen; }
bool WindowResizeAllowed() { return AllowWindowResize; }
// The window call sets position and size together, while the slot gives a size alone. The present
// position is read first and passed back: a window at 100, 50 asked for 800 by 600 gets 100, 50,
// 800, 600. Without the read it would jump to 0, 0.
void SizeClientAreaInPlace(int width, int height) {
    int left = 0;
    int top = 0;
    GetMainWindowPosition(left, top);
    SetMainWindowClientSize(left, top, width, height);
}
// Does nothing while there is no main window. The request is dropped, not remembered, so a caller
// that comes before the window exists has to ask again afterwards.
void SetWindowResizable(bool resizable) {
    if (g_mainWindow != nullptr) g_mainWindow->SetResizable(resizable);
}
// The flag keeps the sense of the slot: true means the password is to be forgotten. No inversion
// happens on the way, so a caller with a "remember" checkbox has to invert the value itself.
void SetPasswordNotRemembered(bool on) { ForgetPasswordFlag = on; }
// The slot has two arguments, and the third is fixed at false here. No caller that comes through
// the gump or front end table can pass the other value.
void ShowErrorBoxAndGoOn(const char* text, const char* caption) { ShowErrorBox(text, caption, false); }
// The slot takes no arguments, so the mode and subtitle values come from the two constants above.
// Changing how the movie is opened from the front end means changing those.
void PlayIntroMovie() { CreateIntroMovieGump(kIntroMovieMode, kIntroMovieSubtitles); }
// Messages and addresses are emptied in one call, so a caller cannot clear one list and leave the
// other behind. The front end and the packet handlers both reach this function, each through its
// own table.
void ClearMailLists() {
    ClearMailMessages();
    ClearMailAddresses();
}
/// A yes/no box attached at the head of the list (it makes itself modal).
void OpenYesNoBox(const char* question, ButtonCallback yes, ButtonCallback no) {
    // The box is allocated here and its pointer is not kept. From `Attach` on, the gump list holds
    // it, and the answer comes back through one of the two callbacks rather than through a return
    // value.
    CGump::Attach(new CYesNoGump(question, yes, no, 0), nullptr);
}
// The slot names no state to set, so -1 is passed in place of an on or off value. Working out the
// new mode is left to `SetWarMode`, which keeps the callers from having to read the current one
// first.
void ToggleWarMode() { SetWarMode(-1); }
/// A notice with an OK button that closes it.
void OpenNoticeBox(const char* text) {
    // Each byte becomes one UTF-16 unit with the same number. The cast to `unsigned char` matters
    // where plain `char` is signed: byte 0xE9 must become 0x00E9, and without the cast it would be
    // sign-extended to 0xFFE9. Text in a multi-byte encoding would come out as one character per
    // byte. A null text gives an empty notice, not a failure.
    std::u16string wide;
    for (const char* p = text; p != nullptr && *p != 0; ++p) wide.push_back(static_cast<unsigned char>(*p));
    CGump::Attach(new COKGumpUnicode(wide.c_str(), CloseParentGump, 0), nullptr);
}
/// The speech line takes a text in a mode and is redrawn.
void SetSpeechLineText(const char16_t* text, int32_t mode) {
    // A null line or a null text leaves both the old text and the old mode in place. An empty
    // string is not null, so it goes through and blanks the line. Text and mode are both set
    // before the redraw, so that the display shows the new pair and not half of it.
    CInputWindow* line = GetInputWindow();
    if (line == nullptr || text == nullptr) return;
    line->SetLine(text);
    line->SetMode(mode);
    line->UpdateDisplay();
}
// This reads `PartyMessageColor`. The handlers' `partyMessageHue` slot reads a different variable,
// `PartyMessageHue`, so the two slots are not interchangeable even though their names are close.
int32_t PartyMessageColour() { return PartyMessageColor; }
// A null gump is accepted and ignored, so a caller may pass on the result of a search that found
// nothing.
void MinimizeGump(CGump* gump) {
    if (gump != nullptr) gump->Minimize();
}

// ---- Sounds and system lines ----

void PlayWindowSound(int32_t sound) { PlaySoundEffect(sound, 0, 0, 0, 0, 0); }
// One function of this exact shape serves the net, render, world and gump tables. A line reported
// from any of those floors therefore takes the same road and looks the same.
void SystemLine(uint16_t hue, uint16_t font, const char* text) { ShowSystemMessage(hue, font, text); }
/// A system line's label: none while its font is not loaded; the journal's prefix goes back to plain.
CGump* SystemLabel(uint16_t hue, uint16_t font, const char* text) {
    // The font test comes before the prefix is touched. When the font is missing, the caller gets
    // null and a prefix set earlier is still in place.
    if (!IsFontLoaded(font)) return nullptr;
    // The prefix mode has to be set before the label is made, because making a label is what uses
    // it. Set afterwards, this line could go into the journal under the previous speaker's prefix.
    JournalPrefixMode = 1;
    return CreateBarkGump(nullptr, text, hue, font, nullptr, 0);
}

// ---- Overhead text labels ----

int32_t ReadBarkFontNumber() { return BarkFontNumber; }
// The arguments go through in the same order. The speaker may be null: `SystemLabel` above makes
// its label with no speaker by calling the same maker.
CGump* MakeLabel(CObj* speaker, const char* text, uint16_t hue, uint16_t font, CGump* window, int32_t keep) {
    return CreateBarkGump(speaker, text, hue, font, window, keep);
}
CGump* MakeLabelW(CObj* speaker, const char16_t* text, uint16_t hue, uint16_t font, const char* language,
                  CGump* window) {
    return CreateUnicodeBarkGump(speaker, text, hue, font, language, window);
}
// The slots pass objects by reference, so no null can arrive through them. The lookup behind this
// one takes a pointer, hence the address.
CGump* WindowShowing(CObj& object) { return FindPaperdollForDragged(&object); }
void FollowMobileLabels(CMobile& mobile, bool stepping) { FollowObjectLabels(mobile, stepping); }
void ShowDeathLabel(const char* text, int32_t hue, int32_t font, int32_t x, int32_t y) {
    ShowBarkLabelCentredAt(text, hue, font, x, y);
}
/// `CObj::ShowOverheadText` of the object with the serial; nothing when it is not in the world.
void LabelOverObject(uint32_t serial, const char* text, int32_t hue, int32_t font) {
    // The slot carries a serial rather than a pointer, and the object is looked up at the time of
    // the call. An object that was removed between the request and this point simply gets no
    // label.
    CItem* object = FindObjBySerial(serial);
    if (object == nullptr) return;
    // Hue and font arrive as 32-bit values and are cut to 16 bits. A value from 0 to 65535 passes
    // unchanged, while 65537 would turn into 1, so callers have to stay within that range.
    object->ShowOverheadText(text, static_cast<uint16_t>(hue), static_cast<uint16_t>(font), nullptr, 0);
}
/// A text the object carried before it was replaced, shown again with its own times.
void ShowKeptText(CObj& object, const PendingOverheadText& text) {
    // The `unicode` flag decides which of the two stored strings is read. The other one is not
    // looked at, so whoever fills a `PendingOverheadText` has to set the flag to match the string
    // it fills.
    CGump* made = text.unicode
                      ? object.ShowOverheadTextW(text.wideText.c_str(), text.hue, text.font, nullptr, nullptr)
                      : object.ShowOverheadText(text.text.c_str(), text.hue, text.font, nullptr, 0);
    // No label may have been made. The kept text and its times are then simply dropped, and
    // nothing tries again.
    if (made == nullptr) return;
    // The cast is not checked at run time. It holds as long as the gump that the two calls above
    // return is a `CBarkGump`, so a change in what they create has to be matched here.
    auto* label = static_cast<CBarkGump*>(made);
    // The new label gets the old start and lifetime in place of its own. A text created at 1000
    // with a lifetime of 4000 keeps those two numbers when it is shown again at 3000, so replacing
    // the object does not restart its time.
    label->createdTime = text.createdTime;
    label->duration = text.lifetime;
}
/// Sets the journal's mute switch and answers what it was.
bool SwapJournalMuted(bool muted) { return std::exchange(JournalMuted, muted); }
// Received speech keeps its speaker's name and message kind; the label reads them as the journal prefix.
void TakeSpeechPrefix() {
    // Kind 0 is turned into 1, the same mode the resets below use, and any other kind passes
    // unchanged: 0 gives 1, 6 stays 6. The name is passed in both cases. The values come from
    // globals of the last received message, so this has to run before another message overwrites
    // them.
    SetJournalPrefix(g_lastMessageKind != 0 ? g_lastMessageKind : 1, g_lastSpeakerName);
}
void SpeechOverObject(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                      const char* language, bool attachToWindow) {
    // The prefix travels through shared state and not as an argument: it is set, then the label is
    // made, then it is cleared. Nothing else that makes a label may come between the first two
    // steps, or it would take this speaker's name.
    TakeSpeechPrefix();
    ShowObjectOverheadTextW(serial, text, hue, font, language, attachToWindow);
    // A speaker that was gone made no label: its prefix must not reach the next one.
    SetJournalPrefix(1, nullptr);
}
void SpeechReplacingObjectTexts(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                                const char* language) {
    // Works in the same three steps as `SpeechOverObject` and differs just in the middle one,
    // where the object's earlier texts give way to the new one. The closing reset runs whether or
    // not a label was made.
    TakeSpeechPrefix();
    ReplaceObjectOverheadTextW(serial, text, hue, font, language);
    SetJournalPrefix(1, nullptr);
}
void SpeechSystemLine(const char16_t* text, uint16_t hue, uint16_t font, const char* language) {
    // A system line has no speaker, so the prefix is cleared before the line is made. No reset is
    // needed afterwards, since the plain prefix set here names nobody.
    SetJournalPrefix(1, nullptr);
    ShowUnicodeBarkGump(text, hue, font, language);
}
/// A step moved the player's screen position: the missiles move with it, the labels are placed again.
void FollowPlayerScreenMove(int32_t dx, int32_t dy) {
    // Weather and missiles are shifted by a difference, so this must run once for each move: a
    // second call with the same dx and dy would shift them twice. The text labels take no
    // difference and are refreshed as a whole, so repeating that part does not add up.
    ShiftWeatherParticles(dx, dy);
    ShiftMissileGumps(dx, dy);
    RefreshTextGumps();
}
bool GetPlayerSerialOf(uint32_t& serial) {
    // On false the caller's `serial` is left as it was, so it holds no usable value unless the
    // caller had put one there. The result has to be tested first.
    if (g_player == nullptr) return false;
    serial = GetPlayerSerial(g_player);
    return true;
}
bool ObjectExists(uint32_t serial) { return FindObjBySerial(serial) != nullptr; }
std::vector<RecentSpeaker> GetRecentChatSpeakers() {
    // The answer is a separate list in the front end's own type, in the same order as the chat's
    // list. The caller may keep or change it without touching the chat's state. With no recent
    // speakers it is an empty vector.
    std::vector<RecentSpeaker> speakers;
    speakers.reserve(RecentChatSpeakers.size());
    // The braces fill `RecentSpeaker` by position, serial first and name second. Reordering the
    // fields of that type would break this line.
    for (const ChatSpeaker& speaker : RecentChatSpeakers) speakers.push_back({speaker.serial, speaker.name});
    return speakers;
}

// ---- Carrying items ----

CGump* OpenAmountWindow(CItem& item) { return OpenGumpByArtId(&item, kStackSplitterGumpArt, 0, 0, 0); }
// The target lists are searched by serial, so just the number is passed on and not the item.
void RemoveFromTargets(CItem& item) { RemoveFromTargetLists(item.serial); }
void StartScrollTarget(int32_t kind, uint32_t serial) {
    // The number is cast to the enum without a range check, so the caller has to send a value that
    // `TextCommandTarget` really has. The slot uses a plain integer because that type belongs to
    // the floor that answers.
    StartTargetRequest("scroll", static_cast<TextCommandTarget>(kind), true, serial);
}

// ---- The world's readings of the renderer ----

bool FootstepsOn() { return Footsteps; }
// Existence is tested by asking for the image itself and comparing with null, so the question goes
// through the same lookup as a real use of the art.
bool HasArtImage(uint16_t artId) { return GetArtImage(artId) != nullptr; }

// Owner names, one per party.
constexpr const char* kFrame = "frame";
// An owner name says which part answers the slot, not where the adapter stands. `SystemLine`, for
// example, is defined above in this namespace but is claimed under `kSystemMessages`.
constexpr const char* kFrontEnd = "frontend";
constexpr const char* kMinimizedGumps = "frontend/minimized_gumps";
constexpr const char* kSystemMessages = "server_windows/system_message";
constexpr const char* kGumpPass = "gumps/gump_manager";
constexpr const char* kWorldModel = "world";
constexpr const char* kRenderTables = "render and assets (world/render_links)";
constexpr const char* kOverheadTexts = "game_windows/bark_gump";
constexpr const char* kObjectHandles = "game_windows/object_handle_gump";
constexpr const char* kLayerOrder = "game_windows/layer_order";
constexpr const char* kWorldView = "game_windows/map_gump";
// Some names cover two parts at once, as here. The slots claimed under them are listed together,
// although each is answered by one function from one of the two.
constexpr const char* kToolTipsAndSplitter = "game_windows/tool_tip_gump and stack_gump";
constexpr const char* kCarriedItems = "server_windows/drag_gump and the paperdolls";
constexpr const char* kJournalWindow = "server_windows/text_gump";
constexpr const char* kContainerWindows = "server_windows/container_gump";
constexpr const char* kBoardWindows = "server_windows/bb_gump";
constexpr const char* kCourseWindow = "server_windows/course_gump";
constexpr const char* kTradeWindows = "server_windows/trade_gump";
constexpr const char* kShopWindows = "server_windows/shop_gump";
constexpr const char* kBookWindows = "server_windows/book_gump";
constexpr const char* kSpellbookWindows = "server_windows/spellbook_gump";
constexpr const char* kAbilityBooks = "server_windows/ability_book_gump";
constexpr const char* kBookIcons = "server_windows/spell_icon_gump";
constexpr const char* kServerGumps = "server_windows/generic_gump";
constexpr const char* kWordFilter = "world/speech_filters";
constexpr const char* kChat = "chat";
constexpr const char* kMahjong = "mahjong/mahjong_text_gump";
constexpr const char* kStatusBars = "game_windows/status_bars";
constexpr const char* kTargetSystem = "game_windows/target_system";
constexpr const char* kTargetMarkers = "game_windows/target_markers";
constexpr const char* kRadar = "game_windows/radar_gump";
constexpr const char* kIntroMovie = "audio/movie_gump";
constexpr const char* kMusic = "audio/music_control";
constexpr const char* kSounds = "audio/sound_effects";
constexpr const char* kDiagnostics = "frame/diagnostics";
constexpr const char* kSettingsSync = "frame/server_settings_sync";

// Fixes the argument of `Update` at true, so the front end can ask for an upload through a slot
// that takes nothing.
void UploadChangedSettings() { CServerSettingsSync::Update(true); }
constexpr const char* kHouseDesign = "house/custom_house_state";

}  // namespace

// This is the one slot of the base table claimed here. It depends on no other claim, and
// `WireBoundaries` runs it first.
void WireDebugScreen() { GetBaseBoundary().logOpened.Claim(InitDebugScreen, kFrame); }

void WireFrameServices() {
    // The tables are taken by reference throughout. A copy would accept the claims and then vanish
    // at the end of the function, leaving the real table's slots empty.
    AssetsBoundary& assets = GetAssetsBoundary();
    assets.readUserLanguageCode.Claim(ReadUserLanguageCode, kFrame);
    assets.englishItemNames.Claim(EnglishItemNamesOn, kFrame);

    RenderBoundary& render = GetRenderBoundary();
    // What is claimed is the gathering function, not a gathered state. Each call through the slot
    // builds a fresh `CursorGameState`.
    render.cursorGameState.Claim(GatherCursorGameState, kFrame);
    render.readSpeechOptions.Claim(ReadSpeechOptions, kFrame);

    NetBoundary& net = GetNetBoundary();
    net.setMainWindowTitle.Claim(SetMainWindowTitle, kFrame);
    net.drawFrame.Claim(DrawFrame, kFrame);
    net.writeConfigKey.Claim(WriteKey, kFrame);
    net.writeGlobalConfigKey.Claim(WriteGlobalKey, kFrame);

    HandlerBoundary& handlers = GetHandlerBoundary();
    handlers.setMainWindowTitle.Claim(SetMainWindowTitle, kFrame);
    handlers.clientVersionString.Claim(GetClientVersionString, kFrame);
    handlers.gamePlayWindowSize.Claim(GetGamePlayWindowSize, kFrame);
    handlers.finishWorldEntry.Claim(FinishWorldEntry, kFrame);
    // A lambda without captures converts to a plain function pointer, and the leading plus forces
    // that conversion. It gives the slot a function taking an `int32_t` and returning nothing, so
    // a result from the loader would be dropped here.
    handlers.loadCharacterConfigKey.Claim(+[](int32_t key) { LoadCharacterConfigKey(key); }, kFrame);

    GumpBoundary& gumps = GetGumpBoundary();
    gumps.setDefaultCursor.Claim(SetDefaultCursor, kFrame);
    gumps.isKeyDown.Claim(IsKeyDown, kFrame);
    gumps.isShiftDown.Claim(ShiftDown, kFrame);
    gumps.showErrorBox.Claim(ShowErrorBoxAndGoOn, kFrame);
    // Window sounds carry just a number, and `PlayWindowSound` fills the other five arguments with
    // zeros. Sounds that belong to a place in the world go another way, through the world table's
    // `playSound` and `PlaySoundAtMobile`.
    gumps.playSoundEffect.Claim(PlayWindowSound, kFrame);
    gumps.leaveFullScreen.Claim(LeaveFullScreen, kFrame);
    gumps.openUrlInBrowser.Claim(OpenUrlInBrowser, kFrame);

    WorldBoundary& world = GetWorldBoundary();
    world.isShiftDown.Claim(ShiftDown, kFrame);
    world.isRightMouseDown.Claim(IsRightMouseDown, kFrame);
    world.footstepsEnabled.Claim(FootstepsOn, kFrame);

    AudioBoundary& audio = GetAudioBoundary();
    // The two lock slots form a pair and have to stay with functions that work on the same lock.
    // Replacing one without the other would leave an acquire without its release.
    audio.acquireLock.Claim(AcquireAudioLock, kFrame);
    audio.releaseLock.Claim(ReleaseAudioLock, kFrame);
    audio.showError.Claim(ShowSoundErrorBox, kFrame);

    GetGameWindowBoundary().allowWindowResize.Claim(WindowResizeAllowed, kFrame);
}

void WireFrontEndServices() {
    // This function serves calls that the front end makes to other parts: window and settings from
    // the frame, then music, chat, targets and more. `WireFrontEnd` goes the other way and fills
    // slots of other tables with the front end's own functions.
    FrontEndBoundary& frontEnd = GetFrontEndBoundary();
    frontEnd.fullScreenOption.Claim(FullScreenOption, kFrame);
    frontEnd.isFullScreen.Claim(IsMainWindowFullScreen, kFrame);
    frontEnd.switchToWindowed.Claim(SwitchToWindowed, kFrame);
    frontEnd.switchToFullScreen.Claim(SwitchToFullScreen, kFrame);
    frontEnd.leaveFullScreen.Claim(LeaveFullScreen, kFrame);
    frontEnd.setMainWindowClientSize.Claim(SizeClientAreaInPlace, kFrame);
    frontEnd.setWindowResizable.Claim(SetWindowResizable, kFrame);
    frontEnd.setMainWindowTitle.Claim(SetMainWindowTitle, kFrame);
    frontEnd.openUrlInBrowser.Claim(OpenUrlInBrowser, kFrame);
    frontEnd.clientVersionString.Claim(GetClientVersionString, kFrame);
    frontEnd.writeConfigKey.Claim(WriteKey, kFrame);
    frontEnd.writeGlobalConfigKey.Claim(WriteGlobalKey, kFrame);
    frontEnd.usesServerFiles.Claim(CServerSettingsSync::UsesServerFiles, kSettingsSync);
    frontEnd.setUseServerFiles.Claim(CServerSettingsSync::SetUseServerFiles, kSettingsSync);
    frontEnd.uploadChangedSettings.Claim(UploadChangedSettings, kSettingsSync);
    frontEnd.settingsSavePending.Claim(CServerSettingsSync::SavePending, kSettingsSync);
    frontEnd.setSettingsSavePending.Claim(CServerSettingsSync::SetSavePending, kSettingsSync);
    // The token is stored from the front end through this slot, and the packet handlers read it
    // back through `pendingQuitToken`. Both ends go to `CServerSettingsSync`, so neither floor
    // needs to know the other.
    frontEnd.setPendingQuitToken.Claim(CServerSettingsSync::SetPendingQuitToken, kSettingsSync);
    frontEnd.setPasswordNotRemembered.Claim(SetPasswordNotRemembered, kFrame);
    frontEnd.showErrorBox.Claim(ShowErrorBoxAndGoOn, kFrame);
    frontEnd.createResizeGump.Claim(CreateResizeGump, "server_windows/resize_gump");
    // The same maker goes into the front end, game window and chat tables. Each floor looks just
    // in its own table, so one function needs a claim in each of them.
    GetGameWindowBoundary().createResizeGump.Claim(CreateResizeGump, "server_windows/resize_gump");
    // The game window and gump tables both have a `createSkillIcon` slot, but different functions
    // answer them: a dragged icon here, `CreateSkillIconGump` on the next line. They must not be
    // swapped or merged by name.
    GetGameWindowBoundary().createSkillIcon.Claim(CreateDraggedSkillIcon, "server_windows/skill_icon_gump");
    GetGumpBoundary().createSkillIcon.Claim(CreateSkillIconGump, "server_windows/skill_icon_gump");
    frontEnd.isMusicOn.Claim(IsMusicOn, kMusic);
    frontEnd.playMusicTrack.Claim(PlayMusicTrack, kMusic);
    frontEnd.stopMusic.Claim(StopMusic, kMusic);
    frontEnd.forgetMusicRequests.Claim(ForgetMusicRequests, kMusic);
    frontEnd.updateSounds.Claim(UpdateSounds, kSounds);
    // Key and flags are copied into a new `CapturedKey` on each call. A key captured later does
    // not change an answer that the front end already has.
    frontEnd.capturedKey.Claim(+[] { return CapturedKey{g_keyCapture.key, g_keyCapture.flags}; }, kFrame);
    frontEnd.setTranslationFlags.Claim(SetTranslationFlags, kChat);
    frontEnd.playIntroMovie.Claim(PlayIntroMovie, kIntroMovie);
    frontEnd.hideWorldViewGump.Claim(HideWorldViewGump, kWorldView);
    frontEnd.clearSystemMessages.Claim(ClearSystemMessages, kSystemMessages);
    frontEnd.clearMailLists.Claim(ClearMailLists, kChat);
    frontEnd.clearPartyMembers.Claim(ClearPartyMembers, "game_windows/party_gump");
    frontEnd.resetTargetSystem.Claim(ResetTargetSystem, kTargetSystem);
    frontEnd.resetChatState.Claim(ResetChatState, "chat/chat_state");
    frontEnd.recentChatSpeakers.Claim(GetRecentChatSpeakers, "chat/chat_state");
}

void WireFrontEnd() {
    NetBoundary& net = GetNetBoundary();
    // The net floor reports three different failures through three slots and needs no knowledge of
    // boxes. Which text the player sees is settled in the front end.
    net.showRelayToNowhere.Claim(ShowRelayToNowhereBox, kFrontEnd);
    net.showGameServerUnreachable.Claim(ShowGameServerUnreachableBox, kFrontEnd);
    net.showConnectionLost.Claim(ShowConnectionLostBox, kFrontEnd);

    GumpBoundary& gumps = GetGumpBoundary();
    // The gump table and the game window table both end in `LogoutToMainMenu`. A logout started
    // from either floor therefore takes the same steps.
    gumps.logoutToMainMenu.Claim(LogoutToMainMenu, kFrontEnd);
    gumps.forgetLoginWaitingBox.Claim(ForgetLoginWaitingBox, kFrontEnd);

    GetGameWindowBoundary().openYesNoBox.Claim(OpenYesNoBox, kFrontEnd);
    GetGameWindowBoundary().logout.Claim(LogoutToMainMenu, kFrontEnd);
    GetGameWindowBoundary().toggleWarMode.Claim(ToggleWarMode, "net/handlers/play_commands");
    GetGameWindowBoundary().sendHelpRequest.Claim(SendHelpRequest, "chat/help_requests");
    GetGameWindowBoundary().followerSerials.Claim(GetFollowersList, "net/handlers/object_state_handlers");
    GetGameWindowBoundary().hostileSerials.Claim(GetHostilesList, "net/handlers/object_state_handlers");
    GetGameWindowBoundary().openNoticeBox.Claim(OpenNoticeBox, kFrontEnd);
    GetGameWindowBoundary().setSpeechLine.Claim(SetSpeechLineText, "chat/input_window");
    GetGameWindowBoundary().partyMessageColour.Claim(PartyMessageColour, "chat/chat_options");
    GetServerWindowBoundary().startGumpResize.Claim(OnResizeColumn, kFrontEnd);
}

void WireMinimizedGumps() {
    GumpBoundary& gumps = GetGumpBoundary();
    // Minimizing a gump and giving back its slot are two halves of one job, so they are claimed
    // together under one owner.
    gumps.freeMinimizedSlot.Claim(FreeMinimizedSlot, kMinimizedGumps);
    gumps.minimizeGump.Claim(MinimizeGump, kMinimizedGumps);
}

void WireSystemMessages() {
    GetNetBoundary().showSystemMessage.Claim(SystemLine, kSystemMessages);
    GetRenderBoundary().showSystemMessage.Claim(SystemLine, kSystemMessages);
    GetWorldBoundary().showSystemMessage.Claim(SystemLine, kSystemMessages);
    GetGumpBoundary().showSystemMessage.Claim(SystemLine, kSystemMessages);
}

void WireGumpPass() {
    RenderBoundary& render = GetRenderBoundary();
    // The renderer decides when the gumps are drawn within a frame, and the gump manager decides
    // what is drawn. The slot lets the lower floor start a pass that belongs to the upper one.
    render.drawGumpLayer.Claim(DrawGumpLayer, kGumpPass);
    render.resetGumpDC.Claim(ResetGumpDC, kGumpPass);
}

void WireWorldPass() {
    RenderBoundary& render = GetRenderBoundary();
    render.drawObjectsInRect.Claim(DrawWorldObjectsInRect, kWorldModel);
    render.pickAtViewPoint.Claim(PickDrawItemAtScreenPoint, kWorldModel);
    render.setUpdateRangeForView.Claim(SetUpdateRangeForView, kWorldModel);
    // The player's movement state places the view's corner around the player at the view's centre.
    render.gameViewResized.Claim(+[] {
        // A resize can come when there is no player. There is nothing to place then, and the call
        // ends without effect.
        if (g_player != nullptr) g_player->UpdateMovement();
    }, kWorldModel);
    // The placement preview is the world's; the world view moves its ghost to the pointer.
    render.isPlacementPreviewActive.Claim(IsPlacementPreviewActive, "world/placement_preview");
    render.movePlacementPreviewToMouse.Claim(MovePlacementPreviewToMouse, kWorldView);
    render.clearPlacementPreview.Claim(ClearPlacementPreview, "world/placement_preview");
}

void WireWorldLighting() {
    RenderBoundary& render = GetRenderBoundary();
    // Light needs calls in both directions. The renderer asks the world for light sources, cell
    // items and the player's place, while the world, through the slots further down, reads the
    // season and reports areas whose light has to be redrawn.
    render.collectLightSources.Claim(CollectLightSources, kWorldModel);
    render.collectCellItems.Claim(CollectCellItems, kWorldModel);
    render.isPlayerGhost.Claim(IsPlayerAGhost, kWorldModel);
    render.playerX.Claim(GetPlayerTileX, kWorldModel);
    render.landGraphicAt.Claim(GetLandGraphicAt, kWorldModel);
    WorldBoundary& world = GetWorldBoundary();
    world.season.Claim(GetEffectiveSeason, kRenderTables);
    world.seasonLandTile.Claim(SeasonLandGraphic, kRenderTables);
    world.addLightDirtyRect.Claim(AddObjectLightDirtyRect, kRenderTables);
    world.isInTransparencyCircle.Claim(ObjectInTransparencyCircle, kRenderTables);
}

void WireWorldAliasTables() {
    GetAssetsBoundary().hasArtImage.Claim(HasArtImage, kRenderTables);
    WorldBoundary& world = GetWorldBoundary();
    world.artAlias.Claim(ArtAlias, kRenderTables);
    world.artAliasHue.Claim(ArtAliasHue, kRenderTables);
    world.bodyAlias.Claim(BodyAlias, kRenderTables);
    world.corpseAlias.Claim(CorpseAlias, kRenderTables);
    world.textureAlias.Claim(TextureAlias, kRenderTables);
    world.actionAlias.Claim(ActionAlias, kRenderTables);
    // The two mount slots are the two directions of one relation, from item to body and from body
    // to item. A change to one has to be matched in the other, or a rider's mount would not
    // translate back to the item it came from.
    world.mountItemToBody.Claim(MountItemToBody, kRenderTables);
    world.mountBodyToItem.Claim(MountBodyToItem, kRenderTables);
    world.getMountAnimEntry.Claim(MountRowOf, kRenderTables);
    GetAssetsBoundary().mountSequence.Claim(MountSequenceOfBody, kRenderTables);
    world.remapSpecialBodyAction.Claim(RemapWornItemAction, kRenderTables);
    // The slots speak of animation overrides in general, and what answers them is seating. Finding
    // the seat, facing, drawing, measuring and hit testing have to stay a set: if drawing and hit
    // testing used different rules, a click on a seated figure could miss it.
    world.findCellAnimationOverride.Claim(SeatUnder, kRenderTables);
    world.seatFacing.Claim(SeatFacing, kRenderTables);
    world.drawAnimationOverride.Claim(DrawSeated, kRenderTables);
    world.animationOverrideRect.Claim(SeatedRect, kRenderTables);
    world.hitTestAnimationOverride.Claim(HitTestSeated, kRenderTables);
}

void WireWorldModel() {
    AssetsBoundary& assets = GetAssetsBoundary();
    assets.getItemFlags.Claim(GetItemTileDataFlags, kWorldModel);
    assets.setItemFlags.Claim(SetItemTileDataFlags, kWorldModel);
    // When a graphic changes, the assets floor cannot reach the objects that show it. These two
    // slots pass the news up, one for land tiles and one for items, so that what is already on
    // screen is renewed.
    assets.redrawLandTiles.Claim(InvalidateLandTilesOf, kWorldModel);
    assets.redrawItemObjects.Claim(ReplaceObjectsOfItemGraphic, kWorldModel);
    GetNetBoundary().objectGraphic.Claim(ObjectGraphicBySerial, kWorldModel);
    RenderBoundary& render = GetRenderBoundary();
    render.getPlayerSerial.Claim(GetPlayerSerialOf, kWorldModel);
    render.objectExists.Claim(ObjectExists, kWorldModel);
    render.containsReservedWord.Claim(ContainsReservedWord, kWordFilter);
    render.censorTextNarrow.Claim(CensorTextNarrow, kWordFilter);
    render.censorText.Claim(CensorText, kWordFilter);
    // The assets table gets the same filter function as the renderer, so a text is censored by the
    // same rules whichever floor asks.
    assets.censorText.Claim(CensorText, kWordFilter);
}

void WireOverheadTexts() {
    WorldBoundary& world = GetWorldBoundary();
    // Overhead text is spread over five tables. The world asks for labels to be made and removed,
    // the gump floor for placing and expiry, the renderer delivers received speech, the game
    // windows file text in the journal, and the server windows ask for system labels.
    world.makeLabel.Claim(MakeLabel, kOverheadTexts);
    world.makeLabelW.Claim(MakeLabelW, kOverheadTexts);
    world.trimLabels.Claim(TrimObjectLabels, kOverheadTexts);
    world.windowShowing.Claim(WindowShowing, kOverheadTexts);
    world.showObjectText.Claim(LabelOverObject, kOverheadTexts);
    world.showOverheadText.Claim(ShowKeptText, kOverheadTexts);
    // The slot answers with the earlier state of the switch. A caller can mute the journal, show
    // texts again and then put back what it was told, which also works when the journal was
    // already muted before.
    world.muteJournal.Claim(SwapJournalMuted, "server_windows/journal");
    world.destroyOverheadTexts.Claim(DeleteObjectLabels, kOverheadTexts);
    world.moveAttachedTexts.Claim(FollowMobileLabels, kOverheadTexts);
    world.playerScreenMoved.Claim(FollowPlayerScreenMove, kOverheadTexts);

    GumpBoundary& gumps = GetGumpBoundary();
    // The gump floor holds bark labels and damage numbers as plain gumps. For their owner window,
    // expiry and position it calls up through these slots instead of knowing the two types.
    gumps.overheadTextWindow.Claim(BarkOwnerWindow, kOverheadTexts);
    gumps.timedGumpExpired.Claim(BarkGumpExpired, kOverheadTexts);
    gumps.placeOverObject.Claim(PlaceBarkStack, kOverheadTexts);
    gumps.placeDamageNumber.Claim(PlaceDamageNumber, "game_windows/damage_numbers");
    gumps.updateDamageNumber.Claim(UpdateDamageNumber, "game_windows/damage_numbers");

    RenderBoundary& render = GetRenderBoundary();
    render.showOverheadTextW.Claim(SpeechOverObject, kOverheadTexts);
    render.replaceOverheadTextW.Claim(SpeechReplacingObjectTexts, kOverheadTexts);
    render.showUnicodeBark.Claim(SpeechSystemLine, kOverheadTexts);
    render.showBarkLabelCentredAt.Claim(ShowDeathLabel, kOverheadTexts);

    GameWindowBoundary& labels = GetGameWindowBoundary();
    labels.barkFontNumber.Claim(ReadBarkFontNumber, kChat);
    // This is the other end of `SetJournalPrefix`. The speech wrappers set a prefix just before a
    // label is made, and the label picks it up here, which is why the wrappers clear it
    // afterwards.
    labels.takeJournalPrefix.Claim(TakeJournalPrefix, "server_windows/system_message");
    labels.addJournalTextNarrow.Claim(AddJournalTextNarrow, "server_windows/journal");
    labels.addJournalText.Claim(AddJournalText, "server_windows/journal");

    GetServerWindowBoundary().showSystemLabel.Claim(SystemLabel, kOverheadTexts);
}

void WireObjectHandles() {
    GumpBoundary& gumps = GetGumpBoundary();
    gumps.createObjectHandle.Claim(CreateObjectHandleGump, kObjectHandles);
    gumps.placeObjectHandle.Claim(PlaceObjectHandleGump, kObjectHandles);
    gumps.setObjectHandleText.Claim(SetObjectHandleGumpText, kObjectHandles);
    GetWorldBoundary().placeNamePlate.Claim(PlaceMobileNamePlate, kObjectHandles);
}

void WireLayerOrder() { GetWorldBoundary().isLayerHidden.Claim(IsLayerHiddenOnMobile, kLayerOrder); }

void WireWorldView() {
    WorldBoundary& world = GetWorldBoundary();
    // The world keeps no hover state for this. It asks the world view for the object or mobile
    // under the pointer at the moment it needs it.
    world.hoverObject.Claim(GetWorldViewHoverObject, kWorldView);
    world.hoverMobile.Claim(GetWorldViewHoverMobile, kWorldView);
}

void WireToolTipsAndSplitter() {
    GumpBoundary& gumps = GetGumpBoundary();
    gumps.createToolTip.Claim(CreateToolTipGump, kToolTipsAndSplitter);
    gumps.openStackGump.Claim(OpenStackGump, kToolTipsAndSplitter);
    // Two routes lead to the amount window. Gumps use `openStackGump`, while the world goes
    // through `OpenAmountWindow`, which opens the splitter by its art number for the given item.
    GetWorldBoundary().openAmountWindow.Claim(OpenAmountWindow, kToolTipsAndSplitter);
}

void WireCarriedItems() {
    WorldBoundary& world = GetWorldBoundary();
    world.createDragPicture.Claim(CreateDragGump, kCarriedItems);
    // The owner differs from the lines around it. Carrying an item touches the target lists too,
    // so the target system answers this slot within the carried items' group.
    world.removeFromTargetLists.Claim(RemoveFromTargets, kTargetSystem);
    world.startScrollTarget.Claim(StartScrollTarget, "net/handlers/play_commands");
    ServerWindowBoundary& drag = GetServerWindowBoundary();
    drag.paperdollLayerAt.Claim(PaperdollLayerAtPoint, kCarriedItems);
    drag.paperdollMobile.Claim(PaperdollMobileSerial, kCarriedItems);
    drag.highlightPaperdoll.Claim(HighlightPaperdollLayer, kCarriedItems);
}

void WireJournalWindow() {
    GumpBoundary& gumps = GetGumpBoundary();
    gumps.openJournal.Claim(OpenJournalWindow, kJournalWindow);
    gumps.textListScroll.Claim(JournalTextListScroll, kJournalWindow);
}

void WireContainerWindows() {
    GetGumpBoundary().openContainerGump.Claim(OpenContainerWindowFor, kContainerWindows);
    WorldBoundary& world = GetWorldBoundary();
    // `Join` is used where several parties listen to one event, unlike `Claim`, which names a
    // single answerer. Additions to a container are joined by the container, board and shop
    // windows, so a new kind of window should join as well and not claim.
    world.itemAddedToContainer.Join(ContainerWindowsItemAdded, kContainerWindows);
    world.itemLeftWorld.Join(ContainerWindowsItemLeftWorld, kContainerWindows);
    world.itemReleased.Join(ContainerWindowsItemReleased, kContainerWindows);
    // Context menus listen for released objects next to the container windows. A menu can belong
    // to an object that has no window open, so it needs its own entry.
    world.itemReleased.Join(ContextMenuObjectReleased, "gumps/context_menu");
    world.closeUnseenContainers.Claim(CloseUnseenContainerWindows, kContainerWindows);
}

void WireBoardAndCourseWindows() {
    // `commitFocus` is claimed once per `FocusCommit` value, not once as a whole. The value says
    // what kind of field had the focus, and its owner takes over the typed text. A new kind of
    // field needs both a new value and a claim for it.
    GetGumpBoundary().commitFocus.Claim(FocusCommit::BulletinMessage, CommitBulletinMessage, kBoardWindows);
    WorldBoundary& world = GetWorldBoundary();
    world.itemAddedToContainer.Join(BoardWindowsItemAdded, kBoardWindows);
    world.itemLeftWorld.Join(BoardWindowsItemLeftWorld, kBoardWindows);
    world.itemReleased.Join(BoardWindowsItemReleased, kBoardWindows);
    world.itemReleased.Join(CourseWindowsItemReleased, kCourseWindow);
    world.raiseCourseGump.Claim(RaiseCourseGump, kCourseWindow);
}

void WireBookWindows() {
    GetGumpBoundary().commitFocus.Claim(FocusCommit::BookGump, CommitBookGump, kBookWindows);
    // Book windows join the release of an item but not its leaving the world, so
    // `CloseBookWindowsOfItem` depends on the release event being raised.
    GetWorldBoundary().itemReleased.Join(CloseBookWindowsOfItem, kBookWindows);
}

void WireSpellbookWindows() {
    WorldBoundary& world = GetWorldBoundary();
    world.itemReleased.Join(CloseSpellbookWindowsOfItem, kSpellbookWindows);
    // The rebuild slot and the refresh slot on the next line are answered by the same function. A
    // caller may use either with the same result, and a change to `RefreshSpellBookGumps` affects
    // both.
    world.rebuildSpellBookGumps.Claim(RefreshSpellBookGumps, kSpellbookWindows);
    world.refreshSpellBookGumps.Claim(RefreshSpellBookGumps, kSpellbookWindows);
    world.refreshAbilityBookGumps.Claim(RefreshAbilityBookGumps, kAbilityBooks);
    world.redrawSpellIconGumps.Claim(RedrawSpellIconGumps, kBookIcons);
    world.updateAbilityIconGumps.Claim(UpdateAbilityIconGumps, kBookIcons);
    GumpBoundary& gumps = GetGumpBoundary();
    gumps.createSpellIcon.Claim(CreateSpellIconGump, kBookIcons);
    gumps.createAbilityIcon.Claim(CreateAbilityIconGump, kBookIcons);
    gumps.createRacialAbilityIcon.Claim(CreateRacialAbilityIconGump, kBookIcons);
    gumps.createAbilityBook.Claim(CreateAbilityBookGump, kAbilityBooks);
    gumps.createRacialBook.Claim(CreateRacialBookGump, kAbilityBooks);
}

void WireTradeWindows() {
    // The value has a general name, but the commit goes to the offer field of the trade windows.
    // Another use of `InputControl` would send its text there too.
    GetGumpBoundary().commitFocus.Claim(FocusCommit::InputControl, CommitTradeOfferField, kTradeWindows);
    // The `closeMobileWindows` event is shared by the trade windows, the shop windows, the target
    // markers and the missiles. Each listener deals with its own gumps for that mobile.
    GetWorldBoundary().closeMobileWindows.Join(CloseTradeWindowsOfMobile, kTradeWindows);
}

void WireShopWindows() {
    GumpBoundary& gumps = GetGumpBoundary();
    gumps.createShopGump.Claim(CreateShopGump, kShopWindows);
    gumps.shopCompanion.Claim(ShopCompanionWindow, kShopWindows);
    WorldBoundary& world = GetWorldBoundary();
    world.windowShowsSerial.Claim(IsSerialInShopOrBillGump, kShopWindows);
    // Shops listen for items both leaving the world and being added to a container, because the
    // goods on show can change either way while the window is open.
    world.itemLeftWorld.Join(ShopWindowsItemLeftWorld, kShopWindows);
    world.itemAddedToContainer.Join(ShopWindowsItemAdded, kShopWindows);
    world.closeMobileWindows.Join(CloseShopWindowsOfMobile, kShopWindows);
}

void WireServerGumps() {
    GumpBoundary& gumps = GetGumpBoundary();
    gumps.serverGumpId.Claim(ServerGumpIdOf, kServerGumps);
    gumps.serverGumpClosable.Claim(IsServerGumpClosable, kServerGumps);
    gumps.sendServerGumpReply.Claim(SendServerGumpReply, kServerGumps);
    gumps.commitFocus.Claim(FocusCommit::ServerGump, CommitServerGumpFocus, kServerGumps);
}

void WireChat() {
    // The assets floor stops the translation client through its table, since it cannot call the
    // chat floor by name.
    GetAssetsBoundary().shutdownTranslationClient.Claim(TranslationClientStop, kChat);
    ChatBoundary& chat = GetChatBoundary();
    chat.writeConfigKey.Claim(WriteKey, kFrame);
    chat.obscenityFilterOn.Claim(IsObscenityFilterOn, kFrame);
    chat.createResizeGump.Claim(CreateResizeGump, "server_windows/resize_gump");
    RenderBoundary& render = GetRenderBoundary();
    // Received speech is sent for translation from the renderer's table, while a label asks
    // through `requestTranslation` in the game window table further down. The two requests have
    // separate functions because they start from different places.
    render.requestSpeechTranslation.Claim(RequestSpeechTranslation, kChat);
    render.clearInputLine.Claim(ClearInputWindowLine, kChat);
    render.refreshSpeechInputText.Claim(RefreshSpeechInputText, kChat);
    GameWindowBoundary& labels = GetGameWindowBoundary();
    labels.translateOnRequest.Claim(IsTranslationOnRequest, kChat);
    labels.setTranslationSourceLanguage.Claim(SetTranslationSourceLanguage, kChat);
    labels.requestTranslation.Claim(RequestLabelTranslation, kChat);
    labels.openChannelSelectGump.Claim(OpenChannelSelectFromMenu, "chat/channel_select_gump");
    GumpBoundary& gumps = GetGumpBoundary();
    gumps.commitFocus.Claim(FocusCommit::ChatControl, CommitChatControl, "gumps/chat_control");
    gumps.redrawSpeechLine.Claim(UpdateInputWindowDisplay, kChat);
    gumps.refreshMailWindows.Claim(RefreshMailWindows, "chat/mail_gump");
    GetHandlerBoundary().clearMailLists.Claim(ClearMailLists, kChat);
    // The lambda reads `PartyMessageHue` on each call, so a new choice in the options takes effect
    // with the next message.
    GetHandlerBoundary().partyMessageHue.Claim(+[] { return PartyMessageHue; }, "chat/chat_options");
}

void WireHelp() {
    constexpr const char* kHelpIndex = "chat/help_index";
    GumpBoundary& gumps = GetGumpBoundary();
    gumps.pushHelpHistory.Claim(PushHelpHistory, kHelpIndex);
    gumps.helpCurrentPage.Claim(ShowHelpCurrentPage, kHelpIndex);
    gumps.helpGoBack.Claim(HelpGoBack, kHelpIndex);
    gumps.helpRecentPage.Claim(BuildRecentTopicsPage, kHelpIndex);
}

void WireMahjong() {
    // `journal` is a local name for the whole server window table. The three slots let those
    // windows see whether a game is open and work with its text window without including anything
    // of the game.
    ServerWindowBoundary& journal = GetServerWindowBoundary();
    journal.mahjongGameOpen.Claim(IsMahjongGameOpen, kMahjong);
    journal.mahjongTextDropping.Claim(MahjongTextWindowDropping, kMahjong);
    journal.mahjongTextFollow.Claim(MahjongTextWindowFollow, kMahjong);
    GetWorldBoundary().itemLeftWorld.Join(MahjongItemLeftWorld, "mahjong/mahjong_messages");
}

void WireWorldWindowsAndHouse() {
    NetBoundary& net = GetNetBoundary();
    // These two slots repeat the pair in the front end's table with the same functions. Net and
    // front end thus read and set one switch, and neither can hold its own idea of it.
    net.usesServerFiles.Claim(CServerSettingsSync::UsesServerFiles, kSettingsSync);
    net.serverFilesSwitch.Claim(CServerSettingsSync::SetUseServerFiles, kSettingsSync);
    GetHandlerBoundary().sendMetricsIfDue.Claim(SendMetricsIfDue, kDiagnostics);
    HandlerBoundary& handlers = GetHandlerBoundary();
    handlers.storeReceivedSettingsSlot.Claim(CServerSettingsSync::StoreReceivedSlot, kSettingsSync);
    handlers.clearSettingsForLogoutAnswer.Claim(CServerSettingsSync::ClearForLogoutAnswer, kSettingsSync);
    handlers.pendingQuitToken.Claim(CServerSettingsSync::PendingQuitToken, kSettingsSync);

    WorldBoundary& world = GetWorldBoundary();
    // The world's own parts.
    world.setMulti.Claim(SetMulti, "world multis");
    world.setMultiHue.Claim(SetMultiHue, "world multis");
    world.releaseMultiComponents.Claim(ReleaseMultiComponents, "world multis");
    world.borrowMultiComponents.Claim(BorrowMultiComponents, "world multis");
    world.isMultiLoadedAs.Claim(IsMultiLoadedAs, "world multis");
    world.multiRangeRadius.Claim(MultiRangeRadius, "world multis");
    // The connection's state.
    world.isTargeting.Claim(IsTargetCursorTargeting, "net/handlers/target_handlers");
    world.currentCombatantSerial.Claim(GetCombatantSerial, "net/combat_state");
    world.isMarkedSerial.Claim(IsServerMarkedSerial, "net/handlers/target_handlers");
    world.propertyListSwitch.Claim(IsPropertyListEnabled, "net/feature_flags");
    // The windows and the house designer.
    world.closeMobileWindows.Join(CloseTargetStatusGumpsOf, kTargetMarkers);
    world.closeStatusGump.Claim(CloseStatusGumpOf, kStatusBars);
    world.closeGumpsOwnedBy.Claim(CloseGumpsOwnedBy, kGumpPass);
    world.invalidatePaperdolls.Claim(InvalidatePaperdollsOf, "game_windows/paperdoll_gump");
    world.updateSplatIfTarget.Claim(UpdateSplatIfTarget, kTargetMarkers);
    world.refileTargetObject.Claim(RefileInTargetLists, kTargetSystem);
    world.destroyAllMissiles.Claim(DestroyAllMissileGumps, "gumps/missile_gump");
    world.rebuildRadar.Claim(RebuildRadarGump, kRadar);
    world.drawItemArtCentered.Claim(DrawEffectArtCentered, "gumps/missile_gump");
    world.closeMobileWindows.Join(DestroyMissilesOf, "gumps/missile_gump");
    world.currentTargetSerial.Claim(CurrentTargetSerial, kTargetSystem);
    world.castTargeting.Claim(+[] { return AutoCastSpellTarget; }, "game_windows/game_window_options");
    // The state object is fetched inside the lambda on each call. Nothing is captured, which keeps
    // it a plain function pointer, and the answer follows the tool mode as it is now: any mode
    // other than `kToolOff` counts as design mode.
    world.isHouseDesignMode.Claim(+[] { return GetCustomHouseState().toolMode != kToolOff; }, kHouseDesign);
    world.isPlayerInsideDesign.Claim(+[] { return GetCustomHouseState().IsPlayerInsideDesign(); }, kHouseDesign);
    // One slot stands for two steps on different floors. The components are refreshed by height
    // before the page is rebuilt, so the page is made after the design has settled.
    world.designStepDone.Claim(+[] {
        RefreshMultiComponentsByHeight();
        RebuildHouseComponentsPage();
    }, kHouseDesign);
    // A member function cannot be claimed alone, because a call needs an object. The lambda
    // supplies the one house state. `IsThreeUnitOffsetTile` below needs no such wrapper, being
    // static.
    world.componentState.Claim(+[](const CObj& o) { return GetCustomHouseState().GetComponentState(o); }, kHouseDesign);
    world.shouldHideObject.Claim(+[](const CObj& o) { return GetCustomHouseState().ShouldHideObject(o); }, kHouseDesign);
    world.isThreeUnitOffsetTile.Claim(CCustomHouseState::IsThreeUnitOffsetTile, kHouseDesign);
    world.designToolMode.Claim(+[] { return GetCustomHouseState().toolMode; }, kHouseDesign);
    world.designCurrentFloor.Claim(+[] { return GetCustomHouseState().GetCurrentFloor(); }, kHouseDesign);
    world.designFloorLowZ.Claim(+[](int32_t floor) { return GetCustomHouseState().GetFloorLowZ(floor); }, kHouseDesign);
    world.designPlacementCheck.Claim(+[](int32_t x, int32_t y) { return GetCustomHouseState().CanPlaceAt(x, y); },
                                     kHouseDesign);
    world.designLevelDeltaPixels.Claim(+[] { return GetCustomHouseState().PlayerLevelDeltaPixels(); }, kHouseDesign);
    // The argument is fixed at false, so callers from the game windows cannot ask for the other
    // form of the hover update.
    GetGameWindowBoundary().houseDesignHover.Claim(+[] { GetCustomHouseState().UpdateHover(false); }, kHouseDesign);
    world.designToolTargetOnPress.Claim(DesignToolActsOnPress, kHouseDesign);
    world.playSound.Claim(PlaySoundAtMobile, kSounds);

    GumpBoundary& gumps = GetGumpBoundary();
    // Key capture and the picking of a player belong to the options window, but the input arrives
    // at the gump floor. These slots let it ask whether a field is capturing and hand over the
    // input without knowing the window's type.
    gumps.isKeyCaptureField.Claim(IsOptionsKeyCaptureField, "frontend/options_gump");
    gumps.runKeyCapture.Claim(RunOptionsKeyCapture, "frontend/options_gump");
    gumps.playerPickStarted.Claim(OptionsPlayerPickStarted, "frontend/options_gump");
    gumps.playerPickRowChosen.Claim(OptionsPlayerPickRowChosen, "frontend/options_gump");
    gumps.playerPickRefuses.Claim(OptionsPlayerPickRefuses, "frontend/options_gump");
    gumps.createOptionsGump.Claim(CreateOptionsGump, "frontend/options_gump");
    gumps.createMenuBar.Claim(CreateMenuBarGump, "game_windows/menu_bar");
    gumps.createPointGump.Claim(NewPointGump, "game_windows/menu_bar");
    gumps.radarTick.Claim(RadarTick, kRadar);
    gumps.createRadarGump.Claim(CreateRadarGump, kRadar);
    gumps.updateStatusFields.Claim(UpdateStatusGumpFields, kStatusBars);
    gumps.updateTargetStatus.Claim(UpdateTargetStatusGump, kTargetMarkers);
    gumps.statusGroupEdges.Claim(StatusGroupEdges, kStatusBars);
    gumps.loadSkillGroups.Claim(LoadSkillGroups, "game_windows/skill_groups");
    gumps.clearWindowGlobals.Claim(ClearWindowGlobals, "game_windows/window_globals");
    gumps.requestObjectName.Claim(SendNameRequest, "net/world_requests");
    gumps.commitFocus.Claim(FocusCommit::ProfGump, CommitProfileGump, "game_windows/prof_gump");
    // The remaining focus kinds follow, each with the part that owns the edited field. `EditList`
    // and `UnicodeEditList` are separate values with separate owners, so a field has to carry the
    // one that matches its type.
    gumps.commitFocus.Claim(FocusCommit::StackGump, CommitStackGumpAmount, kToolTipsAndSplitter);
    gumps.commitFocus.Claim(FocusCommit::SkillGroups, CommitSkillGroupRename, "game_windows/skill_gump");
    gumps.commitFocus.Claim(FocusCommit::EditList, CommitEditList, "frontend/edit_list_gump");
    gumps.commitFocus.Claim(FocusCommit::UnicodeEditList, CommitUnicodeEditList, "gumps/unicode_edit_list");
}

void WireBoundaries() {
    // The wiring is meant to run once, because a slot takes a single claim. The packet handlers
    // are registered at the very end, after the wiring calls, so that a handler that runs finds
    // the slots it calls up through already filled. A new group belongs before that last step.
    WireDebugScreen();
    WireFrameServices();
    WireFrontEndServices();
    WireFrontEnd();
    WireMinimizedGumps();
    WireSystemMessages();
    WireGumpPass();
    WireWorldPass();
    WireWorldLighting();
    WireWorldAliasTables();
    WireWorldModel();
    WireOverheadTexts();
    WireObjectHandles();
    WireLayerOrder();
    WireWorldView();
    WireToolTipsAndSplitter();
    WireCarriedItems();
    WireJournalWindow();
    WireShardChat();
    WireContainerWindows();
    WireBoardAndCourseWindows();
    WireBookWindows();
    WireSpellbookWindows();
    WireTradeWindows();
    WireShopWindows();
    WireServerGumps();
    WireChat();
    WireMessenger();
    WireHelp();
    WireSpeechLine();
    WireMahjong();
    WireDesktopLayout();
    WireEffectsAndWeather();
    WireBuffsAndItemProperties();
    WireOptionStore();
    WireSmallWindows();
    WireMacros();
    WireWorldWindowsAndHouse();
    // The net core's dispatch by packet id: each id's handler, listed once in net/handlers.
    RegisterPacketHandlers();
}
