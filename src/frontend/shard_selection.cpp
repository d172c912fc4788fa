// The shard selection window.
#include "frontend/shard_selection.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <utility>

#include "assets/legacy/localisation.h"
#include "base/wide_string.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_options.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_windows.h"
#include "frontend/main_menu.h"
#include "frontend/message_boxes.h"
#include "gumps/button_gump.h"
#include "gumps/choice_gumps.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/unicode_input_control.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/shard_ping.h"

namespace {

// The registered window, as its own class.
CShardSelectionGump* Window() {
    // The registered pointer can outlive its gump, so it is tested with IsValidObject before use.
    // The cast itself is unchecked: whatever is registered in CurrentShardSelection must be a
    // CShardSelectionGump.
    return CurrentShardSelection != nullptr && IsValidObject(CurrentShardSelection)
               ? static_cast<CShardSelectionGump*>(CurrentShardSelection)
               : nullptr;
}
// Raised by the ping worker's hook on its own thread; it never touches the window.
std::atomic<bool> g_pingDirty{false};

constexpr int kWindowSize[2] = {640, 480};
constexpr int32_t kListArt = 3500;
constexpr int kListX = 150;
constexpr int kListY = 90;
constexpr int kListWidth = 400;
constexpr int kListHeight = 316;
constexpr int kNotTimeZone = 50;
// Puts shards that have not answered behind the ones that have, as long as real averages stay
// below this value.
constexpr uint32_t kNoPingKey = 999999;
constexpr uint32_t kEnterKey = 13;
constexpr const char* kConnectingText = "Connecting... ";

struct Heading {
    int x;
    int font;
    int hue;
    int32_t cliloc;
};
constexpr Heading kHeadings[3] = {{155, 1, 88, 1044579}, {400, 1, 14, 1044577}, {470, 9, 995, 1044578}};

// Gives 0 for an empty table, an id that need not belong to any shard, so callers look it up again
// before using an entry.
int32_t IdOfFirstEntry() {
    const std::vector<ShardEntry>& table = GetShardTable();
    return table.empty() ? 0 : table.front().id;
}

CUnicodeInputControl* AddLine(CGump* window, int lx, int ly, int kind, int maximum, int font, int hue,
                              const std::u16string& text) {
    auto* line = new CUnicodeInputControl(CUnicodeInputControl::NoArt::Field, lx, ly, window, 300, 30, kind, maximum,
                                          font, hue, 0, 0, 0);
    line->SetText(text);
    line->Redraw();
    CGump::Attach(line, window);
    return line;
}

// The null test matters because building a std::u16string from a null pointer is undefined; a
// lookup that leaves no text gives an empty heading instead.
std::u16string Localised(int32_t number) {
    CWideString text;
    CliLocLookup(text, static_cast<uint32_t>(number));
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

// The row choice of the shard list: the window goes with the choice, so nothing of it is used afterwards.
void OnShardRowChosen(int32_t id, const char*) {
    if (CShardSelectionGump* window = Window()) window->SelectShard(id);
}

// The end of the shard list: a choice waits for the game server; no choice ends the login.
void OnShardListEnd(bool chosen) {
    // Runs while the list is being destroyed, usually from the window's destructor, which has
    // already unregistered the window. Window() therefore gives null here, and nothing in this
    // function may depend on it.
    if (chosen) {
        ShowProgressBox(kConnectingText, nullptr, false);
        return;
    }
    if (CurrentMainMenu == nullptr) CreateMainMenu();
    // Lowered before the socket closes, so whatever the close sets off already sees the flag down.
    g_connectionLossNoticeArmed = false;
    CloseClientSocket();
    GetFrontEndBoundary().setMainWindowTitle(nullptr);
}

// The older list's chooser: where it stands, and the one open.
constexpr int kChooserX = 100;
constexpr int kChooserY = 100;
CScrollChoiceGump* g_chooser = nullptr;

// A row of the chooser: the shard index goes to the login server; the link answers with a relay.
void OnChooserRowChosen(int32_t index, const char* name) {
    SendShardChoice(static_cast<uint16_t>(index));
    // The older list fills no shard table, so the choice names its shard here.
    std::string shardName = name != nullptr ? name : "";
    // Trailing spaces are cut, so "Alpha  " is remembered as "Alpha". A name of spaces alone ends
    // up empty, and the empty() test keeps back() from being called on it.
    while (!shardName.empty() && shardName.back() == ' ')
        shardName.pop_back();
    g_loginChoices.shardName = shardName;
    if (CConnectionRecord* first = GetConnectionRecord(0)) first->serverName = shardName;
    // The global is cleared before the delete, so code running during the destruction finds no
    // open chooser. The chooser is destroyed inside its own onChoose callback: from here on
    // neither it nor `name`, which may point into one of its rows, can be used.
    CScrollChoiceGump* chooser = GetShardChooser();
    g_chooser = nullptr;
    if (chooser != nullptr) delete chooser;
    ShowProgressBox(kConnectingText, nullptr, false);
}

// Maps a list back to its window by owner. The list is validated before the cast, and its owner
// must be the shard window registered now; a list with no owner, or one left from an earlier
// window, gives null and the sort is ignored.
CShardSelectionGump* WindowOfList(CGump* list) {
    if (list == nullptr || !IsValidObject(list)) return nullptr;
    CGump* owner = static_cast<CScrollChoiceGump*>(list)->owner.Get();
    CShardSelectionGump* window = Window();
    return owner != nullptr && owner == window ? window : nullptr;
}

}  // namespace

// ---- Pure parts ----

int PingTargetIndexOf(const std::vector<ShardEntry>& table, int entry) {
    if (entry < 0 || entry >= static_cast<int>(table.size()) || table[static_cast<size_t>(entry)].name.empty())
        return -1;
    int target = 0;
    // Counts the named entries before this one. With the names "A", "" and "B", entry 2 gives
    // target 1, while entry 1 was already refused with -1. The result is right only while the
    // pinger holds its targets in the same order as the table.
    for (int i = 0; i < entry; ++i) target += table[static_cast<size_t>(i)].name.empty() ? 0 : 1;
    return target;
}

std::vector<ShardPingCounters> ReadShardPingCounters(const std::vector<ShardEntry>& table, const ServerPinger* pinger) {
    // The result has one element per table entry, even without a pinger, so callers may index it
    // with a table position. Entries that have no target, or whose read fails, keep hasTarget
    // false and zero counters.
    std::vector<ShardPingCounters> counters(table.size());
    if (pinger == nullptr) return counters;
    for (size_t i = 0; i < table.size(); ++i) {
        PingTarget target;
        const int index = PingTargetIndexOf(table, static_cast<int>(i));
        if (index < 0 || !pinger->ReadTarget(index, target)) continue;
        counters[i].hasTarget = true;
        counters[i].sent = target.probesSent;
        counters[i].replies = target.echoesReceived;
        counters[i].averageMs = target.averageTripMs;
    }
    return counters;
}

// Example: distances 5, (zone 50), 3, 4 start as order 0 1 2 3. The first pass swaps entry 2
// forward (2 1 0 3), the second entry 3 (2 3 0 1), and the third leaves entry 0 in place.
// Candidates thus come first in rising order and the others drift to the end. The sort is not
// stable: with keys 2, 2, 1 the first swap puts entry 0 behind entry 1.
std::vector<int> SortShardOrder(const std::vector<ShardEntry>& table, const std::vector<ShardPingCounters>& pings,
                                ShardSort key) {
    const int count = static_cast<int>(table.size());
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
    // Reads the key of table position p, not of a display position. False means the entry cannot
    // be picked; the time zone test comes before the switch, so it applies to the load and ping
    // sorts too.
    const auto candidate = [&](int p, uint32_t& value) {
        const ShardEntry& entry = table[static_cast<size_t>(p)];
        if (entry.timeZone == kNotTimeZone) return false;
        switch (key) {
        case ShardSort::TimeZone:
            value = entry.timeZoneDistance;
            return true;
        case ShardSort::Load:
            value = entry.percentFull;
            return true;
        case ShardSort::Ping: {
            // The counters come in as a separate vector that may be shorter than the table, so the
            // position is checked before it is used.
            if (static_cast<size_t>(p) >= pings.size() || !pings[static_cast<size_t>(p)].hasTarget) return false;
            const ShardPingCounters& c = pings[static_cast<size_t>(p)];
            value = c.replies > 0 ? c.averageMs : kNoPingKey;
            return true;
        }
        }
        return false;
    };
    for (int i = 0; i + 1 < count; ++i) {
        int picked = -1;
        uint32_t best = 0;
        for (int j = i; j < count; ++j) {
            uint32_t value = 0;
            if (!candidate(order[static_cast<size_t>(j)], value)) continue;
            // `picked < 0` accepts the first candidate whatever its key; comparing with the
            // initial best of 0 alone would accept none, since the keys are unsigned. The strict
            // comparison keeps the earlier of two equal keys.
            if (picked < 0 || value < best) {
                picked = j;
                best = value;
            }
        }
        // With no candidate left, picked stays -1 and the remaining order is untouched.
        if (picked >= 0 && picked != i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(picked)]);
    }
    return order;
}

void FormatShardPingColumns(const ShardPingCounters& counters, std::string& ping, std::string& loss) {
    ping = "-";
    loss = "-";
    if (!counters.hasTarget) return;
    char text[32];
    if (counters.replies > 0) {
        // The number is padded to three places: 5 gives "  5ms" and 123 gives "123ms".
        std::snprintf(text, sizeof(text), "%3.1ums", counters.averageMs);
        ping = text;
    }
    if (counters.sent > 0) {
        // Example: 8 sent and 6 answered give 100 - 75 = 25, shown as " 25%". The cast is needed,
        // because integer division would make 6 / 8 zero and the loss 100. With no replies the
        // loss is exactly 100, so the test below leaves the dash.
        const double lost = 100.0 - static_cast<double>(counters.replies) / counters.sent * 100.0;
        if (lost < 100.0) {
            std::snprintf(text, sizeof(text), "%3.0f%%", lost);
            loss = text;
        }
    }
}

// ---- The window ----

CShardSelectionGump::CShardSelectionGump() : CGump(0, 0, 0, nullptr, 1, kWindowSize[0], kWindowSize[1]) {
    // 1. The ping worker reports through a flag.
    if (ServerPinger* pinger = GetPingWorker()) pinger->SetCallback(OnShardPingUpdate);
    // Cleared before Sort reads the counters further down. A report that arrives after this point
    // raises the flag again, and the next Draw picks it up.
    g_pingDirty = false;
    CurrentShardSelection = this;
    FocusGump = this;
    // 3-4. The remembered shard, or the first entry when the table does not have it.
    lastId = LastServerID;
    // The lookup takes 16 bits, so the range tests are needed as well: a stored 65537 would be cut
    // to 1 and match shard 1. The fallback changes only lastId; LastServerID keeps its value until
    // a shard is selected.
    if (FindShardById(static_cast<uint16_t>(lastId)) == nullptr || lastId < 0 || lastId > 0xFFFF) {
        lastId = IdOfFirstEntry();
    } else {
        LastServerID = lastId;
    }
    // Looked up again because the fallback may have replaced the id. With an empty table nothing
    // is found and the last-shard line stays blank.
    const ShardEntry* last = lastId >= 0 && lastId <= 0xFFFF ? FindShardById(static_cast<uint16_t>(lastId)) : nullptr;
    lastName = last != nullptr ? last->name : std::string();
    currentId = lastId;
    // 5. One surface, cleared.
    MakeSurface(0, width, height);
    // 6. The list, sorted by time-zone distance.
    ChoiceButtonActions sorts;
    // first, second and third must follow the ShardSort values 0, 1 and 2, since Sort uses the key
    // as the index into markedIds.
    sorts.first = SortShardsByTimeZone;
    sorts.second = SortShardsByLoad;
    sorts.third = SortShardsByPing;
    // Passing `this` as owner is what lets WindowOfList accept the list when a sort button hands
    // it over.
    list = new CScrollChoiceGump(this, kListArt, kListX, kListY, kListWidth, kListHeight, nullptr, true, false, sorts);
    list->onChoose = OnShardRowChosen;
    list->onEnd = OnShardListEnd;
    // Must follow the assignment to `list`: without it the order would be computed but no rows
    // filled.
    Sort(ShardSort::TimeZone);
    CGump::Attach(list, this);
    list->closeOnRightClick = 0;
    // 7-11. Decoration, the last-shard button and line, Next and Back.
    AttachPushButton(this, 150, 390, 1417, 1417, 1417, nullptr);
    lastButton = AttachPushButton(this, 160, 400, 5608, 5610, 5609, OnShardSelectLast, 100015);
    lastLine = new CInputControl(CInputControl::NoArt::Field, 240, 418, this, 160, 30, CInputControl::kDropDown, 16,
                                 9, 1153, 0, 0, 0);
    lastLine->SetText(lastName.c_str());
    CGump::Attach(lastLine, this);
    nextButton = AttachPushButton(this, 610, 435, 5540, 5542, 5541, OnShardSelectNext, 100019);
    backButton = AttachPushButton(this, 586, 435, 5537, 5539, 5538, OnShardSelectBack, 100018);
    // 12. The column headings.
    for (const Heading& heading : kHeadings)
        AddLine(this, heading.x, 70, CUnicodeInputControl::kText, 30, heading.font, heading.hue,
                Localised(heading.cliloc));
}

CShardSelectionGump::~CShardSelectionGump() {
    // The hook goes before the worker: once `ClearCallback` returns it cannot run again.
    if (ServerPinger* pinger = GetPingWorker()) pinger->ClearCallback();
    if (!closedByFlow) DestroyPingWorker();
    // Both globals are released only if they still point here, so a newer window's registration
    // survives. This happens before the list is deleted, so the list's end callback cannot reach
    // the half-destroyed window.
    if (CurrentShardSelection == this) CurrentShardSelection = nullptr;
    if (FocusGump == this) FocusGump = nullptr;
    // The list goes first: its end continues the login flow.
    if (list != nullptr && IsValidObject(list)) {
        // Without this, deleting the list would run OnShardListEnd, which could close the socket
        // the login flow is still using.
        if (closedByFlow) list->onEnd = nullptr;
        delete list;
    }
    list = nullptr;
}

void CShardSelectionGump::RebuildRows() {
    // An empty order returns before ClearItems, so rows already shown stay as they are.
    if (list == nullptr || displayOrder.empty()) return;
    const std::vector<ShardEntry>& table = GetShardTable();
    const std::vector<ShardPingCounters> pings = ReadShardPingCounters(table, GetPingWorker());
    list->ClearItems();
    for (int p : displayOrder) {
        // displayOrder holds table positions from the last sort. The table may have shrunk since
        // then, so each position is checked again; the counters were just read for this table and
        // match its size.
        if (p < 0 || static_cast<size_t>(p) >= table.size()) continue;
        std::string ping;
        std::string loss;
        FormatShardPingColumns(pings[static_cast<size_t>(p)], ping, loss);
        const ShardEntry& entry = table[static_cast<size_t>(p)];
        // The row carries the shard's id, not its table position, and that id is what
        // OnShardRowChosen receives.
        list->AddItem(entry.id, entry.name.c_str(), 0, ping.c_str(), loss.c_str());
    }
    list->LayoutItems();
}

void CShardSelectionGump::Sort(ShardSort key) {
    const std::vector<ShardEntry>& table = GetShardTable();
    displayOrder = SortShardOrder(table, ReadShardPingCounters(table, GetPingWorker()), key);
    RebuildRows();
    if (list == nullptr) return;
    // Only this key's marker moves; those of the other two sorts keep the shard they last marked.
    // The position needs no check because the order was just built from this table.
    if (!displayOrder.empty()) list->markedIds[static_cast<int>(key)] = table[static_cast<size_t>(displayOrder[0])].id;
    // RebuildRows laid the items out before the marker changed, so the layout is done once more.
    list->LayoutItems();
}

// Ends with `delete this`, so callers must not touch the window after the call. closedByFlow is
// not set here, so in the ordinary case the destructor also stops the ping worker.
void CShardSelectionGump::SelectShard(int32_t id) {
    char decimal[16];
    std::snprintf(decimal, sizeof(decimal), "%d", id);
    GetFrontEndBoundary().writeConfigKey("LastServerID", decimal);
    SendShardChoice(static_cast<uint16_t>(id));
    LastServerID = id;
    // Must come before the delete: the destructor destroys the list, and its end callback has to
    // report a choice rather than a dismissal, which would close the link the choice was just sent
    // on.
    if (list != nullptr) list->dismissed = 0;
    delete this;
}

void CShardSelectionGump::Draw(const GumpRect& clip) {
    // exchange takes and clears the flag in one step before the counters are read, so a report
    // arriving during the rebuild is kept for the next Draw. Only the columns are refreshed; the
    // rows keep their order until the next Sort.
    if (g_pingDirty.exchange(false)) RebuildRows();
    CGump::Draw(clip);
}

void CShardSelectionGump::OnLeftUp(int, int) { SetMouseCaptureGump(nullptr); }

void CShardSelectionGump::OnKey(uint32_t code) {
    if (code == kEnterKey) OnEnter();
}

// Enter takes lastId, which is the remembered shard or, after the constructor's fallback, the
// first table entry.
void CShardSelectionGump::OnEnter() { SelectShard(lastId); }

void OpenShardSelection(bool pressEnter) {
    // The earlier window goes by way of closedByFlow, so the ping worker is still running when the
    // new constructor hooks into it.
    CloseShardSelection();
    auto* window = new CShardSelectionGump();
    CGump::Attach(window, nullptr);
    // The key press selects a shard and thereby destroys the window, so `window` is dangling after
    // this line.
    if (pressEnter) window->OnKey(kEnterKey);
}

void CloseShardSelection() {
    if (CShardSelectionGump* window = Window()) {
        // Set before the delete because the destructor reads it, both for the worker and for the
        // list's end callback.
        window->closedByFlow = true;
        delete window;
    }
    // Also clears a registered pointer that Window() rejected as no longer valid.
    CurrentShardSelection = nullptr;
}

CShardSelectionGump* GetShardSelectionWindow() { return Window(); }

void OpenShardSelectionWindow(bool pressEnter) {
    ReportFrontEndCall("OpenShardSelectionWindow", nullptr, LoginWindow::None, pressEnter);
    OpenShardSelection(pressEnter);
}

void CloseShardSelectionWindow() {
    ReportFrontEndCall("CloseShardSelectionWindow");
    CloseShardSelection();
}

CScrollChoiceGump* GetShardChooser() {
    // The chooser may have been destroyed elsewhere without telling this pointer; the stale value
    // is dropped here, so read g_chooser through this function.
    if (g_chooser != nullptr && !IsValidObject(g_chooser)) g_chooser = nullptr;
    return g_chooser;
}

void OpenShardChooser(const std::vector<OldListShard>& shards) {
    if (CScrollChoiceGump* earlier = GetShardChooser()) delete earlier;
    // No sort actions and no onEnd hook are set, so destroying the chooser does not run the shard
    // window's login steps. The owner is null when no shard window is open.
    auto* chooser = new CScrollChoiceGump(Window(), kListArt, kChooserX, kChooserY, kListWidth, kListHeight, nullptr,
                                          false, false);
    chooser->onChoose = OnChooserRowChosen;
    // The row id is the shard's index, the value OnChooserRowChosen sends to the login server.
    for (const OldListShard& shard : shards)
        chooser->AddItem(shard.index, shard.name.c_str(), 0, nullptr, nullptr);
    chooser->LayoutItems();
    CGump::Attach(chooser, nullptr);
    g_chooser = chooser;
}
bool ShardPingDirty() { return g_pingDirty.load(); }

// Runs on the worker's thread, so it does no more than set the atomic. The argument can be ignored
// because the rebuild reads each target again, and several reports between two draws cost one
// rebuild.
void OnShardPingUpdate(int) { g_pingDirty = true; }

void OnShardSelectNext(CGump*) {
    CShardSelectionGump* window = Window();
    if (window == nullptr) return;
    window->visible = 0;
    // currentId starts out equal to lastId in the constructor.
    window->SelectShard(window->currentId);
}

void OnShardSelectLast(CGump*) {
    CShardSelectionGump* window = Window();
    if (window == nullptr) return;
    // A remembered shard the table lacks leaves the window as it is (hiding it would leave nothing to use).
    if (window->lastId < 0 || window->lastId > 0xFFFF || FindShardById(static_cast<uint16_t>(window->lastId)) == nullptr)
        return;
    window->visible = 0;
    window->SelectShard(window->lastId);
}

void OnShardSelectBack(CGump*) {
    // closedByFlow stays false, so this delete also stops the ping worker and lets the list end
    // without a choice, which closes the login socket.
    if (CShardSelectionGump* window = Window()) delete window;
    CurrentShardSelection = nullptr;
    DestroyRegisteredGump(CurrentEula);
    CreateMainMenu();
}

// The three sort actions receive the list, not the window. Each sort reads the ping counters
// afresh, so a ping order reflects the moment of the click.
void SortShardsByTimeZone(CGump* list) {
    if (CShardSelectionGump* window = WindowOfList(list)) window->Sort(ShardSort::TimeZone);
}
void SortShardsByLoad(CGump* list) {
    if (CShardSelectionGump* window = WindowOfList(list)) window->Sort(ShardSort::Load);
}
void SortShardsByPing(CGump* list) {
    if (CShardSelectionGump* window = WindowOfList(list)) window->Sort(ShardSort::Ping);
}
