#include "settings/option_dialogs.h"

namespace kiv {

int OptionsDialog(Program&, WindowHandle) { return 0; }
bool OPTIONSPROC(Program&, WindowHandle, Msg, WParam, LParam) { return false; }
int WeekendDialog(Program&, WindowHandle) { return 0; }
bool WEEKENDPROC(Program&, WindowHandle, Msg, WParam, LParam) { return false; }

}  // namespace kiv
