// The target cursor of text commands and other requesters: the targeting flag, the cursor shown, and the
// answer that the next target goes to. Defined with the key commands (net/handlers/play_commands.cpp),
// above the gumps that ask for targets. Main thread only.
#pragma once

#include <cstdint>

class CObj;
class CDrawItem;

/// The answer a target cursor gives with the targeted object (null for a location or a cancel).
using TargetCursorAnswer = void (*)(CObj* target);
/// `BeginTargetCursor`: the targeting flag set, the target cursor (19) shown; the next target of the kind
/// goes to the answer (null: to the pending text command).
void BeginTargetCursor(int targetKind, TargetCursorAnswer answer);
/// `EndTargetCursor`: the targeting flag cleared, the default pointer (17) back; a multi placement preview
/// is refreshed, or cleared when refreshing it does nothing.
void EndTargetCursor();
/// The targeting flag.
bool IsTargetCursorActive();
/// The kind and answer of the target cursor that is up.
int GetTargetCursorKind();
TargetCursorAnswer GetTargetCursorAnswer();
/// Cancels a target request: the pending text command is forgotten and the cursor ends.
void CancelTargetRequest();

// The server's target cursor and its answer (net/handlers/target_handlers.cpp).
/// The open server cursor's type: 0 neutral, 1 harmful, 2 helpful (0 without a server cursor).
int GetTargetCursorType();
/// True when the open target cursor lets a location be chosen.
bool TargetCursorAsksLocation();
/// A pick of the world view for the open cursor (an object, land or static tile; null: nothing): the server
/// target's answer, a text command's completion, or the requester's answer.
void AnswerTargetCursor(CDrawItem* target);
/// `CancelTargetCursor`: the cancel answer to a server target, or the end of a text command's target.
void CancelTargetCursor();
/// The targeting flag as the world's drawing reads it; the serials the server marks.
bool IsTargetCursorTargeting();
bool IsServerMarkedSerial(uint32_t serial);
