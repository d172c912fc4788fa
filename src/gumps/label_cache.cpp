// The label cache and the pointer arrow pool.
#include "gumps/label_cache.h"

#include <vector>

#include "gumps/effect_gumps.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"

namespace {

// World session: emptied at logout.
std::map<uint32_t, ObjectLabel> g_labels;
std::vector<BasicGumpHandle<PointArrowBase>> g_activeArrows;
std::vector<BasicGumpHandle<PointArrowBase>> g_freeArrows;

/// Drops the handles whose arrows were destroyed elsewhere.
void Prune(std::vector<BasicGumpHandle<PointArrowBase>>& list) {
    std::erase_if(list, [](const BasicGumpHandle<PointArrowBase>& handle) { return handle.Get() == nullptr; });
}

PointArrowBase* FindActive(uint32_t id) {
    Prune(g_activeArrows);
    for (const auto& handle : g_activeArrows) {
        if (handle.Get()->id == id) return handle.Get();
    }
    return nullptr;
}

/// A reused arrow takes the id, the target and the art index of the new one.
void Retarget(PointArrowBase& arrow, int32_t x, int32_t y, int32_t active, uint32_t id) {
    arrow.id = id;
    arrow.targetX = x;
    arrow.targetY = y;
    arrow.artIndex = active;
}

void DestroyAll(std::vector<BasicGumpHandle<PointArrowBase>>& list) {
    while (!list.empty()) {
        PointArrowBase* arrow = list.back().Get();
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

void ForEachObjectLabel(void (*visit)(const ObjectLabel& label, void* context), void* context) {
    for (const auto& [serial, label] : g_labels) visit(label, context);
}

CGump* ShowPointGump(int32_t x, int32_t y, int32_t active, uint32_t id) {
    // 1. The active arrow of the id, or the last hidden one (given the id, the target and the art index), or
    // a new one at the head of the list; it joins the active list. With kMaxPointGumps arrows active, the
    // one that became active first is taken over instead, so a flood of new ids grows no list.
    PointArrowBase* arrow = FindActive(id);
    if (arrow == nullptr) {
        Prune(g_freeArrows);
        if (g_activeArrows.size() >= kMaxPointGumps) {
            arrow = g_activeArrows.front().Get();
            g_activeArrows.erase(g_activeArrows.begin());
            Retarget(*arrow, x, y, active, id);
        } else if (!g_freeArrows.empty()) {
            arrow = g_freeArrows.back().Get();
            g_freeArrows.pop_back();
            Retarget(*arrow, x, y, active, id);
        } else {
            arrow = GetGumpBoundary().createPointGump(x, y, active, id);
            if (arrow == nullptr) return nullptr;
            CGump::Attach(arrow, nullptr);
        }
        g_activeArrows.emplace_back(arrow);
    }
    // 2. Shown at the target.
    if (active != 0) {
        arrow->targetX = x;
        arrow->targetY = y;
        arrow->visible = 1;
        return arrow;
    }
    // 3. Hidden, with art index 0, and into the pool; it stays in the gump list until it is reused.
    arrow->visible = 0;
    std::erase_if(g_activeArrows, [arrow](const BasicGumpHandle<PointArrowBase>& handle) {
        return handle.Is(arrow);
    });
    arrow->artIndex = 0;
    g_freeArrows.emplace_back(arrow);
    return arrow;
}

CGump* FindPointGump(uint32_t id) { return FindActive(id); }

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
