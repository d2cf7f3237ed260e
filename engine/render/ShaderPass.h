#pragma once
// Internal to engine/render: a linked program and what the draw code binds into it.
#include "engine/render/Shader.h"

#include <string>
#include <vector>

namespace Brimwell::Engine {

struct ShaderUniform {
    int location = -1;
    unsigned type = 0;    // GL type (GL_FLOAT_VEC4, GL_SAMPLER_2D, ...)
    int count = 1;        // array length, 1 for a plain uniform
    int propertyId = -1;  // the property that feeds it
};

struct ShaderPass {
    unsigned program = 0;
    unsigned generation = 0;
    BlendMode blend = BlendMode::Alpha;
    int mvpLocation = -1;
    int timeLocation = -1;
    int mainTexPremultipliedLocation = -1;
    std::vector<ShaderUniform> uniforms;  // every other active uniform
    ~ShaderPass();
};

}  // namespace Brimwell::Engine
