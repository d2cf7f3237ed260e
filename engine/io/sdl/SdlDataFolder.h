#pragma once
// Where SDL keeps an application's own files: on Linux the same folder as DataFolder's desktop rule,
// on Android the app's private internal storage. The program installs it as DataFolder's locator at
// start-up; a test or "--data-dir" still takes precedence. Main thread only.
#include <string>

namespace Brimwell::Engine {

class SdlDataFolder {
public:
    // SDL's preference path for DataFolder's organisation and application names, without the trailing
    // separator; SDL creates it. Empty (the reason logged as a warning) when SDL cannot give one.
    static std::string Locate();
    // Makes Locate DataFolder's locator.
    static void Install();
};

}  // namespace Brimwell::Engine
