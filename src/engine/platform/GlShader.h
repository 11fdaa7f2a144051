#pragma once

namespace engine::platform {

// Compiles and links a vertex and fragment shader pair into a program; 0 on failure, with the
// driver's message in the log under `what`. The shader objects are released either way.
unsigned BuildShaderProgram(const char* vertexSource, const char* fragmentSource, const char* what);

}  // namespace engine::platform
