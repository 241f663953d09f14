#pragma once

#include <nlohmann/json.hpp>

#include "profile/sync_dto.h"
#include "profile/user.h"

namespace game {

// The player record as the backend sync sees it: the user dictionary's keys in order, each mapped to its
// value (tables as plain objects, lists as arrays, crowns and potions split into mantissa and exponent).
using UserDictionary = nlohmann::ordered_json;

UserDictionary BuildUserDictionary(const User& user);

// The synchronised members of the record as a sync record.
SyncUserResponseDTO ToSyncUser(const User& user);

// Overwrites every member the dictionary lists, and RetentionDay, with the cloud copy's values; crowns
// and potions are rebuilt (and normalised) from mantissa and exponent. The device's episode attempts and
// daily tasks stay. SyncVersion is not touched: it travels beside the dictionary.
void ApplySyncUser(const SyncUserResponseDTO& dto, User& user);

}  // namespace game
