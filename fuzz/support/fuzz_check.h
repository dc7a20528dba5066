// What the fuzz targets share: a check that stops the run when a reader breaks one of its
// promises (libFuzzer then keeps the input as a crash), and the cutting of one input into
// the several texts a reader takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::fuzz {

inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "kiv fuzz: broken promise: %s\n", promise);
    std::abort();
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at its first count - 1 bytes equal to separator: count parts, the last one
// holding the rest (separators and all); parts the input runs out of are empty. A byte no
// reader gives meaning to is chosen as the separator, so the hand-made seeds stay readable.
inline std::vector<std::string> SplitInput(std::string_view input, std::size_t count, char separator = '\x1f') {
    std::vector<std::string> parts;
    while (parts.size() + 1 < count) {
        std::size_t at = input.find(separator);
        if (at == std::string_view::npos) break;
        parts.emplace_back(input.substr(0, at));
        input.remove_prefix(at + 1);
    }
    parts.emplace_back(input);
    parts.resize(count);
    return parts;
}

}  // namespace kiv::fuzz
