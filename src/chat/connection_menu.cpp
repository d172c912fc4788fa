// The pop-up menu of the open shard connections.
#include "chat/connection_menu.h"

#include <string>

#include "chat/gm_page_menu.h"
#include "render/cursor.h"

namespace {

// The open menu's entries: the menu points into them, so they live here until the next connection menu
// replaces them (after the open menu, if any, has gone).
struct ConnectionMenuStore {
    std::vector<std::u16string> labels;
    std::vector<PopupMenuEntry> entries;
    std::vector<PopupMenuList> lists;
};
ConnectionMenuStore g_store;

/// The shown text as a menu label: each byte widened as it is, "&" doubled so that it shows.
std::u16string MenuLabel(const std::string& text) {
    std::u16string label;
    for (char c : text) {
        const auto unit = static_cast<char16_t>(static_cast<uint8_t>(c));
        if (unit == u'&') label.push_back(u'&');
        label.push_back(unit);
    }
    return label;
}

}  // namespace

void ShowConnectionMenu(const std::vector<ConnectionMenuEntry>& entries, ConnectionMenuChosen chosen) {
    if (entries.empty()) return;
    ClosePopupMenu();
    g_store = ConnectionMenuStore();
    g_store.labels.reserve(entries.size());
    for (const ConnectionMenuEntry& entry : entries)
        g_store.labels.push_back(MenuLabel(entry.label));
    for (size_t i = 0; i < entries.size(); ++i) {
        PopupMenuEntry item;
        item.label = g_store.labels[i].c_str();
        item.number = entries[i].command;
        item.disabled = entries[i].disabled;
        g_store.entries.push_back(item);
    }
    g_store.lists.push_back({g_store.entries.data(), static_cast<int32_t>(g_store.entries.size())});
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    ShowPopupMenu(g_store.lists, x, y, chosen);
}
