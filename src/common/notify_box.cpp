#include "common/notify_box.h"

#include "common/program.h"

namespace kiv {

std::int16_t NotifyBox(Program&, WindowHandle, const std::string&, const std::string&, std::uint32_t) { return 0; }

std::int16_t CloseNotifyBox(Program&) { return 1; }

std::int16_t CountNotifyLines(const std::string&, int) { return 0; }

LResult NOTIFYBOXPROC(Program&, WindowHandle, Msg, WParam, LParam) { return 0; }

}  // namespace kiv
