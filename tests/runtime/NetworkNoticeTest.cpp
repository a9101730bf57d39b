/*
 * Covers the two halves of noticing a network change: turning kernel netlink datagrams into a yes
 * or no, and turning a burst of reports into a single application event. Time is passed in as
 * plain milliseconds, so nothing here waits. The datagrams are built byte by byte with the
 * kernel's own structs and macros, so no socket is needed.
 */
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>

#include <cstring>
#include <vector>

#include "runtime/app/AppEvents.h"
#include "runtime/app/NetworkNotice.h"
#include "runtime/net/NetlinkWatch.h"

namespace {

TEST(NetworkNotice, ABurstOfReportsIsOneNoticeOnceQuiet) {
    rt::AppEvents app;
    int notices = 0;
    app.addEventListener(rt::events::NETWORK_CHANGE,
                         rt::listener(&notices, "count", [&](rt::Event&) { ++notices; }));
    rt::NetworkNotice n(app);
    n.update(0);
    EXPECT_EQ(notices, 0) << "nothing reported, nothing sent";
    // A link comes up at 100 ms, its addresses follow at 400 and 900 ms.
    for (double t : {100.0, 400.0, 900.0}) n.reported(t);
    // The wait counts from the latest report, not the first: 1899 is 999 ms after the one at 900,
    // and 1900 is exactly 1000 ms after it, which is enough.
    n.update(1899);
    EXPECT_EQ(notices, 0) << "quiet for less than the settle time";
    n.update(1900);
    EXPECT_EQ(notices, 1);
    n.update(5000);
    EXPECT_EQ(notices, 1) << "one notice per burst";
    n.reported(6000);
    n.update(7000);
    EXPECT_EQ(notices, 2) << "a later change is a notice of its own";
}

// Datagrams as the kernel sends them: a header and the message body, no attributes.
template <class Body>
std::vector<std::uint8_t> message(std::uint16_t type, const Body& body) {
    // NLMSG_SPACE includes the padding that aligns a following message, which joined() relies on,
    // while nlmsg_len below leaves it out. The vector starts zeroed, so header fields not set here
    // are 0.
    std::vector<std::uint8_t> out(NLMSG_SPACE(sizeof(Body)));
    auto* h = reinterpret_cast<nlmsghdr*>(out.data());
    h->nlmsg_len = NLMSG_LENGTH(sizeof(Body));
    h->nlmsg_type = type;
    std::memcpy(NLMSG_DATA(h), &body, sizeof(Body));
    return out;
}
std::vector<std::uint8_t> link(std::uint16_t type, int index, unsigned flags) {
    ifinfomsg m{};
    m.ifi_family = AF_UNSPEC;
    m.ifi_index = index;
    m.ifi_flags = flags;
    return message(type, m);
}
std::vector<std::uint8_t> address(std::uint16_t type, int index, unsigned char scope) {
    ifaddrmsg m{};
    m.ifa_family = AF_INET;
    m.ifa_index = static_cast<unsigned>(index);
    m.ifa_scope = scope;
    return message(type, m);
}

// The header claims only what the bytes hold: too little for the body.
std::vector<std::uint8_t> shortened(std::vector<std::uint8_t> d) {
    // Keeps the 16-byte header and 2 bytes of the body, and sets the length to 18 to agree. The
    // reader must therefore compare the length with the body it expects, not only with the
    // datagram.
    d.resize(NLMSG_HDRLEN + 2);
    reinterpret_cast<nlmsghdr*>(d.data())->nlmsg_len = static_cast<std::uint32_t>(d.size());
    return d;
}
std::vector<std::uint8_t> joined(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(NetlinkWatch, ReadsConnectivityChangesOnlyFromTheKernel) {
    constexpr unsigned up = IFF_UP | IFF_RUNNING | IFF_MULTICAST;
    rt::NetlinkWatch w;
    // Link 7 starts as down and link 8 as running. The cases share this one watch and run in
    // order, so each depends on the state left by those before it: the second is no change only
    // because the first brought link 7 up. In the last case link 8 has already lost its carrier,
    // so the address message alone makes the answer true.
    w.noteLink(7, false);
    w.noteLink(8, true);
    const struct {
        const char* what;
        std::vector<std::uint8_t> datagram;
        std::uint32_t sender;
        bool change;
    } cases[] = {
        {"a known link comes up", link(RTM_NEWLINK, 7, up), 0, true},
        {"the same state again (statistics, wireless chatter)", link(RTM_NEWLINK, 7, up), 0, false},
        {"another flag alone", link(RTM_NEWLINK, 7, up | IFF_PROMISC), 0, false},
        {"up but not running: the carrier went", link(RTM_NEWLINK, 8, IFF_UP), 0, true},
        {"a new link that carries traffic", link(RTM_NEWLINK, 9, up), 0, true},
        {"a new link that is down", link(RTM_NEWLINK, 10, 0), 0, false},
        {"a running link removed", link(RTM_DELLINK, 9, up), 0, true},
        {"loopback", link(RTM_NEWLINK, 1, up | IFF_LOOPBACK), 0, false},
        {"a routable address added", address(RTM_NEWADDR, 7, RT_SCOPE_UNIVERSE), 0, true},
        {"a routable address removed", address(RTM_DELADDR, 7, RT_SCOPE_UNIVERSE), 0, true},
        {"a link-local address", address(RTM_NEWADDR, 7, RT_SCOPE_LINK), 0, false},
        {"a host address", address(RTM_NEWADDR, 1, RT_SCOPE_HOST), 0, false},
        {"from a process, not the kernel", address(RTM_NEWADDR, 7, RT_SCOPE_UNIVERSE), 4242, false},
        {"cut short", shortened(address(RTM_NEWADDR, 7, RT_SCOPE_UNIVERSE)), 0, false},
        {"two messages, the second a change",
         joined(link(RTM_NEWLINK, 8, IFF_UP), address(RTM_NEWADDR, 8, RT_SCOPE_UNIVERSE)), 0, true},
    };
    // The sender is the netlink port id, which is 0 for the kernel; 4242 stands for an ordinary
    // process.
    for (const auto& c : cases) EXPECT_EQ(w.read(c.datagram, c.sender), c.change) << c.what;
}

}  // namespace
