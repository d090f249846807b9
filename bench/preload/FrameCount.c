/* Loaded into the game by scripts/frame-cost.sh through LD_PRELOAD, for measuring only.
 *
 * - Counts the pictures the GL library puts into X windows (one a presented frame with the
 *   software renderer) in three 8-byte counters, shared through the file FRAMECOST_COUNTER
 *   names: the pictures, the pixels they held (a frame shown by copying only what changed puts
 *   only that), and the largest picture's pixels (the whole window's).
 * - With FRAMECOST_NO_PIN=1, every change of a thread's processor affinity is left out: the
 *   same start as the program's, without its pin. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

static uint64_t* g_counter;

__attribute__((constructor)) static void OpenCounter(void) {
  const char* path = getenv("FRAMECOST_COUNTER");
  if (!path || !*path) return;
  const int fd = open(path, O_RDWR | O_CREAT, 0644);
  if (fd < 0) return;
  if (ftruncate(fd, 3 * sizeof(uint64_t)) == 0) {
    void* shared = mmap(NULL, 3 * sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (shared != MAP_FAILED) g_counter = (uint64_t*)shared;
  }
  close(fd);
}

static void CountFrame(unsigned w, unsigned h) {
  if (!g_counter) return;
  const uint64_t pixels = (uint64_t)w * h;
  __atomic_add_fetch(&g_counter[0], 1, __ATOMIC_RELAXED);
  __atomic_add_fetch(&g_counter[1], pixels, __ATOMIC_RELAXED);
  uint64_t most = __atomic_load_n(&g_counter[2], __ATOMIC_RELAXED);
  while (pixels > most && !__atomic_compare_exchange_n(&g_counter[2], &most, pixels, 0, __ATOMIC_RELAXED,
                                                       __ATOMIC_RELAXED)) {
  }
}

typedef int (*PutImage)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned);
typedef int (*ShmPutImage)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned, int);

int XPutImage(void* display, unsigned long drawable, void* gc, void* image, int sx, int sy, int dx, int dy,
              unsigned w, unsigned h) {
  static PutImage next;
  if (!next) next = (PutImage)dlsym(RTLD_NEXT, "XPutImage");
  CountFrame(w, h);
  return next ? next(display, drawable, gc, image, sx, sy, dx, dy, w, h) : 0;
}

int XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int sx, int sy, int dx, int dy,
                 unsigned w, unsigned h, int sendEvent) {
  static ShmPutImage next;
  if (!next) next = (ShmPutImage)dlsym(RTLD_NEXT, "XShmPutImage");
  CountFrame(w, h);
  return next ? next(display, drawable, gc, image, sx, sy, dx, dy, w, h, sendEvent) : 0;
}

typedef int (*SetAffinity)(pid_t, size_t, const cpu_set_t*);

int sched_setaffinity(pid_t thread, size_t size, const cpu_set_t* mask) {
  static SetAffinity next;
  const char* off = getenv("FRAMECOST_NO_PIN");
  if (off && strcmp(off, "1") == 0) return 0;
  if (!next) next = (SetAffinity)dlsym(RTLD_NEXT, "sched_setaffinity");
  return next ? next(thread, size, mask) : -1;
}
