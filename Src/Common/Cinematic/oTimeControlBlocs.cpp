#include "Cinematic/oTimeControlBlocs.h"

#include "Cinematic/oCinematic.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Reflection/oMetaClass.h"

void oCStickTimeBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Stick time bloc"));
}
oREGISTER_CLASS(oCStickTimeBloc)

bool oCStickTimeBloc::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s))
		return false;
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() > 0)
		return true;
	oCTString<char> dropped;
	return s.Serialize(dropped, nullptr);
}

void oCStickTimeBloc::LoadData()
{
	oICineBloc::LoadData();
	m_bSticking = false;
	m_bEventReceived = false;
}

void oCStickTimeBloc::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	if (m_bEventReceived || !GetCinematic())
		return;
	m_bSticking = true;
	GetCinematic()->GrabPlayer().Stick();
}

void oCStickTimeBloc::Exiting(oSTime const& time)
{
	oICineBloc::Exiting(time);
	m_bSticking = false;
	m_bEventReceived = false;
}

void oCStickTimeBloc::OnEvent(oCGameNamedEvent const& event)
{
	if (m_bSticking && GetCinematic() && event.GetName().Equals(GetBlocName()) && GetCinematic()->GetPlayer().IsStuck())
	{
		GetCinematic()->GrabPlayer().Unstick();
		m_bSticking = false;
	}
	m_bEventReceived = true;
}
