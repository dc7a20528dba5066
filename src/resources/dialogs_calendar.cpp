// The month calendar and the dialog that sets the system date.
#include "resources/resource_tables.h"

namespace kiv {

namespace {

constexpr int kDayCells = 42;
constexpr int kCellsPerRow = 7;
constexpr int kCellWidth = 24;
constexpr int kCellHeight = 23;
constexpr int kGridLeft = 4;
constexpr int kGridTop = 21;

// The 42 day cells, six rows of seven from Sunday on; each cell's id is its number.
void AddDayCells(std::vector<ControlTemplate>& controls) {
    for (int cell = 0; cell < kDayCells; ++cell) {
        controls.push_back({cell, ControlKind::OwnerDraw, "",
                            kGridLeft + kCellWidth * (cell % kCellsPerRow),
                            kGridTop + kCellHeight * (cell / kCellsPerRow), kCellWidth, kCellHeight,
                            CF_NONE});
    }
}

// "Quit" has the id 2 (the cancel command), which cell 2 shares: a press of that cell
// must not close the calendar. The caption is replaced by the month shown.
DialogTemplate MonthDialog() {
    using enum ControlKind;
    DialogTemplate month{
        "DLG_MONTH", "September 9999", 30, 10, 176, 187, kModalDialog, "", 0,
        {
            // The heading spans the whole dialog: in the desktop's proportional font its
            // runs of blanks take nearly all of it, and the dialog is wide enough that its
            // last day keeps clear of the frame.
            {158, LeftText, "  Sun      Mon     Tue      Wed     Thur     Fri       Sat", 0, 3,
             176, 8, CF_NONE},
            // A rule of 84 hyphens: longer than the dialog is wide in any proportional
            // font, so it stays on its line and is cut at the edge.
            {159, LeftText, std::string_view("-----------------------------------------"
                                             "-------------------------------------------"),
             4, 11, 168, 8, CF_NOWORDWRAP},
        }};
    AddDayCells(month.controls);
    month.controls.push_back({2, DefPushButton, "&Quit", 63, 166, 50, 14, kFirstButtonFlags});
    month.controls.push_back({42, PushButton, "&Last Month", 10, 166, 50, 14, kButtonFlags});
    month.controls.push_back({43, PushButton, "&Next Month", 116, 166, 50, 14, kButtonFlags});
    return month;
}

// The fields start empty; their parts and the labels follow the date order. Cancel is the
// default push button, so Enter cancels.
DialogTemplate EnterDateDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_ENTERDATE", "Set System Date", 70, 40, 130, 90, kModalDialog, "", 0,
        {
            {104, RightText, "Month", 24, 12, 40, 8, CF_NONE},
            {501, Edit, "", 68, 10, 32, 12, kEditFlags | CF_GROUP},
            {105, RightText, "Day", 24, 30, 40, 8, CF_NONE},
            {502, Edit, "", 68, 28, 32, 12, kEditFlags},
            {106, RightText, "Year", 24, 48, 40, 8, CF_NONE},
            {503, Edit, "", 68, 46, 32, 12, kEditFlags},
            {1, PushButton, "&OK", 17, 68, 44, 14, kFirstButtonFlags},
            {2, DefPushButton, "&Cancel", 69, 68, 44, 14, kButtonFlags},
        }};
}

}  // namespace

const std::vector<DialogTemplate>& CalendarDialogTemplates() {
    static const std::vector<DialogTemplate> dialogs{MonthDialog(), EnterDateDialog()};
    return dialogs;
}

}  // namespace kiv
