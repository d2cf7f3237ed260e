/*
 * Routes each log line to the newest live LogCapture, to a standard stream, or to both. Live
 * captures form a linked list through previous_, headed by TopCapture. One mutex guards that list
 * and the recorded entries, and is held while printing, so lines from different threads do not
 * mix.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/core/SceneObject.h"

namespace Brimwell::Engine {

namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

// Returned by reference so that callers can relink the head; hold LogMutex while using it.
LogCapture*& TopCapture() {
    static LogCapture* top = nullptr;
    return top;
}

}  // namespace

void Log::Info(std::string_view text, const SceneObject* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const SceneObject* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const SceneObject* context) { Write(LogLevel::Error, text, context); }

void Log::Write(LogLevel level, std::string_view text, const SceneObject* context) {
    // Built before locking to keep the string copies out of the lock. The copy also supplies the
    // terminating null that %s needs and a string_view does not promise.
    LogEntry entry{level, std::string(text), context ? context->Name() : std::string()};
    std::lock_guard lock(LogMutex());
    LogCapture* capture = TopCapture();
    if (capture) capture->entries_.push_back(entry);
    // Outer captures receive nothing, whether or not the line is printed.
    if (capture && !capture->passThrough_) return;
    std::FILE* stream = level == LogLevel::Info ? stdout : stderr;
    const char* prefix = level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
    if (entry.context.empty())
        std::fprintf(stream, "%s%s\n", prefix, entry.text.c_str());
    else
        std::fprintf(stream, "%s%s (on \"%s\")\n", prefix, entry.text.c_str(), entry.context.c_str());
    std::fflush(stream);
}

LogCapture::LogCapture(bool passThrough) : passThrough_(passThrough) {
    std::lock_guard lock(LogMutex());
    previous_ = TopCapture();
    TopCapture() = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    // Captures are normally stack-nested; unlink this one wherever it sits.
    if (TopCapture() == this) {
        TopCapture() = previous_;
        return;
    }
    // Finds the capture whose previous_ is this one and bridges over it, so the list keeps no
    // pointer to a destroyed capture. With A, B and C nested and B destroyed first, C then links
    // to A.
    for (LogCapture* c = TopCapture(); c; c = c->previous_)
        if (c->previous_ == this) {
            c->previous_ = previous_;
            return;
        }
}

std::vector<LogEntry> LogCapture::Entries() const {
    // Held while the return value is copied, so the caller can read the copy as logging continues.
    std::lock_guard lock(LogMutex());
    return entries_;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(LogMutex());
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.level == level ? 1 : 0;
    return n;
}

std::size_t LogCapture::Count() const {
    std::lock_guard lock(LogMutex());
    return entries_.size();
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(LogMutex());
    for (const auto& e : entries_)
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    entries_.clear();
}

}  // namespace Brimwell::Engine
