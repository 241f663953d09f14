#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "profile/user.h"

namespace game {

// The stored text of the player record: one compact JSON object, members in declaration order.
std::string WriteUserText(const User& user);
// The same as a document, for tools and tests.
nlohmann::ordered_json WriteUserJson(const User& user);

// Starts from a default record and overwrites the members present, so a record from an older build keeps
// the defaults of members added since. A member of the wrong type keeps its default (one log line each).
// nullopt when the text is not a JSON object at all. Never throws.
std::optional<User> ReadUserText(std::string_view text);
void ReadUserJson(const nlohmann::json& json, User& user);

}  // namespace game
