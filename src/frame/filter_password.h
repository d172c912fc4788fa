// The password that locks the obscenity filter's settings: kept and stored as a salted hash, never as
// the password itself.
#pragma once

#include <string>
#include <string_view>

// The stored form is "pbkdf2-sha256$<iterations>$<salt, 32 hex digits>$<hash, 64 hex digits>"; an empty
// password stays empty. A value stored before the hash existed is the password itself (after the
// configuration's unscrambling): it is accepted once, and a right password then replaces it by its hash in
// memory and in the configuration file. Main thread only.

/// The stored form of a password: empty for an empty one, else a hash with a fresh random salt.
std::string HashFilterPassword(std::string_view password);
/// True when a text has the stored form's shape.
bool IsFilterPasswordHash(std::string_view stored);
/// Whether a typed password matches a stored value (a hash, or an old value compared byte for byte).
bool FilterPasswordMatches(std::string_view stored, std::string_view typed);

/// The lock's check against the configuration's password: true when the typed text is right. An old
/// value that matched is rewritten as its hash (memory and "kz.cfg").
bool CheckFilterPassword(std::string_view typed);
/// A new password for the lock, held as its hash at once (the file is written by the caller's Apply).
void SetFilterPassword(std::string_view password);
/// The value to write for `FilterPassword`: the stored form, as it is.
std::string GetFilterPasswordValue();
