#pragma once

// The named character references the optimizer turns into numeric ones.

#include "optimize/readertable.h"

#include <array>
#include <string_view>

namespace brevlin {

// name=number sign and decimal code ("eacute" = "#233"), in stored order. quot, amp, lt, gt
// and euro have no row, so those references stay as written.
extern const std::array<ReaderRow, 266> ReaderEntities;

// The value ("#" and decimal digits) of an entity name, matched exactly, case included;
// empty when the name has no row.
std::string_view ReaderEntityCodeOf(std::string_view name);

} // namespace brevlin
