// generate_events_tool COUNT SEED OUTFILE: writes an event file of COUNT records made
// from SEED (the same file for the same arguments).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/event_file_generator.h"

namespace {

bool ParseNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
    long count = 0;
    long seed = 0;
    if (argc != 4 || !ParseNumber(argv[1], 0, 1000000, count) || !ParseNumber(argv[2], 0, 4294967295L, seed)) {
        std::fprintf(stderr,
                     "usage: generate_events_tool COUNT SEED OUTFILE\n"
                     "  COUNT 0..1000000 records, SEED 0..4294967295\n");
        return 2;
    }
    if (!kiv::bench::WriteGeneratedEventFile(argv[3], static_cast<std::int32_t>(count), static_cast<std::uint32_t>(seed))) {
        std::fprintf(stderr, "generate_events_tool: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
