// The tickler dialogs: the weekday, the text, one tickler, and the list of ticklers.
#include "resources/resource_tables.h"

namespace kiv {

namespace {

// Monday to Saturday are 903 to 908; Sunday is 910 (there is no 909).
DialogTemplate OneWeekdayDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_ONEWEEKDAY", "Weekday", 80, 20, 110, 134, kModalDialog, "", 0,
        {
            {903, RadioButton, "Monday", 28, 8, 60, 10, kFirstButtonFlags},
            {904, RadioButton, "Tuesday", 28, 22, 60, 10, CF_NONE},
            {905, RadioButton, "Wednesday", 28, 36, 60, 10, CF_NONE},
            {906, RadioButton, "Thursday", 28, 50, 60, 10, CF_NONE},
            {907, RadioButton, "Friday", 28, 64, 60, 10, CF_NONE},
            {908, RadioButton, "Saturday", 28, 78, 60, 10, CF_NONE},
            {910, RadioButton, "Sunday", 28, 92, 60, 10, CF_NONE},
            {1, DefPushButton, "&OK", 8, 112, 44, 14, kFirstButtonFlags},
            {2, PushButton, "&Cancel", 58, 112, 44, 14, kButtonFlags},
        }};
}

// The caption follows the operation; the field takes up to 30 characters.
DialogTemplate TicklerEditDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_TICKLEREDIT", "Tickler Event", 60, 40, 170, 67, kModalDialog, "", 0,
        {
            {900, CentredText, "", 7, 8, 156, 8, CF_NONE},
            {102, LeftText, "Event", 7, 26, 24, 8, CF_NONE},
            {901, Edit, "", 34, 24, 129, 12, kEditFlags | CF_GROUP},
            {1, DefPushButton, "&Save", 30, 46, 50, 14, kFirstButtonFlags},
            {2, PushButton, "&Cancel", 90, 46, 50, 14, kButtonFlags},
        }};
}

// One tickler; the procedure sets the buttons' texts by the operation.
DialogTemplate OneTicklerDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_ONETICKLER", "Tickler", 60, 40, 160, 61, kModalDialog, "", 0,
        {
            {900, CentredText, "", 7, 8, 146, 8, CF_NONE},
            {911, CentredText, "", 7, 22, 146, 8, CF_NONE},
            {1, PushButton, "&Delete", 24, 40, 50, 14, kFirstButtonFlags},
            {2, DefPushButton, "&Continue", 86, 40, 50, 14, kButtonFlags},
        }};
}

// A line is an 11-character weekday and up to 30 characters of text: 41 fixed-pitch
// characters.
DialogTemplate ListTicklerDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_LISTTICKLER", "Tickler List", 50, 20, 194, 153, kModalDialog, "", 0,
        {
            {102, GroupBox, "", 5, 2, 184, 20, CF_NONE},
            {101, LeftText, "Weekday    Tickler", 7, 10, 178, 8, CF_NONE},
            {302, ListBox, "", 5, 26, 184, 100, kLineListFlags},
            {1, PushButton, "&Ok", 36, 132, 50, 14, kFirstButtonFlags},
            {2, DefPushButton, "&Cancel", 108, 132, 50, 14, kButtonFlags},
        }};
}

}  // namespace

const std::vector<DialogTemplate>& TicklerDialogTemplates() {
    static const std::vector<DialogTemplate> dialogs{
        OneWeekdayDialog(), TicklerEditDialog(), OneTicklerDialog(), ListTicklerDialog(),
    };
    return dialogs;
}

}  // namespace kiv
