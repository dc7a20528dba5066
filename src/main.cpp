// Kiv's entry point. The window and its start-up check arrive with the application shell;
// until then the program says so and ends.
#include <cstdio>

int main() {
    std::puts("Kiv: the reminder window is not built yet.");
    return 0;
}
