/*
 * Runs entity animation playback: a player that shows one blendable at a time, a node that mixes
 * two layers, and a sequencer that activates animations in turn. Settings classes read the saved
 * layouts and name components by picker; Link turns those pickers into sibling pointers and Unlink
 * drops them again. The clip works from its own PostUpdate and touches no blend tree, since
 * activating an animation is what brings it to a player through BlendAnimNode. From there start,
 * stop and update calls pass down from the player to the current blendable, and through a layer
 * node to both of its layers.
 */
#include "GameEntity/Anim/oEntityCpntAnimPlayer.h"

#include "GameEntity/Anim/oEntityCpntAnimatics.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Spatial/Steering/oSteering.h"

namespace
{
	// The comparisons are ordered so that NaN fails both and gives 0. So 1.7 gives 1, 0.4 stays
	// 0.4 and -2 gives 0.
	float oClampRatio(float r) { return r >= 1.f ? 1.f : (r > 0.f ? r : 0.f); }
} // namespace

// --- player ------------------------------------------------------------------------------------

void oCEntityCpntAnimPlayerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Animatic Player");
	// The minor stays 0 because these settings add no serialized field to their base.
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::Play);
}
oREGISTER_CLASS(oCEntityCpntAnimPlayerSettings)

oIMetaClass const* oCEntityCpntAnimPlayerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntAnimPlayer>::MetaClass();
}

// The old class name is tried first; any other hierarchy change falls through to the base class.
bool oCEntityCpntAnimPlayerSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	return info.HandleClassNameChange("oCEntityCpntAnimaticPlayerSettings", ClassName()) ||
		   oIEntityCpntAnimNodeSettings::OnLoadingChangedClassHierarchy(info);
}

void oCEntityCpntAnimPlayer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntAnimPlayer)

void oCEntityCpntAnimPlayer::BlendAnimNode(oIEntityCpntBlendable& b, float duration)
{
	// The caller is not told that its request was dropped, so whoever holds the lock must expect
	// the current blendable to remain as it was.
	if (m_bBlendLocked)
		return;
	// Several hand-overs before the start overwrite each other: only the last one is started by
	// PlayerStart, and the duration is not kept, as there is nothing to fade from.
	if (!m_bPlayerStarted)
	{
		m_pCurBlendable = &b;
		return;
	}
	// The fade is set up before either side is stopped or started, and m_pCurBlendable already
	// names the newcomer by then, so code reached from PlayerStop or PlayerStart sees the new
	// state.
	m_oBlendNode.BlendTo(&b.GrabAnimNode(), duration);
	oIEntityCpntBlendable* previous = m_pCurBlendable;
	m_pCurBlendable = &b;
	if (previous && previous != &b)
		previous->PlayerStop();
	else if (previous == &b)
		b.PlayerStop(); // handed over again: its cinematic starts over
	b.PlayerStart();
}

// Takes the tree out of the blend node while the pointer is still known, then forgets it.
// PlayerStop is not called on the blendable here; a caller that needs it stopped does that itself.
// Code that lends its own blendable has to clear it before destroying it, since the player keeps a
// bare pointer.
void oCEntityCpntAnimPlayer::ClearAnimNode()
{
	if (!m_pCurBlendable)
		return;
	m_oBlendNode.ClearReferenceTo(&m_pCurBlendable->GrabAnimNode());
	m_pCurBlendable = nullptr;
	m_bBlendLocked = false;
}

void oCEntityCpntAnimPlayer::PlayerStart()
{
	// Set even when there is no blendable yet, so that the next BlendAnimNode starts its newcomer
	// directly instead of only remembering it.
	m_bPlayerStarted = true;
	if (!m_pCurBlendable)
		return;
	// A duration of 0 skips the fade: the remembered blendable is to appear whole on the first
	// frame.
	m_oBlendNode.BlendTo(&m_pCurBlendable->GrabAnimNode(), 0.f);
	m_pCurBlendable->PlayerStart();
}

// m_pCurBlendable survives the stop, so a later PlayerStart shows and starts the same one again.
void oCEntityCpntAnimPlayer::PlayerStop()
{
	if (m_pCurBlendable)
		m_pCurBlendable->PlayerStop();
	m_bPlayerStarted = false;
}

// Only the current blendable is updated. One that is still fading out was already stopped in
// BlendAnimNode and gets no further updates from here.
void oCEntityCpntAnimPlayer::PlayerUpdate(oSTime const& time)
{
	if (m_pCurBlendable)
		m_pCurBlendable->PlayerUpdate(time);
}

void oCEntityCpntAnimPlayer::InternActivate()
{
	// The base activation may hand this player to another player, as any animation node can be.
	// Clearing the lock afterwards keeps one left from an earlier activation from dropping new
	// hand-overs.
	oIEntityCpntAnimNode::InternActivate();
	m_bBlendLocked = false;
}

// --- layer node --------------------------------------------------------------------------------

void oCEntityCpntAnimLayerNodeSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Anim Layer Node");
	// Serialize writes the layout of c_uMinor, so a new field needs a higher minor and a matching
	// branch there.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::DisplayLayer);
}
oREGISTER_CLASS(oCEntityCpntAnimLayerNodeSettings)

oCEntityCpntAnimLayerNodeSettings::oCEntityCpntAnimLayerNodeSettings()
{
	m_oBaseLayer.SetOwner(*this);
	m_oTopLayer.SetOwner(*this);
	// With these defaults the top layer is fully shown, whether the ratio comes from the bool or
	// from the float.
	m_oAutoLerpLayerOn.SetOwnerAndDefaultValue(*this, true);
	m_oLerp.SetOwnerAndDefaultValue(*this, 1.f);
}

oIMetaClass const* oCEntityCpntAnimLayerNodeSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntAnimLayerNode>::MetaClass();
}

// Fields are read in stream order, and minor decides which are present. A minor 4 stream holds the
// base part, graphic object, blend duration, layers and mask, weights, one dropped float, then
// bone names, and ends there. A minor 0 stream has neither the graphic object nor the weights.
// Moving a read shifts everything after it.
bool oCEntityCpntAnimLayerNodeSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntAnimNodeSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!saving && minor <= 4)
	{
		// The animation node's fields before they moved into its part.
		if ((minor >= 1 && !s.Serialize(m_oGraphicObject, nullptr)) || !s.Serialize(m_fBlendDuration, nullptr))
			return false;
	}
	if (!s.Serialize(m_oBaseLayer, nullptr) || !s.Serialize(m_oTopLayer, nullptr) || !s.Serialize(m_bUseBoneMask, nullptr) ||
		!s.Serialize(m_sMaskName, nullptr))
		return false;
	if (minor >= 3 && !oSTSerialize<oCTVector<float>>::Serialize(s, m_afBoneWeights, nullptr))
		return false;
	if (!saving && minor >= 2 && minor <= 4)
	{
		// The value is no longer used, but it must still be consumed to keep the following reads
		// aligned.
		float dropped = 0.f;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	if (minor >= 4)
	{
		if (!oSTSerialize<oCTVector<oCTString<char>>>::Serialize(s, m_asBoneNames, nullptr))
			return false;
	}
	else
	{
		// Keeps names and weights parallel for streams without names: 50 loaded weights get 50
		// default names.
		m_asBoneNames.Clear();
		for (unsigned i = 0; i < m_afBoneWeights.GetLength(); ++i)
			m_asBoneNames.Add();
	}
	// Older streams leave the auto-lerp fields and both value pickers at their constructed
	// defaults.
	if (minor < 6)
		return true;
	return s.Serialize(m_bAutoLerp, nullptr) && s.Serialize(m_fAutoLerpTime, nullptr) && s.Serialize(m_oAutoLerpLayerOn, nullptr) &&
		   s.Serialize(m_oLerp, nullptr);
}

void oCEntityCpntAnimLayerNodeSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntAnimNodeSettings::OnGameRegister(owner);
	m_oAutoLerpLayerOn.OnGameRegister();
	m_oLerp.OnGameRegister();
}

// Undoes OnGameRegister in reverse, the base last.
void oCEntityCpntAnimLayerNodeSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oAutoLerpLayerOn.OnGameUnregister();
	m_oLerp.OnGameUnregister();
	oIEntityCpntAnimNodeSettings::OnGameUnregister(owner);
}

void oCEntityCpntAnimLayerNode::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntAnimLayerNode)

void oCEntityCpntAnimLayerNode::Link()
{
	oIEntityCpntAnimNode::Link();
	oCEntityCpntAnimLayerNodeSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	// Reset first, because the lerp node outlives a link: a mask from an earlier Link must not
	// remain when the settings no longer ask for one.
	m_oLerpNode.m_bWeighted = false;
	m_oLerpNode.m_afWeights.Clear();
	if (s.m_bUseBoneMask)
	{
		// No graphic object, one that is not animated, or one without a skeleton all count as 0
		// bones, which rejects the mask below.
		unsigned const bones = m_pGraphicObjectCpnt && m_pGraphicObjectCpnt->IsAnimated() && m_pGraphicObjectCpnt->GetSkeleton()
								   ? m_pGraphicObjectCpnt->GetSkeleton()->GetBoneCount()
								   : 0u;
		if (bones > 0 && bones == s.m_afBoneWeights.GetLength())
		{
			m_oLerpNode.m_bWeighted = true;
			m_oLerpNode.m_afWeights.CopyFrom(s.m_afBoneWeights);
		}
		else
			oReportError("Entity", "layer %s: its bone mask has %u weights for %u bones, the layers mix evenly", GetFullName().GetPtr(),
				s.m_afBoneWeights.GetLength(), bones);
	}
	oIMetaClass const& nodeClass = *oCTRegisterClass<oIEntityCpntAnimNode>::MetaClass();
	// The casts rely on the class passed to GetCpnt, so the two must be changed together.
	m_pBaseLayer = static_cast<oIEntityCpntAnimNode*>(s.m_oBaseLayer.GetCpnt(entity, nodeClass));
	m_pTopLayer = static_cast<oIEntityCpntAnimNode*>(s.m_oTopLayer.GetCpnt(entity, nodeClass));
	// A node that is its own layer would make the tree and the Player calls recurse without end,
	// and one component in both places would be started and updated twice. Two missing layers are
	// not an error and go unreported.
	if (m_pBaseLayer == this || m_pTopLayer == this || (m_pBaseLayer && m_pBaseLayer == m_pTopLayer))
	{
		oReportError("Entity", "layer %s: its layers are the same component or itself, it plays nothing", GetFullName().GetPtr());
		m_pBaseLayer = m_pTopLayer = nullptr;
	}
	// Both inputs or none: a single layer found is not played alone.
	if (_HasLayers())
		m_oLerpNode.SetInputs(&m_pBaseLayer->GrabAnimNode(), &m_pTopLayer->GrabAnimNode());
	else
		m_oLerpNode.SetInputs(nullptr, nullptr);
	m_oLerpNode.SetAutoLerpTime(s.m_fAutoLerpTime);
	m_oAutoLerpOnListener.Init(entity, s.m_oAutoLerpLayerOn);
	m_oAutoLerpOnListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntAnimLayerNode::_OnAutoLerpOn));
	m_oLerpListener.Init(entity, s.m_oLerp);
	m_oLerpListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntAnimLayerNode::_OnLerp));
}

void oCEntityCpntAnimLayerNode::Unlink()
{
	// Callbacks are removed before the listeners are destroyed, so no value change can reach this
	// node while its layers are being dropped.
	for (oCEntityCpntValueListener* l : {&m_oAutoLerpOnListener, &m_oLerpListener})
	{
		l->SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
		l->Destroy();
	}
	m_oLerpNode.SetInputs(nullptr, nullptr);
	m_pBaseLayer = m_pTopLayer = nullptr;
	oIEntityCpntAnimNode::Unlink();
}

// Sets the target along with the current value; with only the current one changed, the auto-lerp
// would move the ratio back towards its old target.
void oCEntityCpntAnimLayerNode::_SetRatioNow(float ratio)
{
	m_oLerpNode.m_oRatio.m_fTarget = ratio;
	m_oLerpNode.m_oRatio.m_fCurrent = ratio;
	m_oLerpNode.m_fRatio = ratio;
}

void oCEntityCpntAnimLayerNode::_OnAutoLerpOn(oCEntityValueUnion const& value) { m_oLerpNode.SetTargetRatio(value.GetBool() ? 1.f : 0.f); }

// The float is applied at once, without the auto-lerp time, unlike the bool above.
void oCEntityCpntAnimLayerNode::_OnLerp(oCEntityValueUnion const& value) { _SetRatioNow(oClampRatio(value.GetFloat())); }

void oCEntityCpntAnimLayerNode::PlayerStart()
{
	m_bPlayerStarted = true;
	// Clamped like every later change: a ratio past 1 would extrapolate.
	float const r = Settings().m_bAutoLerp ? (m_oAutoLerpOnListener.GetValue().GetBool() ? 1.f : 0.f)
										   : oClampRatio(m_oLerpListener.GetValue().GetFloat());
	// Set directly, so that playback opens at the right mix instead of sliding in from the ratio
	// of the last run.
	_SetRatioNow(r);
	if (!_HasLayers())
		return;
	m_pBaseLayer->PlayerStart();
	m_pTopLayer->PlayerStart();
}

void oCEntityCpntAnimLayerNode::PlayerStop()
{
	if (_HasLayers())
	{
		m_pBaseLayer->PlayerStop();
		m_pTopLayer->PlayerStop();
	}
	m_bPlayerStarted = false;
}

void oCEntityCpntAnimLayerNode::PlayerUpdate(oSTime const& time)
{
	if (!_HasLayers())
		return;
	m_pBaseLayer->PlayerUpdate(time);
	m_pTopLayer->PlayerUpdate(time);
}

// --- clip --------------------------------------------------------------------------------------

void oCEntityCpntAnimClipSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Anim Clip");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntAnimClip);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Anim());
}
oREGISTER_CLASS(oCEntityCpntAnimClipSettings)

oCEntityCpntAnimClipSettings::oCEntityCpntAnimClipSettings()
{
	m_oNextCpnt.SetOwner(*this);
	m_oInAnim.SetOwner(*this);
	m_oLoopAnim.SetOwner(*this);
	m_oOutAnim.SetOwner(*this);
	// By default cycles are not counted and the duration is 0, so the loop runs until the clip is
	// deactivated.
	m_oCountLoops.SetOwnerAndDefaultValue(*this, false);
	m_oLoopCount.SetOwnerAndDefaultValue(*this, 1.f);
	m_oLoopDuration.SetOwnerAndDefaultValue(*this, 0.f);
}

oIMetaClass const* oCEntityCpntAnimClipSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntAnimClip>::MetaClass(); }

bool oCEntityCpntAnimClipSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	return info.HandleClassNameChange("oCEntityCpntBasicAttackSettings", ClassName()) ||
		   oIEntityCpntSettings::OnLoadingChangedClassHierarchy(info);
}

// Retired fields are read into locals and thrown away, each at the place where its layout had it.
// The minor tests are therefore tied to their position in this sequence.
bool oCEntityCpntAnimClipSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 5 && !s.Serialize(m_oNextCpnt, nullptr))
		return false;
	if (!saving && minor <= 1)
	{
		oCEntityCpntValuePicker a, b;
		if (!s.Serialize(a, nullptr) || !s.Serialize(b, nullptr))
			return false;
	}
	if (!saving && minor == 3)
	{
		oCEntityCpntPicker picker;
		float dropped = 0.f;
		if (!s.Serialize(picker, nullptr) || !s.Serialize(dropped, nullptr))
			return false;
	}
	if (!s.Serialize(m_oInAnim, nullptr) || !s.Serialize(m_oLoopAnim, nullptr) || !s.Serialize(m_oOutAnim, nullptr))
		return false;
	// The loop duration of older layouts; written as the picker's default.
	float duration = m_oLoopDuration.GetDefaultValue().GetFloat();
	if (!s.Serialize(duration, nullptr))
		return false;
	// Before minor 7 the duration was a plain float, and it becomes the picker's default value
	// here. From minor 7 on the float is still in the stream but is ignored, as the picker that
	// follows carries the value.
	if (!saving && minor < 7)
		m_oLoopDuration.GrabDefaultValue().SetValue(duration);
	if (!saving && minor <= 1)
	{
		bool dropped = false;
		oCSteeringAngleSettings steering;
		if (!s.Serialize(dropped, nullptr) || !s.Serialize(steering, nullptr))
			return false;
		if (minor == 1)
		{
			oCEntityCpntValuePicker picker;
			if (!s.Serialize(picker, nullptr))
				return false;
		}
	}
	if (minor >= 6 && (!s.Serialize(m_oCountLoops, nullptr) || !s.Serialize(m_oLoopCount, nullptr)))
		return false;
	return minor < 7 || s.Serialize(m_oLoopDuration, nullptr);
}

void oCEntityCpntAnimClipSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCEntityCpntValuePicker* p : {&m_oCountLoops, &m_oLoopCount, &m_oLoopDuration})
		p->OnGameRegister();
}

void oCEntityCpntAnimClipSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCEntityCpntValuePicker* p : {&m_oCountLoops, &m_oLoopCount, &m_oLoopDuration})
		p->OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntAnimClip::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntAnimClip)

void oCEntityCpntAnimClip::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntAnimClipSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	oIMetaClass const& nodeClass = *oCTRegisterClass<oIEntityCpntAnimNode>::MetaClass();
	m_pNextCpnt = s.m_oNextCpnt.GetCpnt(entity);
	m_pInAnim = static_cast<oIEntityCpntAnimNode*>(s.m_oInAnim.GetCpnt(entity, nodeClass));
	m_pLoopAnim = static_cast<oIEntityCpntAnimNode*>(s.m_oLoopAnim.GetCpnt(entity, nodeClass));
	m_pOutAnim = static_cast<oIEntityCpntAnimNode*>(s.m_oOutAnim.GetCpnt(entity, nodeClass));
	m_oCountLoopsListener.Init(entity, s.m_oCountLoops);
	m_oLoopCountListener.Init(entity, s.m_oLoopCount);
	m_oLoopDurationListener.Init(entity, s.m_oLoopDuration);
}

void oCEntityCpntAnimClip::Unlink()
{
	m_pNextCpnt = nullptr;
	m_pInAnim = m_pLoopAnim = m_pOutAnim = nullptr;
	m_oCountLoopsListener.Destroy();
	m_oLoopCountListener.Destroy();
	m_oLoopDurationListener.Destroy();
	oIEntityCpnt::Unlink();
}

// m_bFinishing has to be cleared before _ChangeState, which does nothing while it is set. The loop
// duration is sampled here, but its timer only runs down in the Loop state, so a long "in" does
// not shorten the loop.
void oCEntityCpntAnimClip::InternActivate()
{
	ConnectToPostUpdate(c_iPostUpdatePriority, false);
	m_fLoopTimer = m_oLoopDurationListener.GetValue().GetFloat();
	m_fLoopTotal = 0.f;
	m_bFinishing = false;
	m_eState = EState::None;
	_ChangeState(EState::In);
}

void oCEntityCpntAnimClip::InternDeactivate()
{
	// Exiting a state does nothing of its own: only the state is forgotten.
	m_eState = EState::None;
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostUpdatePriority);
}

void oCEntityCpntAnimClip::PostUpdate(oSTime const& time) { _Update(time.m_fDelta); }

void oCEntityCpntAnimClip::_ChangeState(EState state)
{
	if (m_bFinishing)
		return;
	// Stored before _Enter, which may call back into this method for a missing animation; the
	// innermost state then stands. With only an "out" set, In passes to Loop and Loop to Out, and
	// m_eState ends as Out.
	m_eState = state;
	_Enter(state);
}

void oCEntityCpntAnimClip::_Enter(EState state)
{
	oIEntityCpntAnimNode* anim = state == EState::In ? m_pInAnim : (state == EState::Loop ? m_pLoopAnim : m_pOutAnim);
	if (anim)
	{
		oIEntityCpnt::SafeActivate(anim);
		return;
	}
	// A missing animation passes its turn on at once.
	if (state == EState::In)
		_ChangeState(EState::Loop);
	else if (state == EState::Loop)
		_ChangeState(EState::Out);
	else
		_Finish();
}

void oCEntityCpntAnimClip::_After(EState state)
{
	if (state == EState::In && m_pLoopAnim)
		_ChangeState(EState::Loop);
	else if (state != EState::Out && m_pOutAnim)
		_ChangeState(EState::Out);
	else
		_Finish();
}

// The animation pointers are used unchecked because _Enter rests only in a state whose animation
// exists. A node that keeps the base IsAnimFinished never reports an end, so the clip stays in
// that state.
void oCEntityCpntAnimClip::_Update(float dt)
{
	switch (m_eState)
	{
	case EState::In:
		if (m_pInAnim->IsAnimFinished(dt))
			_After(EState::In);
		break;
	case EState::Loop:
		if (_LoopEnded(dt))
			_After(EState::Loop);
		break;
	case EState::Out:
		if (m_pOutAnim->IsAnimFinished(dt))
			_Finish();
		break;
	case EState::None:
		break;
	}
}

// Counting cycles takes precedence over the duration. The total advances at the animatic's speed,
// or at 1 for other nodes: a 2 s animation with a count of 3 ends once the total passes 6, which
// at speed 1.5 is just over 4 s of real time.
bool oCEntityCpntAnimClip::_LoopEnded(float dt)
{
	if (m_oCountLoopsListener.GetValue().GetBool())
	{
		float rate = 1.f;
		if (m_pLoopAnim->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCEntityCpntAnimatic>::MetaClass()))
			rate = static_cast<oCEntityCpntAnimatic const*>(m_pLoopAnim)->GetPlayNode().m_fSpeed;
		m_fLoopTotal += rate * dt;
		return m_fLoopTotal > m_pLoopAnim->GetAnimDuration() * m_oLoopCountListener.GetValue().GetFloat();
	}
	if (m_oLoopDurationListener.GetValue().GetFloat() > 0.f)
	{
		m_fLoopTimer -= dt;
		return m_fLoopTimer <= 0.f;
	}
	return false;
}

void oCEntityCpntAnimClip::_Finish()
{
	// Raised first, so that nothing run by the two calls below can move the clip into another
	// state. The follow-up is activated before this component goes inactive.
	m_bFinishing = true;
	m_eState = EState::None;
	oIEntityCpnt::SafeActivateCpnt(m_pNextCpnt);
	oIEntityCpnt::SafeDeactivate(this);
}
