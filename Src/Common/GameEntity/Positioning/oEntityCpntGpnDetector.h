#pragma once
// The components through which an entity perceives positioning nodes.
//
// The detector runs its traversers in order into the caller's list and
// filters every candidate by four rules: never its own entity's node (unless
// told otherwise), a clear line of sight when asked and the scene has a
// line-of-sight context, no node the list holds already, and the caller's
// own test. It computes nothing by itself; callers ask when they need an
// answer:
//
//     oCTVector<oCGlobalPositioningNode const*> found;   // cleared by the caller
//     detector->ComputeDetecteds(found, nullptr);
//     for (oCGlobalPositioningNode const* node : found)
//         if (oCEntityCpntGpn* who = oCEntityCpntGpn::FromNode(*node)) ...
//
// A deactivated detector answers with nothing. A query started from inside
// a node test of the same detector would overwrite the running query's
// state: it asserts in development builds and is refused (adds nothing)
// otherwise.
//
// The auto-detect component runs a detector every entity step and turns the
// answer into value signals (detected, count, first position, direction) and
// the activation of two siblings. The in-sight detector is a deprecated
// variant that also casts a ray from each target to its entity.
// Main thread only.

#include "GameEntity/Positioning/oGpnDetectorTraversers.h"
#include "Kernel/Runtime/oSignal.h"
#include "Spatial/oLineOfSight.h"

class oCEntityCpntGpnDetectorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGpnDetectorSettings, oIEntityCpntSettings, 232213736)
public:
	static constexpr unsigned c_uMinor = 16;

	oCEntityCpntGpnDetectorSettings() = default;
	// The traverser settings go with them.
	~oCEntityCpntGpnDetectorSettings() override;
	oIMetaClass const* GetCpntMetaClass() const override;

	// The base, the common settings, the traverser list (minor 15 on; minor 15
	// then copies the common former position and locator into every
	// traverser). Minor 14 and below describe one traverser inline, which is
	// built and appended.
	bool Serialize(oISerializer& s) override;
	// The common settings and every traverser take these settings as owner;
	// the traversers register.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	// Takes the traverser settings (made with oNew or by class).
	oIGpnDetectorTraverserSettings& AddTraverser(oIGpnDetectorTraverserSettings& traverser);

	oCGpnDetectorTraverserCommonSettings m_oCommon;
	oCTVector<oIGpnDetectorTraverserSettings*> m_apTraversers; // owned, run in order

private:
	bool _SerializeInline(oISerializer& s, unsigned minor);
	void _ClearTraversers();
};

class oCEntityCpntGpnDetector : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGpnDetector, oIEntityCpnt, 232213733)
public:
	typedef oCTVector<oCGlobalPositioningNode const*> oTNodes;

	~oCEntityCpntGpnDetector() override;
	oCEntityCpntGpnDetectorSettings const& Settings() const { return GetSettingsAs<oCEntityCpntGpnDetectorSettings>(); }

	void Init(oCEntity& entity) override;
	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// Appends the detected nodes (out is not cleared; a node it holds is never
	// added again); test may be null.
	void ComputeDetecteds(oTNodes& out, oTGpnFilter* test);
	// Whether the detector asks for a clear line (the picker's value), with
	// or without a line-of-sight context.
	bool TestLineOfSight() const { return m_oLineOfSightListener.GetValue().GetBool(); }
	// One traverser: its locator's world matrix; otherwise the entity's
	// orientation and position.
	void ComputeDetectionMatrix(oCMatrix4& out) const;
	// The node test every traverser asks.
	virtual bool DetectorTestGpn(oCGlobalPositioningNode const& node);

	oCTVector<oIGpnDetectorTraverser*> const& GetTraversers() const { return m_apTraversers; }
	bool IsQuerying() const { return m_iCurrentTraverser >= 0; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;
	// Whether the line from a to b (XZ) is blocked, on an attached caster.
	static bool _IsBlocked(oCLosRayCastTraverser& caster, oCVec3 const& from, oCVec3 const& to);

	oCLosRayCastTraverser m_oRayCaster;

private:
	bool _Holds(oCGlobalPositioningNode const& node) const;

	oCEntityCpntValueListener m_oLineOfSightListener;
	oTGpnFilter* m_pCallerTest = nullptr; // during a query only
	oTNodes* m_pCurrentList = nullptr;    // during a query only
	int m_iCurrentTraverser = -1;
	oCTVector<oIGpnDetectorTraverser*> m_apTraversers; // owned
	// The list's nodes before the running traverser, sorted: a candidate is
	// looked up in log time instead of walking the list.
	oTNodes m_aSeen;
};

class oCEntityCpntGpnDetectorInLosSettings : public oCEntityCpntGpnDetectorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGpnDetectorInLosSettings, oCEntityCpntGpnDetectorSettings, 263984147)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base checks, then (pre-start) the deprecation warning.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
};

class oCEntityCpntGpnDetectorInLos : public oCEntityCpntGpnDetector
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGpnDetectorInLos, oCEntityCpntGpnDetector, 263984144)
public:
	void Init(oCEntity& entity) override;
	void Destroy() override;
	// The base's refusals, then a ray from the node's component to the entity.
	bool DetectorTestGpn(oCGlobalPositioningNode const& node) override;

private:
	oCLosRayCastTraverser m_oTargetRayCaster;
};

class oCEntityCpntGpnAutoDetectSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGpnAutoDetectSettings, oIEntityCpntSettings, 271608801)
public:
	static constexpr unsigned c_uMinor = 1;

	oCEntityCpntGpnAutoDetectSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// On-detect, while-detecting, then (minor 1 on) the detector.
	bool Serialize(oISerializer& s) override;

	oCEntityCpntPicker m_oOnDetect;       // activated when detection starts
	oCEntityCpntPicker m_oWhileDetecting; // active exactly while something is detected
	oCEntityCpntPicker m_oDetector;       // a detector (or kind)
};

class oCEntityCpntGpnAutoDetect : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGpnAutoDetect, oIEntityCpnt, 271608807)
public:
	static constexpr int c_iStepPriority = 50;
	static constexpr int c_iDetectedSignalId = 265455237;  // bool
	static constexpr int c_iCountSignalId = 265455238;     // int
	static constexpr int c_iPositionSignalId = 265455280;  // vec3
	static constexpr int c_iDirectionSignalId = 265455290; // vec3

	oCEntityCpntGpnAutoDetectSettings const& Settings() const { return GetSettingsAs<oCEntityCpntGpnAutoDetectSettings>(); }

	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	oCEntityCpntGpnDetector* GetDetector() const { return m_pDetector; }
	int GetDetectedCount() const { return m_iCount; }

	oCTCallSignal1<bool> m_oDetectingSignal; // detection starts (true) or stops
	oCTCallSignal2<oCTVector<oCGlobalPositioningNode const*>&, oSTime const&> m_oDetectedSignal;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _PublishPlace(oCVec3 const& position, oCVec3 const& direction);
	oCVec3 _Forward() const;

	int m_iCount = 0;
	oTEntityValueSignal m_oDetectedValue;
	oTEntityValueSignal m_oCountValue;
	oTEntityValueSignal m_oPositionValue;
	oTEntityValueSignal m_oDirectionValue;
	oCEntityCpntGpnDetector* m_pDetector = nullptr;
	oIEntityCpnt* m_pOnDetect = nullptr;
	oIEntityCpnt* m_pWhileDetecting = nullptr;
	oCTVector<oCGlobalPositioningNode const*> m_aFound; // reused each step
};
