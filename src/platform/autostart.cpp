/*
 * Builds the text of a desktop entry and puts it on disk or takes it away. AutostartEntryText
 * quotes the program and its arguments into one Exec line, and its result is meant for
 * WriteAutostartEntry at the path AutostartEntryPath gives. Both can return an empty string for
 * failure, which a caller has to check before writing. The disk functions report failure through
 * errno, turned into a message.
 */
#include "platform/autostart.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/xdg_folders.h"

namespace kiv {
namespace {

// Characters that make an Exec argument need quotes.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";

// The bytes are read as unsigned, so UTF-8 bytes from 0x80 up are not taken for negative values
// below 0x20.
bool HasControlCharacter(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// Reads errno, so it has to run before another call can change it.
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Writes all of text to fd; false on a short write that cannot go on.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        // A signal that interrupts the write before any byte is taken is no failure; the same rest
        // is tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::string AutostartEntryPath() {
    std::string config = ConfigHome();
    return config.empty() ? std::string() : config + "/autostart/" + kDesktopId + ".desktop";
}

// Example: a$b needs quotes and becomes "a\$b", then "a\\$b" in the value. 100% becomes 100%% and
// stays unquoted, since % is not in the reserved set.
std::string QuoteExecArgument(const std::string& argument) {
    std::string inner;
    // An empty argument has to appear as "", or it would vanish from the command line.
    bool quote = argument.empty();
    for (char c : argument) {
        if (kReservedInExec.find(c) != std::string_view::npos) quote = true;
        if (c == '"' || c == '`' || c == '$' || c == '\\') inner += '\\';
        inner += c == '%' ? std::string("%%") : std::string(1, c);
    }
    std::string quoted = quote ? "\"" + inner + "\"" : inner;
    // The Exec value is a string value as well: each backslash is written twice.
    std::string value;
    for (char c : quoted) value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return value;
}

std::string AutostartEntryText(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty() || HasControlCharacter(program)) return "";
    std::string exec = QuoteExecArgument(program);
    for (const std::string& argument : arguments) {
        if (HasControlCharacter(argument)) return "";
        exec += ' ' + QuoteExecArgument(argument);
    }
    std::string tryExec;
    // TryExec holds a plain path, not a command line, so it gets only the string value's backslash
    // doubling: no quotes and no doubled %.
    for (char c : program) tryExec += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kiv\n"
           "GenericName=Date Reminder\n"
           "Comment=Check today's dates and reminders\n"
           "Exec=" +
           exec +
           "\n"
           "TryExec=" +
           tryExec +
           "\n"
           "Icon=" +
           kDesktopId +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool WriteAutostartEntry(const std::string& path, const std::string& text, std::string* error) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (!MakeFolders(folder)) {
        if (error) *error = SystemError("cannot make the folder", folder);
        return false;
    }
    std::string temporary = path + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = SystemError("cannot write", temporary);
        return false;
    }
    // The data is forced to disk before the rename, so that a crash should not leave the final
    // name on an empty or partial file.
    bool written = WriteAll(fd, text) && fsync(fd) == 0;
    // Kept because close and unlink below may overwrite errno before the message is made.
    int cause = errno;
    if (close(fd) != 0 && written) {
        written = false;
        cause = errno;
    }
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        // If written is still true here, the rename is what failed, and errno is its own.
        if (written) cause = errno;
        unlink(temporary.c_str());
        errno = cause;
        if (error) *error = SystemError("cannot write", path);
        return false;
    }
    return true;
}

bool RemoveAutostartEntry(const std::string& path, bool* existed, std::string* error) {
    if (existed) *existed = false;
    if (unlink(path.c_str()) == 0) {
        if (existed) *existed = true;
        return true;
    }
    // An entry that is already missing counts as removed, with existed left false.
    if (errno == ENOENT) return true;
    if (error) *error = SystemError("cannot remove", path);
    return false;
}

}  // namespace kiv
