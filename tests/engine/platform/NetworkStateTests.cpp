/*
 * Checks how reachability is worked out from the text files Linux keeps about network interfaces
 * and routes. Small builders write lines of the route tables and describe interfaces, and
 * WriteFixture() lays them out as a false sys and proc tree in a fresh folder, so the machine's
 * own network plays no part. One test reads such trees once, case by case; the other keeps a
 * monitor running on one tree while its files change.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/NetworkState.hpp"
#include "tests/engine/io/TestFolder.hpp"

using engine::NetworkPaths;
using engine::Reachability;

namespace {

constexpr const char* routeHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// An all-zero destination with an all-zero mask is what makes this a default route. Flags are
// hexadecimal: 0003 is up (1) plus gateway (2).
std::string DefaultRoute(const std::string& iface, const std::string& flags = "0003") {
    return iface + "\t00000000\t0102A8C0\t" + flags + "\t0\t0\t100\t00000000\t0\t0\t0\n";
}
// Destination and mask are not zero, so the route covers the local net alone and must not count as
// a way out.
std::string LocalRoute(const std::string& iface) {
    return iface + "\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
}
// Here the zero destination with prefix length 00 marks the default route. The columns are split
// by spaces, and flags and interface come last.
std::string DefaultRoute6(const std::string& iface, const std::string& flags = "00000003") {
    return std::string(32, '0') + " 00 " + std::string(32, '0') + " 00 fe800000000000000000000000000001 00000400 00000001 " +
           "00000000 " + flags + " " + iface + "\n";
}

struct Interface {
    std::string name;
    std::string operstate;
    std::string carrier;  // empty: the file is absent
    std::string type;
    std::string devtype;
};
Interface Iface(std::string name, std::string state, std::string carrier, std::string type = "1", std::string devtype = "") {
    return {std::move(name), std::move(state), std::move(carrier), std::move(type), std::move(devtype)};
}

struct NetCase {
    const char* what;
    std::vector<Interface> interfaces;
    std::string routes;
    std::string routes6;
    Reachability expected;
};

NetworkPaths WriteFixture(const std::filesystem::path& root, const NetCase& c) {
    NetworkPaths p{root / "sys/class/net", root / "proc/net/route", root / "proc/net/ipv6_route"};
    std::filesystem::create_directories(p.interfaces);
    for (const Interface& i : c.interfaces) {
        auto dir = p.interfaces / i.name;
        iotest::WriteFile(dir / "operstate", i.operstate + "\n");
        if (!i.carrier.empty()) iotest::WriteFile(dir / "carrier", i.carrier + "\n");
        iotest::WriteFile(dir / "type", i.type + "\n");
        iotest::WriteFile(dir / "uevent", "INTERFACE=" + i.name + "\n" + (i.devtype.empty() ? "" : "DEVTYPE=" + i.devtype + "\n"));
    }
    // An empty string leaves the file out, so a missing table is tested too. Only the IPv4 table
    // starts with a header line.
    if (!c.routes.empty()) iotest::WriteFile(p.ipv4Routes, routeHeader + c.routes);
    if (!c.routes6.empty()) iotest::WriteFile(p.ipv6Routes, c.routes6);
    return p;
}

}  // namespace

TEST(NetworkState, ReachabilityFollowsTheDefaultRouteAndItsInterface) {
    const Interface eth = Iface("eth0", "up", "1");
    const Interface ethDown = Iface("eth0", "down", "");
    const Interface ethNoCarrier = Iface("eth0", "up", "0");
    const Interface wlan = Iface("wlan0", "up", "1", "1", "wlan");
    const Interface modem = Iface("wwan0", "unknown", "1", "519", "wwan");
    // Differs from the tunnel below only in name and type number, yet has to count as carrier
    // data.
    const Interface ppp = Iface("ppp0", "unknown", "1", "512");
    const Interface tun = Iface("tun0", "unknown", "1", "65534");
    const Interface lo = Iface("lo", "unknown", "1", "772");
    // The flags decide several cases: 0002 lacks the up bit, and 0201 is up but carries the reject
    // bit 0200. In the case with both links the modem's route comes first, so the first match must
    // not decide.
    const NetCase cases[] = {
        {"nothing at all", {}, "", "", Reachability::NotReachable},
        {"interfaces but no route table", {eth}, "", "", Reachability::NotReachable},
        {"only loopback and a local route", {lo, eth}, LocalRoute("eth0"), "", Reachability::NotReachable},
        {"wired default route", {lo, eth}, LocalRoute("eth0") + DefaultRoute("eth0"), "", Reachability::ReachableViaLocalAreaNetwork},
        {"wireless default route", {wlan}, DefaultRoute("wlan0"), "", Reachability::ReachableViaLocalAreaNetwork},
        {"default route over a cable that is down", {ethDown}, DefaultRoute("eth0"), "", Reachability::NotReachable},
        {"default route without carrier", {ethNoCarrier}, DefaultRoute("eth0"), "", Reachability::NotReachable},
        {"a route that is not up", {eth}, DefaultRoute("eth0", "0002"), "", Reachability::NotReachable},
        {"a rejecting default route", {eth}, DefaultRoute("eth0", "0201"), "", Reachability::NotReachable},
        {"route to an interface that does not exist", {}, DefaultRoute("eth9"), "", Reachability::NotReachable},
        {"mobile modem", {modem}, DefaultRoute("wwan0"), "", Reachability::ReachableViaCarrierDataNetwork},
        {"dial-up link", {ppp}, DefaultRoute("ppp0"), "", Reachability::ReachableViaCarrierDataNetwork},
        {"a tunnel that says unknown but has carrier", {tun}, DefaultRoute("tun0"), "", Reachability::ReachableViaLocalAreaNetwork},
        {"local network wins over mobile data", {modem, wlan}, DefaultRoute("wwan0") + DefaultRoute("wlan0"), "", Reachability::ReachableViaLocalAreaNetwork},
        {"IPv6 only", {eth}, "", DefaultRoute6("eth0"), Reachability::ReachableViaLocalAreaNetwork},
        {"IPv6 unreachable default on loopback", {lo}, "", DefaultRoute6("lo", "00200200"), Reachability::NotReachable},
        {"IPv6 rejecting default", {eth}, "", DefaultRoute6("eth0", "00200201"), Reachability::NotReachable},
        {"route naming a path", {eth}, DefaultRoute("../eth0"), "", Reachability::NotReachable},
        {"garbage in the table", {eth}, "eth0 zz\n\n\t\t\n" + DefaultRoute("eth0", "xyz"), "short line\n", Reachability::NotReachable},
    };
    int n = 0;
    for (const NetCase& c : cases) {
        auto root = iotest::FreshFolder("case" + std::to_string(n++));
        EXPECT_EQ(engine::ReadReachability(WriteFixture(root, c)), c.expected) << c.what;
    }
}

TEST(NetworkState, TheMonitorReadsOffTheCallingThreadAndFollowsChanges) {
    auto root = iotest::FreshFolder("monitor");
    NetCase online{"", {Iface("eth0", "up", "1")}, DefaultRoute("eth0"), "", Reachability::ReachableViaLocalAreaNetwork};
    NetworkPaths paths = WriteFixture(root, online);
    engine::NetworkMonitor monitor(paths, 0.05);
    // The monitor reads on its own thread, so there may be no answer until the first read is done.
    ASSERT_TRUE(monitor.WaitReady(5.0));
    EXPECT_EQ(monitor.current(), Reachability::ReachableViaLocalAreaNetwork);

    // The route and the carrier file stay as they were; operstate alone has to turn the answer.
    iotest::WriteFile(paths.interfaces / "eth0" / "operstate", "down\n");
    for (int i = 0; i < 200 && monitor.current() != Reachability::NotReachable; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(monitor.current(), Reachability::NotReachable);

    // The pinned value differs from both readings, not reachable now and local network once the
    // link is up again, so neither can pass for it.
    monitor.Pin(Reachability::ReachableViaCarrierDataNetwork);
    iotest::WriteFile(paths.interfaces / "eth0" / "operstate", "up\n");
    // Gives the monitor time to read the change; an immediate check could pass even if the pin did
    // not hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(monitor.current(), Reachability::ReachableViaCarrierDataNetwork) << "a pinned answer stays";
}
