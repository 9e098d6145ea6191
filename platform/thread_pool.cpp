// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/thread_pool.h"
#include <algorithm>
#include <system_error>

namespace {
// Whether this thread is running a part: a run it asks for then works in place, as
// waiting for the pool from inside it would wait for ever.
thread_local bool inPart = false;
} // namespace

ThreadPool::ThreadPool(int threads)
{
    threads_.reserve(size_t(std::max(0, threads - 1)));
    for (int thread = 1; thread < threads; ++thread) {
        try {
            threads_.emplace_back([this, thread](const std::stop_token& stop) { Work(stop, thread); });
        } catch (const std::system_error&) {
            break; // none was started, so none is left to join
        }
    }
}

void ThreadPool::Run(int parts, const std::function<void(int part)>& job)
{
    if (parts <= 0)
        return;
    if (parts == 1 || threads_.empty() || inPart) {
        std::exception_ptr first;
        for (int part = 0; part < parts; ++part) {
            try {
                job(part);
            } catch (...) {
                if (!first)
                    first = std::current_exception();
            }
        }
        if (first)
            std::rethrow_exception(first);
        return;
    }
    const std::lock_guard oneRun(running_);
    {
        const std::lock_guard lock(mutex_);
        failures_.assign(size_t(parts), nullptr);
        job_ = &job;
        parts_ = parts;
        busy_ = int(threads_.size());
        ++round_;
    }
    start_.notify_all();
    RunShare(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
    for (const std::exception_ptr& failure : failures_)
        if (failure)
            std::rethrow_exception(failure);
}

void ThreadPool::RunShare(int thread)
{
    inPart = true;
    for (int part = thread; part < parts_; part += Size()) {
        try {
            (*job_)(part);
        } catch (...) {
            failures_[size_t(part)] = std::current_exception();
        }
    }
    inPart = false;
}

void ThreadPool::Work(const std::stop_token& stop, int thread)
{
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (!start_.wait(lock, stop, [&] { return round_ != seen; }))
                return; // the pool is going
            seen = round_;
        }
        RunShare(thread);
        const std::lock_guard lock(mutex_);
        if (--busy_ == 0)
            done_.notify_all();
    }
}
