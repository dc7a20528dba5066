/*
 * Runs the dialogs through which a client is picked, given a type, and entered, edited or
 * confirmed for deletion. Results do not travel in the return value alone: the list leaves a job
 * number in SelectedRecord, while the other two dialogs work directly on the shared CurrentClient.
 * The caller sets OperationMode beforehand, and the type must be known before the client dialog
 * opens, since it decides which fields can be filled in. Nothing here writes kiv.cli; storing a
 * change is left to the caller after a result of 1.
 */
#include "resources/caption.h"
#include "timelog/client_dialogs.h"

#include "app/program.h"
#include "platform/files.h"
#include "platform/ui/ui.h"
#include "store/data_files.h"
#include "timelog/client_file.h"
#include "timelog/log_lines.h"

namespace kiv {

namespace {

// ---- The client list ------------------------------------------------------------------

// The live clients, each line carrying its job number. False when the list box ran out of
// room (the user was told).
bool FillClientLines(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    Files& files = kiv.files();
    FileHandle file = files.Open(kClientFileName, OpenMode::Read);
    // A file that cannot be opened gives an empty list, not a failure: false would make
    // OnClientListInit close the dialog.
    if (file == kFileError) return true;
    ClientBytes bytes{};
    bool room = true;
    // The first short read ends the loop, so a damaged partial last record never becomes a line.
    while (room && files.Read(file, bytes.data(), bytes.size()) == static_cast<std::int64_t>(bytes.size())) {
        ClientRecord client = DecodeClient(bytes.data());
        // Skips the header, record 0, as well as deleted clients, whose blanked records stay in
        // the file.
        if (client.inUse == 0) continue;
        int line = ui.ListAddString(dialog, kClientListBox,
                                    ClientListLine(client.number, client.name, client.description));
        if (line == LB_ERRSPACE) {
            ui.MessageBox(dialog, "Out Of Memory", kKivCaption, MbIcon::Stop, MbButtons::Ok);
            room = false;
        } else {
            // The number is tied to the index the list box returned, because deleted clients leave
            // gaps: with client 2 deleted, client 3 is only the second line added.
            ui.ListSetItemData(dialog, kClientListBox, line, client.number);
        }
    }
    files.Close(file);
    return room;
}

// Button and caption get the same word. In a mode other than these two both keep the text they
// already have.
void NameListFor(Program& kiv, WindowHandle dialog) {
    const char* name = nullptr;
    if (kiv.app.OperationMode == ModeDelete) name = "Delete";
    if (kiv.app.OperationMode == ModeLogOn) name = "Log on";
    if (!name) return;
    kiv.ui().SetDlgItemText(dialog, IDOK, name);
    kiv.ui().SetWindowText(dialog, name);
}

// SelectedRecord is reset first because an earlier pick has already put its job number there.
// Serves both Cancel and a list that could not be filled.
void EndClientList(Program& kiv, WindowHandle dialog) {
    kiv.app.SelectedRecord = -1;
    kiv.ui().EndDialog(dialog, 0);
}

// Returns false because it places the focus itself; true would let Windows give it to the default
// control.
bool OnClientListInit(Program& kiv, ClientListState& state, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    state.picked = false;
    NameListFor(kiv, dialog);
    ui.EnableDlgItem(dialog, IDOK, false);
    // The heading in the lines' own fixed-pitch font, so that each of its words stands over its column.
    ui.SetDlgItemFont(dialog, kClientListHeading, ui.GetStockFont(StockFont::SystemFixed));
    ui.SetDlgItemFont(dialog, kClientListBox, ui.GetStockFont(StockFont::SystemFixed));
    ui.SetCursor(CursorKind::Hourglass);
    bool filled = FillClientLines(kiv, dialog);
    ui.SetCursor(CursorKind::Arrow);
    ui.SetDlgItemFocus(dialog, kClientListBox);
    // A number left over from an earlier dialog must not pass for a pick in this one.
    kiv.app.SelectedRecord = -1;
    // The list box holds only some of the clients here, so the dialog ends with 0 instead of
    // offering them.
    if (!filled) EndClientList(kiv, dialog);
    return false;
}

// Runs at each change of the selection: the first one enables OK, later ones just replace the job
// number.
void OnClientPicked(Program& kiv, ClientListState& state, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    int line = ui.ListGetCurSel(dialog, kClientListBox);
    if (line < 0) return;
    if (!state.picked) {
        state.picked = true;
        ui.EnableDlgItem(dialog, IDOK, true);
        // The focus visits the button and comes straight back, so it ends in the list, where the
        // arrow keys go on moving the selection.
        ui.SetDlgItemFocus(dialog, IDOK);
        ui.SetDlgItemFocus(dialog, kClientListBox);
    }
    kiv.app.SelectedRecord = ui.ListGetItemData(dialog, kClientListBox, line);
}

// A double click confirms only once a line was picked. Its first click normally arrives as
// LBN_SELCHANGE beforehand, so SelectedRecord already holds the number when the dialog closes.
bool OnClientListCommand(Program& kiv, ClientListState& state, WindowHandle dialog, WParam id, LParam lParam) {
    if (id == IDOK) kiv.ui().EndDialog(dialog, 1);
    else if (id == IDCANCEL) EndClientList(kiv, dialog);
    else if (id == kClientListBox && CommandNotifyCode(lParam) == LBN_SELCHANGE) OnClientPicked(kiv, state, dialog);
    else if (id == kClientListBox && CommandNotifyCode(lParam) == LBN_DBLCLK && state.picked)
        kiv.ui().EndDialog(dialog, 1);
    return true;
}

// ---- The type dialog ------------------------------------------------------------------

struct TypeButton {
    int id;
    std::int16_t type;
};
// The type dialog loops over this table to clear, check and recognise its buttons. A type added
// here also needs its word in TypeWord, or the client dialog gets no caption for it.
constexpr TypeButton kTypeButtons[] = {{kTypePerson, ClientPerson},
                                       {kTypeCompany, ClientCompany},
                                       {kTypeProject, ClientProject}};

// OK stays closed until a type is clicked, so confirming implies that OnTypeClicked has set
// CurrentClient.type.
bool OnTypeInit(Program& kiv, WindowHandle dialog) {
    for (const TypeButton& button : kTypeButtons) kiv.ui().CheckDlgButton(dialog, button.id, false);
    kiv.ui().EnableDlgItem(dialog, IDOK, false);
    return true;
}

// Keeps the buttons exclusive by hand: all are cleared, then the clicked one is checked. A click
// on the button already checked changes nothing.
void OnTypeClicked(Program& kiv, WindowHandle dialog, const TypeButton& clicked) {
    Ui& ui = kiv.ui();
    if (ui.IsDlgButtonChecked(dialog, clicked.id)) return;
    for (const TypeButton& button : kTypeButtons) ui.CheckDlgButton(dialog, button.id, false);
    ui.CheckDlgButton(dialog, clicked.id, true);
    kiv.timelog.CurrentClient.type = clicked.type;
    ui.EnableDlgItem(dialog, IDOK, true);
}

bool OnTypeCommand(Program& kiv, WindowHandle dialog, WParam id) {
    for (const TypeButton& button : kTypeButtons)
        if (static_cast<int>(id) == button.id) OnTypeClicked(kiv, dialog, button);
    if (id == IDOK) kiv.ui().EndDialog(dialog, 1);
    if (id == IDCANCEL) {
        // A click has already written its type into CurrentClient, so Cancel has to take it back.
        kiv.timelog.CurrentClient.type = ClientNone;
        kiv.ui().EndDialog(dialog, 0);
    }
    return true;
}

// ---- The client dialog ----------------------------------------------------------------

struct ClientField {
    int edit;
    int label;
    // In characters, without the terminating zero, so that what fits the edit also fits the field
    // of the record.
    std::size_t limit;
    // A pointer to member lets one table serve both directions: client.*field.text is the name for
    // the first row and the contact for the second.
    std::string ClientRecord::*text;
};
constexpr ClientField kClientFields[] = {
    {kClientNameEdit, kClientNameLabel, kClientNameMax, &ClientRecord::name},
    {kClientContactEdit, kClientContactLabel, kClientContactMax, &ClientRecord::contact},
    {kClientPhoneEdit, kClientPhoneLabel, kClientPhoneMax, &ClientRecord::phone},
    {kClientDescriptionEdit, kClientDescriptionLabel, kClientDescriptionMax, &ClientRecord::description},
};

// Null for ClientNone or a damaged type; ShapeForMode then leaves the caption alone.
const char* TypeWord(std::int16_t type) {
    switch (type) {
    case ClientPerson: return "Person";
    case ClientProject: return "Project";
    case ClientCompany: return "Company";
    default: return nullptr;
    }
}

void CloseField(Program& kiv, WindowHandle dialog, int edit, int label) {
    kiv.ui().EnableDlgItem(dialog, edit, false);
    kiv.ui().EnableDlgItem(dialog, label, false);
}

// A person has no contact; a project has neither phone nor contact.
void OpenFieldsOfType(Program& kiv, WindowHandle dialog, std::int16_t type) {
    // Fields are only closed, never reopened, so this relies on a freshly created dialog. A
    // company keeps all four open.
    if (type == ClientPerson || type == ClientProject) CloseField(kiv, dialog, kClientContactEdit, kClientContactLabel);
    if (type == ClientProject) CloseField(kiv, dialog, kClientPhoneEdit, kClientPhoneLabel);
}

// Deletion closes all the fields whatever the type; editing and adding close only those the type
// lacks. A project in ModeEdit gets the caption "Edit Project" with contact and phone closed.
void ShapeForMode(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    std::int16_t mode = kiv.app.OperationMode;
    const char* type = TypeWord(kiv.timelog.CurrentClient.type);
    if (mode == ModeDelete) {
        for (const ClientField& field : kClientFields) CloseField(kiv, dialog, field.edit, field.label);
        if (type) ui.SetWindowText(dialog, std::string("Delete ") + type);
        ui.SetDlgItemText(dialog, IDOK, "&Delete");
    } else if (mode == ModeEdit || mode == ModeAdd) {
        OpenFieldsOfType(kiv, dialog, kiv.timelog.CurrentClient.type);
        if (type) ui.SetWindowText(dialog, std::string(mode == ModeEdit ? "Edit " : "Add ") + type);
        ui.SetDlgItemText(dialog, IDOK, "&Save");
    }
}

bool OnClientInit(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    const ClientRecord& client = kiv.timelog.CurrentClient;
    for (const ClientField& field : kClientFields) {
        ui.LimitDlgItemText(dialog, field.edit, static_cast<int>(field.limit));
        ui.SetDlgItemText(dialog, field.edit, client.*field.text);
    }
    std::string start;
    // Year 0 means no start date, as in a client just cleared for entry; the text then stays
    // empty.
    if (client.startYear != 0)
        start = TwoDigitDate(kiv.settings.DateOrder, kiv.settings.DateSeparator, client.startYear, client.startMonth,
                             client.startDay);
    ui.SetDlgItemText(dialog, kClientStartText, start);
    // A new client has no number until AppendClient gives it one, so 0 is shown as blank.
    ui.SetDlgItemText(dialog, kClientNumberText, client.number == 0 ? "" : std::to_string(client.number));
    ShapeForMode(kiv, dialog);
    // A deletion shows every field closed, and a closed field cannot take the focus: it
    // goes to the button that Enter presses anyway.
    ui.SetDlgItemFocus(dialog, kiv.app.OperationMode == ModeDelete ? IDOK : kClientNameEdit);
    return false;
}

// OK reads closed fields too, so their texts return as they were shown. Cancel leaves the texts of
// CurrentClient alone but clears its type, so it no longer equals the record read and must not be
// written back.
bool OnClientCommand(Program& kiv, WindowHandle dialog, WParam id) {
    Ui& ui = kiv.ui();
    ClientRecord& client = kiv.timelog.CurrentClient;
    if (id == IDOK) {
        for (const ClientField& field : kClientFields)
            client.*field.text = ui.GetDlgItemText(dialog, field.edit, field.limit);
        ui.EndDialog(dialog, 1);
    } else if (id == IDCANCEL) {
        client.type = ClientNone;
        ui.EndDialog(dialog, 0);
    }
    return true;
}

}  // namespace

// Number 42 gets five blanks: "     42  Ann  (Tax)". A number of more than 7 digits is not cut; it
// pushes the rest of its line to the right.
std::string ClientListLine(std::int32_t number, const std::string& name, const std::string& description) {
    std::string digits = std::to_string(number);
    std::string pad(digits.size() < 7 ? 7 - digits.size() : 0, ' ');
    return pad + digits + "  " + name + "  (" + description + ")";
}

// False leaves a message to the default handling of the dialog.
bool LISTCLIENTSPROC(Program& kiv, ClientListState& state, WindowHandle dialog, Msg message, WParam wParam,
                     LParam lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnClientListInit(kiv, state, dialog);
    case WM_COMMAND: return OnClientListCommand(kiv, state, dialog, wParam, lParam);
    default: return false;
    }
}

bool CLIENTTYPEPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG: return OnTypeInit(kiv, dialog);
    case WM_COMMAND: return OnTypeCommand(kiv, dialog, wParam);
    default: return false;
    }
}

bool GETCLIENTPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG: return OnClientInit(kiv, dialog);
    case WM_COMMAND: return OnClientCommand(kiv, dialog, wParam);
    default: return false;
    }
}

int RunClientListDialog(Program& kiv, WindowHandle owner) {
    // Lives for one run of the dialog, so picked starts false each time. The procedure below holds
    // a reference to it.
    ClientListState state;
    return RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::FirstLevel, "DLG_LISTJOB", owner,
                            [&kiv, &state](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                return LISTCLIENTSPROC(kiv, state, dialog, message, wParam, lParam);
                            });
}

// Needs no state of its own: the choice lives in CurrentClient and in the buttons.
int RunClientTypeDialog(Program& kiv, WindowHandle owner) {
    return RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::FirstLevel, "DLG_JOBTYPE", owner,
                            [&kiv](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                return CLIENTTYPEPROC(kiv, dialog, message, wParam, lParam);
                            });
}

// Shares the FirstLevel slot with the other two, so it can open only after they have closed;
// OnCreateClient runs the type dialog to its end first.
int RunClientDialog(Program& kiv, WindowHandle owner) {
    return RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::FirstLevel, "DLG_COMPANYJOB", owner,
                            [&kiv](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                return GETCLIENTPROC(kiv, dialog, message, wParam, lParam);
                            });
}

}  // namespace kiv
