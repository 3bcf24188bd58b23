/*
 * Puts render-pipeline settings on the main view's stack, either directly or by the camera's place
 * in a box. A settings object has one user that names the object as its source, and adds or
 * removes it at registration, at a platform change and at unregistration. A zone resolves its
 * targets at registration, creates one user per target at game start, and gives them all the same
 * weight at each update. The stack refers to users by address, so a user has to be popped before
 * its storage or its settings go.
 */
#include "Game/Look/oRenderSettingsGo.h"

#include <cmath>

#include "Engine/App/oGame.h"
#include "Engine/Objects/oGoCategory.h"
#include "Game/Look/oLookFinite.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

// --- oCRenderSettingsGo ---------------------------------------------------------------

void oCRenderSettingsGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Render settings");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Render());
	oSGoClassIcon::Set(meta, oIcons::RenderSettings);
}
oREGISTER_CLASS(oCRenderSettingsGo)

oCRenderSettingsGo::oCRenderSettingsGo()
{
	m_oUser.SetSource(this);
	m_oUser.SetIntensity(1.f);
}

oCRenderSettingsGo::~oCRenderSettingsGo()
{
	// Off any stack before the settings it blends go.
	if (m_oUser.GetStack())
		m_oUser.GetStack()->PopSettings(m_oUser);
	_DeleteSettings();
}

void oCRenderSettingsGo::_DeleteSettings()
{
	for (oIRenderPipelineSettings* settings : m_apSettings)
		oDelete(settings);
	m_apSettings.Clear();
}

bool oCRenderSettingsGo::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_bApplyByItself, "m_bApplyByItself"))
		return false;
	bool dropped = false;
	// Minor 0 stored one more bool here; it is read and thrown away so that the settings after it
	// are read from the right place.
	if (!saving && m == 0 && !s.Serialize(dropped, nullptr))
		return false;
	// The read is about to refill the list, so the objects it owns are deleted first; otherwise a
	// load into a filled object would leak them.
	if (!saving)
		_DeleteSettings();
	if (!oSerializeOwnedPtrVector(s, m_apSettings, "m_apSettings"))
		return false;
	// A settings object the reader refused leaves a hole: nothing to blend there.
	for (unsigned i = m_apSettings.GetLength(); i > 0; --i)
		if (!m_apSettings[i - 1])
			m_apSettings.Remove(i - 1);
	if ((saving || m >= 2) && !s.Serialize(static_cast<oISerializable&>(m_oProfiles), "m_oPlatformProfiles"))
		return false;
	return true;
}

void oCRenderSettingsGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	for (oIRenderPipelineSettings* settings : m_apSettings)
		settings->OnGameRegister();
	oPlatform::GrabPlatformChangeCall().Add(this, &oCRenderSettingsGo::OnPlatformProfileChange);
	// Comes after the loop so that the stack gets only settings whose OnGameRegister has run.
	ApplyItself();
}

void oCRenderSettingsGo::OnGameUnregister()
{
	if (oCRenderPipeline* pipeline = oFindMainViewPipeline())
	{
		m_oUser.ApplyToPipeline(*pipeline, false);
		// Zones' users of this object leave with it: the stack would blend
		// settings that are about to go.
		oCRenderPipelineSettingsStack& stack = pipeline->GrabSettingsStack();
		// Walks backwards because PopSettings takes entries out of the list being walked.
		for (unsigned i = stack.GetUsers().GetLength(); i > 0; --i)
		{
			oCRenderPipelineSettingsUser& user = *stack.GetUsers()[i - 1];
			if (user.GetSource() != this)
				continue;
			stack.PopSettings(user);
			// The user still sits in its zone's array after this, so it must forget the source
			// pointer.
			user.SetSource(nullptr);
			user.SetIntensity(0.f);
		}
	}
	oPlatform::GrabPlatformChangeCall().Remove(this, &oCRenderSettingsGo::OnPlatformProfileChange);
	for (oIRenderPipelineSettings* settings : m_apSettings)
		settings->OnGameUnregister();
	oIImmaterialGo::OnGameUnregister();
}

void oCRenderSettingsGo::ApplyItself()
{
	// The flag is worked out afresh on each call, so a platform change to an unselected profile
	// takes the user off.
	if (oCRenderPipeline* pipeline = oFindMainViewPipeline())
		m_oUser.ApplyToPipeline(*pipeline, m_bApplyByItself && m_oProfiles.GetCurrentProfileFlag());
}

// --- oCRenderSettingsZoneGo -----------------------------------------------------------

namespace
{
	float oClampToBox(float v, float low, float high) { return v < low ? low : v > high ? high
																						: v; }
	// Distance from p to the box (0 inside).
	float oDistanceToBox(oCVec3 const& p, oCVec3 const& low, oCVec3 const& high)
	{
		// Clamping gives the box point nearest to p, which is p itself inside. For p = (6, 0, 0)
		// and a box ending at x = 5 it is (5, 0, 0), at distance 1.
		oCVec3 const c(oClampToBox(p.m_fX, low.m_fX, high.m_fX), oClampToBox(p.m_fY, low.m_fY, high.m_fY),
			oClampToBox(p.m_fZ, low.m_fZ, high.m_fZ));
		return (p - c).GetNorm();
	}
} // namespace

void oCRenderSettingsZoneGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Render Settings Zone");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Render());
	oSGoClassIcon::Set(meta, oIcons::RenderSettings);
}
oREGISTER_CLASS(oCRenderSettingsZoneGo)

oCRenderSettingsZoneGo::oCRenderSettingsZoneGo()
{
	SetGameUpdatable(true);
	// The static_cast in GameStart relies on the class given here.
	m_oRenderSettings.Initialize(*this, *oCTRegisterClass<oCRenderSettingsGo>::MetaClass());
}

// The users live in m_aUsers, which dies with the zone, so no stack may still point to them.
oCRenderSettingsZoneGo::~oCRenderSettingsZoneGo() { _RemoveUsers(); }

bool oCRenderSettingsZoneGo::Serialize(oISerializer& s)
{
	if (!oCDynPosRotGo::Serialize(s) || !oSTSerialize<oCVec3>::Serialize(s, m_v3Size, "m_v3Size") ||
		!s.Serialize(m_fFadeDistance, "m_fFadeDistance") ||
		!s.Serialize(static_cast<oISerializable&>(m_oRenderSettings), "m_oRenderSettings"))
		return false;
	// Kept as read: such a zone weighs nothing anywhere.
	if (!s.IsSaving() && (!oLookIsFinite(m_v3Size) || !oLookIsFinite(m_fFadeDistance)))
		oReportError("Game", "Render settings zone '%s': size or fade distance is not finite; it weighs nothing", GetGoName().GetPtr());
	return true;
}

void oCRenderSettingsZoneGo::BuildShortName(oCTString<char>& out) const
{
	if (!GetGoName().IsEmpty() || m_oRenderSettings.GetLength() == 0)
	{
		oCDynPosRotGo::BuildShortName(out);
		return;
	}
	out += m_oRenderSettings[0].GetTargetName();
}

void oCRenderSettingsZoneGo::OnGameRegister()
{
	oCDynPosRotGo::OnGameRegister();
	_RecomputeBoxes();
	m_oRenderSettings.ResolveAllGo();
}

void oCRenderSettingsZoneGo::OnPostGameRegister()
{
	oCDynPosRotGo::OnPostGameRegister();
	m_oRenderSettings.SceneChange();
}

void oCRenderSettingsZoneGo::OnGameUnregister()
{
	m_oRenderSettings.UnresolveAllGo();
	oCDynPosRotGo::OnGameUnregister();
}

void oCRenderSettingsZoneGo::GameStart()
{
	oCDynPosRotGo::GameStart();
	m_bInside = false;
	// Users from an earlier start must leave the stack before the array is resized under them.
	_RemoveUsers();
	// Sized once: the stack holds the users' addresses.
	m_aUsers.SetLength(m_oRenderSettings.GetLength(), true);
	for (unsigned i = 0; i < m_aUsers.GetLength(); ++i)
	{
		oCGameObject* target = m_oRenderSettings[i].GetResolved();
		m_aUsers[i].SetSource(target ? static_cast<oCRenderSettingsGo*>(target) : nullptr);
		m_aUsers[i].SetIntensity(0.f);
	}
}

void oCRenderSettingsZoneGo::GameStop()
{
	_RemoveUsers();
	m_bInside = false;
	oCDynPosRotGo::GameStop();
}

void oCRenderSettingsZoneGo::_RemoveUsers() { oClearMainViewSettingsUsers(m_aUsers); }

void oCRenderSettingsZoneGo::GameUpdate(oSTime const& time)
{
	oCDynPosRotGo::GameUpdate(time);
	// A camera exactly at the outer end of the fade margin has weight 0 and counts as outside.
	float const weight = Contains(_GetDetectedPosition());
	m_bInside = weight > 0.f;
	if (oCRenderPipeline* pipeline = oFindMainViewPipeline())
		pipeline->ApplySettingsUsers(m_aUsers, m_bInside, weight);
}

oCVec3 oCRenderSettingsZoneGo::_GetDetectedPosition() const
{
	oIGame* game = GetGame();
	// Without a game the world origin stands in for the camera.
	if (!game)
		return oCVec3(0.f, 0.f, 0.f);
	return (game->IsFreeCamEnabled() ? game->GrabFreeCamera() : game->GrabGameCamera()).GetPosition();
}

float oCRenderSettingsZoneGo::Contains(oCVec3 const& point) const
{
	if (!oLookIsFinite(m_v3Size) || !oLookIsFinite(m_fFadeDistance))
		return 0.f;
	// In the zone's own frame the box is axis-aligned, so the tests below need no rotation. The
	// inverse used here holds only while m_m4World is a pure rotation and translation, which is
	// how _RecomputeBoxes builds it.
	oCVec3 const local = m_m4World.OrthoNormInvTransformPoint(point);
	float const f = m_fFadeDistance;
	if (f > 0.f)
	{
		float const d = oDistanceToBox(local, m_b3Local.m_v3Min, m_b3Local.m_v3Max) / f;
		// A NaN distance fails both comparisons and is taken as 1, so such a point weighs 0.
		return d <= 0.f ? 1.f : 1.f - (d < 1.f ? d : 1.f);
	}
	if (f < 0.f)
	{
		oCVec3 const inset(-f, -f, -f);
		oCVec3 const low = m_b3Local.m_v3Min + inset, high = m_b3Local.m_v3Max - inset;
		// With a height of 3 and a fade of -1.5 both y bounds become 0: no full-weight core is
		// left and the zone weighs 0.
		if (!(high.m_fX > low.m_fX) || !(high.m_fY > low.m_fY) || !(high.m_fZ > low.m_fZ))
			return 0.f;
		// With the default size and a fade of -1 the core ends at x = 4, so (4.5, 0, 0) is 0.5
		// away and weighs 0.5, while the face at x = 5 weighs 0.
		float const d = oDistanceToBox(local, low, high) / -f;
		return 1.f - (d < 1.f ? d : 1.f);
	}
	oCVec3 const& low = m_b3Local.m_v3Min;
	oCVec3 const& high = m_b3Local.m_v3Max;
	return local.m_fX >= low.m_fX && local.m_fX <= high.m_fX && local.m_fY >= low.m_fY && local.m_fY <= high.m_fY &&
				   local.m_fZ >= low.m_fZ && local.m_fZ <= high.m_fZ
			   ? 1.f
			   : 0.f;
}

void oCRenderSettingsZoneGo::Scale(oCVec3 const& factors)
{
	float* const size[3] = {&m_v3Size.m_fX, &m_v3Size.m_fY, &m_v3Size.m_fZ};
	float const by[3] = {factors.m_fX, factors.m_fY, factors.m_fZ};
	for (unsigned k = 0; k < 3; ++k)
	{
		*size[k] *= by[k];
		// Written as a negation so that NaN is replaced too. A size of 10 scaled by 0.01 gives 0.1
		// and becomes 0.5, as does any negative product.
		if (!(*size[k] >= c_fMinSize))
			*size[k] = c_fMinSize;
	}
	_RecomputeBoxes();
}

// Refreshes the cached matrix and box that Contains, GetWorldOBox and DebugDraw read, so it must
// run after a change of size, rotation or position.
void oCRenderSettingsZoneGo::_RecomputeBoxes()
{
	m_m4World = oCMatrix4::Identity;
	m_m4World.SetOrientation(GetRot());
	m_m4World.SetTranslation(GetPos());
	oCVec3 const half = m_v3Size * 0.5f;
	m_b3Local.m_v3Min = oCVec3(0.f, 0.f, 0.f) - half;
	m_b3Local.m_v3Max = half;
}

void oCRenderSettingsZoneGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform = m_m4World;
	box.m_b3Box = m_b3Local;
}

void oCRenderSettingsZoneGo::SetInitialPos(oCVec3 const& pos)
{
	oCDynPosRotGo::SetInitialPos(pos);
	_RecomputeBoxes();
}

void oCRenderSettingsZoneGo::SetInitialRot(oCQuaternion const& rot)
{
	oCDynPosRotGo::SetInitialRot(rot);
	_RecomputeBoxes();
}
