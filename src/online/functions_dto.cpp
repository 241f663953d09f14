/*
 * Turns the JSON text of a backend answer into a typed record. ReadFunctionsResponse parses the
 * text, fills the common members through ReadBase, then lets overload resolution pick the
 * ReadMembers that fits the record. Both go through Member, which looks a name up and hands its
 * value to the Read overload for the target's type. A bad member costs only itself: it is logged
 * and its target keeps what it held, so callers see defaults rather than an error.
 */
#include "online/functions_dto.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace game {
namespace {

using Json = nlohmann::json;

void WrongType(const char* name) {
    engine::Log::Warning("Backend answer member '{}' has the wrong type; ignored", name);
}

void Read(const Json& value, const char* name, bool& out) {
    if (value.is_boolean()) {
        out = value.get<bool>();
    } else {
        WrongType(name);
    }
}

// Accepts only integers that fit 32 bits. The parser stores non-negative integers as unsigned, so
// those are compared with HIGH as 64-bit values first: 3000000000 is refused instead of wrapping
// to a negative number. A float such as 5.0 is neither kind and counts as the wrong type.
void Read(const Json& value, const char* name, std::int32_t& out) {
    constexpr std::int64_t LOW = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t HIGH = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(HIGH)) {
            out = static_cast<std::int32_t>(value.get<std::uint64_t>());
            return;
        }
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= LOW && number <= HIGH) {
            out = static_cast<std::int32_t>(number);
            return;
        }
    }
    WrongType(name);
}

void Read(const Json& value, const char* name, std::string& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
    } else {
        WrongType(name);
    }
}

// Member can call only the overloads declared before it, since argument-dependent lookup does not
// look into the unnamed namespace. Without these declarations the record types would find no
// match.
void Read(const Json& value, const char* name, TournamentUserDTO& out);
void Read(const Json& value, const char* name, TournamentDTO& out);
void Read(const Json& value, const char* name, std::optional<TournamentDTO>& out);

template <class T>
void Member(const Json& object, const char* name, T& out) {
    const auto it = object.find(name);
    // A JSON null counts as absent: the default stays and nothing is logged.
    if (it == object.end() || it->is_null()) return;
    Read(*it, name, out);
}

void Read(const Json& value, const char* name, TournamentUserDTO& out) {
    if (!value.is_object()) return WrongType(name);
    Member(value, "userId", out.userId);
    Member(value, "nickname", out.nickname);
    Member(value, "point", out.point);
    Member(value, "badge", out.badge);
}

void Read(const Json& value, const char* name, TournamentDTO& out) {
    if (!value.is_object()) return WrongType(name);
    if (const auto it = value.find("users"); it != value.end() && !it->is_null()) {
        if (it->is_array()) {
            for (const Json& user : *it) {
                // An entry that is not an object is logged yet still appended as a default record,
                // so the list keeps the length and order of the array.
                TournamentUserDTO read;
                Read(user, "users", read);
                out.users.push_back(std::move(read));
            }
        } else {
            WrongType("users");
        }
    }
    Member(value, "league", out.league);
    Member(value, "finishTime", out.finishTime);
    Member(value, "tournamentId", out.tournamentId);
}

// The optional is filled only from an object: a null or mistyped tournament leaves it as it was,
// while an empty object gives a record of defaults.
void Read(const Json& value, const char* name, std::optional<TournamentDTO>& out) {
    TournamentDTO read;
    if (!value.is_object()) return WrongType(name);
    Read(value, name, read);
    out = std::move(read);
}

void ReadBase(const Json& json, FunctionsResponseDTO& dto) {
    Member(json, "success", dto.success);
    Member(json, "message", dto.message);
    Member(json, "serverTime", dto.serverTime);
}

void ReadMembers(const Json& json, SyncResponseDTO& dto) {
    Member(json, "responseCode", dto.responseCode);
    Member(json, "syncVersion", dto.syncVersion);
    Member(json, "userData", dto.userData);
}
void ReadMembers(const Json& json, GetTournamentResponseDTO& dto) {
    Member(json, "Tournament", dto.Tournament);
    Member(json, "isRemoved", dto.isRemoved);
}
void ReadMembers(const Json& json, JoinTournamentResponseDTO& dto) {
    Member(json, "Tournament", dto.Tournament);
}
void ReadMembers(const Json& json, ClaimTournamentResponseDTO& dto) {
    Member(json, "order", dto.order);
    Member(json, "league", dto.league);
    Member(json, "code", dto.code);
    Member(json, "tournament", dto.tournament);
}
// Serves the records that add no members of their own, through conversion to their base; for the
// others the exact overload wins.
void ReadMembers(const Json&, FunctionsResponseDTO&) {}

}  // namespace

template <class T>
std::optional<T> ReadFunctionsResponse(std::string_view text) {
    // The false argument turns parse exceptions off. Malformed text gives a discarded value, which
    // is not an object either.
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    T dto;
    ReadBase(json, dto);
    ReadMembers(json, dto);
    return dto;
}

// The template body is visible only here, so a new record type needs its own line in this list or
// its callers fail to link.
template std::optional<SyncResponseDTO> ReadFunctionsResponse(std::string_view);
template std::optional<GetTournamentResponseDTO> ReadFunctionsResponse(std::string_view);
template std::optional<JoinTournamentResponseDTO> ReadFunctionsResponse(std::string_view);
template std::optional<ClaimTournamentResponseDTO> ReadFunctionsResponse(std::string_view);
template std::optional<UpdateTournamentResponseDTO> ReadFunctionsResponse(std::string_view);
template std::optional<SetNicknameResponseDTO> ReadFunctionsResponse(std::string_view);
template std::optional<SetBadgeResponseDTO> ReadFunctionsResponse(std::string_view);

}  // namespace game
