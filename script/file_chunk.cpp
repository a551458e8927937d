/*
 * Compiles a script file by feeding lua_load from a buffered reader. SkipPrelude runs first: it
 * drops a "#" first line and leaves one newline to hand the compiler, so line numbers stay right.
 * For a precompiled chunk it rewinds to the signature's first byte. ReadPiece then passes that
 * newline and the file's blocks. The first read error is kept, and after loading it replaces
 * whatever lua_load pushed with a "cannot read" message.
 */
#include "script/file_chunk.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace script {
namespace {

struct FileReader {
    std::FILE* file;
    bool leadingNewline;  // stands in for a skipped "#" line
    int readError;        // errno of the first failed read, 0 while none failed
    char buffer[LUAL_BUFFERSIZE];
};

void NoteReadError(FileReader& reader)
{
    if (reader.readError == 0 && std::ferror(reader.file)) reader.readError = errno;
}

const char* ReadPiece(lua_State*, void* data, std::size_t* size)
{
    auto& reader = *static_cast<FileReader*>(data);
    if (reader.leadingNewline) {
        reader.leadingNewline = false;
        *size = 1;
        return "\n";
    }
    *size = std::fread(reader.buffer, 1, sizeof reader.buffer, reader.file);
    NoteReadError(reader);
    return *size > 0 ? reader.buffer : nullptr;
}

// Skips a "#" first line; a precompiled chunk is read from its signature on.
void SkipPrelude(FileReader& reader)
{
    int c = std::getc(reader.file);
    if (c == '#') {
        reader.leadingNewline = true;
        while ((c = std::getc(reader.file)) != EOF && c != '\n') {}
        if (c == '\n') c = std::getc(reader.file);
    }
    // A precompiled chunk gets no newline: the rewind and scan skip any "#" line, so the binary
    // starts at its signature.
    if (c == LUA_SIGNATURE[0]) {
        reader.leadingNewline = false;
        std::rewind(reader.file);
        while ((c = std::getc(reader.file)) != EOF && c != LUA_SIGNATURE[0]) {}
    }
    NoteReadError(reader);
    if (c != EOF) std::ungetc(c, reader.file);
}

int CannotRead(lua_State* L, const char* path, int error)
{
    lua_pushfstring(L, "cannot read %s: %s", path, std::strerror(error));
    return LUA_ERRFILE;
}

}  // namespace

int LoadFileChunk(lua_State* L, const char* path, const char* chunkName)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file) return CannotRead(L, path, errno);
    FileReader reader{file.get(), false, 0, {}};
    SkipPrelude(reader);
    const int status = lua_load(L, ReadPiece, &reader, chunkName);
    if (reader.readError != 0) {
        // Drops the chunk or the compiler's message that lua_load pushed, so only the read error
        // remains.
        lua_pop(L, 1);
        return CannotRead(L, path, reader.readError);
    }
    return status;
}

}  // namespace script
