#pragma once

#include <cstdint>

#include "economy/catalogue_types.h"
#include "shell/big_number.h"

namespace game {

// Whether a growth curve's base is fixed or grows by one per level.
enum class PolynomialOption : std::int32_t { BaseLevel = 0, BaseLevelSumLevel = 1 };

template <>
struct EnumNames<PolynomialOption> {
    static constexpr const char* TypeName = "PolynomialOption";
    static constexpr EnumName<PolynomialOption> Names[] = {
        {PolynomialOption::BaseLevel, "BaseLevel"},
        {PolynomialOption::BaseLevelSumLevel, "BaseLevelSumLevel"}};
};

inline const char* ToString(PolynomialOption value) {
    return EnumToString(value);
}
inline std::optional<PolynomialOption> ParsePolynomialOption(std::string_view name) {
    return ParseEnum<PolynomialOption>(name);
}

// A growth curve as authored: value(level) = base + (GrowthRate * level)^Exponent, evaluated by the
// balancing helpers. Level and Value are only an authoring preview; the game recomputes values.
struct PolynomialData {
    float Base = 0.0f;
    float GrowthRate = 0.0f;
    float Exponent = 1.0f;
    std::int32_t Level = 0;
    BigNumber Value;
    game::PolynomialOption PolynomialOption = game::PolynomialOption::BaseLevel;
    bool IsInteger = false;
};

}  // namespace game
