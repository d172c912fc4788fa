// Tooltip texts by id: nine string tables searched in order, then the localised texts.
#include "base/wide_string.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_text.h"

namespace {

/// The tables in the order they are searched, each with the first id it holds.
struct TooltipTable {
    const char* name;
    int32_t firstId;
};
constexpr TooltipTable kTooltipTables[] = {
    {"gt_5400", 5400}, {"gt_5000", 5000}, {"gt_4000", 4000}, {"gt_2400", 2400},     {"gt_2310", 2310},
    {"gt_2000", 2000}, {"gt_1010", 1010}, {"gt_0000", 0},    {"tooltips", 100000},
};
/// From this id on a tooltip may be a localised text.
constexpr int32_t kFirstLocalisedTooltip = 500000;

}  // namespace

const CWideString* GetGumpTooltipText(int32_t id) {
    // 1. No text for a negative id.
    if (id < 0) return nullptr;
    // 2.-3. The first table that holds the id's row; a missing table is passed over.
    for (const TooltipTable& table : kTooltipTables) {
        if (id < table.firstId) continue;
        int32_t rows = -1;
        const CWideString* text = GumpText::StringTableRow(table.name, id - table.firstId, &rows);
        if (id - table.firstId < rows && text != nullptr) return text;
    }
    // 4. The localised text, kept in one string, when it is not empty.
    if (id >= kFirstLocalisedTooltip) {
        static CWideString localised;
        GumpText::LocalisedText(static_cast<uint32_t>(id), localised);
        if (!localised.IsEmpty()) return &localised;
    }
    // 5. None.
    return nullptr;
}
