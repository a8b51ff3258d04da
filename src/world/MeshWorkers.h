// A small pool of threads that mesh regions: each job holds its own copy of
// a region's zones and of what the meshing needs (taken on the main thread),
// so a worker reads nothing the main thread may change meanwhile. Jobs are
// taken nearest first (lowest priority value); one still queued can be
// cancelled, or finished at once on the calling thread. Touches no GL.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "CubeZone.h"
#include "MeshingContext.h"
#include "RegionMesh.h"

class WorldRegion;

struct MeshJob {
  // Which region and which of its versions the mesh is for; only compared,
  // never followed, by the pool.
  const WorldRegion *region = nullptr;
  uint64_t version = 0;
  std::vector<CubeZone> zones;
  MeshingContext context;
  // Lower is taken first (the region's distance to the camera).
  float priority = 0.f;
  // Written by whoever meshes the job; read once it is done.
  RegionMesh mesh;
  enum class State { queued, running, done, cancelled };
  // Guarded by the pool's lock.
  State state = State::queued;
};

class MeshWorkers {
 public:
  // nbThreads 0 makes a pool without threads: jobs then run only through
  // finish, on the calling thread.
  explicit MeshWorkers(int nbThreads);
  // Queued jobs are dropped, running ones finished, the threads joined.
  ~MeshWorkers();
  MeshWorkers(const MeshWorkers &) = delete;
  MeshWorkers &operator=(const MeshWorkers &) = delete;

  void submit(const std::shared_ptr<MeshJob> &job);
  // Takes a queued job out (it will never run) and returns true; a job that
  // runs or ran is left alone (false).
  bool cancel(const std::shared_ptr<MeshJob> &job);
  // Returns with the job done: a queued one is meshed on the calling thread
  // (then true), a running one waited for.
  bool finish(const std::shared_ptr<MeshJob> &job);
  // The jobs the workers finished since the last call, in that order.
  std::vector<std::shared_ptr<MeshJob>> takeDone();
  // A queued job's new priority (nothing for a job not queued).
  void setPriority(const std::shared_ptr<MeshJob> &job, float priority);
  bool isDone(const MeshJob &job) const;
  size_t nbQueued() const;
  // Returns once no job is queued or running (for tests and benchmarks).
  void waitUntilIdle();
  // While paused the workers take no job (tests hold jobs queued with it).
  void setPaused(bool isPaused);

  int nbThreads() const { return static_cast<int>(threads.size()); }
  // Jobs meshed by the workers, and the CPU time they spent, since the start.
  int64_t nbMeshed() const { return meshedCount.load(); }
  int64_t cpuMicroseconds() const { return cpuTime.load(); }

  // A job for the region as it is now: a copy of its zones and what the
  // meshing needs of them (main thread only).
  static std::shared_ptr<MeshJob> jobFor(const WorldRegion &region, float priority);
  // The meshing of one job, on whatever thread runs it.
  static void run(MeshJob &job);

 private:
  void work();
  // The queued job of lowest priority, taken out of the queue; null if none.
  std::shared_ptr<MeshJob> takeNext();

  mutable std::mutex lock;
  std::condition_variable jobQueued;
  std::condition_variable jobDone;
  std::vector<std::shared_ptr<MeshJob>> queue;
  std::vector<std::shared_ptr<MeshJob>> done;
  int nbRunning = 0;
  bool isStopping = false;
  bool isPaused = false;
  std::atomic<int64_t> meshedCount{0};
  std::atomic<int64_t> cpuTime{0};
  std::vector<std::thread> threads;
};
