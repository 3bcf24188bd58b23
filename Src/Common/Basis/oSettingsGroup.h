#pragma once
// oIRsSettingsGroup: an edited, serialized list of settings records that a
// running effect mirrors as a runtime pool, the i-th runtime serving the i-th
// record.
//
//     group.SynchronizeRuntimePool(pool);   // after each edit of the group
//     ...                                   // the effect runs the pool
//     group.StopSynchronizeRuntimePool(pool); // before the group goes
//
// Synchronization keeps the runtimes while each place still names the same
// runtime class and only rebinds them; any other change rebuilds the whole
// pool. The group owns its records: they must outlive the pool's runtimes.
// Main thread only.

#include "Basis/oRsSettings.h"

class oIRsSettingsGroup : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIRsSettingsGroup, oISerializable, 79610629)
public:
	static constexpr unsigned c_uSettingsAttributeId = 79443017;

	oIRsSettingsGroup() = default;
	oIRsSettingsGroup(oIRsSettingsGroup const&) = delete;
	oIRsSettingsGroup& operator=(oIRsSettingsGroup const&) = delete;
	~oIRsSettingsGroup() override { Clear(); }

	// The class every record must derive from.
	virtual oIMetaClass const* GetSettingsBaseClass() const = 0;
	// Appends the record; the group owns it from then on.
	virtual void AddSetting(oIRsSettings& settings);
	// Removes the first occurrence and destroys it. A record that is not an
	// element is left alone (false): it belongs to someone else.
	virtual bool DeleteSetting(oIRsSettings& settings);
	// A deep copy by reflection, appended; null (nothing added) when the copy
	// fails.
	virtual oIRsSettings* CloneSetting(oIRsSettings& settings);
	// Destroys every record.
	void Clear();

	oCTVector<oIRsSettings*> const& GetSettings() const { return m_vpSettings; }

	// Rebinds the pool's runtimes when each place names the same runtime class
	// (the counts equal), else rebuilds the pool, one runtime per record in
	// order. False (the pool left empty) when a runtime cannot be created: a
	// pool with a gap would pair later runtimes with the wrong records.
	bool SynchronizeRuntimePool(oCRsRuntimePool& pool) const;
	// The same, and every runtime must be a kind of family (a record whose
	// class names a runtime of another family is refused whole): otherwise
	// an error naming the layer, the pool emptied and false.
	bool SynchronizeRuntimePoolOfFamily(oCRsRuntimePool& pool, oIMetaClass const& family, char const* layer) const;
	// Clears the pool (its runtimes are destroyed).
	void StopSynchronizeRuntimePool(oCRsRuntimePool& pool) const { pool.Clear(); }

	// The base part, then the records, each with its class. A read refuses an
	// empty record or one that is not of GetSettingsBaseClass().
	bool Serialize(oISerializer& s) override;

private:
	oCTVector<oIRsSettings*> m_vpSettings;
};

// The group of one effect family: every record is a kind of T (a kind of
// oIRsSettings). Concrete groups derive from it and register themselves
// below oIRsSettingsGroup.
template <class T>
class oCTRsSettingsGroup : public oIRsSettingsGroup
{
public:
	oIMetaClass const* GetSettingsBaseClass() const override { return oCTRegisterClass<T>::MetaClass(); }
	// Records are checked against T when added and when read.
	T* GetSetting(unsigned index) const { return static_cast<T*>(GetSettings()[index]); }
};
