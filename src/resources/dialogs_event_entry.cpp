// Entering an event: the date, early notice and notice; then its category; then its
// priority.
#include "resources/resource_tables.h"

namespace kiv {

namespace {

// The three date fields take their parts (and the labels their texts) from the date
// order when the dialog opens; each is wide enough for a four-digit year.
DialogTemplate EditDateDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_EDITDATE", "Add / Edit  Event", 40, 25, 220, 159, kModalDialog, "", 0,
        {
            {101, GroupBox, "Date", 7, 4, 206, 32, CF_NONE},
            {104, RightText, "Month", 12, 18, 28, 8, CF_NONE},
            {110, Edit, "", 42, 16, 26, 12, kEditFlags | CF_GROUP},
            {105, RightText, "Day", 76, 18, 28, 8, CF_NONE},
            {114, Edit, "", 106, 16, 26, 12, kEditFlags},
            {106, RightText, "Year", 140, 18, 28, 8, CF_NONE},
            {111, Edit, "", 170, 16, 26, 12, kEditFlags},
            {102, GroupBox, "Early Notice", 7, 40, 80, 30, CF_NONE},
            {112, Edit, "", 15, 52, 20, 12, kEditFlags},
            {107, LeftText, "Days", 39, 54, 40, 8, CF_NONE},
            {115, GroupBox, "Entry", 93, 40, 56, 30, CF_NONE},
            {116, CentredText, "", 98, 54, 46, 8, CF_NONE},
            {kStaticId, GroupBox, "Priority", 155, 40, 58, 30, CF_NONE},
            {507, CentredText, "", 160, 54, 48, 8, CF_NONE},
            {103, GroupBox, "Notice", 7, 74, 206, 28, CF_NONE},
            {113, Edit, "", 13, 86, 194, 12, kEditFlags},
            {kStaticId, GroupBox, "Catagory", 7, 106, 206, 26, CF_NONE},
            {508, LeftText, "", 13, 118, 194, 8, CF_NONE},
            {1, DefPushButton, "&Continue", 52, 138, 50, 14, kFirstButtonFlags},
            {2, PushButton, "C&ancel", 118, 138, 50, 14, kButtonFlags},
        }};
}

// Ten categories in two columns, each radio button beside its icon. Icons get a cell of
// 20 x 20 so that a 32-pixel picture fits whatever the dialog font.
DialogTemplate CategoryDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_CATAGORY", "Catagory", 20, 20, 272, 152, kModalDialog, "", 0,
        {
            {115, Icon, "NOTEPAD", 7, 7, 20, 20, CF_NONE},
            {102, Icon, "MEDICAL", 7, 31, 20, 20, CF_NONE},
            {105, Icon, "BILL", 7, 55, 20, 20, CF_NONE},
            {106, Icon, "INCOME", 7, 79, 20, 20, CF_NONE},
            {107, Icon, "COMPUTER", 7, 103, 20, 20, CF_NONE},
            {111, Icon, "BIRTHDAY", 139, 7, 20, 20, CF_NONE},
            {112, Icon, "LAW", 139, 31, 20, 20, CF_NONE},
            {113, Icon, "MEETING", 139, 55, 20, 20, CF_NONE},
            {114, Icon, "SPORTS", 139, 79, 20, 20, CF_NONE},
            {101, Icon, "VEHICLE", 139, 103, 20, 20, CF_NONE},
            {401, RadioButton, "General/Misc.", 31, 12, 100, 10, kFirstButtonFlags},
            {402, RadioButton, "Medical/Dental ", 31, 36, 100, 10, CF_NONE},
            {403, RadioButton, "Bill/Expenses", 31, 60, 100, 10, CF_NONE},
            {404, RadioButton, "Income/Wages", 31, 84, 100, 10, CF_NONE},
            {405, RadioButton, "Computer", 31, 108, 100, 10, CF_NONE},
            {406, RadioButton, "Birthday/Anniversary", 163, 12, 100, 10, CF_NONE},
            {407, RadioButton, "Legal/Court", 163, 36, 100, 10, CF_NONE},
            {408, RadioButton, "Meeting/Appointment", 163, 60, 100, 10, CF_NONE},
            {409, RadioButton, "Sports/Hobbies", 163, 84, 100, 10, CF_NONE},
            {410, RadioButton, "Vehicle/Travel", 163, 108, 100, 10, CF_NONE},
            {1, DefPushButton, "&Continue", 80, 131, 50, 14, kFirstButtonFlags},
            {2, PushButton, "C&ancel", 142, 131, 50, 14, kButtonFlags},
        }};
}

// The procedure draws the category's icon at pixel (86, 16), above the label 507, so the
// top of the dialog is left free for it. There is no button 502.
DialogTemplate PriorityDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_PRIORITY", "Display Priority", 60, 20, 116, 134, kModalDialog, "", 0,
        {
            {507, CentredText, "", 4, 32, 108, 8, CF_NONE},
            {500, RadioButton, " 5 (Highest Priority)", 12, 46, 96, 10, kFirstButtonFlags},
            {501, RadioButton, " 4", 12, 58, 96, 10, CF_NONE},
            {503, RadioButton, " 3", 12, 70, 96, 10, CF_NONE},
            {504, RadioButton, " 2", 12, 82, 96, 10, CF_NONE},
            {505, RadioButton, " 1 (Lowest Priority)", 12, 94, 96, 10, CF_NONE},
            {1, DefPushButton, "&Save", 10, 112, 44, 14, kFirstButtonFlags},
            {2, PushButton, "&Cancel", 62, 112, 44, 14, kButtonFlags},
        }};
}

}  // namespace

const std::vector<DialogTemplate>& EventEntryDialogTemplates() {
    static const std::vector<DialogTemplate> dialogs{
        EditDateDialog(), CategoryDialog(), PriorityDialog(),
    };
    return dialogs;
}

}  // namespace kiv
