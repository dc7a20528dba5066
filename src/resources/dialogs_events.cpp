// The dialogs of today's check and of the event lists: one event, the list of due events,
// the event list of a file, and the two questions that choose what the list shows.
#include "resources/resource_tables.h"

namespace kiv {

namespace {

// One event, system-modal. The group box "Notice" and the button "Delete && Save" share
// the id 210; only the button sends commands. No system menu: nothing but the three
// buttons closes it.
DialogTemplate ShowDateDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_SHOWDATE", "Event", 40, 30, 222, 117, kModalDialogNoMenu | DS_SYSMODAL, "", 0,
        {
            {210, GroupBox, "Notice", 7, 4, 208, 26, CF_NONE},
            {204, CentredText, "", 12, 15, 198, 9, CF_NONE},
            {209, GroupBox, "Date", 7, 33, 208, 26, CF_NONE},
            {203, CentredText, "", 12, 44, 198, 9, CF_NONE},
            {208, GroupBox, "Early Notification", 7, 62, 101, 26, CF_NONE},
            {202, CentredText, "", 12, 73, 91, 9, CF_NONE},
            {207, GroupBox, "Record", 114, 62, 101, 26, CF_NONE},
            {201, CentredText, "", 119, 73, 91, 9, CF_NONE},
            {220, PushButton, "&Delete Only", 7, 96, 64, 14, kFirstButtonFlags},
            {210, PushButton, "Delete && &Save", 79, 96, 64, 14, kButtonFlags},
            {221, DefPushButton, "D&on't Delete", 151, 96, 64, 14, kButtonFlags},
        }};
}

// The due and pending events of today, and the events of one calendar day. A line is 14
// columns of date and up to 42 characters of notice: 56 fixed-pitch characters.
DialogTemplate MultiDatesDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_MULTIDATES", "Current and Pending Events", 30, 20, 258, 145, kModalDialogNoMenu,
        "Terminal", 9,
        {
            {104, GroupBox, "", 5, 2, 248, 20, CF_NONE},
            {103, LeftText, "", 7, 10, 242, 8, CF_NONE},
            {302, ListBox, "", 5, 26, 248, 92, kLineListFlags},
            {1, DefPushButton, "&Continue", 104, 124, 50, 14, kFirstButtonFlags},
        }};
}

// The events of a file, to edit, delete or view; the caption follows the operation. A
// line is 21 columns of number, date and early notice, then up to 42 characters of
// notice: 63 fixed-pitch characters.
DialogTemplate ListDateDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_LISTDATE", "Event List", 20, 20, 286, 145, kModalDialog, "Terminal", 9,
        {
            {104, GroupBox, "", 5, 2, 276, 20, CF_NONE},
            {103, LeftText, "", 7, 10, 270, 8, CF_NONE},
            {302, ListBox, "", 5, 26, 276, 92, kLineListFlags},
            {2, DefPushButton, "&Cancel", 118, 124, 50, 14, kFirstButtonFlags},
        }};
}

// Which events the list shows: all, or those of one day, month or year.
DialogTemplate SearchDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_SEARCH", "Date List Parameter", 60, 40, 150, 94, kModalDialog, "", 0,
        {
            {115, RadioButton, "Display All Events", 20, 10, 116, 10, kFirstButtonFlags},
            {114, RadioButton, "Display Events By Day", 20, 24, 116, 10, CF_NONE},
            {110, RadioButton, "Display Events By Month", 20, 38, 116, 10, CF_NONE},
            {111, RadioButton, "Display Events By Year", 20, 52, 116, 10, CF_NONE},
            {1, DefPushButton, "&Continue", 18, 72, 50, 14, kFirstButtonFlags},
            {2, PushButton, "C&ancel", 82, 72, 50, 14, kButtonFlags},
        }};
}

// The value of the day, month or year asked for. The labels are set by the date order
// when the dialog opens; only the field of the part asked for is enabled.
DialogTemplate GetSearchDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_GETSEARCH", "Search Options", 70, 40, 130, 90, kModalDialog, "", 0,
        {
            {301, RightText, "Month", 24, 12, 40, 8, CF_NONE},
            {304, Edit, "", 68, 10, 32, 12, kEditFlags | CF_GROUP},
            {302, RightText, "Day", 24, 30, 40, 8, CF_NONE},
            {305, Edit, "", 68, 28, 32, 12, kEditFlags},
            {303, RightText, "Year", 24, 48, 40, 8, CF_NONE},
            {306, Edit, "", 68, 46, 32, 12, kEditFlags},
            {1, DefPushButton, "&OK", 17, 68, 44, 14, kFirstButtonFlags},
            {2, PushButton, "&Cancel", 69, 68, 44, 14, kButtonFlags},
        }};
}

}  // namespace

const std::vector<DialogTemplate>& EventDialogTemplates() {
    static const std::vector<DialogTemplate> dialogs{
        ShowDateDialog(), MultiDatesDialog(), ListDateDialog(), SearchDialog(), GetSearchDialog(),
    };
    return dialogs;
}

}  // namespace kiv
