#include "store/category.h"

#include <array>

namespace kiv {

namespace {

constexpr std::array<EventCategoryInfo, kCategoryCount> kCategories{{
    {CategoryNone, "", ""},
    {CategoryBill, "Bill/Expenses", "BILL"},
    {CategoryBirthday, "Birthday/Anniversary", "BIRTHDAY"},
    {CategoryComputer, "Computer", "COMPUTER"},
    {CategoryIncome, "Income/Wages", "INCOME"},
    {CategoryLegal, "Legal/Court", "LAW"},
    {CategoryMedical, "Medical/Dental", "MEDICAL"},
    {CategoryMeeting, "Meeting/Appointment", "MEETING"},
    {CategoryGeneral, "General/Misc.", "NOTEPAD"},
    {CategorySports, "Sports/Hobbies", "SPORTS"},
    {CategoryVehicle, "Vehicle/Travel", "VEHICLE"},
}};

}  // namespace

const EventCategoryInfo& EventCategoryOf(std::uint16_t code) {
    return code < kCategories.size() ? kCategories[code] : kCategories[CategoryNone];
}

std::string_view EventCategoryLabel(std::uint16_t code) { return EventCategoryOf(code).label; }

std::string_view EventCategoryIcon(std::uint16_t code) { return EventCategoryOf(code).icon; }

}  // namespace kiv
