// The dialog shown while a print job runs (modeless): the document's name and Cancel.
#include "resources/resource_tables.h"

namespace kiv {

namespace {

// Text 3 receives the document name, whose "&&" shows as one "&". The widest name,
// "Today's, Pending && Tickler Events", needs about 33 characters.
DialogTemplate PrinterBoxDialog() {
    using enum ControlKind;
    return DialogTemplate{
        "DLG_PRINTERBOX", "Date Kiv", 60, 50, 170, 58, kModalDialog, "", 0,
        {
            {101, CentredText, "Printing", 7, 8, 156, 8, CF_NONE},
            {3, CentredText, "", 7, 20, 156, 8, CF_NONE},
            {2, PushButton, "&Cancel", 60, 36, 50, 14, kFirstButtonFlags},
        }};
}

}  // namespace

const std::vector<DialogTemplate>& PrintDialogTemplates() {
    static const std::vector<DialogTemplate> dialogs{PrinterBoxDialog()};
    return dialogs;
}

}  // namespace kiv
