#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/storage.h"

namespace backend {

// The version a player record holds before its first sync.
constexpr std::int32_t FRESH_VERSION = 1;

// What a device asks of syncData.
struct SyncRequest {
    std::int32_t SyncVersion = 0;
    bool IsOverride = false;
    std::string UserData;
};

// What the backend answers, and what it stores.
struct SyncDecision {
    std::int32_t ResponseCode = 0;  // 200 taken, 201 the cloud holds another copy
    std::int32_t SyncVersion = 0;   // the answer's version
    std::string CloudUserData;      // with 201: the cloud copy
    std::optional<SyncRecord> Store;
};

// The sync rule, fitted to the device's arithmetic: a device sends the version it holds plus one, and
// after a 200 it holds the answer's version plus one; after taking the cloud copy of a 201 it holds the
// answer's version. The backend keeps S, the version an up-to-date device holds.
//
//  - Nothing stored, or the request's version is S + 1 (the device holds S: it has seen the cloud copy
//    and only its own changes since): store the copy, S becomes the request's version, answer 200 with
//    S - 1, so that the device now holds S. A first sync sets S to at least FRESH_VERSION + 1: a fresh
//    player record holds FRESH_VERSION and sends FRESH_VERSION + 1, which must never be S + 1, or a new
//    install would overwrite a copy it has never seen.
//  - The request's version is S and its copy is the one stored: the device sent this very copy before
//    and lost the answer. Answer 200 with S - 1 again, store nothing; a conflict popup over the player's
//    own copy would help nobody, and nothing can be lost since the copies are equal.
//  - Any other version: answer 201 with the cloud copy and S, store nothing. Taking the copy makes the
//    device hold S, so its next sync is accepted.
//  - An override (the player chose the device's copy over the cloud's): store the copy, S becomes S + 1,
//    answer 200 with S - 1. Every other device holds at most the old S and meets a 201 at its next sync.
//    With nothing stored an override is a first sync.
//
// S only grows, and each accepted sync raises it, so a device whose version is S + 1 has seen every
// copy stored before: no device overwrites another's copy without the player choosing it.
SyncDecision DecideSync(const std::optional<SyncRecord>& stored, const SyncRequest& request,
                        std::int64_t now);

}  // namespace backend
