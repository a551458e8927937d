// Compiling a script file.
#pragma once
#include <lua.hpp>

namespace script {

// Compiles the file at `path` (given to the file system unchanged) and pushes the chunk, named
// `chunkName` ("@path"). A first line starting with "#" is skipped and line numbers stay right.
// On failure it pushes the message instead and returns LUA_ERRFILE with "cannot read <path>:
// <reason>" for a file that cannot be opened or read, or the compiler's status. Allocates: run
// it protected.
int LoadFileChunk(lua_State* L, const char* path, const char* chunkName);

}  // namespace script
