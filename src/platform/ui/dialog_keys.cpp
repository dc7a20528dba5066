/*
 * Finds the letter a label marks and the line an arrow key reaches, from the arguments alone.
 */
#include "platform/ui/dialog_keys.h"

namespace kiv {

char AccessKeyOf(std::string_view ansi) {
    for (std::size_t i = 0; i + 1 < ansi.size(); ++i) {
        if (ansi[i] != '&') continue;
        char key = ansi[i + 1];
        if (key != '&') return key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
        // Skips the second "&" too, so "A&&B&c" gives c, not b.
        ++i;
    }
    return 0;
}

int ListLineAfterArrow(int selected, int count, int direction) {
    if (count == 0) return selected;
    if (selected < 0) return 0;
    return std::clamp(selected + direction, 0, count - 1);
}

}  // namespace kiv
