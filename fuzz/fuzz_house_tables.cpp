// Fuzz target: the house designer's seven category files and every page the design window asks of them.
// Input: the bytes split into seven files ("walls.txt" .. "roof.txt"), each a u16 length and that many bytes
// (cut at the end). Then every page query (pages -1..9, groups -1..40, both alternate flags), the search for
// each graphic found, and clicks over each page of the design window. After each query a page holds 0 or
// 1..65535 in every cell; after each click the window's page indices lie within their tables.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "house/category_table.h"
#include "house/custom_house_state.h"
#include "house/house_components_gump.h"
#include "world_fuzz_harness.h"

namespace {

void Fault(const char* what) {
    std::fprintf(stderr, "house tables: %s\n", what);
    std::abort();
}

void CheckCells(const HouseCategoryPage& page) {
    for (const int32_t graphic : page.graphics) {
        if (graphic < 0 || graphic > 0xFFFF) Fault("a cell outside 0..65535");
    }
}

void WriteFiles(const uint8_t* data, size_t size) {
    size_t at = 0;
    for (int32_t category = 1; category <= 7; ++category) {
        const char* name = HouseCategoryFileName(static_cast<HouseCategory>(category));
        std::remove(name);
        if (at + 2 > size) continue;
        size_t length = static_cast<size_t>(data[at]) << 8 | data[at + 1];
        at += 2;
        if (length > size - at) length = size - at;
        if (std::FILE* file = std::fopen(name, "wb")) {
            if (length > 0) std::fwrite(data + at, 1, length, file);
            std::fclose(file);
        }
        at += length;
    }
}

/// Every query of the tables, and the search for each graphic the pages show.
void QueryPages(const CCustomHouseState& state) {
    const auto check = [&state](const HouseCategoryPage& page) {
        CheckCells(page);
        for (const int32_t graphic : page.graphics) {
            HouseCategoryMatch match;
            if (graphic != 0 && state.FindCategoryOf(graphic, match) &&
                (match.category < 1 || match.category > 7)) {
                Fault("a category outside 1..7");
            }
        }
    };
    for (int32_t group = -1; group <= 40; ++group) {
        for (int32_t row = -1; row <= 9; ++row) {
            check(state.GetWallsPage(group, row, false));
            check(state.GetWallsPage(group, row, true));
            check(state.GetMiscPage(group, row));
            check(state.GetRoofPage(group, row));
        }
        if (state.CountWallRows(group) < 0 || state.CountMiscRows(group) < 0 || state.CountRoofRows(group) < 0) {
            Fault("a negative row count");
        }
    }
    for (int32_t row = -1; row <= 9; ++row) {
        for (const int32_t category : {1, 2, 3, 4, 5, 6, 7}) check(state.GetPlainPage(row, category));
        for (int32_t mode = -1; mode <= 2; ++mode) check(state.GetStairsPage(row, mode));
        for (int32_t cell = -1; cell <= 17; ++cell) {
            const int32_t multi = state.GetStairMultiAt(cell, row);
            if (multi < 0 || multi > 0xFFFF) Fault("a staircase outside 0..65535");
        }
    }
}

void CheckWindow(const CHouseComponentsGump& window, const CCustomHouseState& state) {
    for (const int32_t graphic : window.cellGraphics) {
        if (graphic < 0 || graphic > 0xFFFF) Fault("a window cell outside 0..65535");
    }
    const auto inRange = [](int32_t index, int32_t count) { return index == 0 || (index >= 0 && index < count); };
    if (!inRange(window.floorsPageIndex, state.GetRowCount(2)) || !inRange(window.doorsPageIndex, state.GetRowCount(3)) ||
        !inRange(window.stairsPageIndex, state.GetRowCount(4)) ||
        !inRange(window.teleportersPageIndex, state.GetRowCount(6))) {
        Fault("a page index past its table");
    }
}

/// Every page of the window, paged both ways and clicked over its band.
void ClickPages(const CCustomHouseState& state) {
    OpenHouseComponentsGump(50, 50);
    CHouseComponentsGump* window = HouseComponentsGump();
    if (window == nullptr) Fault("no window");
    for (int32_t page = -1; page <= 9; ++page) {
        window->SetPage(page);
        for (int32_t step = 0; step < 3; ++step) {
            window->NextPage();
            CheckWindow(*window, state);
        }
        window->PrevPage();
        CheckWindow(*window, state);
        for (int32_t y = 36; y < 156; y += 61) {
            for (int32_t x = 132; x < 508; x += 47) {
                if (HouseComponentsGump() != window) return;
                window->dragX = x;
                window->dragY = y;
                window->ClickCell();
                CheckWindow(*window, state);
                // A click may open a group page: back to the page under test.
                if (window->page != page) window->SetPage(page);
            }
        }
    }
    CloseHouseComponentsGump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::EnterOwnWorldFolder("kz-fuzz-house-tables");
    WriteFiles(data, size);
    FreeCustomHouseState();
    const CCustomHouseState& state = GetCustomHouseState();
    QueryPages(state);
    ClickPages(state);
    FreeCustomHouseState();
    return 0;
}
