#pragma once
// The engine log: information, warnings and errors, each with an optional context object. Lines go to
// standard output (information) or standard error (the rest) unless a LogCapture is alive, which
// collects them instead (tests read what was logged). Thread-safe.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Engine {

class SceneObject;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string context;  // name of the context object, empty without one
};

class Log {
public:
    static void Info(std::string_view text, const SceneObject* context = nullptr);
    static void Warning(std::string_view text, const SceneObject* context = nullptr);
    static void Error(std::string_view text, const SceneObject* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const SceneObject* context = nullptr);
};

// While alive, every line logged (from any thread) is recorded here instead of printed, or printed as
// well when passThrough is set. Captures nest: the newest one receives the lines.
class LogCapture {
public:
    explicit LogCapture(bool passThrough = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // Number of lines of that level; of every level when none is given.
    std::size_t Count(LogLevel level) const;
    std::size_t Count() const;
    // True when some line of that level contains the fragment.
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    bool passThrough_;
    LogCapture* previous_;
    std::vector<LogEntry> entries_;
};

}  // namespace Brimwell::Engine
