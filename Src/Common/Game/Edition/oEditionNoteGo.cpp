/*
 * Shows a text at the object's place and keeps its matrix current. Registration, both placement
 * setters and the scheduler step go through UpdateTextTransform, which rebuilds the matrix from
 * the present state, so repeated calls do not drift. The scheduler is joined only at registration,
 * so m_bFaceCamera has to be set before it for the text to turn every frame.
 */
#include "Game/Edition/oEditionNoteGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"

void oCEditionNoteGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Edition note");
	meta.SetVersion(oCVersion(1, 0));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Build());
	oSGoClassIcon::Set(meta, "Editor/Icon/icon_3dtext.png");
	oREGISTER_ATTRIBUTE(meta, oCEditionNoteGo, m_b3dTextVisible, 105202595);
	oREGISTER_ATTRIBUTE(meta, oCEditionNoteGo, m_sUrl, 105202596);
	oREGISTER_ATTRIBUTE(meta, oCEditionNoteGo, m_sDescription, 105202597);
}
oREGISTER_CLASS(oCEditionNoteGo)

oCEditionNoteGo::oCEditionNoteGo() : oIScheduleStep(c_iStepPriority, oCTStrLiteral<char>("Schedule step"))
{
	AddExistingComponent(m_oText, oCTStrLiteral<char>("3D Text"));
}

oCEditionNoteGo::~oCEditionNoteGo()
{
	// Covers a note destroyed while still registered; the scheduler would otherwise keep a step
	// that no longer exists.
	if (oCScheduler* scheduler = GetScheduler())
		scheduler->RemoveStep(*this);
	// The member m_oText is destroyed before the base class part it was added to, so it is taken
	// out while it still exists.
	RemoveComponent(m_oText);
}

bool oCEditionNoteGo::Serialize(oISerializer& s)
{
	return oCExtentGo::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oText), nullptr) && s.Serialize(m_b3dTextVisible, nullptr) &&
		   s.Serialize(m_bFaceCamera, nullptr) && s.Serialize(m_sUrl, nullptr) && s.Serialize(m_sDescription, nullptr);
}

void oCEditionNoteGo::BuildShortName(oCTString<char>& out) const
{
	if (!m_oText.AppendOneLine(out))
		oCExtentGo::BuildShortName(out);
}

void oCEditionNoteGo::OnGameRegister()
{
	oCExtentGo::OnGameRegister();
	UpdateTextTransform();
	// A non-null scheduler means the step has been added already, and it must not be added twice.
	if (m_bFaceCamera && !GetScheduler())
		oCMainScheduler::GetInstance().AddStep(*this);
}

void oCEditionNoteGo::OnGameUnregister()
{
	oCExtentGo::OnGameUnregister();
	if (oCScheduler* scheduler = GetScheduler())
		scheduler->RemoveStep(*this);
}

void oCEditionNoteGo::SetVisible(bool visible)
{
	oCExtentGo::SetVisible(visible);
	m_oText.SetVisible(visible);
}

void oCEditionNoteGo::SetInitialPos(oCVec3 const& pos)
{
	// The base takes the new position first, because the text is placed from GetPos().
	oCExtentGo::SetInitialPos(pos);
	UpdateTextTransform();
}

void oCEditionNoteGo::SetInitialRot(oCQuaternion const& rot)
{
	oCExtentGo::SetInitialRot(rot);
	UpdateTextTransform();
}

void oCEditionNoteGo::UpdateTextTransform() { m_oText.SetMatrix(oCGoCpt3dText::ComputePlacement(GetGame(), m_bFaceCamera, GetPos(), GetRot())); }
