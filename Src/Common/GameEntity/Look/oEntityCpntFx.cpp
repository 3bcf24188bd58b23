/*
 * Starts visual effects when the component is activated, keeps them placed on the entity while
 * they run, and stops them on deactivation or unlink. The settings own a list of setups, each
 * naming an effect and the sources of its position, orientation and scale. Link builds a runtime
 * per setup and binds its locators and listeners; activation turns these into a matrix and starts
 * a pooled instance there. The last update then moves the attached instances and deactivates the
 * component once none is left running. Runtimes do not own their instances: they list them and
 * rely on the stopped signal to drop them.
 */
#include "GameEntity/Look/oEntityCpntFx.h"

#include <cmath>

#include "Basis/oDebugDrawFlagsMgr.h"
#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Vfx/oVfxObjects.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

namespace
{
	// Each axis of the 3x3 part made of length s.
	void _SetFxUniformScale(oCMatrix4& m, float s)
	{
		// Normalising first discards the scale a row had: a row of length 3 with s = 0.5 ends at
		// length 0.5, not 1.5. The translation row is left as it is.
		for (int axis = 0; axis < 3; ++axis)
		{
			oCVec3 row = m.GetRow(axis);
			row.Normalize();
			m.SetRow(axis, row * s);
		}
	}

	oCVec3 _FxNormalisedOr(oCVec3 v, oCVec3 const& fallback, float minLengthSq)
	{
		// Written as a negation so that a NaN length also takes the fallback. The fallback is
		// returned as given, so callers must pass a unit vector.
		if (!(v.GetSquareNorm() > minLengthSq))
			return fallback;
		v.Normalize();
		return v;
	}

	// Both vectors must be unit length: the dot product is then the cosine of their angle, and its
	// absolute value reaches 1 for parallel and opposite directions alike. The tolerance accepts
	// about 0.08 degrees.
	bool _FxCollinear(oCVec3 const& a, oCVec3 const& b) { return std::fabs(std::fabs(a.Dot(b)) - 1.f) <= 1e-6f; }
} // namespace

// --- enumerations ---------------------------------------------------------------------------

oCTStr<char> oSFxPositionOverride::GetLabel(int value)
{
	switch (value)
	{
	case None: return oCTStrLiteral<char>("None");
	case WorldPositionValue: return oCTStrLiteral<char>("World Position Value");
	default: return oCTStr<char>();
	}
}
void oEnumStaticConstructor(oCEnumMetaClass& meta, oSFxPositionOverride::EType*)
{
	oRegisterEntityEnumValues(meta, "oSFxPositionOverride", "Fx Position Override", oSFxPositionOverride::c_uFirstValueId, oSFxPositionOverride::Count,
		&oSFxPositionOverride::GetLabel);
}
oREGISTER_ENUM(oSFxPositionOverride::EType)

oCTStr<char> oSFxOrientationOverride::GetLabel(int value)
{
	switch (value)
	{
	case None: return oCTStrLiteral<char>("None");
	case LocatorOrientation: return oCTStrLiteral<char>("Locator Orientation");
	case WorldAtValue: return oCTStrLiteral<char>("World At Value");
	default: return oCTStr<char>();
	}
}
void oEnumStaticConstructor(oCEnumMetaClass& meta, oSFxOrientationOverride::EType*)
{
	oRegisterEntityEnumValues(meta, "oSFxOrientationOverride", "Fx Orientation Override", oSFxOrientationOverride::c_uFirstValueId,
		oSFxOrientationOverride::Count, &oSFxOrientationOverride::GetLabel);
}
oREGISTER_ENUM(oSFxOrientationOverride::EType)

oCTStr<char> oSFxScaleOverride::GetLabel(int value)
{
	switch (value)
	{
	case None: return oCTStrLiteral<char>("None");
	case ScaleValue: return oCTStrLiteral<char>("Scale Value");
	default: return oCTStr<char>();
	}
}
void oEnumStaticConstructor(oCEnumMetaClass& meta, oSFxScaleOverride::EType*)
{
	oRegisterEntityEnumValues(
		meta, "oSFxScaleOverride", "Fx Scale Override", oSFxScaleOverride::c_uFirstValueId, oSFxScaleOverride::Count, &oSFxScaleOverride::GetLabel);
}
oREGISTER_ENUM(oSFxScaleOverride::EType)

// --- setup ------------------------------------------------------------------------------------

void oCEntityCpntFxSetup::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Fx Type");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCEntityCpntFxSetup)

oCEntityCpntFxSetup::~oCEntityCpntFxSetup() { _DestroyOldLocators(); }

void oCEntityCpntFxSetup::_DestroyOldLocators()
{
	// The setup owns these objects through bare pointers. The list is emptied afterwards so that a
	// reload followed by the destructor does not destroy them twice.
	for (oC3dGraphicObjectCpntLocator* locator : m_apOldLocators)
		if (locator)
			oISerializable::DestroyObject(locator);
	m_apOldLocators.Clear();
}

oCEntityCpntFxSetup::oCEntityCpntFxSetup() : m_oVfxSettings(*this, static_cast<oCVFxSettingsGo*>(nullptr), oSGoPtrContext::Default)
{
	// These defaults stand in when a picker has no source: the world origin, looking along +Z with
	// +Y up, at scale 1.
	m_oPositionValue.GrabDefaultValue().SetValue(oCVec3(0.f, 0.f, 0.f));
	m_oAtValue.GrabDefaultValue().SetValue(oCVec3(0.f, 0.f, 1.f));
	m_oUpValue.GrabDefaultValue().SetValue(oCVec3(0.f, 1.f, 0.f));
	m_oScaleValue.GrabDefaultValue().SetValue(1.f);
}

bool oCEntityCpntFxSetup::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// Saving uses the newest layout; loading follows the minor version stored with the data, which
	// decides the fields read below.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor < 2)
	{
		// The first layout: a locator list of which the first one counts.
		int droppedInt = 0;
		bool droppedBool = false;
		oCEntityCpntPicker droppedPicker;
		_DestroyOldLocators();
		// The dropped values are still read, in their old places, because skipping one would shift
		// the fields after it.
		bool ok = s.Serialize(droppedInt, nullptr) && s.Serialize(m_bDetached, nullptr) && s.Serialize(droppedPicker, nullptr) &&
				  s.Serialize(droppedBool, nullptr) && m_oVfxSettings.Serialize(s, nullptr) && oSerializeOwnedPtrVector(s, m_apOldLocators, nullptr);
		if (ok && minor == 1)
			ok = s.Serialize(m_oPositionValue, nullptr) && s.Serialize(m_oAtValue, nullptr);
		return ok;
	}
	// The order of this chain is the file layout. Minor 2 ends with the at value, minor 3 adds the
	// scale override and minor 4 the up value, so a new field belongs at the end behind its own
	// version test.
	if (!m_oVfxSettings.Serialize(s, nullptr) || !s.Serialize(m_oLocator, nullptr) || !s.Serialize(m_oScaleValue, nullptr) ||
		!s.Serialize(m_bDetached, nullptr) || !oSerializeEnumInRange(s, m_ePositionOverride, nullptr, 0, oSFxPositionOverride::Count) ||
		!s.Serialize(m_oPositionValue, nullptr) || !oSerializeEnumInRange(s, m_eOrientationOverride, nullptr, 0, oSFxOrientationOverride::Count) ||
		!s.Serialize(m_oOrientationLocator, nullptr) || !s.Serialize(m_oAtValue, nullptr))
		return false;
	if (minor >= 3 && !oSerializeEnumInRange(s, m_eScaleOverride, nullptr, 0, oSFxScaleOverride::Count))
		return false;
	// For data older than minor 4 the up fields keep the values the object already has.
	return minor < 4 || (s.Serialize(m_bUseUpValue, nullptr) && s.Serialize(m_oUpValue, nullptr));
}

void oCEntityCpntFxSetup::OnPostLoad(oISerializerPostLoad& postLoad)
{
	oISerializable::OnPostLoad(postLoad);
	// The list's objects are read after the setup: taken once the file is in.
	if (!m_apOldLocators.IsEmpty() && m_apOldLocators[0])
		m_oLocator.CopyFrom(*m_apOldLocators[0]);
}

void oCEntityCpntFxSetup::OnGameRegister(oIEntityCpntSettings& owner)
{
	m_pOwner = &owner;
	SetActualOwner(&owner);
	m_oVfxSettings._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_oLocator.SetOwner(owner);
	m_oOrientationLocator.SetOwner(owner);
	// The call sets owner and default together, so each picker gets its own default back; a
	// literal here would replace the one it holds.
	m_oPositionValue.SetOwnerAndDefaultValue(owner, m_oPositionValue.GetDefaultValue().GetVec3());
	m_oAtValue.SetOwnerAndDefaultValue(owner, m_oAtValue.GetDefaultValue().GetVec3());
	m_oUpValue.SetOwnerAndDefaultValue(owner, m_oUpValue.GetDefaultValue().GetVec3());
	m_oScaleValue.SetOwnerAndDefaultValue(owner, m_oScaleValue.GetDefaultValue().GetFloat());
	// Registration comes after all the owners are set, so no locator or picker registers without
	// its owner.
	m_oLocator.OnGameRegister();
	m_oOrientationLocator.OnGameRegister();
	m_oPositionValue.OnGameRegister();
	m_oAtValue.OnGameRegister();
	m_oUpValue.OnGameRegister();
	m_oScaleValue.OnGameRegister();
}

void oCEntityCpntFxSetup::OnGameUnregister()
{
	// Undoes the registration in reverse order; the effect reference is unresolved while the setup
	// still has its owner.
	m_oScaleValue.OnGameUnregister();
	m_oUpValue.OnGameUnregister();
	m_oAtValue.OnGameUnregister();
	m_oPositionValue.OnGameUnregister();
	m_oOrientationLocator.OnGameUnregister();
	m_oLocator.OnGameUnregister();
	m_oVfxSettings.Unresolve();
	SetActualOwner(nullptr);
	m_pOwner = nullptr;
}

void oCEntityCpntFxSetup::BuildShortName(oCTString<char>& out) const
{
	if (m_oVfxSettings.IsEmpty())
		out = oCTStrLiteral<char>("(Empty FX)");
	else
		out = m_oVfxSettings.GetGoNameOnly();
}

void oCEntityCpntFxSetup::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (type != oSGameCheck::PreStart)
		return;
	m_oVfxSettings.GameCheck(int(type), report, atom, 0);
	oWarnIfGoPtrEmptyOrNotFound(report, m_oVfxSettings, oCTStrLiteral<char>("Vfx settings"), 0, atom);
}

oCVFxSettingsGo* oCEntityCpntFxSetup::GetRegisteredVfx() const
{
	oCVFxSettingsGo* go = m_oVfxSettings.Get();
	// An effect that exists but is not registered counts as missing, so callers need only one null
	// test before starting or drawing it.
	return go && go->IsGameRegistered() ? go : nullptr;
}

// --- settings ---------------------------------------------------------------------------------

void oCEntityCpntFxSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Fx");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::VFx);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Graphic());
}
oREGISTER_CLASS(oCEntityCpntFxSettings)

oCEntityCpntFxSettings::~oCEntityCpntFxSettings()
{
	for (oCEntityCpntFxSetup* setup : m_aSetups)
		if (setup)
			oISerializable::DestroyObject(setup);
}

oIMetaClass const* oCEntityCpntFxSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntFx>::MetaClass(); }

bool oCEntityCpntFxSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Minors 0 and 1 keep the auto-deactivate flag in this class's own data. Minor 0 has only that
	// flag, minor 1 has it followed by the stop-at-once flag, minor 2 has only the latter, and
	// minor 3 adds the unlink flag after the setups.
	if (!s.IsSaving() && minor <= 1)
	{
		bool autoDeactivate = false;
		if (!s.Serialize(autoDeactivate, nullptr))
			return false;
		SetAutoDeactivate(autoDeactivate);
	}
	if (minor >= 1 && !s.Serialize(m_bStopAtOnceOnDeactivate, nullptr))
		return false;
	// Loading replaces the setups, so those already held are destroyed first; when saving they are
	// the data to write and must stay.
	if (!s.IsSaving())
		for (oCEntityCpntFxSetup* setup : m_aSetups)
			if (setup)
				oISerializable::DestroyObject(setup);
	if (!oSerializeOwnedPtrVector(s, m_aSetups, nullptr))
		return false;
	return minor < 3 || s.Serialize(m_bStopAtOnceOnUnlink, nullptr);
}

void oCEntityCpntFxSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	// Many settings share this one flag id, so only the first to arrive registers it; without a
	// flags manager the step is skipped.
	if (oCDebugDrawFlagsMgr* flags = oCDebugDrawFlagsMgr::GetSingleton(); flags && !flags->IsFlagRegistered(oCEntityCpntFx::c_iDebugDrawFlag))
		flags->RegisterFlag(oCEntityCpntFx::c_iDebugDrawFlag, oCTStrLiteral<char>("Fx"), oIcons::VFx);
	for (oCEntityCpntFxSetup* setup : m_aSetups)
		if (setup)
			setup->OnGameRegister(*this);
}

void oCEntityCpntFxSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	for (oCEntityCpntFxSetup* setup : m_aSetups)
		if (setup)
			setup->m_oVfxSettings.SceneChanged();
}

void oCEntityCpntFxSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// The setups go before the base, the reverse of OnGameRegister.
	for (oCEntityCpntFxSetup* setup : m_aSetups)
		if (setup)
			setup->OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntFxSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	for (oCEntityCpntFxSetup const* setup : m_aSetups)
		if (setup)
			setup->GameCheck(type, report, owner.GetGoOwner());
}

oCEntityCpntFxSetup& oCEntityCpntFxSettings::AddSetup(oCEntityCpntFxSetup* setup)
{
	// Takes ownership of the setup, which must not be null. It is not registered here, and
	// runtimes are built in Link, so a setup added later than these steps has no effect until they
	// run again.
	m_aSetups.AddCopy(setup);
	return *setup;
}

// --- setup runtime ------------------------------------------------------------------------------

oCEntityCpntFxSetupRt::oCEntityCpntFxSetupRt(oCEntityCpntFx& fx, oCEntityCpntFxSetup const& setup) : m_pFx(&fx), m_pSetup(&setup) {}

void oCEntityCpntFxSetupRt::Bind(oCEntity& entity)
{
	// All sources are bound, even those whose override is off; ComputeFxMatrix picks which ones it
	// reads.
	m_pSetup->m_oLocator.SetupLocator(entity, m_oLocator);
	m_pSetup->m_oOrientationLocator.SetupLocator(entity, m_oOrientationLocator);
	m_oScaleListener.Init(entity, m_pSetup->m_oScaleValue);
	m_oPositionListener.Init(entity, m_pSetup->m_oPositionValue);
	m_oAtListener.Init(entity, m_pSetup->m_oAtValue);
	m_oUpListener.Init(entity, m_pSetup->m_oUpValue);
}

void oCEntityCpntFxSetupRt::Release()
{
	// Must come before the list is cleared: an instance can go on playing after its runtime is
	// gone, and its stopped signal would then call a dead object.
	for (oCScheduledVfx* vfx : m_aRunning)
		vfx->m_oStoppedSignal.Remove(this, &oCEntityCpntFxSetupRt::_OnStopped);
	m_aRunning.Clear();
	m_oLocator.Destroy();
	m_oOrientationLocator.Destroy();
	m_oScaleListener.Destroy();
	m_oPositionListener.Destroy();
	m_oAtListener.Destroy();
	m_oUpListener.Destroy();
	m_pFx = nullptr;
}

void oCEntityCpntFxSetupRt::ComputeFxMatrix(oCMatrix4& out) const
{
	out = oCMatrix4::Identity;
	m_oLocator.ComputeWorldMatrix(out);
	oCEntityCpntFxSetup const& setup = *m_pSetup;
	// Replaces the whole translation, so the locator's position and offset no longer count; its
	// orientation stays.
	if (setup.m_ePositionOverride == oSFxPositionOverride::WorldPositionValue)
		out.SetTranslation(m_oPositionListener.GetValue().GetVec3());

	if (setup.m_eOrientationOverride == oSFxOrientationOverride::LocatorOrientation)
	{
		oCMatrix4 oriented = oCMatrix4::Identity;
		m_oOrientationLocator.ComputeWorldMatrix(oriented);
		oCQuaternion rotation;
		// Only the rotation of the second locator is used; its position is dropped.
		rotation.SetFromMatrix(oriented);
		out.SetOrientation(rotation);
	}
	else if (setup.m_eOrientationOverride == oSFxOrientationOverride::WorldAtValue)
	{
		oCVec3 const rawAt = m_oAtListener.GetValue().GetVec3();
		// Kept apart from the normalised direction, which may be the fallback, so that the
		// straight-up case below applies only to a direction really given.
		bool const hasAt = rawAt.GetSquareNorm() > oCEntityCpntFxSetup::c_fMinLengthSq;
		oCVec3 const at = _FxNormalisedOr(rawAt, oCVec3(0.f, 0.f, 1.f), oCEntityCpntFxSetup::c_fMinLengthSq);
		if (setup.m_bUseUpValue)
		{
			oCVec3 up = _FxNormalisedOr(m_oUpListener.GetValue().GetVec3(), oCVec3(0.f, 1.f, 0.f), oCEntityCpntFxSetup::c_fMinLengthSq);
			// Parallel at and up vectors leave the roll around the at axis undefined, so another
			// up is chosen.
			if (_FxCollinear(at, up))
			{
				// With at along +Y or -Y, no vertical up can help and +X is taken. Otherwise the
				// sign of the old up decides: (0.6, 0.8, 0) gives +Y, while (1, 0, 0), whose Y is
				// 0, gives -Y.
				if (_FxCollinear(at, oCVec3(0.f, 1.f, 0.f)))
					up = oCVec3(1.f, 0.f, 0.f);
				else
					up = up.m_fY > 0.f ? oCVec3(0.f, 1.f, 0.f) : oCVec3(0.f, -1.f, 0.f);
			}
			out.SetRotationFromAtBestUp(at, up);
		}
		else if (hasAt && at.m_fY >= oCEntityCpntFxSetup::c_fStraightUpY)
		{
			// The fixed quarter turn about +Y: +Z along +X.
			out.SetRow(0, oCVec3(0.f, 0.f, -1.f));
			out.SetRow(1, oCVec3(0.f, 1.f, 0.f));
			// The rows stay a right-handed basis of unit length, since (0, 0, -1) × (0, 1, 0) =
			// (1, 0, 0). Any scale from the locator is lost here.
			out.SetRow(2, oCVec3(1.f, 0.f, 0.f));
		}
		else
			out.SetRotationFromAtBestUp(at, oCVec3(0.f, 1.f, 0.f));
	}

	// Scale comes last because the orientation branches rewrite the same rows and could undo it.
	// It replaces the locator's scale instead of multiplying it, and zero or negative values end
	// at the minimum.
	if (setup.m_eScaleOverride == oSFxScaleOverride::ScaleValue)
	{
		float const scale = m_oScaleListener.GetValue().GetFloat();
		// NaN fails the comparison and takes the smallest scale.
		_SetFxUniformScale(out, scale > oCEntityCpntFxSetup::c_fMinScale ? scale : oCEntityCpntFxSetup::c_fMinScale);
	}
}

namespace
{
	void _SplitFxMatrix(oCMatrix4 const& m, oCVec3& position, oCQuaternion& rotation, oCVec3& scale)
	{
		// The lengths are read before the copy's rows are made unit length, as a quaternion can
		// only be taken from a pure rotation. A row (0, 0, -2) gives scale 2 and direction (0, 0,
		// -1); lengths are never negative, so a mirrored matrix is not reproduced.
		scale = oCVec3(m.GetRow(0).GetNorm(), m.GetRow(1).GetNorm(), m.GetRow(2).GetNorm());
		oCMatrix4 unit = m;
		_SetFxUniformScale(unit, 1.f);
		rotation.SetFromMatrix(unit);
		position = m.GetTranslation();
	}
} // namespace

void oCEntityCpntFxSetupRt::StartNewFx(oSTime const& time)
{
	// Without a registered effect nothing starts, and if no other setup has a running instance the
	// next LastUpdate deactivates the component.
	oCVFxSettingsGo* go = m_pSetup->GetRegisteredVfx();
	if (!go)
		return;
	oCMatrix4 m;
	ComputeFxMatrix(m);
	oCVec3 position, scale;
	oCQuaternion rotation;
	_SplitFxMatrix(m, position, rotation, scale);
	oCScheduledVfx* vfx = go->StartNewFromPool(position, rotation, scale, time, nullptr);
	if (!vfx)
		return;
	vfx->m_uTag = reinterpret_cast<uintptr_t>(this);
	// Lets an instance that ends by itself leave the running list, which is what LastUpdate waits
	// for.
	vfx->m_oStoppedSignal.Add(this, &oCEntityCpntFxSetupRt::_OnStopped);
	m_aRunning.AddCopy(vfx);
}

void oCEntityCpntFxSetupRt::_OnStopped(oCScheduledVfx& vfx)
{
	// Finding nothing is normal: StopAllFx calls this directly after a stop that may already have
	// raised the signal.
	unsigned index = 0;
	if (m_aRunning.Find(&vfx, &index))
		m_aRunning.Remove(index);
}

void oCEntityCpntFxSetupRt::StopAllFx(bool atOnce)
{
	static oCTStrLiteral<char> const s_sEnd("end");
	// Walks backwards because stopping removes entries from the list. With three running, if the
	// stop at index 2 takes two of them, index 1 is past the new length and is skipped, and index
	// 0 is handled next.
	for (unsigned i = m_aRunning.GetLength(); i-- > 0;)
	{
		if (i >= m_aRunning.GetLength())
			continue; // a stop took more than one
		oCScheduledVfx* vfx = m_aRunning[i];
		if (atOnce)
		{
			vfx->Stop(true);
			// A stopped instance that was no longer playing fires nothing.
			_OnStopped(*vfx);
		}
		else if (vfx->ContainsStickTimeBlocEvent(s_sEnd))
		{
			// An effect with a block waiting for this event gets to play its own ending. It stays
			// listed with its signal connected, so Update keeps moving it until it stops.
			vfx->SendNamedEvent(oCGameNamedEvent(s_sEnd));
		}
		else
		{
			// From here the instance is on its own: whatever it still shows is no longer moved by
			// Update and no longer keeps the component active. The signal is cut first so that the
			// stop cannot call back.
			vfx->m_oStoppedSignal.Remove(this, &oCEntityCpntFxSetupRt::_OnStopped);
			vfx->Stop(false);
			_OnStopped(*vfx);
		}
	}
}

bool oCEntityCpntFxSetupRt::Update()
{
	// Detached instances stay where they started, but they still count as running in the result.
	if (!m_pSetup->m_bDetached)
		for (oCScheduledVfx* vfx : m_aRunning)
		{
			oI3dGraphNode* node = vfx->GetPool().GetAttachNode();
			oCBasic3dGraphNode* basic = node ? dynamic_cast<oCBasic3dGraphNode*>(node) : nullptr;
			// An instance without a node of this type cannot be moved; it is skipped here and
			// still counts as running.
			if (!basic)
				continue;
			oCMatrix4 m;
			ComputeFxMatrix(m);
			oCVec3 position, scale;
			oCQuaternion rotation;
			_SplitFxMatrix(m, position, rotation, scale);
			// Each write marks the node only when its value changed.
			basic->SetTranslation(position);
			basic->SetRotation(rotation);
			basic->SetScale(scale);
		}
	return !m_aRunning.IsEmpty();
}

void oCEntityCpntFxSetupRt::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCVFxSettingsGo const* go = m_pSetup->GetRegisteredVfx();
	if (!go)
		return;
	// Draws the locator before its offset, the effect at its final placement and a line between
	// them, so the line shows how far offset and overrides move the effect.
	oCMatrix4 at = oCMatrix4::Identity;
	m_oLocator.ComputeWorldMatrixWithoutOffset(at);
	renderer.DrawMatrix(at, 0.25f, 0.1f, oCImDrawOpt());
	oCMatrix4 fx;
	ComputeFxMatrix(fx);
	go->m_oVfxSettings.DebugDrawAt(fx, renderer, info);
	renderer.DrawLine(at.GetTranslation(), fx.GetTranslation(), info.m_oOptions);
}

// --- component --------------------------------------------------------------------------------

void oCEntityCpntFx::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 1)); }
oREGISTER_CLASS(oCEntityCpntFx)

oCEntityCpntFx::~oCEntityCpntFx() { _ReleaseRts(); }

void oCEntityCpntFx::_ReleaseRts()
{
	for (oCEntityCpntFxSetupRt* rt : m_aSetupRts)
		oDelete(rt);
	m_aSetupRts.Clear();
}

void oCEntityCpntFx::Link()
{
	oIEntityCpnt::Link();
	// Null setups are skipped, so the two lists need not share indexes: setups A, null, B give two
	// runtimes, with B at index 1.
	for (oCEntityCpntFxSetup const* setup : Settings().m_aSetups)
		if (setup)
		{
			oCEntityCpntFxSetupRt* rt = oNew<oCEntityCpntFxSetupRt>(*this, *setup);
			rt->Bind(GrabEntity());
			m_aSetupRts.AddCopy(rt);
		}
}

void oCEntityCpntFx::Unlink()
{
	// Stopping must precede the release, which drops the running lists. Unless the at-once flag is
	// set, effects may finish playing after the component is unlinked.
	for (oCEntityCpntFxSetupRt* rt : m_aSetupRts)
		rt->StopAllFx(Settings().m_bStopAtOnceOnUnlink);
	_ReleaseRts();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntFx::Destroy()
{
	// Deactivation leaves the update connected, so it may still be so here and must be cut before
	// the base is destroyed.
	if (IsConnectedToLastUpdate())
		DisconnectToLastUpdate(c_iLastUpdatePriority);
	oIEntityCpnt::Destroy();
}

void oCEntityCpntFx::InternActivate()
{
	oCEntitySceneContext const* context = GrabEntity().GetEntityContext();
	oCGameScene const* scene = context ? context->GetGameScene() : nullptr;
	// Without a context or a scene the effects start at a default time.
	oSTime const time = scene ? scene->GetTime() : oSTime();
	// Each activation starts a fresh instance per setup; ones still ending from an earlier
	// activation stay in the list beside it.
	for (oCEntityCpntFxSetupRt* rt : m_aSetupRts)
		rt->StartNewFx(time);
	// The connection can survive from the previous activation while its effects finish, hence the
	// test.
	if (!IsConnectedToLastUpdate())
		ConnectToLastUpdate(c_iLastUpdatePriority);
}

void oCEntityCpntFx::LastUpdate(oSTime const&)
{
	bool running = false;
	// Update stands on the left of the || on purpose: the other way round, one running setup would
	// stop the later ones from being moved.
	for (oCEntityCpntFxSetupRt* rt : m_aSetupRts)
		running = rt->Update() || running;
	if (running)
		return;
	// Reached in the first update where no setup has a running instance, including when none could
	// be started.
	SafeDeactivate(this);
	if (IsConnectedToLastUpdate())
		DisconnectToLastUpdate(c_iLastUpdatePriority);
}

void oCEntityCpntFx::InternDeactivate()
{
	// With auto-deactivation the effects are left to play to their natural end. The update stays
	// connected in either case, so attached ones keep following the entity.
	if (Settings().IsAutoDeactivate())
		return;
	for (oCEntityCpntFxSetupRt* rt : m_aSetupRts)
		rt->StopAllFx(Settings().m_bStopAtOnceOnDeactivate);
}

void oCEntityCpntFx::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!info.HasFlag(c_iDebugDrawFlag) && !IsDebugDrawRequested())
		return;
	for (oCEntityCpntFxSetupRt const* rt : m_aSetupRts)
		rt->DebugDraw(renderer, info);
}
