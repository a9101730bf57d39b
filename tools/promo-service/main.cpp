// The reference cross-promotion service on loopback, for running the game against it.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "PromoService.h"

namespace {

// Set by the signal handler and polled by the wait loop in main. volatile sig_atomic_t is the type
// that a handler may write while the interrupted code reads it.
volatile sig_atomic_t stopping = 0;

// Only raises the flag: stopping the service and writing files are not allowed inside a signal
// handler, so main does both once its loop sees the flag.
void onSignal(int) {
    stopping = 1;
}

const char* kUsage =
    "usage: promo-service --fixtures DIR [--bind ADDR] [--https-port N] [--http-port N]\n"
    "                     [--fault none|slow|500|malformed|truncated|success-false|empty|\n"
    "                              wrong-types|huge|bad-images|untrusted-cert|\n"
    "                              redirect-http|redirect-file|deep|zalgo|names|\n"
    "                              scanflood|scanfail|badmany|combo]\n"
    "                     [--fault-on api|pictures|reports|all] [--slow-ms N]\n"
    "                     [--ca-out FILE] [--settings-out FILE] [--watch-pid PID]\n"
    "                     [--counts-out FILE]\n";

}  // namespace

// Exits with 2 for a bad command line, 1 when the service or its output files throw, and 0 after
// an orderly stop.
int main(int argc, char** argv) {
    promo_service::PromoService::Options o;
    std::string caOut = "promo-ca.pem", settingsOut, countsOut;
    // 0 means no process is watched. Otherwise the wait loop probes this pid with signal 0, which
    // delivers nothing and only reports whether the process can be signalled.
    long watchPid = 0;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            // Takes the argument after the option and moves i onto it, so the loop's own ++i lands
            // on the next option. With "--slow-ms 500" at i = 1 it returns argv[2], leaves i at 2,
            // and the loop goes on at 3.
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
                return argv[++i];
            };
            if (a == "--fixtures")
                o.fixtures = value();
            else if (a == "--bind")
                o.bind = value();
            else if (a == "--https-port")
                o.httpsPort = std::stoi(value());
            else if (a == "--http-port")
                o.httpPort = std::stoi(value());
            else if (a == "--fault")
                o.fault = promo_service::faultFromName(value());
            else if (a == "--fault-on")
                o.faultOn = promo_service::faultOnFromName(value());
            else if (a == "--slow-ms")
                o.slowMs = std::stoi(value());
            else if (a == "--ca-out")
                caOut = value();
            else if (a == "--settings-out")
                settingsOut = value();
            else if (a == "--watch-pid")
                watchPid = std::stol(value());
            else if (a == "--counts-out")
                countsOut = value();
            else
                throw std::invalid_argument("unknown option " + a);
        }
        if (o.fixtures.empty()) throw std::invalid_argument("--fixtures is needed");
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n" << kUsage;
        return 2;
    }
    try {
        promo_service::PromoService service(o);
        // The temporary stream closes at the end of the statement, so the certificate is on disk
        // before any settings naming it are published.
        std::ofstream(caOut) << service.caPem();
        // An absolute path still holds when the reader of the settings runs in another working
        // directory.
        const auto settings = service.settings(std::filesystem::absolute(caOut));
        if (!settingsOut.empty()) {
            // Written last and renamed, so whoever waits for it finds the service ready.
            const std::string tmp = settingsOut + ".tmp";
            // This stream must also be closed before the rename, or a waiting reader could find a
            // partly written file.
            std::ofstream(tmp) << settings.dump(2) << "\n";
            std::filesystem::rename(tmp, settingsOut);
        }
        // Ports come from the service, not from the options, where 0 stands for any free port.
        std::cout << "promo-service: https on " << o.bind << ":" << service.httpsPort()
                  << ", http on " << o.bind << ":" << service.httpPort() << ", fault "
                  << promo_service::faultName(o.fault) << " on "
                  << promo_service::faultOnName(o.faultOn) << std::endl;
        signal(SIGINT, onSignal);
        signal(SIGTERM, onSignal);
        while (!stopping) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // It goes with the game that started it.
            if (watchPid > 0 && kill(static_cast<pid_t>(watchPid), 0) != 0) break;
        }
        service.stop();
        if (!countsOut.empty()) {
            // Icon requests of the hostile modes, for the measuring scripts.
            const auto c = service.iconCounts();
            std::ofstream(countsOut)
                << nlohmann::json{{"iconRequests", c.requests}, {"mostForOneIcon", c.mostForOne}}
                       .dump()
                << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "promo-service: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
