// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Times a step a number of times and keeps every sample, so the table can give the
// median and the spread of each figure.
#include <QString>
#include <algorithm>
#include <chrono>
#include <functional>
#include <sys/resource.h>
#include <vector>

// Processor time of this process and of its ended children (the reader helper), in ms:
// unlike the wall clock, it hardly moves when other programs share the processors.
inline double CpuMs()
{
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(self.ru_utime) + ms(self.ru_stime) + ms(children.ru_utime) + ms(children.ru_stime);
}

struct Samples {
    std::vector<double> ms;
    std::vector<double> cpuMs;

    static double MedianOf(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double CpuMedian() const { return MedianOf(cpuMs); }

    double Median() const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double Min() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Runs prepare (untimed) then step (timed), runs times, after one untimed warm-up run.
inline Samples Measure(int runs, const std::function<void()>& step, const std::function<void()>& prepare = {})
{
    using Clock = std::chrono::steady_clock;
    Samples s;
    for (int i = -1; i < runs; ++i) {
        if (prepare)
            prepare();
        const double cpu = CpuMs();
        const auto start = Clock::now();
        step();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (i >= 0) {
            s.ms.push_back(ms);
            s.cpuMs.push_back(CpuMs() - cpu);
        }
    }
    return s;
}
