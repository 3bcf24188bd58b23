/*
 * Plays an audio event from an entity, with saved settings on one side and a running component on
 * the other. Registering the settings resolves the event and matches the stored parameters to it;
 * Link then builds one value listener per parameter, in the same order, which is how values find
 * their names later. Activation starts an instance, the last update moves it, and its finished
 * signal decides between a restart and deactivation. Instances are tracked only when the settings
 * do not auto-deactivate; the others play on without further control from here.
 */
#include "FModGame/oEntityCpntFModEvent.h"

#include "FModGame/oFModEventGo.h"

#include "Engine/Scene/oGameScene.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"

// --- oCEntityCpntFModEventParamSettings ----------------------------------------------------------

void oCEntityCpntFModEventParamSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("FModEvent Param"));
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCEntityCpntFModEventParamSettings)

bool oCEntityCpntFModEventParamSettings::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_sParamName, "m_sParamName") && s.Serialize(m_oParamValue, "m_oParamValue");
}

// --- oCEntityCpntFModEventSettings ---------------------------------------------------------------

void oCEntityCpntFModEventSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("FMod Event"));
	// Serialize tests this minor number on loading, so a newly saved field needs a higher one and
	// its own test there.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::FMod);
}
oREGISTER_CLASS(oCEntityCpntFModEventSettings)

oCEntityCpntFModEventSettings::oCEntityCpntFModEventSettings()
{
	SetAutoDeactivate(GetDefaultAutoDeactivate());
	m_oLocator.SetOwner(*this);
	// A factor of 1 leaves the event's own volume unchanged.
	m_oVolume.SetOwnerAndDefaultValue(*this, 1.f);
}

oCEntityCpntFModEventSettings::~oCEntityCpntFModEventSettings()
{
	for (oCEntityCpntFModEventParamSettings* param : m_aParams)
		oDelete(param);
}

oIMetaClass const* oCEntityCpntFModEventSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntFModEvent>::MetaClass(); }

bool oCEntityCpntFModEventSettings::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	if (!saving)
	{
		// Loading may hit settings that already own parameters; they are deleted before the vector
		// is refilled, or they would leak.
		for (oCEntityCpntFModEventParamSettings* param : m_aParams)
			oDelete(param);
		m_aParams.Clear();
		// Older data lacks these flags, so they are reset here rather than keeping the values from
		// before the load.
		m_bRestartOnEnd = m_bFollowGamePause = false;
	}
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(static_cast<oISerializable&>(m_oEvent), "m_oEvent"))
		return false;
	// Saving takes the current minor number, loading the stored one. Data of minor 2, for example,
	// yields the restart flag and the locator, while volume, parameters and the pause flag are not
	// read.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !s.Serialize(m_bRestartOnEnd, "m_bRestartOnEnd"))
		return false;
	if (minor >= 2 && !s.Serialize(m_oLocator, "m_oLocator"))
		return false;
	if (minor >= 3 && !(s.Serialize(m_oVolume, "m_oVolume") && oSerializeOwnedPtrVector(s, m_aParams, "m_aParams")))
		return false;
	if (minor >= 4 && !s.Serialize(m_bFollowGamePause, "m_bFollowGamePause"))
		return false;
	// Null entries are dropped because later loops dereference each parameter unchecked. Going
	// backwards keeps the indices still to be visited valid after a removal.
	for (unsigned i = m_aParams.GetLength(); i-- > 0;)
		if (!m_aParams[i])
			m_aParams.Remove(i);
	return true;
}

// Rebuilds m_aParams in the event's parameter order, matching by name so that stored values
// survive. With A and B stored and an event listing B and C, B is kept with its value, C is
// created, A is deleted, and the result is B, C.
void oCEntityCpntFModEventSettings::_SynchronizeParams()
{
	oCTVector<oCEntityCpntFModEventParamSettings*> work;
	work.CopyFrom(m_aParams.GetData(), m_aParams.GetLength());
	m_aParams.Clear();
	for (oCFModDataDrivenEventParameter const& parameter : m_oEvent.m_vParameters)
	{
		oCEntityCpntFModEventParamSettings* kept = nullptr;
		for (unsigned i = 0; i < work.GetLength(); ++i)
			if (work[i]->m_sParamName.Equals(parameter.m_sName))
			{
				kept = work[i];
				// Taking the match out of work means it cannot be used twice, and whatever remains
				// at the end is unknown to the event.
				work.Remove(i);
				break;
			}
		if (!kept)
		{
			kept = oNew<oCEntityCpntFModEventParamSettings>();
			kept->m_sParamName = parameter.m_sName;
		}
		m_aParams.AddCopy(kept);
	}
	for (oCEntityCpntFModEventParamSettings* gone : work)
		oDelete(gone);
}

void oCEntityCpntFModEventSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	// Must precede the IsResolved test below.
	m_oEvent.Initialize();
	m_oVolume.OnGameRegister();
	m_oLocator.OnGameRegister();
	// Only a resolved event knows its parameters: an unresolved one keeps the
	// stored bindings for when it resolves.
	if (m_oEvent.IsResolved())
		_SynchronizeParams();
	for (oCEntityCpntFModEventParamSettings* param : m_aParams)
	{
		// Done after synchronizing, so parameters created just now get their owner and float type
		// too.
		param->m_oParamValue.SetOwnerAndValueType(*this, oCEntityValueUnion::Float);
		param->m_oParamValue.OnGameRegister();
	}
}

void oCEntityCpntFModEventSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oEvent.Terminate();
	m_oVolume.OnGameUnregister();
	m_oLocator.OnGameUnregister();
	for (oCEntityCpntFModEventParamSettings* param : m_aParams)
		param->m_oParamValue.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- oCEntityCpntFModEvent -----------------------------------------------------------------------

void oCEntityCpntFModEvent::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntFModEvent)

oCEntityCpntFModEvent::~oCEntityCpntFModEvent()
{
	// Still set only if the component was not deactivated since joining the scene; the signal must
	// not keep a call to a destroyed object.
	if (m_pPauseScene)
		m_pPauseScene->m_oPauseSignal.Remove(this, &oCEntityCpntFModEvent::SetPaused);
	_StopAllInstances(true);
	// Unlink empties this list, so listeners remain here only if it did not run after Link.
	for (oCEntityCpntValueListener* listener : m_aParamListeners)
		oDelete(listener);
}

// Null without an entity, a context or a scene of type oCGameScene; the component then plays
// without following the pause.
oCGameScene* oCEntityCpntFModEvent::_Scene() const
{
	oCEntitySceneContext* context = GetEntity() ? GetEntity()->GetEntityContext() : nullptr;
	return context ? dynamic_cast<oCGameScene*>(context->GetScene()) : nullptr;
}

void oCEntityCpntFModEvent::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntFModEventSettings const& settings = _Settings();
	settings.m_oLocator.SetupLocator(GrabEntity(), m_oWorldLocator);
	oCEntityCpntValueListener::oTChangeCall const change(this, &oCEntityCpntFModEvent::_OnParamValueChange);
	m_oVolumeListener.Init(GrabEntity(), settings.m_oVolume);
	m_oVolumeListener.SetChangeCallback(change);
	// Listener i belongs to parameter i, and _ApplyParameters relies on that pairing.
	for (oCEntityCpntFModEventParamSettings const* param : settings.m_aParams)
	{
		oCEntityCpntValueListener* listener = oNew<oCEntityCpntValueListener>();
		listener->Init(GrabEntity(), param->m_oParamValue);
		listener->SetChangeCallback(change);
		m_aParamListeners.AddCopy(listener);
	}
}

void oCEntityCpntFModEvent::Unlink()
{
	// The callback is cleared before Destroy, so that tearing the listener down cannot call into
	// this component.
	m_oVolumeListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oVolumeListener.Destroy();
	for (oCEntityCpntValueListener* listener : m_aParamListeners)
	{
		listener->SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
		listener->Destroy();
		oDelete(listener);
	}
	m_aParamListeners.Clear();
	m_oWorldLocator.Destroy();
	// Cut at once, without a fade, since the locator that positions the instances is gone.
	_StopAllInstances(true);
	oIEntityCpnt::Unlink();
}

oCVec3 oCEntityCpntFModEvent::ComputePosition() const
{
	oCMatrix4 world;
	m_oWorldLocator.ComputeWorldMatrix(world);
	return world.GetTranslation();
}

// Moves tracked instances only; an auto-deactivating event stays where it was started.
void oCEntityCpntFModEvent::LastUpdate(oSTime const&)
{
	oCVec3 const position = ComputePosition();
	oCVec3 const velocity = GrabEntity().ComputeCurVelocity();
	for (oCFModEvent3dInstance* instance : m_aInstances)
		instance->TryUpdate3d(position, velocity);
}

void oCEntityCpntFModEvent::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	constexpr int c_iSoundFlag = 0x0FC31342;
	if (!info.HasFlag(c_iSoundFlag) && !IsDebugDrawRequested())
		return;
	oFModGame::DebugDrawEvent(_Settings().m_oEvent, ComputePosition(), renderer, info);
}

void oCEntityCpntFModEvent::InternActivate()
{
	// Joined first, so that an instance started while the scene is paused
	// starts paused instead of playing until the next pause change.
	if (_Settings().m_bFollowGamePause && !m_pPauseScene)
		if ((m_pPauseScene = _Scene()) != nullptr)
		{
			m_pPauseScene->m_oPauseSignal.Add(this, &oCEntityCpntFModEvent::SetPaused);
			m_bPaused = m_pPauseScene->IsPaused();
		}
	_StartNewInstance();
	ConnectToLastUpdate(c_iLastUpdatePriority);
}

void oCEntityCpntFModEvent::InternDeactivate()
{
	// Needs the same priority as the connection made in InternActivate.
	DisconnectToLastUpdate(c_iLastUpdatePriority);
	if (m_pPauseScene)
	{
		// Leaving the scene also lets the next activation join again and read the pause state
		// afresh.
		m_pPauseScene->m_oPauseSignal.Remove(this, &oCEntityCpntFModEvent::SetPaused);
		m_pPauseScene = nullptr;
	}
	// A paused instance would never finish its fade: it is cut instead.
	if (!_Settings().IsAutoDeactivate())
		_StopAllInstances(m_bPaused);
}

void oCEntityCpntFModEvent::SetPaused(bool paused)
{
	// Repeated notifications of the same state do not reach the instances.
	if (paused == m_bPaused)
		return;
	m_bPaused = paused;
	for (oCFModEvent3dInstance* instance : m_aInstances)
		instance->TrySetPaused(paused);
}

// Does nothing when the event is unresolved or its project is not loaded, so the component can be
// active without an instance.
void oCEntityCpntFModEvent::_StartNewInstance()
{
	oCEntityCpntFModEventSettings const& settings = _Settings();
	oCFModEventProject* project = settings.m_oEvent.GetLoadedProject();
	if (!settings.m_oEvent.IsResolved() || !project)
		return;
	oCFModEvent3dInstance* instance = project->Add3dInstance();
	if (!settings.m_oEvent.Get3dInstance(*instance))
	{
		// Never started, so never ended: it goes back to its pool now.
		instance->GrabFinishedCall().Call(*instance, false);
		return;
	}
	bool const tracked = !settings.IsAutoDeactivate();
	if (tracked)
	{
		m_aInstances.AddCopy(instance);
		// Subscribed before Start, so an end reported from then on is not missed.
		instance->GrabFinishedSignal().Add(this, &oCEntityCpntFModEvent::_OnInstanceFinished);
	}
	instance->Start(ComputePosition(), GrabEntity().ComputeCurVelocity());
	// An untracked instance gets its volume and parameters here once; later value changes do not
	// reach it.
	_ApplyParameters(*instance);
	// Started while the scene is paused: it waits for the scene like the others.
	if (tracked && m_pPauseScene && m_bPaused)
		instance->TrySetPaused(true);
}

void oCEntityCpntFModEvent::_ApplyParameters(oCFModEventInstance& instance) const
{
	oCEntityCpntFModEventSettings const& settings = _Settings();
	// The two volumes multiply: an event volume of 0.5 and a listener value of 0.8 give 0.4.
	instance.TrySetVolume(settings.m_oEvent.m_fVolume * m_oVolumeListener.GetValue().GetFloat());
	// Stops at the shorter list, as the settings may hold a different number of parameters than at
	// Link.
	for (unsigned i = 0; i < settings.m_aParams.GetLength() && i < m_aParamListeners.GetLength(); ++i)
		instance.TryApplyParameter(settings.m_aParams[i]->m_sParamName, m_aParamListeners[i]->GetValue().GetFloat());
}

void oCEntityCpntFModEvent::_ApplyParametersToAllInstance()
{
	for (oCFModEvent3dInstance* instance : m_aInstances)
		_ApplyParameters(*instance);
}

void oCEntityCpntFModEvent::_Forget(oCFModEvent3dInstance& instance)
{
	unsigned index = 0;
	// The instance may already be off the list, which is harmless; the subscription is removed
	// either way.
	if (m_aInstances.Find(&instance, index))
		m_aInstances.Remove(index);
	instance.GrabFinishedSignal().Remove(this, &oCEntityCpntFModEvent::_OnInstanceFinished);
}

void oCEntityCpntFModEvent::_OnInstanceFinished(oCFModEventInstance& instance, bool)
{
	// Forgotten before anything else, so a restart adds its new instance to a list without the
	// finished one. The cast holds because only 3d instances are given this callback.
	_Forget(static_cast<oCFModEvent3dInstance&>(instance));
	// An instance that ends once the component is inactive must neither restart nor deactivate it
	// again.
	if (_Settings().IsAutoDeactivate() || !IsActivated())
		return;
	if (_Settings().m_bRestartOnEnd)
		_StartNewInstance();
	else
		SafeDeactivate(this);
}

// With immediate false the instances may fade out; with true they are cut.
void oCEntityCpntFModEvent::_StopAllInstances(bool immediate)
{
	// Forgotten first: a fading instance ends on its own without reaching
	// the component, and an immediate stop restarts nothing.
	oCTVector<oCFModEvent3dInstance*> const copy(m_aInstances);
	for (oCFModEvent3dInstance* instance : copy)
		instance->GrabFinishedSignal().Remove(this, &oCEntityCpntFModEvent::_OnInstanceFinished);
	// Cleared before the stops, which therefore run over the copy.
	m_aInstances.Clear();
	for (oCFModEvent3dInstance* instance : copy)
		instance->TryStop(immediate);
}
