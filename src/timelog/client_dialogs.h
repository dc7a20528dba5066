// The three client dialogs: the client list DLG_LISTJOB (to log on or delete a client),
// the type dialog DLG_JOBTYPE and the client dialog DLG_COMPANYJOB. Each runner returns 1
// when the user confirmed and 0 otherwise, also, showing nothing, while another
// first-level dialog is open.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// Control ids of DLG_LISTJOB.
inline constexpr int kClientListHeading = 106;
inline constexpr int kClientListBox = 302;
// Control ids of DLG_JOBTYPE.
inline constexpr int kTypePerson = 701;
inline constexpr int kTypeCompany = 702;
inline constexpr int kTypeProject = 703;
// Control ids of DLG_COMPANYJOB.
inline constexpr int kClientNameEdit = 801;
inline constexpr int kClientContactEdit = 802;
inline constexpr int kClientPhoneEdit = 803;
inline constexpr int kClientStartText = 804;
inline constexpr int kClientNumberText = 805;
inline constexpr int kClientDescriptionEdit = 806;
inline constexpr int kClientNameLabel = 807;
inline constexpr int kClientContactLabel = 808;
inline constexpr int kClientPhoneLabel = 809;
inline constexpr int kClientDescriptionLabel = 810;

// The live clients of kiv.cli; the job number picked goes into SelectedRecord (-1 for
// none). OperationMode ModeDelete or ModeLogOn names the button and the caption.
int RunClientListDialog(Program& kiv, WindowHandle owner);
// Sets the type of CurrentClient (0 when cancelled).
int RunClientTypeDialog(Program& kiv, WindowHandle owner);
// Shows CurrentClient for OperationMode ModeAdd, ModeEdit or ModeDelete; OK takes the
// fields back into it.
int RunClientDialog(Program& kiv, WindowHandle owner);

// A line of the client list: the job number right-aligned in 7 characters, two blanks,
// the name and the description in brackets.
std::string ClientListLine(std::int32_t number, const std::string& name, const std::string& description);

// What the client list keeps while it is open.
struct ClientListState {
    bool picked = false;  // a line was chosen once: OK is enabled
};

// The dialog procedures.
bool LISTCLIENTSPROC(Program& kiv, ClientListState& state, WindowHandle dialog, Msg message, WParam wParam,
                     LParam lParam);
bool CLIENTTYPEPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);
bool GETCLIENTPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
