#pragma once
// Component classes of the test program only: each records every hook,
// signal and value it sees into one trace, and can be told to pulse, to
// deactivate itself, to join a phase, to destroy its entity from its update
// or to publish a value. Also a scene with an entity context and helpers
// that spawn entities from templates.

#include <climits>
#include <string>
#include <vector>

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Support/SceneRunner.h"

// One line per event.
struct oSEntityTrace
{
	static std::vector<std::string>& Lines()
	{
		static std::vector<std::string> s_a;
		return s_a;
	}
	static void Add(std::string const& line) { Lines().push_back(line); }
	static void Clear() { Lines().clear(); }
	// The lines joined by " ".
	static std::string Text()
	{
		std::string text;
		for (std::string const& line : Lines())
			text += (text.empty() ? "" : " ") + line;
		return text;
	}
};

class oCTestCpntSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTestCpntSettings, oIEntityCpntSettings, 0x7E57C001)
public:
	oCTestCpntSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool IsAllResolved() const override { return m_bResolved; }

	bool m_bResolved = true;
	bool m_bPulse = false;          // AutoDeactivate() inside InternActivate
	bool m_bSelfDeactivate = false; // SafeDeactivate(this) inside InternActivate
	int m_iStepPriority = INT_MIN;  // joins the step update while active
	bool m_bDestroyInStep = false;  // DestroyEntity() from its step update
	bool m_bTraceValues = false;    // records its own two value signals
	oCEntityCpntValuePicker m_oListen;
};

// The same whose files older than minor 6 read auto-deactivate as true.
class oCTestPulseCpntSettings : public oCTestCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTestPulseCpntSettings, oCTestCpntSettings, 0x7E57C002)
public:
	bool GetDefaultAutoDeactivate() const override
	{
		return true;
	}
};

// Settings that make no component.
class oCTestNoCpntSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTestNoCpntSettings, oIEntityCpntSettings, 0x7E57C003)
public:
	oIMetaClass const* GetCpntMetaClass() const override
	{
		return oCTRegisterClass<oCNullClass>::MetaClass();
	}
};

class oCTestCpnt : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCTestCpnt, oIEntityCpnt, 0x7E57C101)
public:
	static constexpr int c_iValueId = 265472356; // + kind

	oCTestCpnt();
	oCTestCpntSettings const& Settings() const { return GetSettingsAs<oCTestCpntSettings>(); }
	std::string Name() const { return std::string(GetCpntId().GetName().GetPtr(), GetCpntId().GetName().GetLength()); }

	void Init(oCEntity& entity) override;
	void Link() override;
	void Unlink() override;
	void Destroy() override;
	void EndOfStarting() override;
	void StepUpdate(oSTime const& time) override;
	void PostUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	// Publishes on 265472356 + kind of the value.
	void Publish(oCEntityValueUnion const& value) { m_oValue.Call(value); }

	oCEntityCpntValueListener m_oListener;
	std::vector<float> m_afSteps; // deltas handed to StepUpdate

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Mark(std::string const& what) { oSEntityTrace::Add(Name() + what); }
	void _OnActivating(oIEntityCpnt&) { _Mark(">"); }
	void _OnActivated(oIEntityCpnt&) { _Mark("+"); }
	void _OnDeactivating(oIEntityCpnt&) { _Mark("<"); }
	void _OnDeactivated(oIEntityCpnt&) { _Mark("-"); }
	void _OnOnValue(oCEntityValueUnion const& v) { _Mark(v.GetBool() ? ".on1" : ".on0"); }
	void _OnOffValue(oCEntityValueUnion const& v) { _Mark(v.GetBool() ? ".off1" : ".off0"); }
	void _OnListened(oCEntityValueUnion const& v);

	oTEntityValueSignal m_oValue;
};

// Save records handed to entities through the spawn data.
class oCTestRecords
{
public:
	~oCTestRecords()
	{
		for (oCEntityCpntPersistentData* r : m_ap)
			oISerializable::DestroyObject(r);
	}
	oCEntityCpntPersistentData& Add(char const* name, bool activated)
	{
		oCEntityCpntPersistentData* r = oCTRegisterClass<oCEntityCpntPersistentData>::MetaClass()->CreateObjectPtrT<oCEntityCpntPersistentData>();
		r->SetName(oCHashId(oCTStr<char>(name)));
		r->SetActivated(activated);
		m_ap.AddCopy(r);
		return *r;
	}
	oCTVector<oCEntityCpntPersistentData*> const& Get() const { return m_ap; }
	oCEntitySpawnData::oTRecordProvider Provider() const { return oCEntitySpawnData::oTRecordProvider(this, &oCTestRecords::Get); }

	oCTVector<oCEntityCpntPersistentData*> m_ap;
};

// A scene with its entity context.
struct oSEntityWorld
{
	oSEntityWorld() { m_oRun.GrabScene().AddSceneContext(m_oContext); }
	~oSEntityWorld()
	{
		m_oContext.GrabOwnSpawner().DespawnAll();
		m_oRun.GrabScene().RemoveSceneContext(m_oContext);
	}

	// Spawns into the context's own spawner.
	oCEntity& Spawn(oCEntitySettings const& settings, oCTestRecords const* records = nullptr)
	{
		oCEntity* entity = m_oContext.CreateNewEntity(settings);
		oCEntitySpawnData data;
		if (records)
			data.m_oRecordProvider = records->Provider();
		m_oContext.GrabOwnSpawner().AddSpawnableObject(*entity, data);
		return *entity;
	}
	// One frame of the four phases by hand.
	void Frame(float delta)
	{
		m_oTime.Increment(delta);
		m_oContext.RunPreUpdate(m_oTime);
		m_oContext.RunStepUpdate(m_oTime);
		m_oContext.RunPostUpdate(m_oTime);
		m_oContext.RunLastUpdate(m_oTime);
	}

	oCSceneRunner m_oRun;
	oCEntitySceneContext m_oContext;
	oSTime m_oTime;
};

// A template registered for the test (no level object owns it).
struct oSTestTemplate
{
	oSTestTemplate() = default;
	~oSTestTemplate()
	{
		if (m_oSettings.IsRegistered())
			m_oSettings.OnGameUnregister();
	}
	oCTestCpntSettings& Add(char const* name, bool onStart = false)
	{
		oCTestCpntSettings* s = oCTRegisterClass<oCTestCpntSettings>::MetaClass()->CreateObjectPtrT<oCTestCpntSettings>();
		s->SetName(oCTStr<char>(name));
		s->SetActivateOnStart(onStart);
		m_oSettings.AddEntityCpntSettings(*s);
		return *s;
	}
	oCEntitySettings& Register()
	{
		m_oSettings.OnGameRegister();
		return m_oSettings;
	}

	oCEntitySettings m_oSettings;
};

oCTestCpnt* oTestCpnt(oCEntity const& entity, char const* name);
