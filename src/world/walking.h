// The player's walking: step requests, their confirmations and denials, the steps the server orders, the
// per-tick step animation with its view scroll, the steering of a piloted multi and the clock check.
#pragma once

#include <cstdint>

// Each request is tested locally (walkability.h), queued in the walk queue (walk_queue.h), sent at once and
// shown at once; the server later confirms it by its sequence number or denies it. The player object's
// position advances as steps are shown; the view centre is the confirmed position, moved one tile by each
// confirmed move. The world tick advances the shown step (`PlayerWalkTick`). Main thread only; packets go
// to the main connection.

// ---- Settings ----

/// The avoid-obstacles setting: a blocked step tries straight ahead and the sides. Off by default.
extern bool AvoidObstacles;
/// The keyboard run state that key and macro walking pass as the run argument (1 run, 0 walk, -1 run when
/// the mouse is away from the view centre).
extern int32_t KeyboardRunState;
/// The multi the player pilots (0: none). Steering replaces walking while it is set.
extern uint32_t PilotedMultiSerial;

// ---- Requests ----

/// `WalkCommand`: the step of keys and macros (screen direction 0-7); flag 0x40000000 routes it through
/// `WalkOrFollowStep`.
void WalkCommand(int32_t screenDirection, uint32_t flags);
/// "Stopped following." over the player when it follows a mobile, which it then forgets.
void StopClientFollow();
/// The world tick's step of walking (`AdvancePlayerStep`).
void PlayerWalkTick(uint32_t elapsedMs);
/// True when no requested step waits in the walk queue.
bool IsWalkQueueEmpty();
/// The frame clock of the last walk request.
uint32_t GetLastWalkRequestTime();
/// Asks for one step (screen direction 0-7; run 1, 0 or -1, -1 running when the mouse is away from the view
/// centre; check 1 applies the walkability test).
void RequestWalk(int32_t screenDirection, int32_t run, int32_t check);
/// The player's walking animation counter, and its advance by one.
int32_t GetPlayerWalkAnimFrame();
void AdvancePlayerWalkAnimFrame();
/// True while a step of the player is being shown (between its first and its last frame).
bool IsPlayerStepInProgress();
/// True when the step being shown is a running step.
bool IsPlayerStepRunning();
/// The walk scroll offsets of the step being shown (`SetWalkScrollOffset`), in pixels.
void GetWalkScrollOffset(int32_t* x, int32_t* y);
/// The altitude the player is drawn at during a step (its z while standing).
int32_t GetPlayerDrawZ();
/// Puts the player back where the server says; all -1 keeps the position just set and empties the queue.
void ResetPlayerPosition(int32_t sequence, int32_t x, int32_t y, int32_t z);
/// Clears the whole walk state (login, facet change, disconnection).
void ResetWalkState();
/// Clears the flag that suspends walking until the server confirms the position.
void ClearWalkBlocked();
/// Clears the flag of an outstanding resynchronisation request.
void ClearWalkResyncSent();
/// The server confirmed the step with the sequence (0x22).
void ConfirmWalk(uint8_t sequence);
/// Sends one resynchronisation request (unless one is outstanding), empties the queue and blocks walking.
void RequestWalkResync();
/// A step the server orders (0x97): queued as confirmed, nothing sent.
void ServerWalk(uint8_t direction);
/// Ticks per step of the player for a walking or running step (at least 1 is used by the callers).
int32_t GetStepFrames(int32_t run);
/// The view scroll of the step in a direction at a frame: (22a/n, -22a/n) for north and so on, less the
/// player's multi offset.
void SetWalkScrollOffset(int32_t direction, int32_t frame);
/// One world tick of the player's step.
void AdvancePlayerStep();

// ---- Steering a multi ----

/// Steers the piloted multi (screen direction 0-7, -1 stop; run as for `RequestWalk`): 0xBF 0x33 when the
/// direction or speed changed.
void SteerMulti(int32_t screenDirection, int32_t run);
/// Stops the piloted multi.
void StopSteeringMulti();

// ---- The fast-walk key store (the player's five slots; 0 marks a free slot) ----

/// Takes the first non-zero key and clears its slot; 0 when all are empty or there is no player.
uint32_t TakeFastWalkKey();
/// Stores the five keys into the player's slots of the same index.
void StoreFastWalkKeys(const uint32_t keys[5]);
/// Puts a key into the first free slot; a full store ignores it.
void AddFastWalkKey(uint32_t key);

// ---- Clock ----

/// The movement clock: milliseconds since 1970 of the system time.
using MovementClockFn = uint64_t (*)();
/// Serves tests: replaces the clock's source (null: the system time).
void SetMovementClockSource(MovementClockFn source);
uint64_t GetMovementClock();
/// Checks the server's three clock values against the movement clock (0xF2); a failed check sends one
/// clock report (0xF1) with the movement clock.
void OnClockSync(uint64_t t1, uint64_t t2, uint64_t t3);

// ---- Sounds of a hard landing ----

/// The random numbers that pick a landing sound; null: the runtime's.
using WalkRandomFn = uint32_t (*)();
/// Serves tests: replaces the source, so that a test knows which sound a landing plays.
void SetWalkRandomSource(WalkRandomFn source);
