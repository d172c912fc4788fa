// Fuzz target: the chat windows - the chooser, the chat window, the prompt dialogs, the command menu and the
// GM chat window - driven by the chat messages that open, fill and close them (0xB2 types 39 and
// 1000-1014), button actions, picks, keys, clicks, double clicks on a clock, resizes down to 93 x 98 and
// logouts. After every step: at most one window of each kind, every window global null or live, an open
// chooser lists exactly `ChatChannelList`, and its selection is one of its lines or empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "chat/channel_select_gump.h"
#include "chat/chat_dialog.h"
#include "chat/chat_gump.h"
#include "chat/chat_state.h"
#include "chat/gm_chat_gump.h"
#include "fuzz_chat_gumps.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "gumps/chat_pulldown.h"
#include "gumps/chat_text_box.h"
#include "gumps/gump_manager.h"
#include "net/handlers/chat_handlers.h"
#include "platform/clock.h"

namespace {

// 1000 stands twice and so comes up for two of the nine remainders.
constexpr uint16_t kTypes[] = {39, 1000, 1000, 1001, 1005, 1009, 1012, 1013, 1014};
// So few names make repeats likely, such as one channel added twice or removed after it was
// joined. The empty one is there on purpose as an edge case.
constexpr const char16_t* kNames[] = {u"General", u"Trade", u"Help", u"Lounge", u"", u"Ash", u"Iris"};

// Time moves only in the step that adds to it. Mouse steps with no such step between them share
// one instant, which lets two clicks count as a double click.
uint32_t g_now = 0;
uint32_t Now() { return g_now; }
const Platform::ClockOverride kClock = {Now, nullptr, nullptr};

std::u16string Name(FuzzInput& in) {
    const uint8_t pick = in.U8();
    if (pick < 0xF0) return kNames[pick % std::size(kNames)];
    std::u16string text;
    // Up to 69 units, which is more than the 63 a current channel name may hold, so cutting to
    // length is exercised too. The units run from 'A' to '^'.
    for (uint8_t n = in.U8() % 70; n > 0; --n)
        text.push_back(static_cast<char16_t>(u'A' + in.U8() % 30));
    return text;
}

// High byte first: 'A' is written as 0x00, 0x41.
void PutUnit(std::vector<uint8_t>& packet, char16_t unit) {
    packet.push_back(static_cast<uint8_t>(unit >> 8));
    packet.push_back(static_cast<uint8_t>(unit));
}

void ChatMessage(uint16_t type, const std::u16string& name) {
    std::vector<uint8_t> packet = {
        0xB2, 0, 0, static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type), 'e', 'n', 'u', 0};
    for (const char16_t unit : name)
        PutUnit(packet, unit);
    // The first zero ends the name, the second stands for an empty second text.
    PutUnit(packet, 0);
    PutUnit(packet, 0);
    // The length is filled in last, when the size is known. For "Ash" that is 9 bytes of head, 6
    // of name and 4 of zeros, 19 in all, so the bytes are 0x00 and 0x13.
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    HandleChatMessagePacket(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
}

/// The window a mouse step goes to: the chat window, the chooser, the GM chat window or the focused dialog.
CGump* Target(uint8_t pick) {
    // The cast gives null both when nothing has the focus and when the focus is on something other
    // than a dialog.
    CGump* candidates[] = {g_chatGump, g_channelSelectGump, g_gmChatGump,
                           dynamic_cast<ChatDialog*>(FocusGump)};
    CGump* gump = candidates[pick % std::size(candidates)];
    // Callers get a live window or null, so they must test the result or pass it to something that
    // takes null.
    return gump != nullptr && IsValidObject(gump) ? gump : nullptr;
}

void CheckInvariants() {
    int chats = 0, choosers = 0, gmChats = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        // Checked before the kind is asked for, as those calls would read a dead object.
        if (!IsValidObject(gump)) std::abort();
        chats += gump->IsChatGump() ? 1 : 0;
        choosers += gump->IsChannelSelectGump() ? 1 : 0;
        gmChats += gump->IsGMChatGump() ? 1 : 0;
    }
    if (chats > 1 || choosers > 1 || gmChats > 1) std::abort();
    for (CGump* global : {static_cast<CGump*>(g_chatGump), static_cast<CGump*>(g_channelSelectGump),
                          static_cast<CGump*>(g_gmChatGump)}) {
        if (global != nullptr && !IsValidObject(global)) std::abort();
    }
    // More than one has been ruled out above, so this catches a global whose window is not in the
    // list. The reverse, a listed window without its global, is not checked.
    if (g_chatGump != nullptr && chats != 1) std::abort();
    if (g_channelSelectGump == nullptr) return;
    const auto& lines = g_channelSelectGump->list->Lines();
    // The sizes are compared first, so that one index serves both lists in the loop. The loop then
    // demands the same order as well as the same names.
    if (lines.size() != ChatChannelList.size()) std::abort();
    bool selectionListed = g_channelSelectGump->selected.empty();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text != ChatChannelList[i]) std::abort();
        if (lines[i].text == g_channelSelectGump->selected) selectionListed = true;
    }
    if (!selectionListed) std::abort();
}

// Serves as a step and also before and after each input. It makes no call to close the GM chat
// window, which is deleted separately at the end.
void Logout() {
    CloseChannelSelectGump();
    CloseChatGump();
    ResetChatState();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Comes before `StartChatGumps`, which writes the font into the current folder.
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-chat-windows");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    Fuzz::StartChatGumps();
    // Installed once for the whole run. The pointer stays good because `kClock` has static
    // storage.
    Platform::SetClockOverride(&kClock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    Logout();
    // The current channel outlives an input, so it is emptied here to keep one input from starting
    // in a channel that an earlier one joined.
    ChatChannelName.clear();
    while (in.More()) {
        const uint8_t op = in.U8();
        switch (op % 12) {
            case 0:
            case 1: {
                const uint8_t pick = in.U8();
                ChatMessage(kTypes[pick % std::size(kTypes)], Name(in));
                break;
            }
            case 2:
                switch (in.U8() % 6) {
                    case 0:
                        OpenChannelSelectFromMenu(50, 50, 350, 400);
                        break;
                    case 1:
                        CloseChannelSelectGump();
                        break;
                    case 2:
                        OpenChatGump();
                        break;
                    case 3:
                        CloseChatGump();
                        break;
                    case 4:
                        Logout();
                        break;
                    default:
                        // The target may be null when the drawn window is not open, so the dialog
                        // is also opened without one.
                        OpenChatNameDialog(Target(in.U8()));
                        break;
                }
                break;
            case 3:
                if (g_channelSelectGump != nullptr) {
                    // Remainders 0 to 2 press a button. With 3 a drawn name is picked, whether the
                    // chooser lists it or not, and the check after the step then requires the
                    // selection to be a listed line or empty.
                    const uint8_t pick = in.U8();
                    if (pick % 4 == 0)
                        OnChannelJoin(g_channelSelectGump);
                    else if (pick % 4 == 1)
                        OnChannelLeave(g_channelSelectGump);
                    else if (pick % 4 == 2)
                        OnChannelCreate(g_channelSelectGump);
                    else
                        g_channelSelectGump->OnLinePicked(CWideString(Name(in).c_str()),
                                                          g_channelSelectGump->list);
                }
                break;
            case 4:
                if (g_chatGump != nullptr) {
                    const uint8_t pick = in.U8();
                    if (pick % 3 == 0) {
                        // `OpenPulldown` is called for remainders 1 and 2 alike, as it stands in
                        // the condition. With 1 and a menu a row is picked; with 2, or without a
                        // menu, control goes on to the branch that adds a member.
                        g_chatGump->OnCommand(ChatGump::kCommandId);
                    } else if (ChatPulldown* menu = g_chatGump->OpenPulldown();
                               menu != nullptr && pick % 3 == 1) {
                        const auto& rows = menu->box->Lines();
                        // The row's text is copied, so it stays valid if the pick closes the menu.
                        // A menu without rows gets a drawn name instead, which also avoids a
                        // modulo by zero.
                        const std::u16string row = rows.empty() ? Name(in) : rows[in.U8() % rows.size()].text;
                        g_chatGump->OnLinePicked(CWideString(row.c_str()), menu);
                    } else {
                        g_chatGump->AddMember(Name(in).c_str(), in.U8() % 5);
                        if (!g_chatGump->members->Lines().empty() && (in.U8() & 1) != 0)
                            g_chatGump->OnLinePicked(
                                CWideString(g_chatGump->members->Lines().front().text.c_str()),
                                g_chatGump->members);
                    }
                }
                break;
            case 5: {
                static constexpr uint32_t kKeys[] = {8, 13, 27, 0xE025, 0xE027};
                const uint8_t pick = in.U8();
                if (FocusGump != nullptr)
                    SendKeyToFocusGump(pick < 64 ? kKeys[pick % std::size(kKeys)]
                                                 : static_cast<uint32_t>(u' ' + pick % 95));
                break;
            }
            case 6:
            case 7:
                if (CGump* gump = Target(in.U8())) {
                    // Tripling the byte stretches it over the window in steps of three, from 0 to
                    // 417: 200 becomes 600, then 180.
                    const int px = in.U8() * 3 % 420;
                    const int py = in.U8() * 3 % 420;
                    // Each step sends a single event, so presses without release, releases without
                    // press and drags arise from the order of steps. The event may delete the
                    // window, so `gump` is not used after it.
                    switch (in.U8() % 4) {
                        case 0:
                            gump->OnLeftDown(px, py);
                            break;
                        case 1:
                            gump->OnLeftUp(px, py);
                            break;
                        case 2:
                            gump->OnRightUp(px, py);
                            break;
                        default:
                            gump->OnMouseMove(px, py);
                            break;
                    }
                }
                break;
            case 8:
                if (g_chatGump != nullptr) {
                    const uint8_t pick = in.U8();
                    if (pick % 4 == 0)
                        g_chatGump->Resize(93, 98, 0);
                    else {
                        // These sizes run from 0 to 765 and so may also lie below the 93 x 98
                        // asked for above.
                        const int width = in.U8() * 3;
                        const int height = in.U8() * 3;
                        g_chatGump->Resize(width, height, pick % 4 == 1 ? 1 : 0);
                    }
                }
                break;
            case 9:
                // Moves the clock by 0 to 2040, even when no chat window is open.
                g_now += in.U8() * 8;
                if (g_chatGump != nullptr) {
                    const uint8_t pick = in.U8() % 3;
                    // `Minimize` is called only on a window that is not yet minimized. If it
                    // already is, a pick of 0 falls through to `MarkActivity`.
                    if (pick == 0 && g_chatGump->minimized == 0)
                        g_chatGump->Minimize();
                    else if (pick == 1)
                        g_chatGump->OnHover();
                    else
                        g_chatGump->MarkActivity();
                }
                break;
            case 10:
                if (auto* dialog = dynamic_cast<ChatDialog*>(FocusGump)) {
                    // The dialog may delete itself on either answer, so the pointer is not used
                    // again.
                    if ((in.U8() & 1) != 0)
                        dialog->Confirm();
                    else
                        dialog->Cancel();
                }
                break;
            default:
                // A new window is made only while there is none, since two would break the check
                // of one per kind. Its size runs from 93 x 98 to 603 x 608.
                if (g_gmChatGump == nullptr) {
                    const int width = 93 + in.U8() * 2;
                    const int height = 98 + in.U8() * 2;
                    const uint8_t session = in.U8();
                    const auto peer = Name(in);
                    // The pointer is not kept, as later steps and the cleanup reach the window
                    // through `g_gmChatGump`. `peer` is a named local so that its characters last
                    // for the whole constructor call.
                    new GMChatGump(0, 0, width, height, session, peer.c_str());
                } else if ((in.U8() & 3) == 0) {
                    delete g_gmChatGump;
                } else {
                    const auto line = Name(in);
                    const int hue = in.U8() % 7;
                    AddGMChatLine(line.c_str(), hue, -1, -1, nullptr);
                    ShowTranslatedGMChatLine(g_gmChatGump->conversation, g_gmChatGump, u"Iris", u"Hello");
                }
                break;
        }
        CheckInvariants();
    }
    Logout();
    if (g_gmChatGump != nullptr) delete g_gmChatGump;
    // Deletes what is left, such as open dialogs. The head is read again after each delete,
    // because a destructor may take other windows with it and a saved `next` could then be dead.
    // The loop ends only because deleting a window takes it off the list.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = TopGumpList)
        delete gump;
    return 0;
}
