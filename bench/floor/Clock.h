// Clocks shared by the whole-program timings (vulmek-floor, vulmek-frames):
// wall time, CPU time of every thread of the process (a software GL driver
// draws on threads of its own), and the time since the process started.
#pragma once

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace benchclock {

inline double wallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& v) {
        return static_cast<double>(v.tv_sec) * 1e3 + static_cast<double>(v.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Milliseconds since the process started (its start time in /proc, against the boot clock).
inline double sinceProcessStartMs() {
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return 0;
    char buf[2048] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // Field 22 (starttime, clock ticks after boot) counts from the end of the command name.
    const char* p = buf;
    for (const char* q = buf; *q; ++q)
        if (*q == ')') p = q;
    int field = 2;
    while (*p && field < 22) {
        if (*p == ' ') ++field;
        ++p;
    }
    const double startTicks = std::strtod(p, nullptr);
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    const double now = static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    return now - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Milliseconds since the launch: from VULMEK_BENCH_T0 (the launcher's
// CLOCK_MONOTONIC in milliseconds, set just before it started us) when given,
// else from the process's start time (10 ms steps).
inline double sinceLaunchMs() {
    if (const char* t0 = std::getenv("VULMEK_BENCH_T0"); t0 && *t0)
        return wallMs() - std::strtod(t0, nullptr);
    return sinceProcessStartMs();
}

}  // namespace benchclock
