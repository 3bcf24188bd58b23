/*
 * Publishes an animation with a shared manager while its level object is registered. m_bPublished
 * pairs each registration with one removal, whether that comes from unregistering or from the
 * destructor.
 */
#include "Game/Ui/o2dElementAnimGo.h"

#include "Reflection/oMetaClass.h"

void oC2dElementAnimGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("2d Element Anim");
	meta.SetIcon("Editor/Icon/anim-16.png");
}
oREGISTER_CLASS(oC2dElementAnimGo)

// A level freed without its unregistration still takes its animation out.
oC2dElementAnimGo::~oC2dElementAnimGo()
{
	if (m_bPublished)
		oC2dElementAnimMgr::Grab().Unregister2dElemAnim(m_oAnim);
}

bool oC2dElementAnimGo::Serialize(oISerializer& s)
{
	return oIImmaterialGo::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oAnim), nullptr);
}

void oC2dElementAnimGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	// The name is set before the manager receives the animation, since windows look it up by name.
	m_oAnim.m_sName = GetGoName();
	if (!m_bPublished)
		oC2dElementAnimMgr::Grab().Register2dElemAnim(m_oAnim);
	m_bPublished = true;
}

void oC2dElementAnimGo::OnGameUnregister()
{
	if (m_bPublished)
		oC2dElementAnimMgr::Grab().Unregister2dElemAnim(m_oAnim);
	m_bPublished = false;
	oIImmaterialGo::OnGameUnregister();
}
