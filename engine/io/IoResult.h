#pragma once
// The outcome of one operation on the device's files: success, or the kind of failure with the
// system's own text for it ("No such file or directory").
#include <string>
#include <utility>

namespace Brimwell::Engine {

enum class IoError {
    None = 0,
    NotFound,      // the file or folder does not exist
    NotSupported,  // the file system cannot do this (hard links on some storage)
    TooLarge,      // a read found more than the caller allows
    Failed,        // any other error; the message says which
};

struct IoResult {
    IoError error = IoError::None;
    std::string message;  // empty on success

    bool Ok() const noexcept { return error == IoError::None; }
    static IoResult Success() { return {}; }
    static IoResult Failure(IoError error, std::string message) { return IoResult{error, std::move(message)}; }
};

}  // namespace Brimwell::Engine
