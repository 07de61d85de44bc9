// SPDX-License-Identifier: GPL-3.0-or-later
// The suites as WebAssembly run under node on the real file system. Emscripten's C library starts
// with a umask of 0777, which no real system has: every file a test made would get no permission
// bits at all, and the next save over it would be refused as write-protected. Node's own umask
// (022) is what the files would have had natively.
#include <sys/stat.h>

namespace {
const bool kSystemUmask = (::umask(022), true);
}  // namespace
