// The program's entry: start-up in its fixed order, the main loop, and the shut-down.
#include "frame/entry.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/legacy/allocation.h"
#include "assets/legacy/anim_data.h"
#include "assets/legacy/animation_manager.h"
#include "assets/legacy/body_types.h"
#include "assets/legacy/data_files.h"
#include "assets/legacy/def_tables.h"
#include "assets/legacy/equip_conv.h"
#include "assets/legacy/localisation.h"
#include "audio/movie_gump.h"
#include "audio/movie_player.h"
#include "audio/sound_effects.h"
#include "audio/music_control.h"
#include "base/command_line.h"
#include "base/exit_list.h"
#include "base/files/file_manager.h"
#include "base/log.h"
#include "base/threads/text_utils.h"
#include "chat/chat_options.h"
#include "chat/client_language.h"
#include "chat/help_index.h"
#include "chat/input_window.h"
#include "chat/translation_client.h"
#include "frame/boundary_wiring.h"
#include "frame/client_config.h"
#include "frame/client_startup.h"
#include "frame/debug_screen.h"
#include "frame/key_routing.h"
#include "frame/main_loop.h"
#include "frame/main_window.h"
#include "frame/diagnostics/hardware_survey.h"
#include "frame/shell_services.h"
#include "frame/window_commands.h"
#include "frame/crash_report.h"
#include "frame/diagnostics/patch_handover.h"
#include "house/custom_house_state.h"
#include "frontend/main_menu.h"
#include "frontend/splash_screen.h"
#include "game_windows/bark_gump.h"
#include "game_windows/layer_order.h"
#include "game_windows/map_gump.h"
#include "game_windows/object_handle_gump.h"
#include "game_windows/stack_gump.h"
#include "game_windows/tool_tip_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/weather.h"
#include "net/body_conversion.h"
#include "net/client_state.h"
#include "net/facet_table.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/handlers/packet_handlers.h"
#include "net/messenger_link.h"
#include "net/word_lists.h"
#include "platform/crash_io.h"
#include "platform/message_box.h"
#include "platform/named_object.h"
#include "platform/quit_request.h"
#include "platform/window.h"
#include "render/cursor.h"
#include "render/display_tables.h"
#include "render/game_view.h"
#include "render/hues/hues.h"
#include "render/lighting.h"
#include "render/text/bitmap_font.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_speech.h"
#include "server_windows/journal.h"
#include "server_windows/system_message.h"
#include "server_windows/trade_gump.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/object_lists.h"
#include "world/path_search.h"
#include "world/design_cache.h"
#include "world/placement_preview.h"
#include "world/spell_tables.h"
#include "world/world_view.h"
#include "world/player.h"
#include "world/render_links.h"
#include "world/skill_names.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_options.h"

bool g_modeSwitching = false;

namespace {

constexpr const char* kSecondInstanceCaption = "Multiple Instances Running";
constexpr const char* kSecondInstanceText =
    "Running two instances of Veloria Online at once is an UNSUPPORTED feature.\n\n"
    "This will not work correctly on some systems, and is not supported by Corvane Tech Support.\n\n"
    "Proceed?";
constexpr const char* kPatcherMarker = "KzPatchApp";
constexpr const char* kClientMarker = "KzClientApp";
constexpr const char* kPatcherCaption = "ERROR";
constexpr const char* kPatcherText = "An instance of KZ Patch is already running.";
constexpr const char* kColorModeCaption = "Error: Color Mode";
constexpr const char* kColorModeText =
    "ERROR: Veloria Online requires that Windows be in 16-bit color mode in order to run.\n\n"
    "Please go to the Windows Display Settings in the Control Panel and change the color setting "
    "before attempting to run KZ.";

constexpr int kSplashDurationMs = 5000;
constexpr int kSplashArtJapanese = 332;
constexpr int kSplashArtDefault = 333;
constexpr uint16_t kDefaultSpeechHue = 52;

// Process-wide start-up state.
// The thread that sends the crash report (0 until one does): the report goes out once per process.
std::atomic<uint32_t> g_crashReporter{0};
struct ObjectRegistry {
    void* head = nullptr;
};
ObjectRegistry* g_objectRegistry = nullptr;
StartupTraceFn g_startupTrace = nullptr;

void Trace(const char* what, const char* label) {
    if (g_startupTrace != nullptr) g_startupTrace(what, label);
}

void TraceCleanup(const char* label) { Trace("cleanup", label); }

// Row 2: the object registry.
void CreateObjectRegistry() { g_objectRegistry = new ObjectRegistry(); }
void FreeObjectRegistry() {
    delete g_objectRegistry;
    g_objectRegistry = nullptr;
}

// Row 21: the platform's component start-up has no counterpart here; the window state is cleared.
void InitWindowState() {
    g_cursorTimerId = 0;
    g_modeSwitching = false;
}
void ReleaseAnimationManagerAndComponents() { DestroyAnimationManager(); }

void InitFileManager() { FileManager::init(); }
void ShutdownFileManager() { FileManager::shutdown(); }
void LoadDefTablesStep() { LoadDefTables(); }
void LoadEquipConvStep() { LoadEquipConv(); }
/// Right after the localisation: the translation client starts, then the client's language code follows
/// the chosen language.
void InitClientLanguage() {
    TranslationClientStart();
    SetClientLanguageCode(GetLanguageCode());
}

// The start-up initialisers, in the order that later ones rely on: the file manager before every
// file reader, the data files before tile data, the client state (configuration) before the window.
constexpr StartupRow kStartupTable[] = {
    {"allocation tracking", InitAllocationTracking, ShutdownAllocationTracking, nullptr, nullptr},
    {"object registry", CreateObjectRegistry, FreeObjectRegistry, nullptr, nullptr},
    {"file manager", InitFileManager, ShutdownFileManager, nullptr, nullptr},
    {"spell tables", SpellTable, nullptr, nullptr, nullptr},
    {"cursor table", InitCursorTable, ShutdownCursors, nullptr, nullptr},
    {"display tables", InitDisplayTables, nullptr, nullptr, nullptr},
    {"world draw globals", InitWorldDrawGlobals, nullptr, nullptr, nullptr},
    {"world view state", InitWorldViewState, nullptr, nullptr, nullptr},
    {"message state", InitMessageState, ClearMessageMap, nullptr, nullptr},
    {"facet view", InitFacetView, nullptr, nullptr, nullptr},
    {"hues", LoadHues, FreeHues, nullptr, nullptr},
    {"bitmap fonts", InitFonts, FreeFonts, nullptr, nullptr},
    {"data-file cache name", InitDataFileTable, ShutdownDataFiles, nullptr, nullptr},
    {"data-file table", OpenDataFiles, nullptr, nullptr, nullptr},
    {"tile data", InitWorldModel, FreeTileData, nullptr, nullptr},
    {"body conversion", LoadBodyConvTable, nullptr, nullptr, nullptr},
    {"equipment conversion", LoadEquipConvStep, nullptr, nullptr, nullptr},
    {"alias tables", LoadDefTablesStep, DestroyDefTables, nullptr, nullptr},
    {"gump system", InitGumpSystem, ShutdownGumpSystem, nullptr, nullptr},
    {"main menu", nullptr, DestroyMainMenu, nullptr, nullptr},
    {"window state", InitWindowState, ReleaseAnimationManagerAndComponents, nullptr, nullptr},
    {"localisation", InitLocalisation, ShutdownLocalisation, nullptr, nullptr},
    {"translation client", InitClientLanguage, nullptr, nullptr, nullptr},
    {"client state", InitClientState, FreeClientState, nullptr, nullptr},
    {"sound state", InitSoundState, ShutdownDirectSound, ShutdownMusic, "music"},
    {"path search", InitPathSearch, FreePathSearch, nullptr, nullptr},
    {"flagged draw list", InitFlaggedDrawList, nullptr, nullptr, nullptr},
    {"house design cache", InitMultiCache, FreeMultiCache, nullptr, nullptr},
    {"house design state", nullptr, FreeCustomHouseState, nullptr, nullptr},
    {"unicode fonts", nullptr, FreeUnicodeFonts, nullptr, nullptr},
    {"weather", InitWeather, FreeWeather, nullptr, nullptr},
    {"animation data", LoadAnimData, FreeAnimData, nullptr, nullptr},
    {"lights", LoadLights, UnloadLights, nullptr, nullptr},
    {"mobile types", LoadMobileTypes, nullptr, nullptr, nullptr},
    {"context help", InitHelp, FreeHelp, nullptr, nullptr},
};

// The exit list holds plain functions; each row's clean-up is wrapped with its label for traces.
void RegisterCleanup(void (*fn)(), const char* label) {
    if (fn != nullptr) AtExit(fn, label);
}

// An exit through ExitProcess: no clean-ups run.
[[noreturn]] void RefuseStart(const char* caption, const char* text) {
    Platform::MessageBox(caption, text, Platform::MessageBoxButtons::Ok);
    Platform::ExitProcessNow(kRefusalExitCode);
}

void CheckPatcherAndSecondClient() {
    // 6. A running patcher always ends the client.
    if (Platform::NamedObjectExists(kPatcherMarker)) RefuseStart(kPatcherCaption, kPatcherText);
    // 7. A second client starting at the same moment. The marker is released at once.
    Platform::NamedObject marker;
    bool alreadyExisted = false;
    if (!marker.Create(kClientMarker, alreadyExisted) || alreadyExisted) AskSecondInstance();
    marker.Close();
}

void CheckColorDepth() {
    std::string error;
    if (!Platform::InitWindowSystem(&error)) LogFatal("Could not start the window system: %s", error.c_str());
    if (Platform::GetDesktopInfo().bitsPerPixel < 16) RefuseStart(kColorModeCaption, kColorModeText);
}

void ApplyWindowSizeRule() {
    const Platform::DesktopInfo desktop = Platform::GetDesktopInfo();
    if (desktop.width == 640 && desktop.height == 480) AllowWindowResize = false;
    if (desktop.width == 800 && desktop.height == 600 && std::strcmp(GetGamePlayWindowSize(), "800x600") == 0) {
        AllowWindowResize = false;
    }
}

void KillCursorTimerAtExit() { KillCursorTimer(); }

// The game connection's clean-up closes the connections and frees every socket, those queued for deletion
// too: a quit through the runtime's exit (`QuitGame`) skips the shut-down that would free them. After a
// normal end the shut-down has done it and this finds nothing left.
void CloseGameConnectionAtExit() { ShutdownClientSocket(); }

// A quit through the runtime's exit (`QuitGame`) leaves the window to the exit-time clean-ups: it goes
// before the runtime's own objects (the message queue among them) are torn down. After a normal end the
// shut-down has destroyed it already and this does nothing.
void DestroyMainWindowAtExit() { DestroyMainWindow(GetRuntimeExitCode()); }

void ShutDown(int exitCode) {
    // 1.-8. The long-lived objects, in this order.
    KillCursorTimer();
    DestroyMainMenu();
    DeletePlayerObject();
    DeleteInputWindow();
    ShutdownClientSocket();
    DeleteNetInfo();
    CloseMovie();
    CloseJournalSaveFile();
    ShutdownPlacementPreview();
    DeleteMessengerConnection();
    // The window, when a quit came from elsewhere than its closing, and the window system.
    DestroyMainWindow(exitCode);
    Platform::ShutdownWindowSystem();
}

}  // namespace

bool ObjectRegistryExists() { return g_objectRegistry != nullptr; }

void SetStartupTrace(StartupTraceFn trace) {
    g_startupTrace = trace;
    SetExitListTrace(trace != nullptr ? TraceCleanup : nullptr);
}

const StartupRow* GetStartupTable(int& count) {
    count = static_cast<int>(sizeof kStartupTable / sizeof kStartupTable[0]);
    return kStartupTable;
}

void RunStartupInitialisers() {
    for (const StartupRow& row : kStartupTable) {
        if (row.init != nullptr) {
            Trace("startup", row.label);
            row.init();
        }
        RegisterCleanup(row.cleanup, row.label);
        RegisterCleanup(row.secondCleanup, row.secondLabel);
        // The debug text screen is set up right after the object registry, outside the table, and freed
        // at exit.
        if (row.init == CreateObjectRegistry) {
            SetDebugScreenScrolling();
            RegisterCleanup(FreeDebugScreen, "debug screen");
        }
        // A quit asked for meanwhile (SIGTERM while a file box was up, say) ends the start-up here; the rows
        // that ran are cleaned up at exit.
        if (Platform::IsQuitPending()) return;
    }
}

void AskSecondInstance() {
    const auto answer =
        Platform::MessageBox(kSecondInstanceCaption, kSecondInstanceText, Platform::MessageBoxButtons::YesNo);
    if (answer == Platform::MessageBoxResult::No) Platform::ExitProcessNow(kRefusalExitCode);
}

void CrashReportFilter(const Platform::CrashInfo& info) {
    // The report goes out once, even when the filter runs again during the report.
    const uint32_t self = Platform::CurrentThreadId();
    uint32_t reporter = 0;
    if (g_crashReporter.compare_exchange_strong(reporter, self)) {
        // A report that hangs (a lock the stack walk waits for, a peer that takes nothing) must not keep
        // the process: the alarm ends it.
        Platform::ArmAlarm(10);
        SendCrashReport(&info, nullptr);
        Platform::ExitProcessNow(-1);
    }
    // A fault inside the report itself ends the process at once; a crash on another thread waits for the
    // report under way to end the process.
    if (reporter == self) Platform::ExitProcessNow(-1);
    for (;;) Platform::SleepMilliseconds(100);
}

int GetSplashArtId() {
    uint32_t mask = 0;
    std::string path = FileManager::getCurrentDir();
    path += kFeatureFlagsFileName;
    if (std::FILE* file = FileManager::openNoSearch(path.c_str(), "rb")) {
        unsigned char bytes[4] = {};
        if (FileManager::read(bytes, 1, 4, file) == 4) {
            mask = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        }
        FileManager::close(file);
    }
    SetFeatureMask(mask);
    return TextEqualsNoCase(GetLanguageCode(), "jpn") ? kSplashArtJapanese : kSplashArtDefault;
}

void OnSplashDone(int /*artId*/) {
    // 1. The main menu, which starts its music when music is on.
    OpenMainMenu();
    // 2. The intro movie on first launch, or when asked for.
    if (ShowIntroAnim || ClientFirstLaunch) CreateMovieGump("intro.bik", 3, 1);
    // 3. Language and speech hue.
    const int languageIndex = GetLanguageIndex();
    SetPlayerSpeechHue(kDefaultSpeechHue);
    const LanguageFontRow& fonts = GetLanguageFontRow(languageIndex);
    char number[16];
    // 4. First launch: the language's fonts and the window size.
    if (ClientFirstLaunch) {
        ApplyLanguageFontRow(fonts);
        std::snprintf(number, sizeof number, "%d", fonts.chatFont);
        WriteConfigKey(ConfigKey::ChatFontNumber, number, true);
        std::snprintf(number, sizeof number, "%d", fonts.barkFont);
        WriteConfigKey(ConfigKey::BarkFontNumber, number, true);
        WriteConfigKey(ConfigKey::GamePlayWindowSize, "800x600", true);
    }
    // 5. Korean and Japanese cannot use the larger Latin fonts.
    char value[64];
    const bool asian = languageIndex == 1 || languageIndex == 2;
    if (ReadConfigKey(ConfigKey::ChatFontNumber, value, sizeof value) && asian && std::atoi(value) > 2) {
        std::snprintf(number, sizeof number, "%d", fonts.chatFont);
        WriteConfigKey(ConfigKey::ChatFontNumber, number, false);
    }
    if (ReadConfigKey(ConfigKey::BarkFontNumber, value, sizeof value) && asian && std::atoi(value) > 2) {
        std::snprintf(number, sizeof number, "%d", fonts.barkFont);
        WriteConfigKey(ConfigKey::BarkFontNumber, number, false);
    }
    // 6. First launch is over.
    if (ClientFirstLaunch) WriteConfigKey(ConfigKey::ClientFirstLaunch, "no", true);
}

void ShowStartupSplash() { ShowSplashScreen(GetSplashArtId(), kSplashDurationMs, OnSplashDone); }

void UpdateMenuChecks() {
    SetMenuCheck(40124, IsObscenityFilterOn());
    SetMenuCheck(40073, IsMusicOn());
    SetMenuCheck(40074, IsSoundOn());
}

int WinMain(int argc, const char* const* argv, int showCommand) {
    // The calls up a floor and the packet handlers, before anything else runs.
    WireBoundaries();
    SetCommandLineArgs(argc, argv);

    // 1. A pending patch is handed over before anything else runs.
    if (PatchListExists() && ApplyPatchList()) return 0;
    // 2. The crash filter, and SIGTERM and SIGINT as quit requests.
    Platform::InstallCrashHandler(CrashReportFilter);
    Platform::InstallQuitSignals();
    // 3. The log, whose closing is the first clean-up.
    Trace("startup", "log");
    OpenLog();
    AtExit(CloseLog, "log");
    // 4. A running client's window.
    if (FindMainWindowClass()) AskSecondInstance();
    // 5. The initialisers. The debug text screen is set up right after the object registry.
    RunStartupInitialisers();
    if (Platform::IsQuitPending()) return 0;
    // 6.-8. Patcher, a client starting at the same moment, colour depth: refusals run no clean-ups.
    CheckPatcherAndSecondClient();
    CheckColorDepth();
    if (Platform::IsQuitPending()) return 0;
    // 9. The wait pointer while start-up goes on; clean-up of the cursor timer.
    Platform::SetWaitCursor(true);
    AtExit(KillCursorTimerAtExit, "cursor timer");
    // 10.-14. Objects that the window needs.
    CreatePlacementPreview();
    LoadObsceneWordList();
    ApplyWindowSizeRule();
    InitCursors();
    CreatePlayerObject(SavedPlayerSerial);
    LoadSkillNames();
    // 15.-16. The main window and the software cursor.
    CreateMainWindow(showCommand);
    AtExit(DestroyMainWindowAtExit, "main window");
    Trace("startup", "main window");
    SetSystemCursorShown(false);
    EnableSoftwareCursor();
    // 17.-20. Sound, music, sockets, the hardware survey, the messenger connection.
    InitDirectSound();
    InitMidiMusic();
    CreateNetInfo();
    HardwareSurvey();
    DeleteMessengerConnection();
    CreateMessengerConnection();
    // 21.-24. Accelerators, the world view, the speech line, the game connection.
    LoadAcceleratorTable();
    Platform::SetWaitCursor(false);
    CreateWorldViewGump();
    ResetGumpDC();
    CreateInputWindow();
    CreateClientSocket();
    AtExit(CloseGameConnectionAtExit, "game connection");
    // 25.-27. Menu checks, the loop's clock, and the exiting marker as the last clean-up.
    UpdateMenuChecks();
    ResetMainLoop();
    AtExit(MarkExiting, "exiting flag");
    // 28.-29. The splash screen, then the main loop until the quit message.
    ShowStartupSplash();
    Platform::KeepExitCleanUpsInThisProcess();
    Trace("startup", "main loop");
    const int exitCode = RunMainLoop();
    ShutDown(exitCode);
    return exitCode;
}
