// The label cache and the pointer arrow pool.
#include "gumps/label_cache.h"

#include <vector>

#include "gumps/effect_gumps.h"
#include "gumps/gump_handle.h"

namespace {

// World session: emptied at logout.
std::map<uint32_t, ObjectLabel> g_labels;
std::vector<BasicGumpHandle<CPointGumpStandIn>> g_activeArrows;
std::vector<BasicGumpHandle<CPointGumpStandIn>> g_freeArrows;

/// Drops the handles whose arrows were destroyed elsewhere.
void Prune(std::vector<BasicGumpHandle<CPointGumpStandIn>>& list) {
    std::erase_if(list, [](const BasicGumpHandle<CPointGumpStandIn>& handle) { return handle.Get() == nullptr; });
}

CPointGumpStandIn* FindActive(int32_t key) {
    Prune(g_activeArrows);
    for (const auto& handle : g_activeArrows) {
        if (handle.Get()->key == key) return handle.Get();
    }
    return nullptr;
}

void DestroyAll(std::vector<BasicGumpHandle<CPointGumpStandIn>>& list) {
    while (!list.empty()) {
        CPointGumpStandIn* arrow = list.back().Get();
        list.pop_back();
        delete arrow;
    }
}

}  // namespace

void StoreObjectLabel(const ObjectLabel& label) {
    if (label.kind != kLabelMessageKind) return;
    g_labels[label.serial] = label;
}

void ForgetObjectLabel(uint32_t serial) { g_labels.erase(serial); }

const ObjectLabel* FindObjectLabel(uint32_t serial) {
    const auto at = g_labels.find(serial);
    return at != g_labels.end() ? &at->second : nullptr;
}

void ClearObjectLabels() { g_labels.clear(); }

CGump* ShowPointGump(int32_t x, int32_t y, bool show, int32_t key) {
    // 1. The arrow of the key, or the last free one, or a new one at the head of the list.
    CPointGumpStandIn* arrow = FindActive(key);
    if (arrow == nullptr) {
        Prune(g_freeArrows);
        if (!g_freeArrows.empty()) {
            arrow = g_freeArrows.back().Get();
            g_freeArrows.pop_back();
            arrow->key = key;
            arrow->x = x;
            arrow->y = y;
        } else {
            arrow = new CPointGumpStandIn(x, y, key);
            CGump::Attach(arrow, nullptr);
        }
        arrow->active = 1;
        g_activeArrows.emplace_back(arrow);
    }
    // 2. Shown at the point.
    if (show) {
        arrow->x = x;
        arrow->y = y;
        arrow->visible = 1;
        return arrow;
    }
    // 3. Hidden and free again.
    arrow->visible = 0;
    std::erase_if(g_activeArrows, [arrow](const BasicGumpHandle<CPointGumpStandIn>& handle) {
        return handle.Is(arrow);
    });
    arrow->active = 0;
    g_freeArrows.emplace_back(arrow);
    return arrow;
}

CGump* FindPointGump(int32_t key) { return FindActive(key); }

void ClearPointGumps() {
    DestroyAll(g_activeArrows);
    DestroyAll(g_freeArrows);
}

size_t ActivePointGumpCount() {
    Prune(g_activeArrows);
    return g_activeArrows.size();
}

size_t FreePointGumpCount() {
    Prune(g_freeArrows);
    return g_freeArrows.size();
}
