/*
 * Hands out the constant attribute tables with the flags that select from them, and keeps one GL
 * error code for later conversion to text. Only oGlGetError and oGlClearLastError write that code.
 */
#include "GlEngine/oGlVertexBind.h"

#include <cstdio>

#include "GlEngine/oGlFunctions.h"
#include "Render/Materials/oMaterial.h"

namespace
{
	unsigned s_uLastGlError = 0;

	char const* ErrorName(unsigned code)
	{
		switch (code)
		{
		case 1280: return "GL_INVALID_ENUM";
		case 1281: return "GL_INVALID_VALUE";
		case 1282: return "GL_INVALID_OPERATION";
		case 1283: return "GL_STACK_OVERFLOW";
		case 1284: return "GL_STACK_UNDERFLOW";
		case 1285: return "GL_OUT_OF_MEMORY";
		case 1286: return "GL_INVALID_FRAMEBUFFER_OPERATION";
		case 32817: return "GL_TABLE_TOO_LARGE";
		case 100901: return "GLU_INVALID_VALUE";
		case 100902: return "GLU_OUT_OF_MEMORY";
		case 100903: return "GLU_INCOMPATIBLE_GL_VERSION";
		default: return "<unknown error value>";
		}
	}
}

oSGlBindParam const* oSGlBindParam::GetAllStaticParams(unsigned& count)
{
	count = c_uStaticCount;
	return c_aGlStaticBindParams;
}

oSGlBindParam const* oSGlBindParam::GetAllInstancedParams(unsigned& count)
{
	count = c_uInstancedCount;
	return c_aGlInstancedBindParams;
}

int oSGlBindParam::ComputeBufferFlags(oCMaterial const& material, bool skinned)
{
	// A skinned draw without vertex colour gives 1 | 4 = 5, so inColor, which requires 2, is left
	// out.
	return c_iTangentFlag | (material.m_bUsesVertexColor ? c_iColorFlag : 0) | (skinned ? c_iSkinFlag : 0);
}

unsigned oGlGetError()
{
	// glGetError resets the flag it returns, so the code must be kept here; a call that finds no
	// error overwrites it with 0.
	s_uLastGlError = unsigned(g_oGl.GetError());
	return s_uLastGlError;
}

unsigned oGlGetLastError() { return s_uLastGlError; }

void oGlClearLastError() { s_uLastGlError = 0; }

bool oGlGetErrorText(unsigned code, oCTString<char>& text)
{
	// For 0 the caller's text stays untouched.
	if (code == 0)
		return false;
	char number[16];
	// A 32-bit code takes at most ten digits and the terminator.
	std::snprintf(number, sizeof number, "%u", code);
	text += ErrorName(code);
	text += " (";
	text += number;
	text += ") ";
	text += "<no GLU for GL error texts>";
	return true;
}

bool oGlGetLastErrorText(oCTString<char>& text) { return oGlGetErrorText(s_uLastGlError, text); }
