#pragma once
// oCGlFunctions: the one table of OpenGL entry points. The engine reaches GL
// only through g_oGl; the table is loaded after each context is made, from
// SDL_GL_GetProcAddress. A required entry point that cannot be
// found makes the load fail with a text naming it; an optional one (per-buffer
// blending, debug output, program binaries) is left null and asked with Has().
//
//     if (!oGlLoadFunctions()) { report(oGlGetLoadError()); return false; }
//     g_oGl.Enable(GL_BLEND);
//     if (g_oGl.Has(oCGlFunctions::eBlendFunci)) g_oGl.BlendFunci(1, GL_ONE, GL_ONE);
//
// Every call through the table is counted per entry point, so a test or a
// benchmark can see what one frame sends to GL (ResetCounts, then
// GetCount / GetKindCount). A draw first sends the state changes the state
// record held back for it. Main thread only, like every GL call.

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

// Sends what the current context's state record holds back until the next
// draw (GlEngine/oGlStates.h); every draw entry of the table calls it first.
void oGlSendPendingStates();

class oCGlFunctions
{
public:
	enum EIndex : unsigned
	{
#define oGL_REQUIRED(R, Name, Params, Args) e##Name,
#define oGL_OPTIONAL(R, Name, Params, Args) e##Name,
#include "GlEngine/oGlFunctionList.inl"
#undef oGL_REQUIRED
#undef oGL_OPTIONAL
		eCount
	};

	// What an entry point does, read from its name: glGet*/glIs*/
	// glCheck* read state back, glGen*/glCreate* make GL objects.
	enum EKind : unsigned
	{
		eKindOther,
		eKindQuery,
		eKindCreate,
	};

	typedef void* (*oTGetProc)(char const* name);

	// Fills the table from getProc ("gl" + name for each entry). False,
	// with the table left as it was, when a required entry point is missing.
	bool Load(oTGetProc getProc);
	bool IsLoaded() const { return m_bLoaded; }
	// Good loads so far: what a reader of per-context facts (the extension
	// list) compares to know the context changed.
	unsigned GetLoadCount() const { return m_uLoads; }
	// The text of the last failed Load ("" after a good one).
	char const* GetLoadError() const { return m_szError; }
	bool Has(EIndex i) const { return m_apProcs[i] != nullptr; }

	static char const* GetName(EIndex i);
	static bool IsOptional(EIndex i);
	static EKind GetKind(EIndex i);

	void ResetCounts();
	uint64_t GetCount(EIndex i) const { return m_auCounts[i]; }
	uint64_t GetKindCount(EKind kind) const;
	uint64_t GetTotalCount() const;
	// The vertices (indices for an indexed draw) the draws named since the
	// last ResetCounts, one instance each: what the driver's vertex stage
	// was given.
	uint64_t GetDrawnVertexCount() const { return m_uDrawnVertices; }

#define oGL_REQUIRED(R, Name, Params, Args) \
	R Name Params \
	{ \
		++m_auCounts[e##Name]; \
		return reinterpret_cast<R(GLAPIENTRY*) Params>(m_apProcs[e##Name]) Args; \
	}
#define oGL_OPTIONAL oGL_REQUIRED
#define oGL_DRAW(R, Name, Params, Args) \
	R Name Params \
	{ \
		oGlSendPendingStates(); \
		++m_auCounts[e##Name]; \
		m_uDrawnVertices += uint64_t(count > 0 ? count : 0); \
		return reinterpret_cast<R(GLAPIENTRY*) Params>(m_apProcs[e##Name]) Args; \
	}
#include "GlEngine/oGlFunctionList.inl"
#undef oGL_REQUIRED
#undef oGL_OPTIONAL
#undef oGL_DRAW

private:
	void* m_apProcs[eCount] = {};
	uint64_t m_auCounts[eCount] = {};
	uint64_t m_uDrawnVertices = 0;
	char m_szError[160] = {};
	bool m_bLoaded = false;
	unsigned m_uLoads = 0;
};

// The engine's table.
extern oCGlFunctions g_oGl;

// Loads g_oGl from SDL_GL_GetProcAddress for the context just made current;
// true when it is loaded. Every new context loads it again: once SDL has quit,
// the entry points of the previous load may lead nowhere.
bool oGlLoadFunctions();
char const* oGlGetLoadError();
