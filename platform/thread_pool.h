// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's threads for work shared out in parts: the bands of a redraw, a big board's
// points moved by zoom, pan, turn and rotate, the rows of a PNG being compressed. Their
// number is fixed when the pool is made, so a resize or a bigger picture never starts more;
// the caller works too, so a pool of one starts none.
//
// Part i always runs on the same thread, so what a part keeps from one run to the next
// (the labels a band has laid out) stays with the thread that made it.
#include "platform/cores.h"
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

class ThreadPool
{
public:
    // threads: how many parts run at once, the caller's among them. A thread the system
    // will not start is done without: the pool is then smaller.
    explicit ThreadPool(int threads = CoresToUse());
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // How many parts run at once.
    int Size() const { return int(threads_.size()) + 1; }
    // Runs job(0) ... job(parts - 1) and returns once every one has ended: part i on the
    // pool's thread i % Size(), thread 0 being the caller's. Every part runs even when
    // another throws; then the exception of the lowest part that threw is thrown here.
    // A run asked for from inside a part runs its parts on that thread, one after another.
    void Run(int parts, const std::function<void(int part)>& job);

private:
    void Work(const std::stop_token& stop, int thread);
    // The parts of the running job that fall to this thread.
    void RunShare(int thread);

    std::mutex running_; // one run at a time, whoever asks
    std::mutex mutex_;
    std::condition_variable_any start_;
    std::condition_variable done_;
    uint64_t round_ = 0;
    const std::function<void(int)>* job_ = nullptr;
    int parts_ = 0;
    int busy_ = 0;                             // threads still on this round
    std::vector<std::exception_ptr> failures_; // by part
    // Last, so they are stopped and joined first, while all they wait on still stands.
    std::vector<std::jthread> threads_;
};
