/*
 * Listens on a routing netlink socket and reduces the kernel's messages to one answer: whether
 * connectivity changed. The constructor subscribes, then fills carrying_ with the current links.
 * After that, changed takes the waiting datagrams and passes them to read, which compares link
 * messages with carrying_ and updates it.
 */
#include "runtime/net/NetlinkWatch.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace rt {
namespace {

constexpr unsigned kCarrying = IFF_UP | IFF_RUNNING;
// Bounds the work of one frame; what is left is read at the next.
constexpr int kMaxDatagramsPerCall = 32;

bool carrying(unsigned flags) {
    return (flags & kCarrying) == kCarrying;
}

}  // namespace

NetlinkWatch::NetlinkWatch() {
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd_ < 0) return;
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    // Bound before the links are listed, so a change during the listing waits in the socket; the
    // other order could miss it.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // The links as they stand, so that a report repeating a link's state is no change.
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return;
    // An interface can appear once per address; a repeat overwrites its own entry.
    for (const ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_name && !(a->ifa_flags & IFF_LOOPBACK))
            if (const unsigned index = ::if_nametoindex(a->ifa_name))
                noteLink(static_cast<int>(index), carrying(a->ifa_flags));
    ::freeifaddrs(list);
}

NetlinkWatch::~NetlinkWatch() {
    if (fd_ >= 0) ::close(fd_);
}

bool NetlinkWatch::changed() {
    if (fd_ < 0) return false;
    bool any = false;
    // read casts this buffer to nlmsghdr, hence the alignment.
    alignas(nlmsghdr) std::array<std::uint8_t, 16384> buf;
    for (int i = 0; i < kMaxDatagramsPerCall; ++i) {
        sockaddr_nl from{};
        iovec iov{buf.data(), buf.size()};
        msghdr msg{};
        msg.msg_name = &from;
        msg.msg_namelen = sizeof from;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        const ssize_t n = ::recvmsg(fd_, &msg, MSG_DONTWAIT);
        if (n < 0) {
            // An interrupted call uses up one of the turns, while an empty queue ends the loop.
            if (errno == EINTR) continue;
            // Reports were lost: something changed.
            if (errno == ENOBUFS) any = true;
            break;
        }
        // A datagram longer than the buffer arrives cut, so it counts as a change without being
        // parsed.
        if (msg.msg_flags & MSG_TRUNC) {
            any = true;
            continue;
        }
        // |= calls read even when any is already true, which keeps carrying_ current.
        any |= read({buf.data(), static_cast<std::size_t>(n)}, from.nl_pid);
    }
    return any;
}

bool NetlinkWatch::read(std::span<const std::uint8_t> datagram, std::uint32_t sender) {
    if (sender != 0) return false;
    bool any = false;
    int left = static_cast<int>(datagram.size());
    for (auto* h = reinterpret_cast<const nlmsghdr*>(datagram.data()); NLMSG_OK(h, left);
         h = NLMSG_NEXT(h, left)) {
        switch (h->nlmsg_type) {
            case RTM_NEWLINK:
            case RTM_DELLINK: {
                // The length is checked before the payload is read.
                if (h->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) break;
                const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(h));
                if (info->ifi_flags & IFF_LOOPBACK) break;
                const bool now = h->nlmsg_type == RTM_NEWLINK && carrying(info->ifi_flags);
                // try_emplace leaves a known state in place for the comparison. A new link counts
                // only if it carries traffic. Link 3 stored as true and now up but not running is
                // a change; the same report again is none.
                auto [it, fresh] = carrying_.try_emplace(info->ifi_index, now);
                if (fresh ? now : it->second != now) any = true;
                // A removed link is forgotten, so a later one with the same index starts as new.
                if (h->nlmsg_type == RTM_DELLINK)
                    carrying_.erase(it);
                else
                    it->second = now;
                break;
            }
            case RTM_NEWADDR:
            case RTM_DELADDR: {
                if (h->nlmsg_len < NLMSG_LENGTH(sizeof(ifaddrmsg))) break;
                const auto* addr = static_cast<const ifaddrmsg*>(NLMSG_DATA(h));
                // Smaller scope values reach further: universe is 0 and passes, link is 253 and
                // host 254, and neither does.
                if (addr->ifa_scope < RT_SCOPE_LINK) any = true;
                break;
            }
            default:
                break;
        }
    }
    return any;
}

}  // namespace rt
