// The GLES 2.0 entry points the renderer uses, loaded at run time through the
// context's own lookup (SDL_GL_GetProcAddress, eglGetProcAddress), so the
// engine links no GL library and the same code serves desktop GL 2.1, GLES 2
// and WebGL 1.
#pragma once

#ifndef GL_GLES_PROTOTYPES
// Keeps one list of GL functions and generates everything else from it: the extern pointers
// declared here, and the definitions and the loading loop in the matching source file. Callers
// write gl::BindTexture and the like, which calls through a pointer, so load() has to succeed with
// a context's lookup before the first GL call. The define set to 0 makes gl2.h leave out its own
// function prototypes, while its constants and the PFNGL pointer types used by the list remain.
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES2/gl2.h>

namespace eng::gl {

// Each row pairs a pointer type from gl2.h with the function's name without its gl prefix. The
// loader puts the prefix back, so the row with ActiveTexture looks up "glActiveTexture" and stores
// it in gl::ActiveTexture. To use another GL function, add a row here; its declaration, definition
// and loading follow from it. Every row is mandatory: a single name that the lookup cannot find
// makes load() fail as a whole, so an optional extension does not belong in this list. Each row
// but the last needs its trailing backslash, or the macro ends early.
#define VULMEK_GL_FUNCTIONS(X)                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)             \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)               \
    X(PFNGLBUFFERDATAPROC, BufferData)                             \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)     \
    X(PFNGLCLEARPROC, Clear)                                       \
    X(PFNGLCLEARCOLORPROC, ClearColor)                             \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                         \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                       \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                       \
    X(PFNGLDELETESHADERPROC, DeleteShader)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                     \
    X(PFNGLDISABLEPROC, Disable)                                   \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                             \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                         \
    X(PFNGLENABLEPROC, Enable)                                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)   \
    X(PFNGLFINISHPROC, Finish)                                     \
    X(PFNGLFLUSHPROC, Flush)                                       \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)         \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                             \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                   \
    X(PFNGLGENTEXTURESPROC, GenTextures)                           \
    X(PFNGLGETERRORPROC, GetError)                                 \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                           \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)               \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
    X(PFNGLGETSTRINGPROC, GetString)                               \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                           \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                           \
    X(PFNGLREADPIXELSPROC, ReadPixels)                             \
    X(PFNGLSCISSORPROC, Scissor)                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                             \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                       \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                       \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                               \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                               \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                               \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                               \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                               \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)           \
    X(PFNGLVIEWPORTPROC, Viewport)

// Only declares the pointers; the storage sits in one source file, so all users of the header
// share the same set.
#define VULMEK_GL_DECLARE(type, name) extern type name;
VULMEK_GL_FUNCTIONS(VULMEK_GL_DECLARE)
#undef VULMEK_GL_DECLARE

using ProcLookup = void* (*)(const char* name);

// Loads every entry point with the current context's lookup; false (and the
// first missing name) when one is absent.
bool load(ProcLookup lookup, const char** missing = nullptr);
// True only after the latest load() found every entry point; false before the first call and after
// a failed one.
bool loaded();

}  // namespace eng::gl
