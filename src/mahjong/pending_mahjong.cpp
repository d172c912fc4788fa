// Pending: empty bodies for the mahjong table game.
#include "mahjong/pending_mahjong.h"

#include "base/pending_calls.h"

bool IsMahjongGameOpen() { return false; }
void MahjongTextWindowDropping(JournalEntry*) { ReportPendingCall("MahjongTextWindowDropping"); }
void MahjongTextWindowFollow() { ReportPendingCall("MahjongTextWindowFollow"); }
