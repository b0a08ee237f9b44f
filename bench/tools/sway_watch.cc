// SPDX-License-Identifier: MIT
#include "sway_watch.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "clock.h"

namespace bench {

namespace {

constexpr char magic[] = "i3-ipc";
constexpr size_t magicSize = sizeof magic - 1;
constexpr size_t headerSize = magicSize + 8;
constexpr uint32_t subscribe = 2;
constexpr uint32_t eventBit = 0x80000000u;

uint32_t wordAt(const std::string& bytes, size_t at) {
    uint32_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

// Whether a window event's JSON says "change": "new", whatever its spacing.
bool isNewWindow(const std::string& json) {
    const size_t key = json.find("\"change\"");
    if (key == std::string::npos) return false;
    const size_t value = json.find_first_not_of(" :", key + 8);
    return value != std::string::npos && json.compare(value, 5, "\"new\"") == 0;
}

}  // namespace

SwayWatch::SwayWatch() : socket_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const char* path = std::getenv("SWAYSOCK");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket_ < 0 || !path || std::strlen(path) >= sizeof address.sun_path)
        throw std::runtime_error("no sway socket ($SWAYSOCK)");
    std::strcpy(address.sun_path, path);
    if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to sway");
    send(subscribe, "[\"window\"]");
    // The reply says the subscription holds; events come only after it.
    while (pending_.size() < headerSize ||
           pending_.size() < headerSize + wordAt(pending_, magicSize)) {
        char bytes[4096];
        const ssize_t count = read(socket_, bytes, sizeof bytes);
        if (count <= 0) throw std::runtime_error("sway did not answer the subscription");
        pending_.append(bytes, static_cast<size_t>(count));
    }
    const std::string reply = pending_.substr(headerSize, wordAt(pending_, magicSize));
    if (reply.find("true") == std::string::npos)
        throw std::runtime_error("sway refused the subscription: " + reply);
    pending_.erase(0, headerSize + reply.size());
    fcntl(socket_, F_SETFL, O_NONBLOCK);
}

SwayWatch::~SwayWatch() {
    if (socket_ >= 0) close(socket_);
}

void SwayWatch::send(uint32_t type, const std::string& payload) {
    std::string message(magic, magicSize);
    const uint32_t words[] = {static_cast<uint32_t>(payload.size()), type};
    message.append(reinterpret_cast<const char*>(words), sizeof words);
    message += payload;
    if (write(socket_, message.data(), message.size()) != static_cast<ssize_t>(message.size()))
        throw std::runtime_error("cannot write to sway");
}

void SwayWatch::handleEvents() {
    char bytes[65536];
    ssize_t count;
    while ((count = read(socket_, bytes, sizeof bytes)) > 0) {
        const int64_t now = nowNs();
        pending_.append(bytes, static_cast<size_t>(count));
        while (pending_.size() >= headerSize &&
               pending_.size() >= headerSize + wordAt(pending_, magicSize)) {
            const uint32_t size = wordAt(pending_, magicSize);
            const uint32_t type = wordAt(pending_, magicSize + 4);
            if ((type & eventBit) && !mapped() && isNewWindow(pending_.substr(headerSize, size)))
                firstMapNs_ = now;
            pending_.erase(0, headerSize + size);
        }
    }
}

}  // namespace bench
