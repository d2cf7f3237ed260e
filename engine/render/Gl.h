#pragma once
// Internal to engine/render: the GL ES 3.0 entry points and a check that turns GL errors into
// exceptions. No header outside engine/render includes this.
#include <GLES3/gl3.h>

#include <string>

namespace Brimwell::Engine::Gl {

// Throws std::runtime_error naming `what` when GL has recorded an error since the last check. Only in
// debug builds or with the checks switched on; otherwise it asks nothing of GL.
void Check(const char* what);
void SetErrorChecks(bool on);

// True while a GL context made by GraphicsDevice is current; GL objects are only made and freed then.
bool HasContext();

}  // namespace Brimwell::Engine::Gl
