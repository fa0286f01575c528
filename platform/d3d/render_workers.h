// A small pool of persistent threads that run one job on every thread at once and wait for all
// of them: the device's way of splitting work across cores without creating threads per frame.
// A job may also run on the pool's own threads alone while the caller goes on with other work
// (the set-up of small draws while the caller records more). A frame hands out a few jobs (the
// vertices and set-up of large meshes, then the tiles), often a short while apart, so the
// threads spin for a moment before they sleep: waking a sleeping thread costs more than a small job.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace d3d {

class RenderWorkers {
 public:
  using Job = void (*)(void* context, int thread, int threadCount);

  // threadCount includes the calling thread; 1 runs everything on the caller.
  explicit RenderWorkers(int threadCount);
  ~RenderWorkers();
  RenderWorkers(const RenderWorkers&) = delete;
  RenderWorkers& operator=(const RenderWorkers&) = delete;

  int ThreadCount() const { return static_cast<int>(workers_.size()) + 1; }
  // Runs job(context, t, n) for every t in 0..n-1, t = 0 on the calling thread; returns when all are done.
  void Run(Job job, void* context);
  // Runs job(context, t, n) for every t in 1..n-1 and returns at once: work that goes on beside
  // the calling thread. Wait() must come before the next Start or Run.
  void Start(Job job, void* context);
  // Returns when the threads of the last Start are done.
  void Wait() { AwaitWorkers(); }

 private:
  void WorkerLoop(int thread);
  bool AwaitJob(std::uint64_t seen);
  void AwaitWorkers();

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  Job job_ = nullptr;
  void* context_ = nullptr;
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<int> pending_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<int> sleepers_{0};
};

}  // namespace d3d
