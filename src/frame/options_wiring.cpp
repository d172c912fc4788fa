// The frame's wiring of the option store and the filter lock's password into the front end's boundary,
// through which the options window reaches them.
#include "frame/boundary_wiring.h"
#include "frame/client_config.h"
#include "frame/filter_password.h"
#include "frame/option_store.h"
#include "frontend/frontend_boundary.h"

namespace {

// Every claim in WireOptionStore passes this one name, including the filter lock and password
// claims whose functions live outside the option store.
constexpr const char* kOptionStore = "frame/option_store";

// The boundary takes functions, so these wrappers stand in for plain globals. Each call reads or
// writes the global itself, with no copy kept here.
bool OptionsChanged() { return PerCharacterOptionChanged; }
// Reading the flag through OptionsChanged leaves it set; only a call to this slot resets it.
void ClearOptionsChanged() { PerCharacterOptionChanged = false; }
void SetObscenityFilter(bool on) { ObscenityFilter = on; }
bool FilterLockOn() { return FilterPWOn; }
// Changes the flag alone. The password has slots of its own, so this call neither compares nor
// alters it.
void SetFilterLock(bool on) { FilterPWOn = on; }

}  // namespace

// Binds the boundary by reference, so the claims land in the shared object and not in a local
// copy. No option is read or written here.
void WireOptionStore() {
    FrontEndBoundary& frontEnd = GetFrontEndBoundary();
    // Bool and colour options also get a query for whether an option is of that kind; sliders,
    // fonts and texts get only the value, its default and the setter.
    frontEnd.isBoolOption.Claim(IsBoolOption, kOptionStore);
    frontEnd.getOptionBool.Claim(GetOptionBool, kOptionStore);
    frontEnd.getOptionBoolDefault.Claim(GetOptionBoolDefault, kOptionStore);
    frontEnd.setOptionBool.Claim(SetOptionBool, kOptionStore);
    frontEnd.isColorOption.Claim(IsColorOption, kOptionStore);
    frontEnd.getOptionColor.Claim(GetOptionColor, kOptionStore);
    frontEnd.getOptionColorDefault.Claim(GetOptionColorDefault, kOptionStore);
    frontEnd.setOptionColor.Claim(SetOptionColor, kOptionStore);
    frontEnd.getOptionSlider.Claim(GetOptionSlider, kOptionStore);
    frontEnd.getOptionSliderDefault.Claim(GetOptionSliderDefault, kOptionStore);
    frontEnd.setOptionSlider.Claim(SetOptionSlider, kOptionStore);
    frontEnd.getFontOption.Claim(GetFontOption, kOptionStore);
    frontEnd.getFontOptionDefault.Claim(GetFontOptionDefault, kOptionStore);
    frontEnd.setFontOption.Claim(SetFontOption, kOptionStore);
    frontEnd.getOptionText.Claim(GetOptionText, kOptionStore);
    frontEnd.getOptionTextDefault.Claim(GetOptionTextDefault, kOptionStore);
    frontEnd.setOptionText.Claim(SetOptionText, kOptionStore);
    frontEnd.perCharacterOptionChanged.Claim(OptionsChanged, kOptionStore);
    frontEnd.clearPerCharacterOptionChanged.Claim(ClearOptionsChanged, kOptionStore);
    frontEnd.obscenityFilterOn.Claim(IsObscenityFilterOn, kOptionStore);
    frontEnd.setObscenityFilter.Claim(SetObscenityFilter, kOptionStore);
    frontEnd.filterLockOn.Claim(FilterLockOn, kOptionStore);
    frontEnd.setFilterLock.Claim(SetFilterLock, kOptionStore);
    frontEnd.checkFilterPassword.Claim(CheckFilterPassword, kOptionStore);
    frontEnd.setFilterPassword.Claim(SetFilterPassword, kOptionStore);
    frontEnd.filterPasswordValue.Claim(GetFilterPasswordValue, kOptionStore);
}
