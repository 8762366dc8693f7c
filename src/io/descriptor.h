#pragma once

#include <string_view>

// Reading and writing a descriptor as if it were blocking, whatever its
// O_NONBLOCK flag says: that flag belongs to the open file, which a program
// shares with whoever else has it (a runner, a shell, a terminal). This is
// the bottom layer: it calls nothing but the system.

// Whether a read or write of fd that has just failed, with errno set, is to
// be made again, as a blocking descriptor would have it: at once after an
// interruption (EINTR), and after EAGAIN or EWOULDBLOCK once poll finds fd
// ready for events (POLLIN or POLLOUT), however long that takes. False for
// any other failure, with errno naming it.
bool readyToRetry(int fd, short events);

// Writes every byte of bytes to fd, in order, resuming after short writes
// and retrying as readyToRetry says. False, with errno set, when fd cannot
// take them.
bool writeAll(int fd, std::string_view bytes);
