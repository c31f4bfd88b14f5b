// Locale strings to language codes.
#include "engine/Locale.h"

#include <cctype>
#include <cstdlib>

namespace eng {

std::string languageCode(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        // The first non-letter ends the code, so "pt-BR" gives "pt"; "POSIX" gives five letters,
        // which the length test below refuses.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.size() < 2 || code.size() > 3 || code == "c") return "";
    return code;
}

std::string languageFromEnvironment() {
    // LC_ALL=C yields "" even when LANG is fr_FR: a later variable is not consulted.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return languageCode(v);
    return "";
}

}  // namespace eng
