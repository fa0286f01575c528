// The persistent render threads (see render_workers.h).
#include "platform/d3d/render_workers.h"

#include "platform/d3d/spin_wait.h"

namespace d3d {

// Hands jobs to persistent threads by publishing each under the mutex with a new generation
// number. Workers compare that number with the last one they saw, run the job and count pending_
// down to zero, which AwaitWorkers waits for. Both sides spin before sleeping on a condition
// variable. One job must finish before the next starts, as they share the same fields.
RenderWorkers::RenderWorkers(int threadCount) {
  for (int t = 1; t < threadCount; ++t) workers_.emplace_back([this, t] { WorkerLoop(t); });
}

RenderWorkers::~RenderWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void RenderWorkers::Run(Job job, void* context) {
  if (workers_.empty()) {
    job(context, 0, 1);
    return;
  }
  Start(job, context);
  job(context, 0, ThreadCount());
  AwaitWorkers();
}

void RenderWorkers::Start(Job job, void* context) {
  if (workers_.empty()) return;
  {
    std::lock_guard lock(mutex_);
    job_ = job;
    context_ = context;
    pending_.store(ThreadCount() - 1, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
  }
  // No wake-up is lost: a worker counts itself under the mutex before checking the generation, so
  // either it sees the new one or its count shows here.
  if (sleepers_.load(std::memory_order_acquire) > 0) wake_.notify_all();
}

void RenderWorkers::AwaitWorkers() {
  if (SpinUntil([this] { return pending_.load(std::memory_order_acquire) == 0; })) return;
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return pending_.load(std::memory_order_acquire) == 0; });
}

// Waits for a generation after `seen`; false when the pool stops.
bool RenderWorkers::AwaitJob(std::uint64_t seen) {
  auto fresh = [&] { return stopping_.load(std::memory_order_acquire) || generation_.load(std::memory_order_acquire) != seen; };
  if (!SpinUntil(fresh)) {
    std::unique_lock lock(mutex_);
    sleepers_.fetch_add(1, std::memory_order_acq_rel);
    wake_.wait(lock, fresh);
    sleepers_.fetch_sub(1, std::memory_order_acq_rel);
  }
  return !stopping_.load(std::memory_order_acquire);
}

void RenderWorkers::WorkerLoop(int thread) {
  std::uint64_t seen = 0;
  for (;;) {
    if (!AwaitJob(seen)) return;
    Job job;
    void* context;
    {
      std::lock_guard lock(mutex_);
      // Read under the same lock as the job, so number and job match.
      seen = generation_.load(std::memory_order_relaxed);
      job = job_;
      context = context_;
    }
    job(context, thread, ThreadCount());
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      // The lock keeps this notice from falling between the caller's check and its sleep.
      std::lock_guard lock(mutex_);
      done_.notify_one();
    }
  }
}

}  // namespace d3d
