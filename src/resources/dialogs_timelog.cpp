// The client dialogs and the log listing.
#include "resources/resource_tables.h"

namespace kiv {

namespace {

// A line is a 7-character job number, two blanks, a name of up to 30 characters and a
// description of up to 30 in brackets: 73 fixed-pitch characters. "OK" starts disabled.
DialogTemplate ListJobDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_LISTJOB", "Jobs", 10, 20, 336, 149, kModalDialog, "", 0,
        {
            {103, GroupBox, "", 5, 2, 326, 120, CF_NONE},
            {106, LeftText, "Job Num  Job", 10, 9, 150, 8, CF_NONE},
            {302, ListBox, "", 9, 19, 318, 98, kLineListFlags},
            {1, DefPushButton, "&OK", 104, 128, 50, 14, kFirstButtonFlags},
            {2, PushButton, "&Cancel", 182, 128, 50, 14, kButtonFlags},
        }};
}

DialogTemplate JobTypeDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_JOBTYPE", "Work Type", 80, 40, 120, 77, kModalDialog, "", 0,
        {
            {701, RadioButton, "Person", 36, 10, 56, 10, kFirstButtonFlags},
            {702, RadioButton, "Company", 36, 24, 56, 10, CF_NONE},
            {703, RadioButton, "Project", 36, 38, 56, 10, CF_NONE},
            {1, DefPushButton, "&OK", 12, 56, 44, 14, kFirstButtonFlags},
            {2, PushButton, "&Cancel", 64, 56, 44, 14, kButtonFlags},
        }};
}

// The caption, the OK button's text and which fields are open follow the client's type
// and the operation.
DialogTemplate CompanyJobDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_COMPANYJOB", "Company", 50, 30, 205, 127, kModalDialog, "", 0,
        {
            {807, RightText, "Name:", 7, 10, 54, 8, CF_NONE},
            {801, Edit, "", 65, 8, 132, 12, kEditFlags | CF_GROUP},
            {808, RightText, "Contact:", 7, 26, 54, 8, CF_NONE},
            {802, Edit, "", 65, 24, 132, 12, kEditFlags},
            {809, RightText, "Phone:", 7, 42, 54, 8, CF_NONE},
            {803, Edit, "", 65, 40, 80, 12, kEditFlags},
            {810, RightText, "Description:", 7, 58, 54, 8, CF_NONE},
            {806, Edit, "", 65, 56, 132, 12, kEditFlags},
            {103, RightText, "Start Date:", 7, 76, 54, 8, CF_NONE},
            {804, LeftText, "", 65, 76, 60, 8, CF_NONE},
            {104, RightText, "Job Number:", 7, 90, 54, 8, CF_NONE},
            {805, LeftText, "", 65, 90, 60, 8, CF_NONE},
            {1, DefPushButton, "&OK", 46, 106, 50, 14, kFirstButtonFlags},
            {2, PushButton, "&Cancel", 108, 106, 50, 14, kButtonFlags},
        }};
}

// A line is a date, a time, the action and the span: 37 fixed-pitch characters. Only OK
// closes it, so it has no system menu.
DialogTemplate LogListDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_LOGLIST", "Log Times", 40, 20, 212, 161, kModalDialogNoMenu, "Helv", 10,
        {
            {101, GroupBox, "", 5, 2, 202, 18, CF_NONE},
            {102, LeftText, "Date       Time     Action   Total", 7, 9, 196, 8, CF_NONE},
            {302, ListBox, "", 5, 24, 202, 112, kLineListFlags},
            {1, DefPushButton, "&OK", 81, 141, 50, 14, kFirstButtonFlags},
        }};
}

}  // namespace

const std::vector<DialogTemplate>& TimeLogDialogTemplates() {
    static const std::vector<DialogTemplate> dialogs{
        ListJobDialog(), JobTypeDialog(), CompanyJobDialog(), LogListDialog(),
    };
    return dialogs;
}

}  // namespace kiv
