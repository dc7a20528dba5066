/*
 * Searches one fixed table of categories both ways: a code indexes it directly to reach the label
 * and icon, while a name is compared with each label in turn. Either way, input that fits no row
 * ends at CategoryNone.
 */
#include "store/category.h"

#include <array>
#include <cctype>
#include <string>

namespace kiv {

namespace {

// Rows must stay in code order without gaps, since EventCategoryOf uses the code as the index.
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

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

const EventCategoryInfo& EventCategoryOf(std::uint16_t code) {
    return code < kCategories.size() ? kCategories[code] : kCategories[CategoryNone];
}

std::string_view EventCategoryLabel(std::uint16_t code) { return EventCategoryOf(code).label; }

std::string_view EventCategoryIcon(std::uint16_t code) { return EventCategoryOf(code).icon; }

std::uint16_t EventCategoryNamed(std::string_view name) {
    std::string wanted = Lower(name);
    // Without this return an empty name would match "Computer", whose label has no slash and so
    // leaves second empty.
    if (wanted.empty()) return CategoryNone;
    for (const EventCategoryInfo& info : kCategories) {
        std::string label = Lower(info.label);
        if (label.empty()) continue;
        std::size_t slash = label.find('/');
        std::string first = label.substr(0, slash);
        std::string second = slash == std::string::npos ? "" : label.substr(slash + 1);
        // Lets "misc" match "General/Misc."; the whole label still matches only with its full
        // stop.
        if (!second.empty() && second.back() == '.') second.pop_back();
        if (wanted == label || wanted == first || wanted == second) return info.code;
    }
    return CategoryNone;
}

}  // namespace kiv
