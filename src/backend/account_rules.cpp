/*
 * Stateless checks and normalisation of what players type for their accounts.
 */
#include "backend/account_rules.h"

#include <regex>

namespace backend {
namespace {

bool IsAsciiLetterOrDigit(char c) {
    // Plain ranges do not depend on the locale, and bytes of non-ASCII characters fail them.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool IsValidEmail(std::string_view email) {
    // The length comes first, so the pattern never runs on more than 254 characters.
    if (email.empty() || email.size() > MAX_EMAIL_LENGTH) return false;
    static const std::regex PATTERN(R"(^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$)");
    return std::regex_match(email.begin(), email.end(), PATTERN);
}

std::string EmailKey(std::string_view email) {
    std::string key(email);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

bool IsValidPassword(std::string_view password) {
    // Counts bytes, not characters: three two-byte UTF-8 letters already reach the minimum of 6.
    return password.size() >= MIN_PASSWORD_BYTES && password.size() <= MAX_PASSWORD_BYTES;
}

bool IsValidNickname(std::string_view nickname) {
    if (nickname.size() < MIN_NICKNAME_LENGTH || nickname.size() > MAX_NICKNAME_LENGTH) return false;
    for (char c : nickname)
        if (!IsAsciiLetterOrDigit(c)) return false;
    return true;
}

}  // namespace backend
