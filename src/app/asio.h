// Asio, for every file of the program that uses it. Asio starts a thread of its own for its timers,
// which waits there for the whole run; started through this door it hands back the stack pages Wine
// makes resident at a thread's start, as the program's own threads do: about a megabyte. Asio's thread
// start is compiled into each file that includes it and the linker keeps one copy, so every file
// includes Asio through here.
#pragma once

#include <pthread.h>

#include "core/thread.h"

inline int vq_asio_start_thread(pthread_t* thread, const pthread_attr_t* attributes, void* (*body)(void*),
                                void* argument) {
  return vq::core::create_thread_handing_back_stack(thread, attributes, body, argument);
}

#define pthread_create vq_asio_start_thread
#include <boost/asio.hpp>
#undef pthread_create
