/*
 * Reads a whole regular file into memory under a size limit, tested on the reported size first and
 * again as bytes arrive. The file is opened once and examined through its descriptor, which a
 * local object closes on each way out. A failure leaves its reason in the caller's error text.
 */
#include "engine/resources/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

// Uses a larger unit only when it divides evenly, so no size is rounded: 1536 stays "1536 bytes".
std::string ByteSizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error) {
    // Non-blocking, so that opening a pipe with no writer returns at once; the type is checked on the
    // opened file itself, so nothing can be swapped in between.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno == ENOENT ? "no such file" : std::strerror(errno);
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "it is a folder, not a file";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "it is not a regular file (a pipe, socket or device)";
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = "it is larger than " + ByteSizeText(maxBytes);
        return std::nullopt;
    }
    std::string bytes;
    // The reported size is only a first guess at the buffer; the loop goes on until read reports
    // the end.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        // The file may grow while it is read; one byte past the limit is enough to tell.
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes) {
                error = "it is larger than " + ByteSizeText(maxBytes);
                return std::nullopt;
            }
            // Keeps room for the next read, since asking for zero bytes would return 0 and look
            // like the end of the file. With a 16 MiB limit, a 100-byte file fills its buffer,
            // grows it to 4096 and then meets the end.
            bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t n = read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            // A signal interrupted the call before any data came; try again.
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled > maxBytes) {
        error = "it is larger than " + ByteSizeText(maxBytes);
        return std::nullopt;
    }
    // Cuts off the spare room that growing left.
    bytes.resize(filled);
    return bytes;
}

}  // namespace engine
