/*
 * Fills the table of GL entry points and answers questions about its names and call counts. Names
 * and optional flags are built from the same list as the EIndex values, so one index serves the
 * name, the pointer and the counter. Load has to succeed before entries are called through g_oGl.
 */
#include "GlEngine/oGlFunctions.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

oCGlFunctions g_oGl;

namespace
{
	struct oSGlEntry
	{
		char const* m_szName;
		bool m_bOptional;
	};

	oSGlEntry const c_aGlEntries[oCGlFunctions::eCount] = {
#define oGL_REQUIRED(R, Name, Params, Args) {"gl" #Name, false},
#define oGL_OPTIONAL(R, Name, Params, Args) {"gl" #Name, true},
#include "GlEngine/oGlFunctionList.inl"
#undef oGL_REQUIRED
#undef oGL_OPTIONAL
	};

	// Skips the leading "gl", so for "glGetError" the prefix "Get" is compared with "GetError".
	bool oGlNameStarts(char const* name, char const* prefix) { return std::strncmp(name + 2, prefix, std::strlen(prefix)) == 0; }

	void* oGlSdlGetProc(char const* name) { return SDL_GL_GetProcAddress(name); }
}

bool oCGlFunctions::Load(oTGetProc getProc)
{
	// Pointers are gathered here first and copied only when the required ones are all found, so a
	// failed load cannot leave a mixture of old and new entries.
	void* procs[eCount];
	for (unsigned i = 0; i < eCount; ++i)
	{
		procs[i] = getProc != nullptr ? getProc(c_aGlEntries[i].m_szName) : nullptr;
		if (procs[i] == nullptr && !c_aGlEntries[i].m_bOptional)
		{
			std::snprintf(m_szError, sizeof(m_szError), "OpenGL entry point %s is missing", c_aGlEntries[i].m_szName);
			return false;
		}
	}
	std::memcpy(m_apProcs, procs, sizeof(procs));
	m_szError[0] = 0;
	m_bLoaded = true;
	++m_uLoads;
	return true;
}

char const* oCGlFunctions::GetName(EIndex i) { return c_aGlEntries[i].m_szName; }

bool oCGlFunctions::IsOptional(EIndex i) { return c_aGlEntries[i].m_bOptional; }

oCGlFunctions::EKind oCGlFunctions::GetKind(EIndex i)
{
	char const* name = c_aGlEntries[i].m_szName;
	if (oGlNameStarts(name, "Get") || oGlNameStarts(name, "Is") || oGlNameStarts(name, "Check")) return eKindQuery;
	if (oGlNameStarts(name, "Gen") || oGlNameStarts(name, "Create")) return eKindCreate;
	return eKindOther;
}

void oCGlFunctions::ResetCounts()
{
	// Clears the counters only; the pointers and the load count stay.
	std::memset(m_auCounts, 0, sizeof(m_auCounts));
	m_uDrawnVertices = 0;
}

uint64_t oCGlFunctions::GetKindCount(EKind kind) const
{
	uint64_t n = 0;
	for (unsigned i = 0; i < eCount; ++i)
		if (GetKind(EIndex(i)) == kind) n += m_auCounts[i];
	return n;
}

uint64_t oCGlFunctions::GetTotalCount() const
{
	uint64_t n = 0;
	for (uint64_t c : m_auCounts) n += c;
	return n;
}

bool oGlLoadFunctions() { return g_oGl.Load(&oGlSdlGetProc); }

char const* oGlGetLoadError() { return g_oGl.GetLoadError(); }
