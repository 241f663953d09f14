#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace backend {

// What the server takes from a player, checked again whatever the game checked before sending.
constexpr std::size_t MAX_EMAIL_LENGTH = 254;
constexpr std::size_t MIN_PASSWORD_BYTES = 6;
// Far beyond any password a person types, and short enough that hashing it costs nothing extra.
constexpr std::size_t MAX_PASSWORD_BYTES = 128;
constexpr std::size_t MIN_NICKNAME_LENGTH = 3;
constexpr std::size_t MAX_NICKNAME_LENGTH = 20;

// ^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$ and at most 254 characters.
bool IsValidEmail(std::string_view email);
// The address as accounts are told apart: in lower case, so "A@x.io" and "a@x.io" are one account.
std::string EmailKey(std::string_view email);
bool IsValidPassword(std::string_view password);
// 3 to 20 ASCII letters and digits. Nicknames need not be unique: guests' names repeat.
bool IsValidNickname(std::string_view nickname);

}  // namespace backend
