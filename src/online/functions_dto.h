#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/sync_dto.h"

namespace game {

struct TournamentUserDTO {
    std::string userId;
    std::string nickname;
    std::int32_t point = 0;
    std::int32_t badge = -1;  // none
};

struct TournamentDTO {
    std::vector<TournamentUserDTO> users;
    std::int32_t league = 0;
    std::int32_t finishTime = 0;
    std::string tournamentId;
};

struct GetTournamentResponseDTO : FunctionsResponseDTO {
    std::optional<TournamentDTO> Tournament;
    bool isRemoved = false;
};

struct JoinTournamentResponseDTO : FunctionsResponseDTO {
    std::optional<TournamentDTO> Tournament;
};

struct ClaimTournamentResponseDTO : FunctionsResponseDTO {
    std::int32_t order = 0;
    std::int32_t league = 0;
    std::int32_t code = 0;
    std::optional<TournamentDTO> tournament;
};

struct UpdateTournamentResponseDTO : FunctionsResponseDTO {};
struct SetNicknameResponseDTO : FunctionsResponseDTO {};
struct SetBadgeResponseDTO : FunctionsResponseDTO {};

// Reads a backend answer's JSON text. Members that are absent or of the wrong type keep their defaults
// (the latter with a log line); nullopt when the text is not a JSON object. Never throws.
template <class T>
std::optional<T> ReadFunctionsResponse(std::string_view text);

extern template std::optional<SyncResponseDTO> ReadFunctionsResponse(std::string_view);
extern template std::optional<GetTournamentResponseDTO> ReadFunctionsResponse(std::string_view);
extern template std::optional<JoinTournamentResponseDTO> ReadFunctionsResponse(std::string_view);
extern template std::optional<ClaimTournamentResponseDTO> ReadFunctionsResponse(std::string_view);
extern template std::optional<UpdateTournamentResponseDTO> ReadFunctionsResponse(std::string_view);
extern template std::optional<SetNicknameResponseDTO> ReadFunctionsResponse(std::string_view);
extern template std::optional<SetBadgeResponseDTO> ReadFunctionsResponse(std::string_view);

}  // namespace game
