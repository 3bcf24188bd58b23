/*
 * Records the hooks of traced blocks as one growing text that tests clear and compare whole, and
 * registers the reflected test classes and their script methods. Hooks go through Note, which
 * appends the block name, a mark and, except on a skip, the block time.
 */
#include "CinematicGameTestTypes.h"

#include <cstdio>

std::string& oCineGameTrace()
{
	static std::string s_s;
	return s_s;
}

namespace
{
	void Note(oICineBloc const& bloc, char const* hook, oSTime const* t)
	{
		char text[64];
		// Two decimals keep entries comparable as text, for example "A~(0.25,1.00) "; the trailing
		// space separates entries.
		if (t)
			std::snprintf(text, sizeof text, "%s%s(%.2f,%.2f) ", bloc.GetBlocName().GetPtr(), hook, t->m_fDelta, t->m_fCurrent);
		else
			std::snprintf(text, sizeof text, "%s%s ", bloc.GetBlocName().GetPtr(), hook);
		oCineGameTrace() += text;
	}
} // namespace

void oCGoTraceBloc::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCGoTraceBloc)

void oCGoTraceBloc::Entering(oSTime const& t)
{
	oIDurationCineBloc::Entering(t);
	Note(*this, ">", &t);
}
void oCGoTraceBloc::Update(oSTime const& t) { Note(*this, "~", &t); }
void oCGoTraceBloc::Exiting(oSTime const& t)
{
	// Traced before the base exits, mirroring Entering, which calls its base first.
	Note(*this, "<", &t);
	oIDurationCineBloc::Exiting(t);
}
void oCGoTraceBloc::OnSkip() { Note(*this, "!", nullptr); }

void oCCountTestGo::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_METHOD(meta, oCCountTestGo, Sc_Count, c_uCountId);
	oREGISTER_METHOD(meta, oCCountTestGo, Sc_Set, c_uSetId, "Value");
	oREGISTER_METHOD(meta, oCCountTestGo, Sc_Pair, c_uPairId, "A", "B");
}
oREGISTER_CLASS(oCCountTestGo)

unsigned oCCountTestCall::ms_uCalls = 0;
void oCCountTestCall::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCCountTestCall)
