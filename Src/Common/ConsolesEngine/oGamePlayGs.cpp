/*
 * Publishes the play state's rich-presence value on entry, after the base class's own entry.
 */
#include "ConsolesEngine/oGamePlayGs.h"

#include "Reflection/oMetaClass.h"

void oCGamePlayGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCGamePlayGs)

void oCGamePlayGs::OnEnter(oSTime const& time)
{
	oIGameState::OnEnter(time);
	g_oRichPresenceMgr.SetStatus(m_oRichPresence);
}
