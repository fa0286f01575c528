// The persistent render threads (see render_workers.h).
#include "platform/d3d/render_workers.h"

namespace d3d {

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
  int count = ThreadCount();
  if (count == 1) {
    job(context, 0, 1);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    job_ = job;
    context_ = context;
    pending_ = count - 1;
    ++generation_;
  }
  wake_.notify_all();
  job(context, 0, count);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return pending_ == 0; });
}

void RenderWorkers::WorkerLoop(int thread) {
  std::uint64_t seen = 0;
  for (;;) {
    Job job;
    void* context;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      job = job_;
      context = context_;
    }
    job(context, thread, ThreadCount());
    std::lock_guard lock(mutex_);
    if (--pending_ == 0) done_.notify_one();
  }
}

}  // namespace d3d
