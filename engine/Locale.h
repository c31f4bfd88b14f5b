// The device language as a two-letter code.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// "fr_FR.UTF-8" -> "fr", "de" -> "de", "C" or "" -> "".
std::string languageCode(std::string_view locale);
// From LC_ALL, LC_MESSAGES, LANG: the first one set and not empty.
std::string languageFromEnvironment();

}  // namespace eng
