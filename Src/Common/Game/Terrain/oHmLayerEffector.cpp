/*
 * Saves and loads the effectors, ties their selectors to a terrain, and turns one effector's
 * settings into a 32-bit flag mask. Each class checks its own minor version, and the derived class
 * reads its fields after the base's.
 */
#include "Game/Terrain/oHmLayerEffector.h"

#include "Reflection/oMetaClass.h"

void oIHmLayerEffector::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 1)); }
oREGISTER_CLASS(oIHmLayerEffector)

bool oIHmLayerEffector::Serialize(oISerializer& s)
{
	unsigned const minor = s.IsSaving() ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oISerializable::Serialize(s))
		return false;
	return minor < 1 || s.Serialize(static_cast<oISerializable&>(m_oSelector), nullptr);
}

void oIHmLayerEffector::Setup(oCBasicHeightMapGo& hm)
{
	m_pHm = &hm;
	// The list comes first because the selector is then set up with it.
	m_oSelectors.Setup(*this);
	m_oSelector.Setup(m_oSelectors, *oCTRegisterClass<oCHmInputLayerColor>::MetaClass());
}

void oCHmCharacterInteractionLayerEffector::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Character interaction");
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oCHmCharacterInteractionLayerEffector)

oCTStr<char> const* oCHmCharacterInteractionLayerEffector::s_UserFlagNames = nullptr;
unsigned oCHmCharacterInteractionLayerEffector::s_uUserFlagCount = 0;
oCTStr<char> const* oCHmCharacterInteractionLayerEffector::s_SurfaceFlagNames = nullptr;
unsigned oCHmCharacterInteractionLayerEffector::s_uSurfaceFlagCount = 0;

bool oCHmCharacterInteractionLayerEffector::Serialize(oISerializer& s)
{
	unsigned const minor = s.IsSaving() ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oIHmLayerEffector::Serialize(s) || !s.Serialize(m_iSurfaceFlag, nullptr) || !s.Serialize(m_iUserFlag, nullptr))
		return false;
	if (minor < 1)
	{
		// Set explicitly, since the member's default is off and minor 0 data holds no switch.
		m_bUseUserFlag = true;
		return true;
	}
	return s.Serialize(m_bUseUserFlag, nullptr);
}

uint32_t oCHmCharacterInteractionLayerEffector::ComputeUserFlags() const
{
	uint32_t flags = 0;
	// Widened to 64 bits so that adding 8 to a huge surface flag cannot overflow. Surface 3 gives
	// bit 11, while surface 24 gives 32, fails the range test and sets nothing.
	int64_t const surface = int64_t(m_iSurfaceFlag) + c_iFirstGameUserFlag;
	if (surface >= 0 && surface < 32)
		flags |= 1u << surface;
	if (m_bUseUserFlag && m_iUserFlag >= 0 && m_iUserFlag < 32)
		flags |= 1u << m_iUserFlag;
	return flags;
}
