// Pending: calls into the mahjong table game that are not built yet (empty bodies).
#pragma once

struct JournalEntry;

/// Whether the mahjong game is open (its board window exists). Not built: never.
bool IsMahjongGameOpen();
/// The mahjong text window before the journal drops its oldest line: it moves past that line when it
/// shows it first.
void MahjongTextWindowDropping(JournalEntry* oldest);
/// The mahjong text window after a journal line: follows it unless locked, syncs its thumb, redraws.
void MahjongTextWindowFollow();
