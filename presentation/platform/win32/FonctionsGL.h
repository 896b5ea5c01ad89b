#pragma once
// The OpenGL functions past 1.1 on Windows: opengl32.dll exports only 1.1, the
// rest comes from the driver through wglGetProcAddress into this table, filled
// once a context is current. Each name is mapped onto its table entry, so the
// renderer's code is the same as on Linux.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

#define GAZONNE_FONCTIONS_GL(X) \
    X(glActiveTexture, PFNGLACTIVETEXTUREPROC) \
    X(glAttachShader, PFNGLATTACHSHADERPROC) \
    X(glBindBuffer, PFNGLBINDBUFFERPROC) \
    X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC) \
    X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC) \
    X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC) \
    X(glBufferData, PFNGLBUFFERDATAPROC) \
    X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC) \
    X(glCompileShader, PFNGLCOMPILESHADERPROC) \
    X(glCreateProgram, PFNGLCREATEPROGRAMPROC) \
    X(glCreateShader, PFNGLCREATESHADERPROC) \
    X(glDeleteSync, PFNGLDELETESYNCPROC) \
    X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC) \
    X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC) \
    X(glDeleteProgram, PFNGLDELETEPROGRAMPROC) \
    X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC) \
    X(glDeleteShader, PFNGLDELETESHADERPROC) \
    X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC) \
    X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
    X(glFenceSync, PFNGLFENCESYNCPROC) \
    X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC) \
    X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC) \
    X(glGenBuffers, PFNGLGENBUFFERSPROC) \
    X(glGenerateMipmap, PFNGLGENERATEMIPMAPPROC) \
    X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC) \
    X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC) \
    X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC) \
    X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC) \
    X(glGetProgramiv, PFNGLGETPROGRAMIVPROC) \
    X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC) \
    X(glGetShaderiv, PFNGLGETSHADERIVPROC) \
    X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC) \
    X(glLinkProgram, PFNGLLINKPROGRAMPROC) \
    X(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC) \
    X(glShaderSource, PFNGLSHADERSOURCEPROC) \
    X(glUniform1f, PFNGLUNIFORM1FPROC) \
    X(glUniform1i, PFNGLUNIFORM1IPROC) \
    X(glUniform2f, PFNGLUNIFORM2FPROC) \
    X(glUniform3f, PFNGLUNIFORM3FPROC) \
    X(glUniform3fv, PFNGLUNIFORM3FVPROC) \
    X(glUniform4fv, PFNGLUNIFORM4FVPROC) \
    X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC) \
    X(glUseProgram, PFNGLUSEPROGRAMPROC) \
    X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC) \
    X(glWaitSync, PFNGLWAITSYNCPROC)

#define GAZONNE_DECLARE_GL(nom, type) extern type gazonne_##nom;
GAZONNE_FONCTIONS_GL(GAZONNE_DECLARE_GL)
#undef GAZONNE_DECLARE_GL

#define glActiveTexture gazonne_glActiveTexture
#define glAttachShader gazonne_glAttachShader
#define glBindBuffer gazonne_glBindBuffer
#define glBindFramebuffer gazonne_glBindFramebuffer
#define glBindRenderbuffer gazonne_glBindRenderbuffer
#define glBindVertexArray gazonne_glBindVertexArray
#define glBufferData gazonne_glBufferData
#define glCheckFramebufferStatus gazonne_glCheckFramebufferStatus
#define glCompileShader gazonne_glCompileShader
#define glCreateProgram gazonne_glCreateProgram
#define glCreateShader gazonne_glCreateShader
#define glDeleteSync gazonne_glDeleteSync
#define glDeleteBuffers gazonne_glDeleteBuffers
#define glDeleteFramebuffers gazonne_glDeleteFramebuffers
#define glDeleteProgram gazonne_glDeleteProgram
#define glDeleteRenderbuffers gazonne_glDeleteRenderbuffers
#define glDeleteShader gazonne_glDeleteShader
#define glDeleteVertexArrays gazonne_glDeleteVertexArrays
#define glEnableVertexAttribArray gazonne_glEnableVertexAttribArray
#define glFenceSync gazonne_glFenceSync
#define glFramebufferRenderbuffer gazonne_glFramebufferRenderbuffer
#define glFramebufferTexture2D gazonne_glFramebufferTexture2D
#define glGenBuffers gazonne_glGenBuffers
#define glGenerateMipmap gazonne_glGenerateMipmap
#define glGenFramebuffers gazonne_glGenFramebuffers
#define glGenRenderbuffers gazonne_glGenRenderbuffers
#define glGenVertexArrays gazonne_glGenVertexArrays
#define glGetProgramInfoLog gazonne_glGetProgramInfoLog
#define glGetProgramiv gazonne_glGetProgramiv
#define glGetShaderInfoLog gazonne_glGetShaderInfoLog
#define glGetShaderiv gazonne_glGetShaderiv
#define glGetUniformLocation gazonne_glGetUniformLocation
#define glLinkProgram gazonne_glLinkProgram
#define glRenderbufferStorage gazonne_glRenderbufferStorage
#define glShaderSource gazonne_glShaderSource
#define glUniform1f gazonne_glUniform1f
#define glUniform1i gazonne_glUniform1i
#define glUniform2f gazonne_glUniform2f
#define glUniform3f gazonne_glUniform3f
#define glUniform3fv gazonne_glUniform3fv
#define glUniform4fv gazonne_glUniform4fv
#define glUniformMatrix4fv gazonne_glUniformMatrix4fv
#define glUseProgram gazonne_glUseProgram
#define glVertexAttribPointer gazonne_glVertexAttribPointer
#define glWaitSync gazonne_glWaitSync

// Fills the table for the current context; false, with the first missing name, when one is absent.
bool ChargeFonctionsGL(const char** manquante = nullptr);
