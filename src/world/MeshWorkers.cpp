// The workers wait for a job, mesh it outside the lock and hand it back.
#include "MeshWorkers.h"

#include <algorithm>

#include "PlatformCpuTime.h"
#include "RegionMesher.h"
#include "WorldRegion.h"

// Each thread runs work until the destructor sets isStopping; threads is declared last, so the
// lock, queue and flags the workers read are built before the first thread starts.
MeshWorkers::MeshWorkers(int nbThreads) {
  for (int i = 0; i < nbThreads; ++i)
    threads.emplace_back([this] { work(); });
}

MeshWorkers::~MeshWorkers() {
  {
    std::lock_guard<std::mutex> guard(lock);
    // Set under the lock so a waiting worker's predicate sees it; jobs still queued are marked
    // cancelled and dropped, while a job already running is finished, because work checks
    // isStopping only before taking a job.
    isStopping = true;
    for (const std::shared_ptr<MeshJob> &job : queue)
      job->state = MeshJob::State::cancelled;
    queue.clear();
  }
  // Wakes every idle worker to see isStopping; join then waits for the running jobs.
  jobQueued.notify_all();
  for (std::thread &thread : threads)
    thread.join();
}

std::shared_ptr<MeshJob> MeshWorkers::jobFor(const WorldRegion &region, float priority) {
  auto job = std::make_shared<MeshJob>();
  job->region = &region;
  // The region's version at this moment, so the finished mesh can later be matched against the
  // region as it is then.
  job->version = region.contentVersion;
  job->zones = region.zones;
  job->context = MeshingContext::of(region.zones);
  job->priority = priority;
  return job;
}

void MeshWorkers::run(MeshJob &job) {
  job.mesh = RegionMesher::mesh(job.zones, job.context);
}

void MeshWorkers::submit(const std::shared_ptr<MeshJob> &job) {
  {
    std::lock_guard<std::mutex> guard(lock);
    job->state = MeshJob::State::queued;
    queue.push_back(job);
  }
  // One job was pushed, so waking one worker is enough.
  jobQueued.notify_one();
}

bool MeshWorkers::cancel(const std::shared_ptr<MeshJob> &job) {
  std::lock_guard<std::mutex> guard(lock);
  // Only queued jobs are found here; a running or done one has already left the queue.
  auto it = std::find(queue.begin(), queue.end(), job);
  if (it == queue.end())
    return false;
  queue.erase(it);
  job->state = MeshJob::State::cancelled;
  return true;
}

bool MeshWorkers::finish(const std::shared_ptr<MeshJob> &job) {
  std::unique_lock<std::mutex> guard(lock);
  auto it = std::find(queue.begin(), queue.end(), job);
  if (it != queue.end()) {
    queue.erase(it);
    // Taken out under the lock, so no worker can take it too; it is meshed outside the lock so the
    // workers go on meanwhile. It is not added to done, so takeDone never returns it.
    job->state = MeshJob::State::running;
    guard.unlock();
    run(*job);
    guard.lock();
    job->state = MeshJob::State::done;
    return true;
  }
  // Not queued: a worker runs it (work's notify_all ends this wait) or it is done, cancelled or
  // never submitted, and the predicate holds at once.
  jobDone.wait(guard, [&job] { return job->state != MeshJob::State::running; });
  return false;
}

std::vector<std::shared_ptr<MeshJob>> MeshWorkers::takeDone() {
  std::lock_guard<std::mutex> guard(lock);
  std::vector<std::shared_ptr<MeshJob>> taken;
  // The swap leaves done empty, so each job is handed out once.
  taken.swap(done);
  return taken;
}

void MeshWorkers::setPriority(const std::shared_ptr<MeshJob> &job, float priority) {
  std::lock_guard<std::mutex> guard(lock);
  // Once taken, a job's priority no longer matters.
  if (job->state == MeshJob::State::queued)
    job->priority = priority;
}

bool MeshWorkers::isDone(const MeshJob &job) const {
  std::lock_guard<std::mutex> guard(lock);
  return job.state == MeshJob::State::done;
}

size_t MeshWorkers::nbQueued() const {
  std::lock_guard<std::mutex> guard(lock);
  return queue.size();
}

void MeshWorkers::waitUntilIdle() {
  std::unique_lock<std::mutex> guard(lock);
  // Without threads (or while paused) nobody would take the queued jobs:
  // only the running ones are waited for.
  if (threads.empty() || isPaused) {
    jobDone.wait(guard, [this] { return nbRunning == 0; });
    return;
  }
  jobDone.wait(guard, [this] { return queue.empty() && nbRunning == 0; });
}

void MeshWorkers::setPaused(bool paused) {
  {
    std::lock_guard<std::mutex> guard(lock);
    isPaused = paused;
  }
  jobQueued.notify_all();
}

std::shared_ptr<MeshJob> MeshWorkers::takeNext() {
  // Called with the lock held. min_element returns the first of equal priorities, so ties go to
  // the job submitted earliest.
  if (queue.empty())
    return nullptr;
  auto next =
      std::min_element(queue.begin(), queue.end(),
                       [](const std::shared_ptr<MeshJob> &a, const std::shared_ptr<MeshJob> &b) {
                         return a->priority < b->priority;
                       });
  std::shared_ptr<MeshJob> job = *next;
  queue.erase(next);
  return job;
}

void MeshWorkers::work() {
  std::unique_lock<std::mutex> guard(lock);
  for (;;) {
    // The predicate guards against spurious wakeups; stopping wins even with jobs queued.
    jobQueued.wait(guard, [this] { return isStopping || (!isPaused && !queue.empty()); });
    if (isStopping)
      return;
    std::shared_ptr<MeshJob> job = takeNext();
    job->state = MeshJob::State::running;
    ++nbRunning;
    guard.unlock();
    int64_t cpuStart = platformThreadCpuMicroseconds();
    run(*job);
    // Counted outside the lock, hence the atomics the getters read.
    cpuTime += platformThreadCpuMicroseconds() - cpuStart;
    ++meshedCount;
    // Relocked before the state changes, since state is guarded by the lock.
    guard.lock();
    --nbRunning;
    job->state = MeshJob::State::done;
    done.push_back(job);
    // Both finish and waitUntilIdle wait on jobDone with different predicates, so all are woken.
    jobDone.notify_all();
  }
}
