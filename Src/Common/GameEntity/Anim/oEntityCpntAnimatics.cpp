/*
 * Fills blend trees from component settings and keeps them fed with entity values. The settings
 * side reads and writes versioned streams, then requests its animations and registers its value
 * pickers when the game registers it; unregistering undoes this in reverse. The runtime side
 * starts in Link, which initialises listeners on those pickers and copies the loaded animations
 * into the blend node once they are checked against the mesh's skeleton. From then on listener
 * callbacks push speed, direction, time or mix ratio straight into the node, until Unlink releases
 * them. Registration has to come before Link, because Link reads the resource pointers that
 * registration fills.
 */
#include "GameEntity/Anim/oEntityCpntAnimatics.h"

#include "Animatic/oAnimatic.h"
#include "Basis/oGameReport.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"

namespace
{
	// Requested once; a file that does not load (the library's stand-in)
	// is reported and leaves the slot empty.
	void oLoadAnimation(oCTResourceRef<oCAnimation>& ref, oIEntityCpntSettings const& owner)
	{
		// An empty reference is a valid unused slot and gets no report. A filled one is left
		// alone, so a repeated call does not request it again, while one that failed has a cleared
		// pointer and is requested and reported anew.
		if (ref.IsEmpty() || ref.m_pResource)
			return;
		ref.m_pResource = oCAnimation::Request(ref, oCRscRequest(oCRscRequest::Default));
		if (!ref.m_pResource || ref.m_pResource->IsDefaultLoaded())
		{
			oReportError("Entity", "animatic %s: animation %s does not load, it plays nothing", owner.GetCpntId().GetName().GetPtr(),
				ref.GetPath().GetPtr());
			ref.m_pResource.Clear();
		}
	}

	// N is deduced from the array, so the same helper serves the four-slot and the eight-slot
	// settings.
	template <size_t N>
	void oLoadAnimations(oCTResourceRef<oCAnimation> (&refs)[N], oIEntityCpntSettings const& owner)
	{
		for (oCTResourceRef<oCAnimation>& ref : refs)
			oLoadAnimation(ref, owner);
	}

	template <size_t N>
	void oUnloadAnimations(oCTResourceRef<oCAnimation> (&refs)[N])
	{
		for (oCTResourceRef<oCAnimation>& ref : refs)
			ref.Unload();
	}

	// The enum travels as an int bounded by Count. The mode is written only after a successful
	// load, so a failed read leaves the caller's value as it was.
	bool oSerializeRootMotion(oISerializer& s, oSRootMotion::EType& mode)
	{
		int value = int(mode);
		if (s.IsSaving())
			return _oSaveEnumValue(s, value, nullptr, 0, int(oSRootMotion::Count));
		if (!_oLoadEnumValue(s, value, nullptr, 0, int(oSRootMotion::Count)))
			return false;
		mode = oSRootMotion::EType(value);
		return true;
	}

	void oBindListener(oCEntityCpntValueListener& listener, oCEntity& entity, oCEntityCpntValuePicker const& picker,
		oCEntityCpntValueListener::oTChangeCall const& call)
	{
		// Init ties the listener to its entity and picker before the callback is attached. The
		// callers read GetValue later in Link, so this has to be done by then.
		listener.Init(entity, picker);
		listener.SetChangeCallback(call);
	}

	void oReleaseListeners(std::initializer_list<oCEntityCpntValueListener*> listeners)
	{
		for (oCEntityCpntValueListener* l : listeners)
		{
			// The callback is bound to the component's own pointer. It is emptied before Destroy
			// so that tearing the listener down cannot call back into a component that is being
			// unlinked. Listeners that never had a callback may be passed too.
			l->SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
			l->Destroy();
		}
	}

	// An animation none of whose tracks names a bone of the skeleton would
	// put every bone at the origin: refused (reported once for each time it
	// is offered), so the slot plays nothing and the mesh keeps its pose.
	oCTResourcePtr<oCAnimation> oPlayable(
		oCTResourcePtr<oCAnimation> const& animation, oCTResourcePtr<oCSkeleton> const& skeleton, oIEntityCpnt const& cpnt)
	{
		// With either one missing there is nothing to compare: a null animation comes back null
		// without a report, and a mesh without a skeleton takes the animation as it is.
		if (!animation || !skeleton)
			return animation;
		oCSkeletonToAnimMapping mapping;
		mapping.Bind(animation, skeleton);
		// One entry other than c_uNoBone is enough to accept the animation, so a clip that moves
		// only part of the skeleton passes. An empty map falls through to the refusal.
		for (unsigned track : mapping.m_auMap)
			if (track != c_uNoBone)
				return animation;
		oReportError("Entity", "animatic %s: animation %s names no bone of the mesh's skeleton, it plays nothing", cpnt.GetFullName().GetPtr(),
			animation->GetName().GetPtr());
		return oCTResourcePtr<oCAnimation>();
	}

	// The graphic object a directional node can pose: a skinned one.
	oCTResourcePtr<oCSkeleton> oSkinnedSkeleton(oCEntityCpnt3dGraphicObject const* gfx)
	{
		// A null or unskinned graphic object gives an empty pointer, which the directional Link
		// methods take as the sign to leave their node unfilled.
		return gfx && gfx->IsAnimated() ? gfx->GetSkeleton() : oCTResourcePtr<oCSkeleton>();
	}
} // namespace

// --- plain animatic ----------------------------------------------------------------------------

void oCEntityCpntAnimaticSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Animatic");
	// This minor is what Serialize compares against on load. A new field needs a higher c_uMinor
	// and its own test there, or existing streams would be read out of step.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Animatic);
}
oREGISTER_CLASS(oCEntityCpntAnimaticSettings)

oCEntityCpntAnimaticSettings::oCEntityCpntAnimaticSettings()
{
	// The defaults amount to plain playback: the main animation, normal speed and a time ratio at
	// the start.
	m_oUseAltAnimation.SetOwnerAndDefaultValue(*this, false);
	m_oPlaySpeed.SetOwnerAndDefaultValue(*this, 1.f);
	m_oTimeControl.SetOwnerAndDefaultValue(*this, 0.f);
}

oIMetaClass const* oCEntityCpntAnimaticSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntAnimatic>::MetaClass(); }

void oCEntityCpntAnimaticSettings::_TakeLegacyAnimatic(oCAnimatic& animatic)
{
	// The animatic is a local of Serialize and dies when that returns, so nothing taken here may
	// go on pointing into it.
	m_oCinematic.CopyFrom(animatic.GetCinematic());
	m_rAnimation = animatic.m_rAnimation;
	m_fPlaySpeed = animatic.m_fPlaySpeed;
}

// Fields carry no names, so the order of the calls is the format. Saving uses the newest layout. A
// minor 5 stream, for example, holds the base, loop flag, root motion bool, scale, speed,
// animation, alternative picker and alternative animation; the later fields keep their defaults.
// The first failed read ends the load with false.
bool oCEntityCpntAnimaticSettings::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	bool const legacy = !saving && minor <= 1;
	if (!SerializeBasePart(s, legacy))
		return false;
	// Only minor 1 holds these two; a minor 0 stream goes straight from the base part to the loop
	// flag.
	if (legacy && minor == 1 && (!s.Serialize(m_oAnimaticPlayer, nullptr) || !s.Serialize(m_fBlendDuration, nullptr)))
		return false;
	if (!s.Serialize(m_bLoop, nullptr))
		return false;
	// Minors 4 to 6 stored root motion as a bool. True becomes the horizontal move with the turn
	// about Y; false leaves the mode at its present value. From minor 7 the enum itself is stored
	// in this place.
	if (!saving && minor >= 4 && minor <= 6)
	{
		bool rootMotion = false;
		if (!s.Serialize(rootMotion, nullptr))
			return false;
		if (rootMotion)
			m_eRootMotion = oSRootMotion::TranslationXZRotationY;
	}
	if (minor >= 7 && !oSerializeRootMotion(s, m_eRootMotion))
		return false;
	// A minor 4 stream has the bool but no scale, so the scale keeps its default of 1.
	if (minor >= 5 && !s.Serialize(m_fRootMotionScale, nullptr))
		return false;
	if (minor >= 2)
	{
		if (!s.Serialize(m_fPlaySpeed, nullptr) || !oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rAnimation, nullptr))
			return false;
	}
	else
	{
		// The old embedded object has to be read whole even though only three of its parts are
		// kept, since the stream continues right after it.
		oCAnimatic animatic;
		if (!s.Serialize(animatic, nullptr))
			return false;
		_TakeLegacyAnimatic(animatic);
	}
	if (minor >= 3 && (!s.Serialize(m_oUseAltAnimation, nullptr) ||
						  !oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rAltAnimation, nullptr)))
		return false;
	if (minor >= 6 && !s.Serialize(m_oPlaySpeed, nullptr))
		return false;
	if (minor >= 10 && !s.Serialize(m_bTimeControlled, nullptr))
		return false;
	// Streams below minor 11 end before this picker and still count as a successful load.
	return minor < 11 || s.Serialize(m_oTimeControl, nullptr);
}

void oCEntityCpntAnimaticSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntAnimaticNodeSettings::OnGameRegister(owner);
	oLoadAnimation(m_rAnimation, *this);
	oLoadAnimation(m_rAltAnimation, *this);
	// The list holds addresses, so the member pickers themselves are registered and not copies of
	// them.
	for (oCEntityCpntValuePicker* p : {&m_oUseAltAnimation, &m_oPlaySpeed, &m_oTimeControl})
		p->OnGameRegister();
}

void oCEntityCpntAnimaticSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Reverse of OnGameRegister: pickers first, then the animations, then the base.
	for (oCEntityCpntValuePicker* p : {&m_oUseAltAnimation, &m_oPlaySpeed, &m_oTimeControl})
		p->OnGameUnregister();
	m_rAnimation.Unload();
	m_rAltAnimation.Unload();
	oIEntityCpntAnimaticNodeSettings::OnGameUnregister(owner);
}

void oCEntityCpntAnimaticSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntAnimaticNodeSettings::GameCheck(type, report, owner);
	if (type != oSGameCheck::PreStart)
		return;
	for (oCTResourceRef<oCAnimation> const* ref : {&m_rAnimation, &m_rAltAnimation})
	{
		oCTString<char> message;
		// An empty slot is allowed and passes without an entry. For a filled one GameCheck returns
		// false and supplies the text used in the warning below.
		if (ref->IsEmpty() || ref->GameCheck(message))
			continue;
		// Entity template, component name and id.
		oCTString<char> name;
		ComputeFullName(name, false, true, true);
		// The id tells apart components that share a name: id 12 adds " (12)" before the message.
		name += oCTFormat<char>(oCTStrLiteral<char>(" ({})"), GetCpntId().GetId());
		report.AddEntry(oSGameReportLevel::Warn, oCTFormat<char>(oCTStrLiteral<char>("{} : {}"), name, message), 0, owner.GetGoOwner());
	}
}

void oCEntityCpntAnimatic::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntAnimatic)

void oCEntityCpntAnimatic::Link()
{
	oIEntityCpntAnimaticNode::Link();
	oCEntityCpntAnimaticSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	// Initialised ahead of the other two listeners because the node's starting speed is read from
	// it a few lines below.
	m_oPlaySpeedListener.Init(entity, s.m_oPlaySpeed);
	oCEntityCpnt3dGraphicObject* gfx = m_pGraphicObjectCpnt;
	if (gfx && (gfx->IsAnimated() || gfx->IsAnimateNode()) && gfx->GetAnimNode())
	{
		// A graphic object that animates a node has no skeleton to offer, so oPlayable lets its
		// animation through and the node is bound without a skeleton further down.
		m_oPlayNode.SetAnimation(oPlayable(s.m_rAnimation.m_pResource, gfx->IsAnimated() ? gfx->GetSkeleton() : oCTResourcePtr<oCSkeleton>(), *this));
		m_oPlayNode.m_bLoop = s.m_bLoop;
		m_oPlayNode.m_fSpeed = m_oPlaySpeedListener.GetValue().GetFloat();
		m_oPlayNode.m_eRootMotion = s.m_eRootMotion;
		m_oPlayNode.m_fRootMotionScale = s.m_fRootMotionScale;
		if (gfx->IsAnimated())
			m_oPlayNode.SetSkeleton(gfx->GetSkeleton());
		else
			m_oPlayNode.BindWithoutSkeleton();
	}
	m_oUseAltListener.Init(entity, s.m_oUseAltAnimation);
	m_oTimeControlListener.Init(entity, s.m_oTimeControl);
	// Under time control the node's own speed is forced to 0, replacing the value set above, so
	// that only the control value moves the clock. The speed callback is left unset for the same
	// reason: a later speed change would set the clock running again.
	if (s.m_bTimeControlled)
	{
		m_oPlayNode.m_fSpeed = 0.f;
		m_oTimeControlListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntAnimatic::_OnTimeControlChange));
	}
	else
		m_oPlaySpeedListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntAnimatic::_OnPlaySpeedValueChange));
}

void oCEntityCpntAnimatic::Unlink()
{
	oReleaseListeners({&m_oUseAltListener, &m_oPlaySpeedListener, &m_oTimeControlListener});
	oIEntityCpntAnimaticNode::Unlink();
}

void oCEntityCpntAnimatic::InternActivate()
{
	oCEntityCpntAnimaticSettings const& s = Settings();
	// The choice is read here and nowhere else, so a change of the bool during play waits for the
	// next activation.
	oCTResourcePtr<oCAnimation> const& wanted =
		m_oUseAltListener.GetValue().GetBool() ? s.m_rAltAnimation.m_pResource : s.m_rAnimation.m_pResource;
	// Skips the work when the node already holds the wanted animation, or when that animation was
	// the last one refused. If B is refused, the node is emptied and B remembered, so activating
	// with B again neither rebinds nor reports. Accepting A clears the memory, and B would then be
	// checked afresh.
	if (m_oPlayNode.GetAnimation() != wanted && wanted.Get() != m_pRefused)
	{
		oCTResourcePtr<oCAnimation> const playable = oPlayable(wanted, m_oPlayNode.GetSkeleton(), *this);
		m_pRefused = playable ? nullptr : wanted.Get();
		m_oPlayNode.SetAnimation(playable);
	}
	// Runs after the switch, so that activation already finds the chosen animation in the node.
	oIEntityCpntAnimNode::InternActivate();
	if (s.m_eRootMotion != oSRootMotion::None)
		m_oPlayNode.ResetRootMotion();
}

// Looks dt ahead instead of at the present time. At time 0.9, speed 2 and dt 0.1 the result is
// 1.1, which finishes a clip of 1 s. Backwards, time 0.05 at speed -1 gives -0.05 and is finished,
// while landing exactly on 0 is not yet. A looping animatic never finishes.
bool oCEntityCpntAnimatic::IsAnimFinished(float dt) const
{
	if (Settings().m_bLoop)
		return false;
	float const speed = m_oPlayNode.m_fSpeed;
	float const t = m_oPlayNode.m_fCurTime + speed * dt;
	return speed < 0.f ? t < 0.f : t >= m_oPlayNode.GetDuration();
}

void oCEntityCpntAnimatic::SetCurAnimTime(float t)
{
	// The base and the node both receive t, which keeps the component's idea of the time and the
	// pose in step.
	oIEntityCpntAnimaticNode::SetCurAnimTime(t);
	m_oPlayNode.m_fCurTime = t;
}

void oCEntityCpntAnimatic::SetAnimationFromExternal(oCTResourcePtr<oCAnimation> const& animation)
{
	// The caller must offer an animation that fits the skeleton, as oPlayable is not applied here.
	// A later activation can put the settings' own choice back.
	if (m_oPlayNode.GetAnimation() != animation)
		m_oPlayNode.SetAnimation(animation);
}

void oCEntityCpntAnimatic::_OnTimeControlChange(oCEntityValueUnion const& value)
{
	// Turns the ratio into seconds: 0.25 on a clip of 2 s sets the time to 0.5. The ratio is not
	// clamped here, and without an animation the value is ignored because there is no duration to
	// scale.
	if (oCTResourcePtr<oCAnimation> const& animation = m_oPlayNode.GetAnimation())
		SetCurAnimTime(value.GetFloat() * animation->GetDuration());
}

// --- quad-direction animatic -------------------------------------------------------------------

void oCEntityCpntQuadDirAnimaticSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Quad Dir Animatic");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Animatic);
}
oREGISTER_CLASS(oCEntityCpntQuadDirAnimaticSettings)

oCEntityCpntQuadDirAnimaticSettings::oCEntityCpntQuadDirAnimaticSettings()
{
	m_oDirection.SetOwnerAndDefaultValue(*this, 0.f);
	m_oPlaySpeed.SetOwnerAndDefaultValue(*this, 1.f);
}

oIMetaClass const* oCEntityCpntQuadDirAnimaticSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntQuadDirAnimatic>::MetaClass();
}

// Positional, like the plain animatic's. A minor 0 stream holds base, player, direction, blend
// duration, loop, one unused float, animations and cinematic. Minor 4 holds base, direction,
// speed, loop, angle speed and animations.
bool oCEntityCpntQuadDirAnimaticSettings::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	bool const legacy = !saving && minor <= 3;
	if (!SerializeBasePart(s, legacy) || (legacy && !s.Serialize(m_oAnimaticPlayer, nullptr)))
		return false;
	if (!s.Serialize(m_oDirection, nullptr) || (minor >= 2 && !s.Serialize(m_oPlaySpeed, nullptr)))
		return false;
	if (legacy && !s.Serialize(m_fBlendDuration, nullptr))
		return false;
	if (!s.Serialize(m_bLoop, nullptr))
		return false;
	if (!saving && minor <= 1)
	{
		// Read only to move the stream past it; without this the angle speed or the animations
		// would start four bytes early.
		float dropped = 0.f;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	if (minor >= 1 && !s.Serialize(m_fAngleSpeed, nullptr))
		return false;
	// The slots are indexed by the direction enumerators, so reordering those would hand stored
	// animations to the wrong directions.
	if (!oSTSerialize<decltype(m_arAnims)>::Serialize(s, m_arAnims, nullptr))
		return false;
	// Legacy streams keep the cinematic at the very end, after the animations.
	if (legacy && !s.Serialize(m_oCinematic, nullptr))
		return false;
	return minor < 5 || s.Serialize(m_fReserved, nullptr);
}

void oCEntityCpntQuadDirAnimaticSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntAnimaticNodeSettings::OnGameRegister(owner);
	oLoadAnimations(m_arAnims, *this);
	m_oDirection.OnGameRegister();
	m_oPlaySpeed.OnGameRegister();
}

void oCEntityCpntQuadDirAnimaticSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oDirection.OnGameUnregister();
	m_oPlaySpeed.OnGameUnregister();
	oUnloadAnimations(m_arAnims);
	oIEntityCpntAnimaticNodeSettings::OnGameUnregister(owner);
}

void oCEntityCpntQuadDirAnimatic::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntQuadDirAnimatic)

void oCEntityCpntQuadDirAnimatic::Link()
{
	oIEntityCpntAnimaticNode::Link();
	auto const& s = Settings();
	oCEntity& entity = GrabEntity();
	// Both listeners are bound before the skeleton test, so that IsAnimReverse and Unlink find
	// them initialised even when the mesh cannot be posed.
	oBindListener(m_oDirectionListener, entity, s.m_oDirection,
		oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntQuadDirAnimatic::_OnDirection));
	oBindListener(m_oPlaySpeedListener, entity, s.m_oPlaySpeed,
		oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntQuadDirAnimatic::_OnPlaySpeed));
	oCTResourcePtr<oCSkeleton> const skeleton = oSkinnedSkeleton(m_pGraphicObjectCpnt);
	if (!skeleton)
		return;
	using S = oCEntityCpntQuadDirAnimaticSettings;
	m_oBlendNode.SetSkeleton(skeleton);
	// Each direction is checked by itself, so one refused animation empties its own slot and
	// leaves the other three playing.
	auto const anim = [&](unsigned i) { return oPlayable(s.m_arAnims[i].m_pResource, skeleton, *this); };
	m_oBlendNode.SetAnims(anim(S::Front), anim(S::Back), anim(S::Left), anim(S::Right));
	m_oBlendNode.SetLoop(s.m_bLoop);
	// The callback reports changes only, so the current speed is copied once by hand.
	m_oBlendNode.SetSpeed(m_oPlaySpeedListener.GetValue().GetFloat());
	m_oBlendNode.m_oAngleSmoother.m_fSpeed = s.m_fAngleSpeed;
}

void oCEntityCpntQuadDirAnimatic::Unlink()
{
	oReleaseListeners({&m_oDirectionListener, &m_oPlaySpeedListener});
	oIEntityCpntAnimaticNode::Unlink();
}

bool oCEntityCpntQuadDirAnimatic::IsAnimFinished(float dt) const
{
	// Same look-ahead as the plain animatic: time 0.95 at speed 1 with dt 0.1 reaches 1.05 and
	// ends a cycle of 1 s.
	return !Settings().m_bLoop && m_oBlendNode.GetCurTime() + m_oBlendNode.GetSpeed() * dt >= m_oBlendNode.GetDuration();
}

void oCEntityCpntQuadDirAnimatic::SetCurAnimTime(float t)
{
	oIEntityCpntAnimaticNode::SetCurAnimTime(t);
	m_oBlendNode.SetCurTime(t);
}

void oCEntityCpntQuadDirAnimatic::PlayerStart()
{
	oIEntityCpntAnimaticNode::PlayerStart();
	float const angle = m_oDirectionListener.GetValue().GetFloat();
	// Link does not pass the direction on, so this is where a start picks it up. Both angles are
	// set because the node turns from the current one to the target: setting the target alone,
	// with 0 as the last angle and 3.14 wanted, would spend half a second turning at the default
	// 6.28 rad/s.
	m_oBlendNode.m_fTargetAngle = angle;
	m_oBlendNode.m_fCurAngle = angle;
}

// --- two-speed quad-direction animatic ---------------------------------------------------------

void oCEntityCpntQuadDirTwoSpeedAnimaticSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Quad Dir Two Speed Animatic");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Animatic);
}
oREGISTER_CLASS(oCEntityCpntQuadDirTwoSpeedAnimaticSettings)

oCEntityCpntQuadDirTwoSpeedAnimaticSettings::oCEntityCpntQuadDirTwoSpeedAnimaticSettings()
{
	m_oPlaySpeed.SetOwnerAndDefaultValue(*this, 1.f);
	m_oDirection.SetOwnerAndDefaultValue(*this, 0.f);
	m_oSpeedLerp.SetOwnerAndDefaultValue(*this, 0.f);
}

oIMetaClass const* oCEntityCpntQuadDirTwoSpeedAnimaticSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntQuadDirTwoSpeedAnimatic>::MetaClass();
}

bool oCEntityCpntQuadDirTwoSpeedAnimaticSettings::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	bool const legacy = !saving && minor <= 1;
	if (!SerializeBasePart(s, legacy) || (legacy && !s.Serialize(m_oAnimaticPlayer, nullptr)))
		return false;
	if (!s.Serialize(m_oPlaySpeed, nullptr) || !s.Serialize(m_oDirection, nullptr) || !s.Serialize(m_oSpeedLerp, nullptr))
		return false;
	if (legacy && !s.Serialize(m_fBlendDuration, nullptr))
		return false;
	if (!s.Serialize(m_bLoop, nullptr) || !s.Serialize(m_fAngleSpeed, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_fSpeedLerpDuration, nullptr))
		return false;
	if (!oSTSerialize<decltype(m_arAnims)>::Serialize(s, m_arAnims, nullptr))
		return false;
	if (legacy && !s.Serialize(m_oCinematic, nullptr))
		return false;
	// The reserved floats exist from minor 3 on and must still be written and read to keep the
	// layout whole.
	return minor < 3 || (s.Serialize(m_afReserved[0], nullptr) && s.Serialize(m_afReserved[1], nullptr));
}

void oCEntityCpntQuadDirTwoSpeedAnimaticSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntAnimaticNodeSettings::OnGameRegister(owner);
	oLoadAnimations(m_arAnims, *this);
	for (oCEntityCpntValuePicker* p : {&m_oPlaySpeed, &m_oDirection, &m_oSpeedLerp})
		p->OnGameRegister();
}

void oCEntityCpntQuadDirTwoSpeedAnimaticSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// The pickers go before the animations and the base, mirroring registration.
	for (oCEntityCpntValuePicker* p : {&m_oPlaySpeed, &m_oDirection, &m_oSpeedLerp})
		p->OnGameUnregister();
	oUnloadAnimations(m_arAnims);
	oIEntityCpntAnimaticNodeSettings::OnGameUnregister(owner);
}

void oCEntityCpntQuadDirTwoSpeedAnimatic::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntQuadDirTwoSpeedAnimatic)

void oCEntityCpntQuadDirTwoSpeedAnimatic::Link()
{
	oIEntityCpntAnimaticNode::Link();
	auto const& s = Settings();
	oCEntity& entity = GrabEntity();
	using L = oCEntityCpntValueListener;
	// As with the single-speed component, binding comes before the early return so that Unlink and
	// the value queries work for any mesh.
	oBindListener(m_oPlaySpeedListener, entity, s.m_oPlaySpeed, L::oTChangeCall(this, &oCEntityCpntQuadDirTwoSpeedAnimatic::_OnPlaySpeed));
	oBindListener(m_oDirectionListener, entity, s.m_oDirection, L::oTChangeCall(this, &oCEntityCpntQuadDirTwoSpeedAnimatic::_OnDirection));
	oBindListener(m_oSpeedLerpListener, entity, s.m_oSpeedLerp, L::oTChangeCall(this, &oCEntityCpntQuadDirTwoSpeedAnimatic::_OnSpeedLerp));
	oCTResourcePtr<oCSkeleton> const skeleton = oSkinnedSkeleton(m_pGraphicObjectCpnt);
	if (!skeleton)
		return;
	using S = oCEntityCpntQuadDirTwoSpeedAnimaticSettings;
	auto const a = [&](unsigned i) { return oPlayable(s.m_arAnims[i].m_pResource, skeleton, *this); };
	m_oBlendNode.SetSkeleton(skeleton);
	// The enumerators put the four slow slots first and the four fast ones after them; both
	// setters take front, back, left, right.
	m_oBlendNode.SetLowSpeedAnims(a(S::SlowFront), a(S::SlowBack), a(S::SlowLeft), a(S::SlowRight));
	m_oBlendNode.SetHighSpeedAnims(a(S::FastFront), a(S::FastBack), a(S::FastLeft), a(S::FastRight));
	m_oBlendNode.SetLoop(s.m_bLoop);
	m_oBlendNode.SetSpeed(m_oPlaySpeedListener.GetValue().GetFloat());
	m_oBlendNode.SetAngleSpeed(s.m_fAngleSpeed);
	// The node wants a rate, so the duration is inverted: 0.2 s gives 5 per second. The test also
	// keeps a duration of 0 from being divided by.
	if (s.m_fSpeedLerpDuration > c_fAnimShortestDuration)
		m_oBlendNode.SetLerpSpeed(1.f / s.m_fSpeedLerpDuration);
}

void oCEntityCpntQuadDirTwoSpeedAnimatic::Unlink()
{
	oReleaseListeners({&m_oPlaySpeedListener, &m_oDirectionListener, &m_oSpeedLerpListener});
	oIEntityCpntAnimaticNode::Unlink();
}

bool oCEntityCpntQuadDirTwoSpeedAnimatic::IsAnimFinished(float dt) const
{
	// The fast set stands for the whole component: its clock is also what GetAnimTime returns and
	// what SetCurAnimTime sets, so the end test has to use the same one.
	oCAnimQuadDirBlendNode const& fast = m_oBlendNode.GetFastNode();
	return !Settings().m_bLoop && fast.GetCurTime() + fast.GetSpeed() * dt >= fast.GetDuration();
}

void oCEntityCpntQuadDirTwoSpeedAnimatic::SetCurAnimTime(float t)
{
	oIEntityCpntAnimaticNode::SetCurAnimTime(t);
	m_oBlendNode.SetHighSpeedCurTime(t);
}

void oCEntityCpntQuadDirTwoSpeedAnimatic::PlayerStart()
{
	oIEntityCpntAnimaticNode::PlayerStart();
	// ForceAngle is used here where the change callback uses SetAngle, so a start does not depend
	// on the direction changing first.
	m_oBlendNode.ForceAngle(m_oDirectionListener.GetValue().GetFloat());
}
