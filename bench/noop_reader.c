/* noop_reader OUT FILE...: the floor for a headless start of Kiv that does nothing. Opens
 * and reads each FILE whole, in the order given (a missing one is passed over, as Kiv passes
 * over a missing optional file), then writes a two-line transcript to OUT. */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    char buffer[8192];
    if (argc < 2) {
        fprintf(stderr, "usage: noop_reader OUT FILE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
        close(fd);
    }
    FILE* out = fopen(argv[1], "w");
    if (!out) return 1;
    fputs("help quit \"kiv.hlp\"\nexit 0\n", out);
    return fclose(out) == 0 ? 0 : 1;
}
