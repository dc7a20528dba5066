// The category of an event: its code in the record, the label dialogs and printouts show,
// and the icon resource that stands for it.
#pragma once

#include <cstdint>
#include <string_view>

namespace kiv {

enum EventCategory : std::uint16_t {
    CategoryNone = 0,
    CategoryBill = 1,
    CategoryBirthday = 2,
    CategoryComputer = 3,
    CategoryIncome = 4,
    CategoryLegal = 5,
    CategoryMedical = 6,
    CategoryMeeting = 7,
    CategoryGeneral = 8,
    CategorySports = 9,
    CategoryVehicle = 10,
};

inline constexpr std::uint16_t kCategoryCount = 11;  // codes 0..10

struct EventCategoryInfo {
    std::uint16_t code;
    std::string_view label;  // empty for CategoryNone
    std::string_view icon;   // icon resource name; empty for CategoryNone
};

// The label and icon of a code; a code outside 0..10 (a damaged record) answers as
// CategoryNone, with an empty label and no icon.
const EventCategoryInfo& EventCategoryOf(std::uint16_t code);
std::string_view EventCategoryLabel(std::uint16_t code);
std::string_view EventCategoryIcon(std::uint16_t code);

// The category a name stands for, ignoring case: its label ("Bill/Expenses") or one word of
// it ("bill", "expenses", "general", "misc"); CategoryNone when no category has that name.
std::uint16_t EventCategoryNamed(std::string_view name);

}  // namespace kiv
