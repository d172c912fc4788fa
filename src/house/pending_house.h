// Pending: the category pages and the design window, which are not built yet (empty bodies, or the
// documented default).
#pragma once

#include <cstdint>

class CObj;
class CItem;

// ---- Category pages ----
/// `FindCategoryOf`: the category page that holds a graphic; false for none.
bool FindCategoryOf(uint16_t graphic);

// ---- The design window (`CHouseComponentsGump`) ----
/// Opens the window at (x, y): its construction's part in the design state (tool 6, no selection, view
/// modes 0, the windows design mode does not allow closed, the house under the player chosen).
void OpenHouseComponentsGump(int32_t x, int32_t y);
/// Destroys the open window: design mode ends (tool -1, `CCustomHouseState::CloseDesign`). Nothing when
/// none is open.
void CloseHouseComponentsGump();
bool IsHouseComponentsGumpOpen();
/// `CHouseComponentsGump::RebuildPage` and `CHouseComponentsGump::SelectFromPick` of the open window.
void RebuildHouseComponentsPage();
void SelectHouseComponentsPageFromPick(uint16_t graphic);
/// The window is forgotten without ending design mode (the design state is being freed).
void ForgetHouseComponentsGump();
