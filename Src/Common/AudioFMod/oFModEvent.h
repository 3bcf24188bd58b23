#pragma once
// Event references: oCFModEvent names a bank set (oFModEventProject.h) and an
// event's 128-bit id, resolves to the event's description while it is
// initialised, and makes instances of it. The data-driven kind also carries
// a volume and named parameter values applied to every new instance, kept in
// step with the event's parameters; the code-driven kind leaves parameters
// to code; the cue is an empty placeholder.
//
//     oCFModDataDrivenEvent door;          // read from a level, say
//     door.Initialize();                   // loads the bank set, resolves the id
//     oCFModEvent3dInstance play;
//     door.TryStart3dInstance(play, position);
//     ...
//     door.Terminate();
//
// Resolving by id swaps the voice language in when the id's event is
// localized (its path holds the bank set's token). A reference also keeps the
// path its id named when last seen (and the name it was stored with): when
// the id's own event is not loaded, as an English voice line is not while
// French voices are, the reference resolves by that path in the current
// language instead. A description is checked against the event system before
// each use, so a reference whose bank went resolves to nothing.
//
// Stored form (version 4): u32 version, the bank set's reference, the event's
// path without "event:/" (or empty), from 4 the id, from 1 the legacy flag,
// from 2 the override-pitch and override-radius flags and the pitch and radius
// intervals, from 3 a vector written as zero. Main thread only.

#include "AudioFMod/oFModEventProject.h"
#include "Kernel/Numbers/oRandom.h"
#include "Math/Geometry/oInterval.h"

class oCImRenderer;
class oCDebugDrawInfo;

// The pitch draws of every event that overrides its pitch (state 1 at start).
extern oCRandom g_oFModDataDrivenEventRandom;

class oCFModEvent : public oISerializable, public oCTNodeListNode<oCFModEvent, 0u>
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEvent, oISerializable, 8810)
public:
	static constexpr unsigned c_uVersion = 4;
	// The smallest pitch multiplier an override draw gives.
	static constexpr float c_fMinPitch = 0.01f;

	oCFModEvent() = default;
	// A copy is not initialised and not bound.
	oCFModEvent(oCFModEvent const& other);
	oCFModEvent& operator=(oCFModEvent const& other);
	~oCFModEvent() override;

	bool Serialize(oISerializer& s) override;

	virtual void Initialize();
	virtual void Terminate();
	virtual void ApplyParameters(oCFModEventInstance&) const {}
	// The flags, intervals, bank set and id; never the description.
	virtual void Copy(oCFModEvent const& other);

	bool IsEmpty() const { return m_oEventId.IsNull(); }
	bool IsInitialized() const { return m_bInitialized; }
	bool IsResolved() const { return GetDescription() != nullptr; }
	bool IsFMod2d() const;
	bool IsFMod3d() const;
	float GetFMod3dRadiusMin() const;
	float GetFMod3dRadiusMax() const;
	// The override radius when set; else a 3D event's distances; else 0.
	float GetRadiusMin() const;
	float GetRadiusMax() const;
	// Seconds; 0 when unresolved.
	float GetInformativeDuration() const;
	unsigned GetFModRolloffMode() const { return 0x200000; }
	// The path without "event:/", or "ID-{…} (Project not loaded)".
	void GetEventFullName(oCTString<char>& out) const;
	// The id of the event the bank set finds by that name (null when none).
	void SetEventGuidUsingFullName(oCTStr<char> const& name);

	// A new instance, handed to the wrapper with the parameters applied;
	// false when unresolved or when none could be made.
	bool Get2dInstance(oCFModEvent2dInstance& instance) const;
	bool Get3dInstance(oCFModEvent3dInstance& instance) const;
	bool GetXdInstance(oCFModEventXdInstance& instance, oSFModXdMode::EType mode) const;
	bool TryStart2dInstance(oCFModEvent2dInstance& instance) const;
	bool TryStart3dInstance(oCFModEvent3dInstance& instance, oCVec3 const& position) const;
	bool TryStartXdInstance(oCFModEventXdInstance& instance, oCVec3 const& position) const;

	// Two sphere circles at the 3D event's distances.
	void DebugDraw(oCVec3 const& position, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;
	// True without a bank set; else loads it and checks that the id resolves.
	bool GameCheck();

	void _SetOverridePitch(bool on, oCFloatInterval const& pitch);
	void _SetOverrideRadius(bool on, oCFloatInterval const& radius);
	// From the bank set: re-resolve (reloaded) or forget (banks gone).
	void ProjectLoaded(oCRscEvent& event);
	void ProjectUnloaded() { m_pDescription = nullptr; }

	// The description, checked against the event system; null when gone.
	oCAudioEventDesc* GetDescription() const;
	oCTResourceRef<oCFModEventProject> const& GetProject() const { return m_oProject; }
	void SetProject(oCResourceRef const& ref) { m_oProject = ref; }
	oCFModEventProject* GetLoadedProject() const { return m_pLoadedProject.Get(); }
	oCUniqueId const& GetEventId() const { return m_oEventId; }
	void SetEventId(oCUniqueId const& id) { m_oEventId = id; }
	// The path (without "event:/") the id named when it was last seen.
	oCTString<char> const& GetEventName() const { return m_sEventName; }
	bool IsLegacy() const { return m_bLegacy; }
	void SetLegacy(bool legacy) { m_bLegacy = legacy; }
	bool GetOverridePitch() const { return m_bOverridePitch; }
	bool GetOverrideRadius() const { return m_bOverrideRadius; }
	oCFloatInterval const& GetPitch() const { return m_oPitch; }
	oCFloatInterval const& GetRadius() const { return m_oRadius; }

protected:
	void _Resolve();
	bool _CreateInstance(oCAudioEventInstance*& out) const;
	// Made, handed to the wrapper, parameters applied.
	bool _GetInstance(oCFModEventInstance& instance) const;
	oCAudioEventSystem* _GetSystem() const;

	oCAudioEventDesc* m_pDescription = nullptr;
	oSAudioId m_oDescriptionId; // the description's own id, to check it
	bool m_bInitialized = false;
	bool m_bLegacy = false;
	bool m_bOverridePitch = false;
	bool m_bOverrideRadius = false;
	oCFloatInterval m_oPitch{-1.0f, 1.0f};
	oCFloatInterval m_oRadius{0.0f, 0.0f};
	oCTResourceRef<oCFModEventProject> m_oProject;
	oCTResourcePtr<oCFModEventProject> m_pLoadedProject;
	oCUniqueId m_oEventId;
	oCTString<char> m_sEventName;
};

class oCFModDataDrivenEventParameter : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCFModDataDrivenEventParameter, oISerializable, 8870)
public:
	oCFModDataDrivenEventParameter() = default;
	oCFModDataDrivenEventParameter(oCTStr<char> const& name, float value) : m_sName(name), m_fValue(value) {}

	// u32 version 0, the name, the value.
	bool Serialize(oISerializer& s) override;
	void Apply(oCFModEventInstance& instance) const { instance.ApplyParameter(m_sName, m_fValue); }
	bool TryApply(oCFModEventInstance& instance) const { return instance.TryApplyParameter(m_sName, m_fValue); }

	oCFModEventParameter m_oFMod;
	oCTString<char> m_sName;
	float m_fValue = 0.0f;
};

// Class version 1.2. Files of minor 0 carry a legacy pitch override after the
// volume, files of minor 1 also a legacy radius override after the parameters.
class oCFModDataDrivenEvent : public oCFModEvent
{
	oREFLECTED_VIRTUAL_CLASS(oCFModDataDrivenEvent, oCFModEvent, 8860)
public:
	static constexpr unsigned c_uMinor = 2;

	oCFModDataDrivenEvent() = default;
	oCFModDataDrivenEvent(oCFModDataDrivenEvent const&) = default;
	// Through the base: an initialised event is terminated, copied (Copy
	// takes the volume and parameters) and initialised again.
	oCFModDataDrivenEvent& operator=(oCFModDataDrivenEvent const& other)
	{
		oCFModEvent::operator=(other);
		return *this;
	}

	bool Serialize(oISerializer& s) override;
	// Resolves, then keeps the parameters in step with the description's:
	// entries it no longer has go, new ones are appended with 0.
	void Initialize() override;
	void Terminate() override;
	// The volume, every parameter, then the module's global parameters.
	void ApplyParameters(oCFModEventInstance& instance) const override;
	void Copy(oCFModEvent const& other) override;

	oCFModDataDrivenEventParameter* FindParameter(oCTStr<char> const& name);

	float m_fVolume = 1.0f;
	oCTVector<oCFModDataDrivenEventParameter> m_vParameters;
};

class oCFModCodeDrivenEventParameter : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCFModCodeDrivenEventParameter, oISerializable, 8856)
public:
	oCFModCodeDrivenEventParameter() = default;
	// The run-time slot is never copied.
	oCFModCodeDrivenEventParameter(oCFModCodeDrivenEventParameter const& other) : oISerializable(other), m_sName(other.m_sName), m_oRange(other.m_oRange) {}
	oCFModCodeDrivenEventParameter& operator=(oCFModCodeDrivenEventParameter const& other)
	{
		m_sName = other.m_sName;
		m_oRange = other.m_oRange;
		m_pRuntime = nullptr;
		return *this;
	}

	// u32 version 0 and the name; the range is not stored.
	bool Serialize(oISerializer& s) override;

	oCTString<char> m_sName;
	oCFloatInterval m_oRange;
	void* m_pRuntime = nullptr;
};

// A parameter code drives on one running instance.
class oCFModCodeDrivenEventParameterInstance
{
public:
	// False when the wrapper holds nothing or its event has no such parameter.
	bool Initialize(oCFModEventInstance& instance, oCTStr<char> const& name);
	void Terminate() { m_pInstance = nullptr; }
	bool TryTerminate()
	{
		bool const had = m_pInstance != nullptr;
		m_pInstance = nullptr;
		return had;
	}
	void ApplyValue(float value);
	bool TryApplyValue(float value);

	oCTString<char> m_sName;
	oCFModEventInstance* m_pInstance = nullptr;
	oCFloatInterval m_oRange;
};

class oCFModCodeDrivenEvent : public oCFModEvent
{
	oREFLECTED_VIRTUAL_CLASS(oCFModCodeDrivenEvent, oCFModEvent, 8857)
public:
	void CheckParameters(oCTVector<oCFModCodeDrivenEventParameter> const&, int, oCTString<char>&) const {}
};

class oCFModCue : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCFModCue, oISerializable, 8910)
public:
	bool Serialize(oISerializer& s) override;
	void Initialize() {}
	void Terminate() {}
};

// An event by its full name, played without a reference object. It tells
// its finished call (simple event, false) when the event ends by itself.
class oCFModSimpleEvent
{
public:
	typedef oCTCall2<oCFModSimpleEvent&, bool> oTFinishedCall;

	oCFModSimpleEvent() = default;
	oCFModSimpleEvent(oCFModSimpleEvent const&) = delete;
	oCFModSimpleEvent& operator=(oCFModSimpleEvent const&) = delete;
	~oCFModSimpleEvent() { Unload(); }

	void Load(oCResourceRef const& project, oCTStr<char> const& fullName);
	// A held instance is stopped and released first.
	bool TryStart();
	bool TryStop(bool immediate);
	void Unload();
	void _Stolen();

	bool IsPlaying() const { return m_oHeld.m_pInstance != nullptr; }
	oCAudioEventInstance* GetInstance() const { return m_oHeld.m_pInstance; }
	oTFinishedCall& GrabFinishedCall() { return m_oFinishedCall; }

private:
	static void _OnEvent(uint32_t kind, oCAudioEventInstance* instance, void* self);
	void _End(bool stolen);

	oCTResourceRef<oCFModEventProject> m_oProject;
	oCTResourcePtr<oCFModEventProject> m_pLoadedProject;
	oCTString<char> m_sFullName;
	oSFModHeldInstance m_oHeld;
	oTFinishedCall m_oFinishedCall;
};
