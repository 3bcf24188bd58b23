#pragma once
// Settings and their runtimes: effects keep what a designer edits (a
// settings record, oIRsSettings) apart from what runs (a runtime, oIRsRuntime).
// A settings record names the class of its runtime and creates one bound to
// itself; a runtime pool owns the runtimes of one running effect.
//
//     class oCPuffSettings : public oIRsSettings     // edited, serialized
//     {   ... GetRuntimeClass() answers oCTRegisterClass<oCPuff>::MetaClass() };
//     class oCPuff : public oIRsRuntime               // runs
//     {   void OnSettingsChanged() override { Rebuild(*GetSettings()); } };
//
//     oCRsRuntimePool pool;
//     if (oIRsRuntime* puff = settings.CreateRuntimeInstance())  // bound to settings
//         pool.Add(*puff);                                        // the pool owns it
//     ...
//     pool.Clear(); // each runtime: RuntimeRemove, unbound (OnSettingsCleared), destroyed
//
// A runtime is unbound before it is destroyed, so OnSettingsCleared always
// runs last; the settings must outlive the runtimes bound to them. Runtimes
// are created only through CreateRuntimeInstance (never copied) and are
// destroyed through their metaclass. Main thread only.

#include "Serialization/oSerializer.h"

class oIRsRuntime;

class oIRsSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIRsSettings, oISerializable, 79609644)
public:
	oIRsSettings() = default;
	oIRsSettings(oIRsSettings const&) = delete;
	oIRsSettings& operator=(oIRsSettings const&) = delete;

	// The class of the runtime that serves these settings: a kind of
	// oIRsRuntime.
	virtual oIMetaClass const* GetRuntimeClass() const = 0;

	// A new runtime of GetRuntimeClass() bound to these settings, owned by the
	// caller; null (with an error) when that class is not a creatable kind of
	// oIRsRuntime.
	oIRsRuntime* CreateRuntimeInstance() const;
};

class oIRsRuntime
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIRsRuntime, 79610352)
	oREFLECTED_ABSTRACT
public:
	oIRsRuntime() = default;
	oIRsRuntime(oIRsRuntime const&) = delete;
	oIRsRuntime& operator=(oIRsRuntime const&) = delete;
	virtual ~oIRsRuntime() = default;

	// Binds the settings: OnSettingsChanged for a new record, OnSettingsCleared
	// for null; the bound record again calls neither.
	virtual void SetSettings(oIRsSettings const* settings);
	virtual void OnSettingsChanged() {}
	virtual void OnSettingsCleared() {}

	oIRsSettings const* GetSettings() const { return m_pSettings; }

	// Destroys a runtime made through its metaclass (null is ignored).
	static void Destroy(oIRsRuntime* runtime);

private:
	oIRsSettings const* m_pSettings = nullptr;
};

// The visitor of TraverseRuntimes: false stops the walk.
class oIRsRuntimeTraverser
{
public:
	virtual ~oIRsRuntimeTraverser() = default;
	virtual bool OnRuntime(oIRsRuntime& runtime) = 0;
};

// The owned runtimes of one running effect, in order of addition. Typed pools
// derive from it and hear additions and removals through the two hooks; a
// pool with hooks clears itself in its own destructor, since the base one no
// longer reaches them.
class oCRsRuntimePool
{
public:
	oCRsRuntimePool() = default;
	oCRsRuntimePool(oCRsRuntimePool const&) = delete;
	oCRsRuntimePool& operator=(oCRsRuntimePool const&) = delete;
	virtual ~oCRsRuntimePool() { Clear(); }

	virtual void RuntimeAdd(oIRsRuntime& runtime) {}
	virtual void RuntimeRemove(oIRsRuntime& runtime) {}

	// RuntimeAdd, then appended; the pool owns the runtime from then on.
	void Add(oIRsRuntime& runtime);
	// Taken out, RuntimeRemove, unbound and destroyed. A runtime the pool does
	// not hold is left alone (false): it belongs to someone else.
	bool RemoveAndDelete(oIRsRuntime& runtime);
	// Each runtime in order: RuntimeRemove, unbound, destroyed; then empty.
	void Clear();
	// Offers each runtime in order; false at the first false answer.
	bool TraverseRuntimes(oIRsRuntimeTraverser& traverser) const;

	oCTVector<oIRsRuntime*> const& GetRuntimes() const { return m_vpRuntimes; }
	unsigned GetLength() const { return m_vpRuntimes.GetLength(); }

private:
	oCTVector<oIRsRuntime*> m_vpRuntimes;
};

// The pool of one effect family T (a kind of oIRsRuntime), read as T: a
// runtime of another family reads as null.
template <class T>
class oCTRsRuntimePool : public oCRsRuntimePool
{
public:
	T* GetRuntime(unsigned index) const { return dynamic_cast<T*>(GetRuntimes()[index]); }
};
