// A game that stops saving, for the harness's negative control: loaded with LD_PRELOAD,
// every write to a file whose name ends in "-wal" lands in this process's memory only
// and never reaches the disk, while reads of that file are answered from the same
// memory. The game sees its writes succeed and reads them back, exactly as if the
// disk's cache were lost at a kill; a harness that passes against it checks nothing.
//
//   cc -shared -fPIC -O2 -o drop_wal_writes.so drop_wal_writes.c -ldl
//   LD_PRELOAD=$PWD/drop_wal_writes.so build/pomrin2 --headless --data-dir D
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

// The WAL's contents as this process wrote them (one WAL per process: the game has one
// record), and the file descriptor they belong to.
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static unsigned char* image;
static size_t imageSize, imageCap;
static int imageFd = -1;
static int loaded;

static int isWal(int fd) {
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n < 4) return 0;
  target[n] = 0;
  // An unlinked file reads as "NAME (deleted)": it is no WAL of the folder any more.
  return n >= 4 && strcmp(target + n - 4, "-wal") == 0;
}

static int grow(size_t size) {
  if (size <= imageCap) return 0;
  size_t cap = imageCap ? imageCap : 65536;
  while (cap < size) cap *= 2;
  unsigned char* p = realloc(image, cap);
  if (!p) return -1;
  memset(p + imageCap, 0, cap - imageCap);
  image = p;
  imageCap = cap;
  return 0;
}

typedef ssize_t (*PreadFn)(int, void*, size_t, off_t);
typedef ssize_t (*PwriteFn)(int, const void*, size_t, off_t);
typedef int (*TruncFn)(int, off_t);

// Starts the image from what the file holds on disk when the process first touches it.
static void load(int fd) {
  if (loaded && imageFd == fd) return;
  static PreadFn realPread;
  if (!realPread) realPread = (PreadFn)dlsym(RTLD_NEXT, "pread64");
  imageSize = 0;
  imageFd = fd;
  loaded = 1;
  unsigned char buf[65536];
  off_t at = 0;
  ssize_t n;
  while ((n = realPread(fd, buf, sizeof buf, at)) > 0) {
    if (grow((size_t)at + (size_t)n) != 0) break;
    memcpy(image + at, buf, (size_t)n);
    at += n;
    imageSize = (size_t)at;
  }
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
  static PwriteFn real;
  if (!real) real = (PwriteFn)dlsym(RTLD_NEXT, "pwrite64");
  if (!isWal(fd)) return real(fd, buf, count, offset);
  pthread_mutex_lock(&lock);
  load(fd);
  ssize_t r = (ssize_t)count;
  if (grow((size_t)offset + count) != 0) {
    errno = ENOMEM;
    r = -1;
  } else {
    memcpy(image + offset, buf, count);
    if ((size_t)offset + count > imageSize) imageSize = (size_t)offset + count;
  }
  pthread_mutex_unlock(&lock);
  return r;
}

ssize_t pread64(int fd, void* buf, size_t count, off_t offset) {
  static PreadFn real;
  if (!real) real = (PreadFn)dlsym(RTLD_NEXT, "pread64");
  if (!isWal(fd)) return real(fd, buf, count, offset);
  pthread_mutex_lock(&lock);
  load(fd);
  size_t n = 0;
  if ((size_t)offset < imageSize) {
    n = imageSize - (size_t)offset;
    if (n > count) n = count;
    memcpy(buf, image + offset, n);
  }
  pthread_mutex_unlock(&lock);
  return (ssize_t)n;
}

int ftruncate64(int fd, off_t length) {
  static TruncFn real;
  if (!real) real = (TruncFn)dlsym(RTLD_NEXT, "ftruncate64");
  if (!isWal(fd)) return real(fd, length);
  pthread_mutex_lock(&lock);
  load(fd);
  int r = grow((size_t)length);
  if (r == 0) {
    if ((size_t)length < imageSize) memset(image + length, 0, imageSize - (size_t)length);
    imageSize = (size_t)length;
  }
  pthread_mutex_unlock(&lock);
  return r;
}
