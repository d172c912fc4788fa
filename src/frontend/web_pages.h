// The web pages the main menu's buttons open, and the main menu's fixed notice: our own addresses and text.
#pragma once

inline constexpr const char* kHomePageUrl = "https://www.veloria-online.example/";
inline constexpr const char* kAccountPageUrl = "https://accounts.veloria-online.example/";
inline constexpr const char* kSupportPageUrl = "https://support.veloria-online.example/";
inline constexpr const char* kRatingPageUrl = "https://www.veloria-online.example/rating/";

/// The one-line notice under the version line.
inline constexpr const char* kMainMenuNotice = "Veloria Online (c) Vantrel Worlds Online";
