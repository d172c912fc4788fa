// The macro list and the macro file.
#include "frontend/macro_model.h"

#include "frontend/macro_runner.h"

namespace {
std::vector<MacroRecord> g_macroList;
}  // namespace

const std::vector<MacroRecord>& GetMacroList() { return g_macroList; }

void ReplaceMacroList(std::vector<MacroRecord> list) {
    StopMacro();
    g_macroList = std::move(list);
}

void LoadMacros() { ReplaceMacroList({}); }
bool SaveMacros() { return false; }
void FreeMacros() { ReplaceMacroList({}); }
std::string MacroKeyName(int32_t) { return {}; }
const char* MacroKeyword(int32_t) { return nullptr; }
MacroArgument MacroArgumentOf(int32_t) { return MacroArgument::None; }
std::span<const MacroWord> MacroVocabulary(MacroArgument) { return {}; }
bool ParseMacroStep(std::u16string_view, MacroStep& step) { step = {}; return false; }
std::u16string FormatMacroStep(const MacroStep&) { return {}; }
