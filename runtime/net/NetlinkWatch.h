#pragma once
#include <cstdint>
#include <map>
#include <span>

namespace rt {

// The kernel's reports of network links going up or down and of addresses coming and
// going (Linux's routing netlink), read without blocking once a frame. Where the socket
// cannot be opened it reports nothing.
class NetlinkWatch {
  public:
    // Opens the socket and notes which links carry traffic now.
    NetlinkWatch();
    ~NetlinkWatch();
    NetlinkWatch(const NetlinkWatch&) = delete;
    NetlinkWatch& operator=(const NetlinkWatch&) = delete;

    bool open() const { return fd_ >= 0; }
    // True when a change of connectivity arrived since the last call.
    bool changed();
    // One datagram from the netlink port `sender` (the kernel's is 0): true when it reports
    // a link that started or stopped carrying traffic, or a routable address added or
    // removed. Loopback and link-local addresses, flag changes that leave a link's state as
    // it was, and anything not from the kernel are no change.
    bool read(std::span<const std::uint8_t> datagram, std::uint32_t sender);
    // A link's state as last known, for links seen before any report.
    void noteLink(int index, bool carrying) { carrying_[index] = carrying; }

  private:
    int fd_ = -1;
    std::map<int, bool> carrying_;  // interface index: up and running
};

}  // namespace rt
