// The shard selection window: the shard list with ping and loss columns, its three sorts, the last-shard
// line and the choice sent to the login server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gumps/gump.h"
#include "net/character_list.h"
#include "net/shard_list.h"

class CButtonGump;
class CInputControl;
class CScrollChoiceGump;
class CUnicodeInputControl;
class ServerPinger;

/// What the rows show of a shard's ping target.
struct ShardPingCounters {
    bool hasTarget = false;
    uint32_t sent = 0;
    uint32_t replies = 0;
    uint32_t averageMs = 0;
};

/// The sort keys, in the order of their buttons and markers.
enum class ShardSort { TimeZone = 0, Load = 1, Ping = 2 };

/// The ping target of a table entry: targets exist for named entries only, in table order, so an entry's
/// target is the number of named entries before it; -1 for a nameless entry.
int PingTargetIndexOf(const std::vector<ShardEntry>& table, int entry);
/// The counters of every table entry's target, each read under the pinger's lock (none without a pinger).
std::vector<ShardPingCounters> ReadShardPingCounters(const std::vector<ShardEntry>& table, const ServerPinger* pinger);
/// The display order after a sort: a selection sort over the identity that picks, from each position on,
/// the first candidate with the strictly smallest key and swaps it forward. Shards at time zone 50 are never
/// candidates, nor, for the ping sort, shards without a target; a shard without replies has ping key 999999.
std::vector<int> SortShardOrder(const std::vector<ShardEntry>& table, const std::vector<ShardPingCounters>& pings,
                                ShardSort key);
/// The ping and loss columns of a row: "-" each unless the target answered ("%3dms" of the average) and,
/// for the loss, unless it was probed and lost less than everything ("%3.0f%%").
void FormatShardPingColumns(const ShardPingCounters& counters, std::string& ping, std::string& loss);

// The window (640 x 480 at the corner): the list at (150, 90), the last-shard button and line, Next and
// Back, three column headings. It is the focus gump while it lives. Choosing a shard destroys it; its
// list's end then shows the "Connecting... " box, or, without a choice, closes the login link and brings
// the main menu back. Main thread only; the ping worker only raises a flag that the window reads.
class CShardSelectionGump : public CGump {
public:
    CShardSelectionGump();
    ~CShardSelectionGump() override;

    /// Writes LastServerID, sends the choice and destroys the window.
    void SelectShard(int32_t id);
    /// Refills the rows from the display order and the ping counters.
    void RebuildRows();
    /// Sorts the display order by a key, rebuilds the rows and marks the first row's shard.
    void Sort(ShardSort key);

    /// Rebuilds the rows first when the ping worker reported since the last rebuild.
    void Draw(const GumpRect& clip) override;
    bool HitTest(int, int) override { return true; }
    void OnLeftDown(int, int) override {}
    void OnLeftUp(int px, int py) override;
    void OnKey(uint32_t code) override;
    void OnEnter() override;

    int32_t currentId = 0;
    std::string lastName;
    int32_t lastId = 0;
    CButtonGump* nextButton = nullptr;
    CButtonGump* backButton = nullptr;
    CButtonGump* lastButton = nullptr;
    CScrollChoiceGump* list = nullptr;
    CInputControl* lastLine = nullptr;
    std::vector<int> displayOrder;
    /// Set when the login flow closes the window itself (a new shard list, an error): the ping worker,
    /// which may already serve the next list, stays, and the list's end does not continue the flow.
    bool closedByFlow = false;
};

/// Makes the window from the shard table and attaches it at the top (an earlier one is destroyed first);
/// with `pressEnter` it gets an Enter key at once (automatic login).
void OpenShardSelection(bool pressEnter);
/// Destroys the window, if there is one, leaving the login link and the ping worker to the flow.
void CloseShardSelection();
/// The window now open (`CurrentShardSelection`), or null. Serves tests.
CShardSelectionGump* GetShardSelectionWindow();
/// The login flow's calls (told to the front end's observer, frontend/login_windows.h): `OpenShardSelection`
/// and `CloseShardSelection`.
void OpenShardSelectionWindow(bool pressEnter);
void CloseShardSelectionWindow();

/// The older list's shard chooser: a list of the shard names (art 3500 at 100, 100, owned by the shard
/// window when one is open) that replaces an earlier one. Choosing a row sends the shard choice with the
/// shard's index, remembers its name and waits for the game server under "Connecting... ".
void OpenShardChooser(const std::vector<OldListShard>& shards);
/// The open chooser, or null.
CScrollChoiceGump* GetShardChooser();
/// Set by the ping worker's hook (on its thread); the window clears it when it rebuilds its rows.
/// Serves tests: the window takes the flag itself.
bool ShardPingDirty();

// Button and hook actions.
void OnShardPingUpdate(int);
void OnShardSelectNext(CGump*);
void OnShardSelectLast(CGump*);
void OnShardSelectBack(CGump*);
/// The list's sort buttons (they receive the list).
void SortShardsByTimeZone(CGump* list);
void SortShardsByLoad(CGump* list);
void SortShardsByPing(CGump* list);
