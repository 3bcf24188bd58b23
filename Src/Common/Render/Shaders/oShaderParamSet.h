#pragma once
// oCShaderParamSet: owns a list of shader parameters (Render/oShaderParam.h)
// in insertion order and finds them by id through a sorted index that the
// first look-up after a change rebuilds. Materials, per-object overrides,
// render passes and the uniform list of a compiled variant each hold one.
//
//     static oCGfxId const s_oColor("u_color");
//     oCShaderParamSet set;
//     set.AddParamVec4(s_oColor);                       // zero, not modified
//     set.SetParamVec4(s_oColor, oCColor(1, 0, 0));     // true, modified
//     set.SetParamFloat(oCGfxId("absent"), 1.f);        // false, nothing changes
//
// A setter trusts the caller that the parameter found has the matching type.
// The extended set adds blocs: groups of parameters defined once (a bloc
// definition registered with the bloc manager) and instanced per set (bloc
// values). Main thread only; no locking. Sets cannot be copied: duplicate a
// set's contents with CloneAllParametersFrom.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Containers/oRefCount.h"
#include "Kernel/Containers/oVector.h"
#include "Render/Shaders/oShaderParam.h"

class oCShaderParamSet : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCShaderParamSet, oISerializable, 0x2630F82)
public:
	oCShaderParamSet() = default;
	~oCShaderParamSet() override { Clear(); }
	oCShaderParamSet(oCShaderParamSet const&) = delete;
	oCShaderParamSet& operator=(oCShaderParamSet const&) = delete;

	// A new parameter with its zero value and the id, appended (no check for
	// an existing one of the same id). Null only before the registry starts.
	oCFloatShaderParam* AddParamFloat(oCGfxId const& id);
	oCIntShaderParam* AddParamInt(oCGfxId const& id);
	oCBoolShaderParam* AddParamBool(oCGfxId const& id);
	oCVec2ShaderParam* AddParamVec2(oCGfxId const& id);
	oCVec3ShaderParam* AddParamVec3(oCGfxId const& id);
	oCVec4ShaderParam* AddParamVec4(oCGfxId const& id);
	oCMatrix4ShaderParam* AddParamMatrix4(oCGfxId const& id);
	oCTextureShaderParam* AddParamTexture(oCGfxId const& id);
	oCCubeMapTextureShaderParam* AddParamCubeMapTexture(oCGfxId const& id);
	oCFloatArrayShaderParam* AddParamFloatArray(oCGfxId const& id, unsigned capacity);
	oCIntArrayShaderParam* AddParamIntArray(oCGfxId const& id, unsigned capacity);
	oCVec2ArrayShaderParam* AddParamVec2Array(oCGfxId const& id, unsigned capacity);
	oCVec3ArrayShaderParam* AddParamVec3Array(oCGfxId const& id, unsigned capacity);
	oCVec4ArrayShaderParam* AddParamVec4Array(oCGfxId const& id, unsigned capacity);
	oCMatrix4ArrayShaderParam* AddParamMatrix4Array(oCGfxId const& id, unsigned capacity);
	oCTextureArrayShaderParam* AddParamTextureArray(oCGfxId const& id, unsigned capacity);
	// The parameter of that id whatever its type, else a new texture one.
	oIShaderParam* FindOrAddParamTexture(oCGfxId const& id);

	// The set owns the parameter from then on.
	void AddManualParam(oIShaderParam& param) { _AddParam(param); }
	void _AddParam(oIShaderParam& param);
	// A registry clone of the parameter, appended; null when it cannot be made.
	oIShaderParam* AddCloneParameter(oIShaderParam const& param);
	void CloneAllParametersFrom(oCShaderParamSet const& other);

	// By id through the index (the first in list order of equal ids).
	oIShaderParam* _FindParam(oCGfxId const& id) const { return FindParamById(id.GetId()); }
	oIShaderParam* FindParamById(uint32_t id) const
	{
		if (!m_bIndexValid)
			_RebuildIndex();
		// Open addressing over the sorted pairs: one probe or two for the
		// sets a material or a variant holds. Each id keeps its first pair.
		if (m_auSlots.IsEmpty())
			return nullptr;
		unsigned const mask = m_auSlots.GetLength() - 1;
		for (unsigned slot = (id * 0x9E3779B1u) >> m_uSlotShift;; slot = (slot + 1) & mask)
		{
			unsigned const entry = m_auSlots[slot];
			if (entry == c_uNoSlot)
				return nullptr;
			if (m_aIndex[entry].m_uId == id)
				return m_aIndex[entry].m_pParam;
		}
	}
	// Linear search, first match in list order.
	oIShaderParam* _FindParamDirect(oCGfxId const& id) const;

	// False when the id is absent; else the value is stored, marked modified.
	bool SetParamFloat(oCGfxId const& id, float value);
	bool SetParamInt(oCGfxId const& id, int value);
	bool SetParamBool(oCGfxId const& id, bool value);
	bool SetParamVec2(oCGfxId const& id, oCVec2 const& value);
	bool SetParamVec3(oCGfxId const& id, oCVec3 const& value);
	bool SetParamVec4(oCGfxId const& id, oCVec4 const& value);
	bool SetParamVec4(oCGfxId const& id, oCColor const& value);
	bool SetParamMatrix4(oCGfxId const& id, oCMatrix4 const& value);
	bool SetParamTexture(oCGfxId const& id, oCTexture* value);
	// Arrays: elements from 0 on, the used count becomes the buffer's length.
	// A buffer longer than the capacity is cut to it and answers false.
	bool SetParamFloatArray(oCGfxId const& id, oCTBuffer<float const> const& values);
	bool SetParamIntArray(oCGfxId const& id, oCTBuffer<int const> const& values);
	bool SetParamVec2Array(oCGfxId const& id, oCTBuffer<oCVec2 const> const& values);
	bool SetParamVec3Array(oCGfxId const& id, oCTBuffer<oCVec3 const> const& values);
	bool SetParamVec4Array(oCGfxId const& id, oCTBuffer<oCVec4 const> const& values);
	bool SetParamVec4Array(oCGfxId const& id, oCTBuffer<oCColor const> const& values);
	bool SetParamMatrix4Array(oCGfxId const& id, oCTBuffer<oCMatrix4 const> const& values);
	bool SetParamTextureArray(oCGfxId const& id, oCTBuffer<oTTexturePtr const> const& values);

	// ZeroValue on every parameter (values become zero, singles modified).
	void SetAllModified();
	void SetAllClear();
	void Clear();
	// Removes and destroys one parameter of the list (holders' Destroy).
	void DestroyParam(oIShaderParam& param);
	// Removes one parameter of the list without destroying it (a parameter
	// shared by several sets stays owned by whoever lent it); false when absent.
	bool ReleaseParam(oIShaderParam& param);
	void MarkIndexStale() { m_bIndexValid = false; }

	// The parameter list as owned polymorphic objects; a read replaces what
	// the set held. Fails at the first parameter that fails (arrays always).
	bool Serialize(oISerializer& s) override;

	unsigned GetParamCount() const { return m_apParams.GetLength(); }
	oIShaderParam* GetParam(unsigned i) const { return m_apParams[i]; }
	oCTVector<oIShaderParam*> const& UiGetParams() const { return m_apParams; }

private:
	template <class T>
	T* _AddNew(oCGfxId const& id);
	template <class T>
	T* _AddNewArray(oCGfxId const& id, unsigned capacity);
	void _RebuildIndex() const;

	struct oSIndexEntry
	{
		uint32_t m_uId;
		oIShaderParam* m_pParam;
	};
	mutable oCTVector<oSIndexEntry> m_aIndex;
	// Hash slots of the index (a power of two, at least twice its length):
	// the position of each id's first pair, or c_uNoSlot.
	static constexpr unsigned c_uNoSlot = 0xFFFFFFFFu;
	mutable oCTVector<unsigned> m_auSlots;
	mutable unsigned m_uSlotShift = 32;
	mutable bool m_bIndexValid = false;
	oCTVector<oIShaderParam*> m_apParams;
};

// A group of parameters defined once and instanced per extended set.
class oCShaderParamBlocDef : public oISerializable, public oCRefCounted
{
	oREFLECTED_VIRTUAL_CLASS(oCShaderParamBlocDef, oISerializable, 0xDCDD9F5)
public:
	oCShaderParamBlocDef() = default;
	oCShaderParamBlocDef(oCShaderParamBlocDef const&) = delete;
	oCShaderParamBlocDef& operator=(oCShaderParamBlocDef const&) = delete;

	void Configure(oCTStr<char> const& name, unsigned uid)
	{
		m_sName = name;
		m_uUid = uid;
	}
	void SetRegisterIndex(unsigned index) { m_uRegisterIndex = index; }
	// Only the parameters are stored.
	bool Serialize(oISerializer& s) override;

	oCShaderParamSet m_oParams;
	unsigned m_uUid = 0;
	unsigned m_uRegisterIndex = 0;
	oCTString<char> m_sName;
};

// One instance of a bloc: clones of the definition's parameters.
class oCShaderParamBlocValues : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCShaderParamBlocValues, oISerializable, 0xDCDD9F6)
public:
	oCShaderParamBlocValues() = default;
	oCShaderParamBlocValues(oCShaderParamBlocValues const&) = delete;
	oCShaderParamBlocValues& operator=(oCShaderParamBlocValues const&) = delete;

	void _SetDef(oCShaderParamBlocDef const& def);
	oCShaderParamSet& LockSet()
	{
		m_bLocked = true;
		return m_oParams;
	}
	// viewCounter: the render module's view counter at the unlock.
	void UnlockSet(uint32_t viewCounter)
	{
		m_bLocked = false;
		m_uUnlockStamp = viewCounter;
	}
	bool Serialize(oISerializer& s) override;

	oCTRefCountPointer<oCShaderParamBlocDef, oCRefCounted> m_pDef;
	unsigned m_uUid = 0;
	oCShaderParamSet m_oParams;
	bool m_bLocked = false;
	uint32_t m_uUnlockStamp = 0;
	unsigned m_uRegisterIndex = 0;
};

class oCShaderParamSetEx : public oCShaderParamSet
{
	oREFLECTED_VIRTUAL_CLASS(oCShaderParamSetEx, oCShaderParamSet, 0xDCF609B)
public:
	oCShaderParamSetEx() = default;
	~oCShaderParamSetEx() override { ClearBlocs(); }

	// The set owns the returned values object.
	oCShaderParamBlocValues* AddBloc(oCShaderParamBlocDef const& def);
	void ClearBlocs();

	// The set's own parameters, then each bloc's in bloc order.
	template <class F>
	void ForEachAppliedParam(F&& f) const
	{
		for (unsigned i = 0; i < GetParamCount(); ++i)
			f(*GetParam(i));
		for (oCShaderParamBlocValues const* bloc : m_apBlocs)
			for (unsigned i = 0; i < bloc->m_oParams.GetParamCount(); ++i)
				f(*bloc->m_oParams.GetParam(i));
	}

	oCTVector<oCShaderParamBlocValues*> const& GetBlocs() const { return m_apBlocs; }
	oCTVector<unsigned> const& GetBlocParamIds() const { return m_auBlocParamIds; }

private:
	oCTVector<oCShaderParamBlocValues*> m_apBlocs;
	oCTVector<unsigned> m_auBlocParamIds;
};

// The bloc definitions by uid; owns what it registered. Register indices are
// handed out once and never reused.
class oCShaderParamBlocManager
{
public:
	~oCShaderParamBlocManager() { ClearAndFreeAll(); }

	oCShaderParamBlocDef* RegisterNewDef(oCTStr<char> const& name, unsigned uid);
	unsigned RegisterDef(oCShaderParamBlocDef& def);
	oCShaderParamBlocDef* FindByUid(unsigned uid) const;
	// The definition is not destroyed; its register index is not reused.
	void UnregisterDef(oCShaderParamBlocDef& def);
	void ClearAndFreeAll();

private:
	struct oSEntry
	{
		unsigned m_uUid;
		oCShaderParamBlocDef* m_pDef;
	};
	oCTVector<oSEntry> m_aIndex;
	unsigned m_uNextRegisterIndex = 0;
};

// A handle a render step keeps on a parameter it owns inside some set. The
// holder does not own the parameter: the set does.
template <class TParam>
class oCShaderParamHolder
{
public:
	typedef typename TParam::ValueType ValueType;
	virtual ~oCShaderParamHolder() = default;

	// Adds a new parameter to the set, marked modified with the value.
	void Init(oCShaderParamSet& set, oCGfxId const& id, ValueType const& value);
	// Keeps the set's parameter of that id, which may be absent.
	void InitWithoutCreating(oCShaderParamSet& set, oCGfxId const& id) { m_pParam = static_cast<TParam*>(set._FindParam(id)); }
	void SetValue(ValueType const& value)
	{
		if (m_pParam)
			m_pParam->SetValue(value);
	}
	ValueType GetValue() const { return m_pParam ? m_pParam->m_tValue : ValueType(); }
	void Destroy(oCShaderParamSet& set)
	{
		if (m_pParam)
			set.DestroyParam(*m_pParam);
		m_pParam = nullptr;
	}
	TParam* GetParam() const { return m_pParam; }

protected:
	TParam* m_pParam = nullptr;
};

class oCFloatShaderParamHolder : public oCShaderParamHolder<oCFloatShaderParam>
{
};
class oCBoolShaderParamHolder : public oCShaderParamHolder<oCBoolShaderParam>
{
};
class oCIntShaderParamHolder : public oCShaderParamHolder<oCIntShaderParam>
{
};
class oCVec2ShaderParamHolder : public oCShaderParamHolder<oCVec2ShaderParam>
{
};
class oCVec3ShaderParamHolder : public oCShaderParamHolder<oCVec3ShaderParam>
{
};
class oCTextureShaderParamHolder : public oCShaderParamHolder<oCTextureShaderParam>
{
};
class oCMatrix4ShaderParamHolder : public oCShaderParamHolder<oCMatrix4ShaderParam>
{
};
// Takes and gives colours.
class oCVec4ShaderParamHolder : public oCShaderParamHolder<oCVec4ShaderParam>
{
public:
	void Init(oCShaderParamSet& set, oCGfxId const& id, oCColor const& color);
	void SetValueColor(oCColor const& color)
	{
		if (m_pParam)
			m_pParam->SetValueColor(color);
	}
};
