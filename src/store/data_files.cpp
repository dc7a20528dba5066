#include "store/data_files.h"

#include "common/program.h"

namespace kiv {

std::int32_t PrepareDataFiles(Program&, WindowHandle) { return 0; }

int ConvertOldFiles(Program&, WindowHandle, int) { return 0; }

int ConvertEventFile(Program&, const char*, int) { return 0; }

void CompressEventFile(Program&, WindowHandle) {}

}  // namespace kiv
