// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/band_workers.h"

// Hands one job at a time to kept threads, in numbered rounds. Run sets the job, the count of
// threads and a new round under mutex_, wakes the threads, does band 0 itself and waits for
// running_ to reach zero. Work sleeps until the round differs from the last it saw. Calls to Run
// must not overlap, since job_, running_ and failure_ serve a single round.
BandWorkers::BandWorkers(int bands)
{
    for (int band = 1; band < bands; ++band)
        threads_.emplace_back([this, band] { Work(band); });
}

BandWorkers::~BandWorkers()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void BandWorkers::Work(int band)
{
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            start_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_)
                return;
            seen = round_;
            job = job_;
        }
        std::exception_ptr failure;
        try {
            (*job)(band);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex_);
        if (failure && !failure_)
            failure_ = failure;
        if (--running_ == 0)
            done_.notify_all();
    }
}

void BandWorkers::Run(const std::function<void(int band)>& job)
{
    {
        const std::lock_guard lock(mutex_);
        job_ = &job;
        running_ = int(threads_.size());
        failure_ = nullptr;
        ++round_;
    }
    start_.notify_all();
    std::exception_ptr failure;
    try {
        job(0);
    } catch (...) {
        // Held until the wait below ends: the threads still reach the caller's job through a
        // pointer.
        failure = std::current_exception();
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
    job_ = nullptr;
    if (!failure)
        failure = failure_;
    if (failure)
        std::rethrow_exception(failure);
}
