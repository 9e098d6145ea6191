// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Threads kept for drawing the bands of a picture, each always drawing the same band, so
// what a thread keeps (the glyphs it has rasterised, the labels it has laid out) serves
// it again at the next redraw. The first band is drawn on the calling thread.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class BandWorkers
{
public:
    // bands - 1 threads wait for work.
    explicit BandWorkers(int bands);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int Bands() const { return int(threads_.size()) + 1; }
    // Runs job(0) on this thread and job(1) ... job(Bands() - 1) on the kept ones at the
    // same time; returns once every one has, throwing what the first that threw threw.
    void Run(const std::function<void(int band)>& job);

private:
    void Work(int band);

    std::mutex mutex_;
    std::condition_variable start_, done_;
    const std::function<void(int)>* job_ = nullptr;
    uint64_t round_ = 0;
    int running_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};
