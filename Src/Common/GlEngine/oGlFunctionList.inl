// The OpenGL entry points the engine calls, one line each:
//     oGL_REQUIRED(result, Name, (parameters), (arguments))  must load
//     oGL_OPTIONAL(result, Name, (parameters), (arguments))  may be missing
//     oGL_DRAW(result, Name, (parameters), (arguments))      a required draw
// Name is the GL name without its "gl" prefix. Included by oGlFunctions.h
// and oGlFunctions.cpp only. One entry a line, as written: not reflowed.
// A draw is a required entry unless the includer says otherwise.
#ifndef oGL_DRAW
#define oGL_DRAW oGL_REQUIRED
#define oGL_DRAW_IS_REQUIRED
#endif

// clang-format off
// --- state -------------------------------------------------------------------------------
oGL_REQUIRED(void, Enable, (GLenum cap), (cap))
oGL_REQUIRED(void, Disable, (GLenum cap), (cap))
oGL_REQUIRED(GLboolean, IsEnabled, (GLenum cap), (cap))
oGL_REQUIRED(GLenum, GetError, (), ())
oGL_REQUIRED(void, GetIntegerv, (GLenum name, GLint* data), (name, data))
oGL_REQUIRED(void, GetIntegeri_v, (GLenum name, GLuint index, GLint* data), (name, index, data))
oGL_REQUIRED(void, GetFloatv, (GLenum name, GLfloat* data), (name, data))
oGL_REQUIRED(void, GetBooleanv, (GLenum name, GLboolean* data), (name, data))
oGL_REQUIRED(GLubyte const*, GetString, (GLenum name), (name))
oGL_REQUIRED(GLubyte const*, GetStringi, (GLenum name, GLuint index), (name, index))
oGL_REQUIRED(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
oGL_REQUIRED(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
oGL_REQUIRED(void, Clear, (GLbitfield mask), (mask))
oGL_REQUIRED(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
oGL_REQUIRED(void, ClearDepth, (GLdouble depth), (depth))
oGL_REQUIRED(void, ClearStencil, (GLint s), (s))
oGL_REQUIRED(void, DepthMask, (GLboolean flag), (flag))
oGL_REQUIRED(void, DepthFunc, (GLenum func), (func))
oGL_REQUIRED(void, CullFace, (GLenum mode), (mode))
oGL_REQUIRED(void, FrontFace, (GLenum mode), (mode))
oGL_REQUIRED(void, PolygonOffset, (GLfloat factor, GLfloat units), (factor, units))
oGL_REQUIRED(void, PolygonMode, (GLenum face, GLenum mode), (face, mode))
oGL_REQUIRED(void, LineWidth, (GLfloat width), (width))
oGL_REQUIRED(void, PointSize, (GLfloat size), (size))
oGL_REQUIRED(void, BlendFunc, (GLenum src, GLenum dst), (src, dst))
oGL_REQUIRED(void, BlendFuncSeparate, (GLenum srcRgb, GLenum dstRgb, GLenum srcA, GLenum dstA), (srcRgb, dstRgb, srcA, dstA))
oGL_REQUIRED(void, BlendEquation, (GLenum mode), (mode))
oGL_REQUIRED(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))
oGL_REQUIRED(void, DrawBuffer, (GLenum buf), (buf))
oGL_REQUIRED(void, DrawBuffers, (GLsizei n, GLenum const* bufs), (n, bufs))
oGL_REQUIRED(void, ReadBuffer, (GLenum src), (src))
oGL_REQUIRED(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels),
	(x, y, w, h, format, type, pixels))
oGL_REQUIRED(void, PixelStorei, (GLenum name, GLint param), (name, param))
oGL_REQUIRED(void, Flush, (), ())
oGL_REQUIRED(void, Finish, (), ())
// Per draw buffer: GL 4.0 or ARB_draw_buffers_blend.
oGL_OPTIONAL(void, BlendFunci, (GLuint buf, GLenum src, GLenum dst), (buf, src, dst))
oGL_OPTIONAL(void, BlendEquationi, (GLuint buf, GLenum mode), (buf, mode))
// GL 4.3 or KHR_debug.
oGL_OPTIONAL(void, DebugMessageCallback, (GLDEBUGPROC callback, void const* user), (callback, user))
oGL_OPTIONAL(void, DebugMessageControl,
	(GLenum source, GLenum type, GLenum severity, GLsizei count, GLuint const* ids, GLboolean enabled),
	(source, type, severity, count, ids, enabled))

// --- buffers and vertex arrays -------------------------------------------------------------
oGL_REQUIRED(void, GenBuffers, (GLsizei n, GLuint* names), (n, names))
oGL_REQUIRED(void, DeleteBuffers, (GLsizei n, GLuint const* names), (n, names))
oGL_REQUIRED(void, BindBuffer, (GLenum target, GLuint name), (target, name))
oGL_REQUIRED(void, BufferData, (GLenum target, GLsizeiptr size, void const* data, GLenum usage), (target, size, data, usage))
oGL_REQUIRED(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, void const* data), (target, offset, size, data))
oGL_REQUIRED(void, GetBufferParameteriv, (GLenum target, GLenum name, GLint* data), (target, name, data))
oGL_REQUIRED(void, GetBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, void* data), (target, offset, size, data))
oGL_REQUIRED(void, GenVertexArrays, (GLsizei n, GLuint* names), (n, names))
oGL_REQUIRED(void, DeleteVertexArrays, (GLsizei n, GLuint const* names), (n, names))
oGL_REQUIRED(void, BindVertexArray, (GLuint name), (name))
oGL_REQUIRED(void, VertexAttribPointer,
	(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, void const* offset),
	(index, size, type, normalized, stride, offset))
oGL_REQUIRED(void, EnableVertexAttribArray, (GLuint index), (index))
oGL_REQUIRED(void, DisableVertexAttribArray, (GLuint index), (index))
oGL_REQUIRED(void, VertexAttribDivisor, (GLuint index, GLuint divisor), (index, divisor))
oGL_REQUIRED(void, GetVertexAttribiv, (GLuint index, GLenum name, GLint* data), (index, name, data))

// --- framebuffers and textures ----------------------------------------------------------------
oGL_REQUIRED(void, GenFramebuffers, (GLsizei n, GLuint* names), (n, names))
oGL_REQUIRED(void, DeleteFramebuffers, (GLsizei n, GLuint const* names), (n, names))
oGL_REQUIRED(void, BindFramebuffer, (GLenum target, GLuint name), (target, name))
oGL_REQUIRED(void, FramebufferTexture2D, (GLenum target, GLenum attachment, GLenum texTarget, GLuint texture, GLint level),
	(target, attachment, texTarget, texture, level))
oGL_REQUIRED(GLenum, CheckFramebufferStatus, (GLenum target), (target))
oGL_REQUIRED(void, GetFramebufferAttachmentParameteriv, (GLenum target, GLenum attachment, GLenum name, GLint* data),
	(target, attachment, name, data))
oGL_REQUIRED(GLboolean, IsFramebuffer, (GLuint name), (name))
oGL_REQUIRED(void, GenRenderbuffers, (GLsizei n, GLuint* names), (n, names))
oGL_REQUIRED(void, DeleteRenderbuffers, (GLsizei n, GLuint const* names), (n, names))
oGL_REQUIRED(void, BindRenderbuffer, (GLenum target, GLuint name), (target, name))
oGL_REQUIRED(void, RenderbufferStorage, (GLenum target, GLenum format, GLsizei w, GLsizei h), (target, format, w, h))
oGL_REQUIRED(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum rbTarget, GLuint rb),
	(target, attachment, rbTarget, rb))
oGL_REQUIRED(void, BlitFramebuffer,
	(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1, GLbitfield mask, GLenum filter),
	(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter))
oGL_REQUIRED(void, GenTextures, (GLsizei n, GLuint* names), (n, names))
oGL_REQUIRED(void, DeleteTextures, (GLsizei n, GLuint const* names), (n, names))
oGL_REQUIRED(void, BindTexture, (GLenum target, GLuint name), (target, name))
oGL_REQUIRED(GLboolean, IsTexture, (GLuint name), (name))
oGL_REQUIRED(void, ActiveTexture, (GLenum unit), (unit))
oGL_REQUIRED(void, TexImage2D,
	(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border, GLenum format, GLenum type,
		void const* pixels),
	(target, level, internalFormat, w, h, border, format, type, pixels))
oGL_REQUIRED(void, TexSubImage2D,
	(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void const* pixels),
	(target, level, x, y, w, h, format, type, pixels))
oGL_REQUIRED(void, CompressedTexImage2D,
	(GLenum target, GLint level, GLenum internalFormat, GLsizei w, GLsizei h, GLint border, GLsizei size, void const* data),
	(target, level, internalFormat, w, h, border, size, data))
oGL_REQUIRED(void, TexParameteri, (GLenum target, GLenum name, GLint param), (target, name, param))
oGL_REQUIRED(void, TexParameterf, (GLenum target, GLenum name, GLfloat param), (target, name, param))
oGL_REQUIRED(void, TexParameterfv, (GLenum target, GLenum name, GLfloat const* params), (target, name, params))
oGL_REQUIRED(void, GenerateMipmap, (GLenum target), (target))
oGL_REQUIRED(void, GetTexImage, (GLenum target, GLint level, GLenum format, GLenum type, void* pixels),
	(target, level, format, type, pixels))
oGL_REQUIRED(void, GetTexLevelParameteriv, (GLenum target, GLint level, GLenum name, GLint* data), (target, level, name, data))
oGL_REQUIRED(void, GetTexParameteriv, (GLenum target, GLenum name, GLint* data), (target, name, data))
oGL_REQUIRED(void, GetTexParameterfv, (GLenum target, GLenum name, GLfloat* data), (target, name, data))

// --- programs and uniforms -----------------------------------------------------------------
oGL_REQUIRED(GLuint, CreateShader, (GLenum type), (type))
oGL_REQUIRED(void, DeleteShader, (GLuint shader), (shader))
oGL_REQUIRED(void, ShaderSource, (GLuint shader, GLsizei count, GLchar const* const* strings, GLint const* lengths),
	(shader, count, strings, lengths))
oGL_REQUIRED(void, CompileShader, (GLuint shader), (shader))
oGL_REQUIRED(void, GetShaderiv, (GLuint shader, GLenum name, GLint* data), (shader, name, data))
oGL_REQUIRED(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei* length, GLchar* log), (shader, size, length, log))
oGL_REQUIRED(GLuint, CreateProgram, (), ())
oGL_REQUIRED(void, DeleteProgram, (GLuint program), (program))
oGL_REQUIRED(void, AttachShader, (GLuint program, GLuint shader), (program, shader))
oGL_REQUIRED(void, DetachShader, (GLuint program, GLuint shader), (program, shader))
oGL_REQUIRED(void, BindAttribLocation, (GLuint program, GLuint index, GLchar const* name), (program, index, name))
oGL_REQUIRED(void, BindFragDataLocation, (GLuint program, GLuint color, GLchar const* name), (program, color, name))
oGL_REQUIRED(void, LinkProgram, (GLuint program), (program))
oGL_REQUIRED(void, GetProgramiv, (GLuint program, GLenum name, GLint* data), (program, name, data))
oGL_REQUIRED(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei* length, GLchar* log),
	(program, size, length, log))
oGL_REQUIRED(void, UseProgram, (GLuint program), (program))
oGL_REQUIRED(GLint, GetUniformLocation, (GLuint program, GLchar const* name), (program, name))
oGL_REQUIRED(void, GetUniformiv, (GLuint program, GLint location, GLint* data), (program, location, data))
oGL_REQUIRED(GLint, GetAttribLocation, (GLuint program, GLchar const* name), (program, name))
oGL_REQUIRED(void, GetActiveUniform,
	(GLuint program, GLuint index, GLsizei size, GLsizei* length, GLint* count, GLenum* type, GLchar* name),
	(program, index, size, length, count, type, name))
oGL_REQUIRED(void, GetActiveAttrib,
	(GLuint program, GLuint index, GLsizei size, GLsizei* length, GLint* count, GLenum* type, GLchar* name),
	(program, index, size, length, count, type, name))
oGL_REQUIRED(void, Uniform1i, (GLint location, GLint v), (location, v))
oGL_REQUIRED(void, Uniform1f, (GLint location, GLfloat v), (location, v))
oGL_REQUIRED(void, Uniform1iv, (GLint location, GLsizei count, GLint const* v), (location, count, v))
oGL_REQUIRED(void, Uniform1fv, (GLint location, GLsizei count, GLfloat const* v), (location, count, v))
oGL_REQUIRED(void, Uniform2fv, (GLint location, GLsizei count, GLfloat const* v), (location, count, v))
oGL_REQUIRED(void, Uniform3fv, (GLint location, GLsizei count, GLfloat const* v), (location, count, v))
oGL_REQUIRED(void, Uniform4fv, (GLint location, GLsizei count, GLfloat const* v), (location, count, v))
oGL_REQUIRED(void, UniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, GLfloat const* v),
	(location, count, transpose, v))
oGL_REQUIRED(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, GLfloat const* v),
	(location, count, transpose, v))
// Program binaries: GL 4.1 or ARB_get_program_binary.
oGL_OPTIONAL(void, ProgramParameteri, (GLuint program, GLenum name, GLint value), (program, name, value))
oGL_OPTIONAL(void, GetProgramBinary, (GLuint program, GLsizei size, GLsizei* length, GLenum* format, void* binary),
	(program, size, length, format, binary))
oGL_OPTIONAL(void, ProgramBinary, (GLuint program, GLenum format, void const* binary, GLsizei length),
	(program, format, binary, length))

// --- draws and queries ---------------------------------------------------------------------
oGL_DRAW(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
oGL_DRAW(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, void const* offset), (mode, count, type, offset))
oGL_DRAW(void, DrawArraysInstanced, (GLenum mode, GLint first, GLsizei count, GLsizei instances),
	(mode, first, count, instances))
oGL_DRAW(void, DrawElementsInstanced, (GLenum mode, GLsizei count, GLenum type, void const* offset, GLsizei instances),
	(mode, count, type, offset, instances))
oGL_REQUIRED(void, GenQueries, (GLsizei n, GLuint* names), (n, names))
oGL_REQUIRED(void, DeleteQueries, (GLsizei n, GLuint const* names), (n, names))
oGL_REQUIRED(void, BeginQuery, (GLenum target, GLuint name), (target, name))
oGL_REQUIRED(void, EndQuery, (GLenum target), (target))
oGL_REQUIRED(void, GetQueryObjectuiv, (GLuint name, GLenum param, GLuint* data), (name, param, data))
oGL_REQUIRED(void, GetQueryObjectui64v, (GLuint name, GLenum param, GLuint64* data), (name, param, data))
oGL_REQUIRED(void, QueryCounter, (GLuint name, GLenum target), (name, target))
oGL_REQUIRED(void, GetQueryiv, (GLenum target, GLenum name, GLint* data), (target, name, data))
// clang-format on

#ifdef oGL_DRAW_IS_REQUIRED
#undef oGL_DRAW
#undef oGL_DRAW_IS_REQUIRED
#endif
