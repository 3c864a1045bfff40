// lumo_frame_wait: the cost of waiting for the next frame and nothing else, as the reference of
// the whole-client idle benchmark (scripts/bench_client.sh). It waits as the client's loop does
// between frames, in poll() on an idle descriptor until the next frame is due, at the client's
// frame rate, for the given seconds, and prints the CPU time it spent per frame (user +
// system, getrusage): what the operating system charges a process for waking up each frame.
//
// usage: lumo_frame_wait SECONDS [FPS]
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

long long CpuMicros()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto micros = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; };
  return micros(usage.ru_utime) + micros(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "usage: lumo_frame_wait SECONDS [FPS]\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  const double fps = argc > 2 ? std::atof(argv[2]) : 45;
  if (seconds <= 0 || fps <= 0) {
    std::fprintf(stderr, "lumo_frame_wait: SECONDS and FPS must be positive\n");
    return 2;
  }
  int idle[2];
  if (pipe(idle) != 0) {
    std::perror("lumo_frame_wait: pipe");
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / fps));
  const long long frames = static_cast<long long>(seconds * fps);
  const long long before = CpuMicros();
  auto next = Clock::now();
  for (long long frame = 0; frame < frames; ++frame) {
    next += interval;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
    pollfd descriptor{idle[0], POLLIN, 0};
    poll(&descriptor, 1, static_cast<int>(left > 0 ? left : 0));
  }
  const long long spent = CpuMicros() - before;
  std::printf("frame wait: %lld frames, %lld us\n", frames, spent);
  return 0;
}
