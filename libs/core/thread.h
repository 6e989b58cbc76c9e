// Threads whose escaped exception is logged instead of ending the process.
#pragma once

#include <pthread.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace vq::core {

// Starts `body` on a new thread. An exception that escapes it is written to the program log as
// "hilo <name>: <what>" and the thread ends; the process goes on. The caller joins or detaches the
// returned thread. Throws std::system_error when no thread can be created, as std::thread does.
std::thread start_thread(std::string name, std::function<void()> body);

// The same without the throw: a thread that is not joinable, and a log line, when none could be created.
std::thread try_start_thread(std::string name, std::function<void()> body);

// Hands back to the system the stack pages below the caller's frame that hold nothing. Under Wine a new
// thread's whole stack is resident from its first instruction, so every thread would cost a megabyte;
// on Windows those pages were never committed and nothing changes. Threads the program starts call it
// first; start_thread and start_detached_thread do so themselves.
void release_unused_stack();

// The same, detached at once, on a thread of the C runtime rather than a std::thread. False (and a
// log line) when no thread could be created.
bool start_detached_thread(const std::string& name, std::function<void()> body);

// The same, answering with the system's words for why no thread could be created; nothing when it started.
std::optional<std::string> start_detached_thread_or_error(const std::string& name,
                                                          std::function<void()> body);

// Why the C runtime just refused to start a thread, in Windows' own words and language: the error the
// system met, which the runtime keeps beside errno; a refusal that never reached the system (no memory
// for the thread's start record) is told as Windows' message for running out of memory.
std::string thread_refusal_text();

// What starts a detached thread as start_detached_thread does; code that takes one can be tested with a
// starter that refuses.
using ThreadStarter = std::function<bool(const std::string& name, std::function<void()> body)>;

// pthread_create for a library that starts threads of its own (Asio's timer thread): the same
// arguments and result, and the new thread hands back its unused stack before `body` runs.
int create_thread_handing_back_stack(pthread_t* thread, const pthread_attr_t* attributes,
                                     void* (*body)(void*), void* argument);

}  // namespace vq::core
