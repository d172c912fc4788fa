// The one place where the program's upper floors claim the slots through which the lower floors call up.
#pragma once

/// Claims every slot of every boundary table, each for its one owner (start-up, before anything else runs),
/// and gives the net core's dispatch its packet handlers (`RegisterPacketHandlers`). Afterwards no slot is
/// unclaimed. The same claims again change nothing; another party's claim on a held slot is refused and
/// logged with both owners' names.
void WireBoundaries();

// The claims of one party at a time. `WireBoundaries` runs them all; tests run the ones whose floors they
// need, on tables reset first (a slot that has an owner refuses a second claim). No two groups claim the
// same slot.

/// The frame's debug text screen, set up when the log opens.
void WireDebugScreen();
/// The frame's own services: the configuration, the main window's title and display, the client version,
/// the audio lock, the pointer's game state, the keys.
void WireFrameServices();
/// The front end: its boxes for the net, the logout and the waiting box for the gump framework, the yes/no
/// box for the world view.
void WireFrontEnd();
/// The front end's table: what the front end asks of the frame and of the window floors beside it.
void WireFrontEndServices();
/// The resize grips of the journal, tips, message board, chat, party chat and profile windows: the front
/// end's grip actions, and the resize frame they open.
void WireResizeGrips();
/// The minimised-window grid of the gump framework.
void WireMinimizedGumps();
/// System lines: every floor's `ShowSystemMessage`.
void WireSystemMessages();
/// The renderer's gump pass and drawing context (the gump framework).
void WireGumpPass();
/// The world's pass for frame drawing: its objects, its pick, its placement preview, the update range of a
/// new view size.
void WireWorldPass();
/// Lighting and seasons: the world's light sources, cells, ghost and player for the renderer; the seasons,
/// light dirty areas and the circle of transparency for the world.
void WireWorldLighting();
/// The asset system's alias tables for the world's drawing, and the renderer's art records for them.
void WireWorldAliasTables();
/// The world's answers to the net, the asset system and received speech: object graphics, tile flags, art
/// patch redraws, the player and objects by serial, the word filter.
void WireWorldModel();
/// Overhead text labels (the game windows): for the world, the framework, received speech and system lines.
void WireOverheadTexts();
/// Name plates (the game windows) for the framework and the world.
void WireObjectHandles();
/// The equipment layer order (the game windows) for the world's drawing.
void WireLayerOrder();
/// The world view's hover record for the world's drawing.
void WireWorldView();
/// The tooltip and the amount splitter (the game windows) for the framework.
void WireToolTipsAndSplitter();
/// Carrying items: the amount window, the drag picture, the target lists and the paperdolls.
void WireCarriedItems();
/// The journal window (the server windows) for the framework.
void WireJournalWindow();
/// The shard chat window for the framework (art 1596), and the chat settings its received stanzas read.
void WireShardChat();
/// Container windows for the framework and the world.
void WireContainerWindows();
/// The bulletin board windows (message focus commit, summaries asked and lines removed as messages come and
/// go, windows of released boards) and the course map windows (raised on use, closed with their map).
void WireBoardAndCourseWindows();
/// The book windows: their focus commit, and their closing when the world releases their item.
void WireBookWindows();
/// The spellbook, the ability books and their icons: the world's redraws, the windows of a released
/// spellbook, and the desktop's icons and books.
void WireSpellbookWindows();
/// The secure trade windows for the framework's focus commit and the world.
void WireTradeWindows();
/// The shop and bill windows: the shop factory, the bill as the shop's companion, and the world's item
/// changes and serial test.
void WireShopWindows();
/// Server gumps (id, closable flag, reply, focus commit) for the framework.
void WireServerGumps();
/// Chat, mail and the translation client, as the lower floors ask them.
void WireChat();
/// The messenger protocol's table: the mail tables and windows, the page window, GM chat and its boxes,
/// the system lines (frame/messenger_wiring.cpp).
void WireMessenger();
/// The speech input line's display gump, party table, journal and shard chat roster (the chat boundary),
/// and the line itself for the windows that write it (the party window's buttons).
void WireSpeechLine();
/// The mahjong table's text window for the journal.
void WireMahjong();
/// The desktop layout's windows, main window and character files (frame/desktop_wiring.cpp).
void WireDesktopLayout();
/// The effect queue's sounds, recorded actions and sequence hand-on (frame/desktop_wiring.cpp).
void WireEffectsAndWeather();
/// The buff bar, its repository and the item property window and label (frame/buff_wiring.cpp).
void WireBuffsAndItemProperties();
/// The option store and the filter lock's password, as the options window asks them
/// (frame/options_wiring.cpp).
void WireOptionStore();
/// The agreement, tips and fighting-style windows (frame/small_windows_wiring.cpp).
void WireSmallWindows();
/// The macros' calls into the target system, the target answers and the war mode (frame/macro_wiring.cpp).
void WireMacros();
/// The world's claims on the connection, the windows and the house designer, and the settings kept on the server.
void WireWorldWindowsAndHouse();
/// The shard switch's calls from the net core: the player's state and the world for the world model, the
/// teleport line for the speech, the connection menu for chat (frame/shard_switch_wiring.cpp).
void WireShardSwitch();
