// The chat translation client: hands lines in another language to a translation program on this computer
// over a local TCP connection and passes each answer to the callback of whoever asked (overhead speech,
// labels clicked for a translation, the GM chat window). Also keeps the translation settings of "kz.cfg".
//
// Main thread only. Requests live in the client until their answer has been handed on, the requester
// cancels them, or the connection ends; a window that asked must cancel its requests when it closes.
#pragma once

#include <cstdint>

/// Called once when the answer to a request arrives, from `TranslationPump` on the main thread. `prefix` is
/// the request's prefix text ("" when none was given), `translated` the answer's text; neither pointer
/// outlives the call. The callback may make or cancel requests.
using TranslationCallback = void (*)(void* userData, void* owner, const char16_t* prefix,
                                     const char16_t* translated);

/// Asks for a translation of `text` from the language of the last successful
/// `SetTranslationSourceLanguage` into the client's language. Returns the request number (1 or more),
/// or -1 when refused: the client is not started or not enabled, no translation program answers, the
/// source language is the client's, the text is null, or too many requests wait to be sent.
int32_t RequestTranslation(const char16_t* prefix, const char16_t* text, TranslationCallback callback, void* userData,
                           void* owner);
// The client never calls the 8-bit form: every requester holds UTF-16 text.
/// The same for 8-bit texts (each byte becomes one code unit).
int32_t RequestTranslationNarrow(const char* prefix, const char* text, TranslationCallback callback, void* userData,
                                 void* owner);
/// Forgets every waiting request whose owner or user data is `ownerOrUserData`: its callback never runs,
/// and its answer, should it come, is dropped quietly. Null cancels nothing.
void CancelTranslationRequests(const void* ownerOrUserData);

/// Remembers the language of the line about to be translated: false for a null or empty code and for a
/// code whose first two letters are the client language's (ignoring letter case), true otherwise.
bool SetTranslationSourceLanguage(const char* code);

/// Starts the client once (later calls do nothing). With translation enabled, a server address that is not
/// this computer is refused with a message box, and requests are then refused.
void TranslationClientStart();
/// Ends the connection, forgets the translator name and clears `ClientLanguageCode`; callbacks of waiting
/// requests do not run.
void TranslationClientStop();
/// The main loop's call after every message: connects to the local translation program (again every
/// 5 seconds while it does not answer) and hands on the answers that arrived.
void TranslationPump();
/// Takes what the connection has received and hands on every complete answer.
void PollTranslationReplies();
/// Ends the connection and forgets every waiting request.
void TranslationClientClose();
// The client never calls it: every requester passes a callback.
/// The result (prefix and translation) of a finished request that had no callback, or null; null also
/// while the client is not started or not enabled.
const char16_t* GetTranslationResult(int32_t number);

/// Automatic translation (received lines are translated as they arrive) and translation on request (a
/// line is translated when the player clicks it); the configuration and the options window set them.
bool IsAutomaticTranslation();
bool IsTranslationOnRequest();
void SetTranslationFlags(bool automatic, bool onRequest);
/// Applies one translation key of "kz.cfg" (`TranslationServer` .. `TranslationServerAutomatic`).
void ApplyTranslationConfigKey(int32_t key, const char* value);
/// Reads `TranslationServerIPAddress`: four groups of one to three digits (each at most 255) with full
/// stops between them, a comma and a port of four or five digits (at most 65535) that no further digit
/// follows. False, leaving the outputs alone, for any other text.
bool ParseTranslationServerAddress(const char* text, uint32_t& address, uint16_t& port);
// Serves tests.
/// Back to the state before start-up, with the connection closed and the settings at their defaults
/// (tests; the program has one run).
void ResetTranslationClient();

/// Received speech: with automatic translation on and a line in another language than the client's, asks
/// for its translation, whose answer shows the line over the speaker. True when the request was taken; a
/// request dropped unanswered (the connection closed, or newer requests pushed it out) shows the line as
/// it was said.
bool RequestSpeechTranslation(uint32_t serial, uint8_t mode, uint16_t hue, uint16_t font, const char* languageCode,
                              const char* name, const char16_t* text);
/// A label's translation on request: `reply` gets `data` and the translated text.
void RequestLabelTranslation(const char16_t* text, void (*reply)(uint32_t data, const char16_t* translated),
                             uint32_t data);

// Serves tests: lets a test see the link and its waiting requests.
/// Whether the connection to the translation program stands (requests are taken only then).
bool IsTranslationConnected();
/// The number of requests waiting for their answer (sent or not).
int32_t PendingTranslationCount();
