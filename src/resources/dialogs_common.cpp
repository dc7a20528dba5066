// The about box and the two pages that tell how to get the window back after "check and
// quit". The three share one dialog procedure; the code asks for them by lower-case names.
#include "resources/resource_tables.h"

namespace kiv {

namespace {

// A dialog frame and no caption. Between the program icon and the button, and below the
// button, stand Kiv's own lines; the last one sits beside the logo. "Kiv" is 8 units high
// so that it ends where the date line begins.
DialogTemplate AboutDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_ABOUT", "", 69, 7, 148, 182, DS_MODALFRAME, "", 0,
        {
            {100, CentredText, "Kiv", 0, 5, 148, 8, CF_NONE},
            {111, CentredText, "02/02/93", 0, 13, 148, 11, CF_NONE},
            {110, Icon, "prog_icon", 65, 24, 17, 17, CF_NONE},
            {kStaticId, CentredText, "A Personal Date Reminder", 0, 73, 148, 8, CF_NONE},
            {kStaticId, CentredText, "Events, Ticklers And", 0, 81, 148, 8, CF_NONE},
            {kStaticId, CentredText, "Time Logs", 0, 90, 148, 8, CF_NONE},
            {kStaticId, CentredText, "For The Linux Desktop", 0, 98, 148, 8, CF_NONE},
            {1, DefPushButton, "&Ave Atque Vale", 37, 110, 72, 14, kFirstButtonFlags},
            {kStaticId, CentredText, "Written By", 0, 129, 148, 8, CF_NONE},
            {kStaticId, CentredText, "The Kiv Developers", 0, 138, 148, 8, CF_NONE},
            {kStaticId, CentredText, "Free To Share", 0, 147, 148, 8, CF_NONE},
            {kStaticId, Icon, "LOGO", 19, 162, 16, 16, CF_NONE},
            {kStaticId, CentredText, "Never Miss A Date", 40, 166, 104, 12, CF_NONE},
        }};
}

// In the texts "\n" breaks a line and "\t" is a tab. The double blanks after full stops
// and the wording ("is normally ran") are kept as the pages have always read.
DialogTemplate HowDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_HOW", "How", 18, 30, 173, 147, kModalDialogNoMenu, "", 0,
        {
            {2, LeftText,
             "'Kiv' is a program to keep track of important dates.  It is designed to "
             "run at boot time and could be used for such things as, notifying you "
             "when it is time to backup your hard disk or that your Aunt Mildred's "
             "birthday is in 5 days.",
             9, 5, 150, 49, CF_NONE},
            {3, LeftText,
             "'Kiv' is normally ran when your desktop is first started. Type the "
             "following line once in a terminal window\n\n\t   kiv --autostart on"
             "\n\nThis will run the program at every log in and check for dates.",
             9, 58, 151, 64, CF_NONE},
            {1, DefPushButton, "&Continue", 51, 123, 63, 16, kFirstButtonFlags},
        }};
}

DialogTemplate How2Dialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_HOW2", "How", 18, 30, 163, 151, kModalDialogNoMenu, "", 0,
        {
            {2, LeftText,
             "If you have set your options so the program checks for events and then "
             "quits, you will have to run 'Kiv' from a terminal window to reset the "
             "'Kiv' options.  To do this, type:\n\n                   "
             "kiv --data-dir N",
             4, 5, 154, 63, CF_NONE},
            {3, LeftText,
             "This will reset 'Kiv' to the (N)ormal setting where it checks for "
             "events and leaves the window open.  After doing this, you may have to "
             "reset the options if you want to go back to the 'Check and Quit' "
             "setting.",
             4, 68, 154, 40, CF_NONE},
            {1, DefPushButton, "&Finem Respice", 34, 119, 89, 17, kFirstButtonFlags},
        }};
}

}  // namespace

const std::vector<DialogTemplate>& CommonDialogTemplates() {
    static const std::vector<DialogTemplate> dialogs{AboutDialog(), HowDialog(), How2Dialog()};
    return dialogs;
}

}  // namespace kiv
