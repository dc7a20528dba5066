// The option dialogs: what the program does after the start-up check, and the weekend days.
#include "resources/resource_tables.h"

namespace kiv {

namespace {

// No system menu and no close box; "Cancel", not "Save", is the default push button. The
// radio buttons are not automatic and, like the group boxes, carry no tab stop.
DialogTemplate SetOptionsDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_SETOPTIONS", "Program Options", 23, 31, 192, 146, kModalDialogNoMenu, "", 0,
        {
            {101, GroupBox, "Program Display Option", 13, 8, 165, 68, CF_NONE},
            {701, RadioButton, "Check Date And Quit", 23, 23, 108, 12, CF_GROUP},
            {702, RadioButton, "Check Date And Display As Icon", 23, 39, 136, 12, CF_NONE},
            {703, RadioButton, "Check Date And Display At Normal Size", 23, 55, 148, 13, CF_NONE},
            {105, GroupBox, "Notification Option", 13, 84, 165, 30, CF_NONE},
            {704, RadioButton, "Notify When No Notice Found", 23, 96, 116, 12, CF_GROUP},
            {1, PushButton, "&Save", 44, 124, 40, 14, kFirstButtonFlags},
            {2, DefPushButton, "&Cancel", 107, 124, 40, 14, kButtonFlags},
        }};
}

// The boxes run Monday to Sunday from top to bottom: box 100 + k is weekday k for k = 1..6,
// and 107 is Sunday.
DialogTemplate WeekendDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_WEEKEND", "Weekend Days", 114, 15, 111, 153, kModalDialog, "", 0,
        {
            {101, CheckBox, "Monday", 33, 7, 53, 14, kFirstButtonFlags},
            {102, CheckBox, "Tuesday", 33, 24, 53, 14, kButtonFlags},
            {103, CheckBox, "Wednesday", 33, 41, 53, 14, kButtonFlags},
            {104, CheckBox, "Thursday", 33, 58, 53, 14, kButtonFlags},
            {105, CheckBox, "Friday", 33, 75, 53, 14, kButtonFlags},
            {106, CheckBox, "Saturday", 33, 92, 53, 14, kButtonFlags},
            {107, CheckBox, "Sunday", 33, 109, 53, 14, kButtonFlags},
            {1, DefPushButton, "&Save", 6, 131, 47, 15, kFirstButtonFlags},
            {2, PushButton, "&Cancel", 59, 131, 47, 15, kButtonFlags},
        }};
}

}  // namespace

const std::vector<DialogTemplate>& SettingsDialogTemplates() {
    static const std::vector<DialogTemplate> dialogs{SetOptionsDialog(), WeekendDialog()};
    return dialogs;
}

}  // namespace kiv
