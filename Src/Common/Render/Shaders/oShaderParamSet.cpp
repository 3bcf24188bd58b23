/*
 * Keeps a list of owned shader parameters and finds them by id, with a hashed index beside the
 * list for speed. Adding, removing or loading parameters marks that index stale, and _RebuildIndex
 * makes it anew from the list. Setters look a parameter up, cast it to the class that the method
 * name implies and store the value. Blocs build on this: a definition holds a template set, and
 * AddBloc clones it into values owned by the extended set, while the manager finds definitions by
 * uid. Holders add one parameter to a set and keep hold of it for direct use.
 */
#include "Render/Shaders/oShaderParamSet.h"

#include <algorithm>

// --- parameter set ------------------------------------------------------------------

void oCShaderParamSet::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Shaders params")); }

// The set owns the parameter from here on and destroys it in Clear. Equal ids are not rejected;
// the one added first is the one the index answers with.
void oCShaderParamSet::_AddParam(oIShaderParam& param)
{
	m_apParams.AddCopy(&param);
	m_bIndexValid = false;
}

template <class T>
T* oCShaderParamSet::_AddNew(oCGfxId const& id)
{
	T* param = oCreateShaderParamT<T>();
	if (!param)
		return nullptr;
	// The id has to be in place before the next index rebuild, which reads it from the parameter.
	// If creation fails, the set is left untouched.
	param->m_oId = id;
	_AddParam(*param);
	return param;
}

template <class T>
T* oCShaderParamSet::_AddNewArray(oCGfxId const& id, unsigned capacity)
{
	T* param = _AddNew<T>(id);
	// A new array has no capacity and would cut every value written to it, so it gets its room
	// here, zeroed and with nothing in use.
	if (param)
		param->SetCapacity(capacity);
	return param;
}

// The AddParam methods do not look for an existing id: adding the same id twice gives two
// parameters.
oCFloatShaderParam* oCShaderParamSet::AddParamFloat(oCGfxId const& id) { return _AddNew<oCFloatShaderParam>(id); }
oCIntShaderParam* oCShaderParamSet::AddParamInt(oCGfxId const& id) { return _AddNew<oCIntShaderParam>(id); }
oCBoolShaderParam* oCShaderParamSet::AddParamBool(oCGfxId const& id) { return _AddNew<oCBoolShaderParam>(id); }
oCVec2ShaderParam* oCShaderParamSet::AddParamVec2(oCGfxId const& id) { return _AddNew<oCVec2ShaderParam>(id); }
oCVec3ShaderParam* oCShaderParamSet::AddParamVec3(oCGfxId const& id) { return _AddNew<oCVec3ShaderParam>(id); }
oCVec4ShaderParam* oCShaderParamSet::AddParamVec4(oCGfxId const& id) { return _AddNew<oCVec4ShaderParam>(id); }
oCMatrix4ShaderParam* oCShaderParamSet::AddParamMatrix4(oCGfxId const& id) { return _AddNew<oCMatrix4ShaderParam>(id); }
oCTextureShaderParam* oCShaderParamSet::AddParamTexture(oCGfxId const& id) { return _AddNew<oCTextureShaderParam>(id); }
oCCubeMapTextureShaderParam* oCShaderParamSet::AddParamCubeMapTexture(oCGfxId const& id)
{
	return _AddNew<oCCubeMapTextureShaderParam>(id);
}
oCFloatArrayShaderParam* oCShaderParamSet::AddParamFloatArray(oCGfxId const& id, unsigned capacity)
{
	return _AddNewArray<oCFloatArrayShaderParam>(id, capacity);
}
oCIntArrayShaderParam* oCShaderParamSet::AddParamIntArray(oCGfxId const& id, unsigned capacity)
{
	return _AddNewArray<oCIntArrayShaderParam>(id, capacity);
}
oCVec2ArrayShaderParam* oCShaderParamSet::AddParamVec2Array(oCGfxId const& id, unsigned capacity)
{
	return _AddNewArray<oCVec2ArrayShaderParam>(id, capacity);
}
oCVec3ArrayShaderParam* oCShaderParamSet::AddParamVec3Array(oCGfxId const& id, unsigned capacity)
{
	return _AddNewArray<oCVec3ArrayShaderParam>(id, capacity);
}
oCVec4ArrayShaderParam* oCShaderParamSet::AddParamVec4Array(oCGfxId const& id, unsigned capacity)
{
	return _AddNewArray<oCVec4ArrayShaderParam>(id, capacity);
}
oCMatrix4ArrayShaderParam* oCShaderParamSet::AddParamMatrix4Array(oCGfxId const& id, unsigned capacity)
{
	return _AddNewArray<oCMatrix4ArrayShaderParam>(id, capacity);
}
oCTextureArrayShaderParam* oCShaderParamSet::AddParamTextureArray(oCGfxId const& id, unsigned capacity)
{
	return _AddNewArray<oCTextureArrayShaderParam>(id, capacity);
}

oIShaderParam* oCShaderParamSet::FindOrAddParamTexture(oCGfxId const& id)
{
	// The parameter found may be of another class, which is why the result has the base type.
	// Check the class before casting it to a texture parameter.
	if (oIShaderParam* found = _FindParam(id))
		return found;
	return AddParamTexture(id);
}

oIShaderParam* oCShaderParamSet::AddCloneParameter(oIShaderParam const& param)
{
	oISerializable* clone = nullptr;
	// A failed clone leaves the set unchanged and answers null.
	if (!oISerializable::CloneObject(param, clone) || !clone)
		return nullptr;
	oIShaderParam* p = static_cast<oIShaderParam*>(clone);
	_AddParam(*p);
	return p;
}

void oCShaderParamSet::CloneAllParametersFrom(oCShaderParamSet const& other)
{
	// Pointers to this set's earlier parameters end here. The other set must be a different one,
	// since its parameters have to outlive this Clear.
	Clear();
	m_apParams.Reserve(other.m_apParams.GetLength());
	// A parameter that cannot be cloned is skipped, so this set may end up with fewer than the
	// other.
	for (oIShaderParam const* param : other.m_apParams)
		AddCloneParameter(*param);
}

// Builds two layers: m_aIndex, sorted by id, and m_auSlots, an open-addressing hash table whose
// slots hold positions in m_aIndex. The method is const because both are a cache of the list, not
// part of the set's value.
void oCShaderParamSet::_RebuildIndex() const
{
	m_aIndex.Clear();
	m_aIndex.Reserve(m_apParams.GetLength());
	for (oIShaderParam* param : m_apParams)
		m_aIndex.AddCopy(oSIndexEntry{param->m_oId.GetId(), param});
	// Stable: parameters of equal ids keep their list order.
	std::stable_sort(m_aIndex.begin(), m_aIndex.end(), [](oSIndexEntry const& a, oSIndexEntry const& b) { return a.m_uId < b.m_uId; });
	m_auSlots.Clear();
	// In an empty set the shift stays at 32 and there are no slots. Shifting a 32-bit value by 32
	// is undefined, so a lookup has to deal with the empty set before it hashes.
	m_uSlotShift = 32;
	unsigned const count = m_aIndex.GetLength();
	if (count)
	{
		// The smallest power of two that is at least 4 and at least twice the count: 2 parameters
		// take 4 slots, 5 take 16. At most half the slots are filled, so a probe always meets an
		// empty one and ends.
		unsigned size = 4;
		while (size < 2 * count)
			size *= 2;
		// Leaves 32 minus log2 of the size: 16 slots give a shift of 28, which keeps the top four
		// bits of the hash, 0 to 15.
		for (unsigned s = size; s > 1; s >>= 1)
			--m_uSlotShift;
		m_auSlots.SetLength(size);
		for (unsigned& slot : m_auSlots)
			slot = c_uNoSlot;
		for (unsigned i = 0; i < count; ++i)
		{
			uint32_t const id = m_aIndex[i].m_uId;
			// Sorting puts equal ids side by side, so comparing with the previous entry is enough.
			if (i && m_aIndex[i - 1].m_uId == id)
				continue; // equal ids: the first in list order answers
			// The product wraps modulo 2 to the 32 and its high bits choose the slot: with 16
			// slots, id 1 lands in slot 9 and id 2 in slot 3. A lookup must use the same
			// multiplier, shift and probe step, or it misses entries.
			unsigned slot = (id * 0x9E3779B1u) >> m_uSlotShift;
			// Linear probing. The mask wraps the last slot round to 0, which works because the
			// size is a power of two.
			while (m_auSlots[slot] != c_uNoSlot)
				slot = (slot + 1) & (size - 1);
			m_auSlots[slot] = i;
		}
	}
	m_bIndexValid = true;
}

// Scans the list without touching the index, so it also works while the index is stale. With equal
// ids it gives the same answer as the index: the first in list order.
oIShaderParam* oCShaderParamSet::_FindParamDirect(oCGfxId const& id) const
{
	for (oIShaderParam* param : m_apParams)
		if (param->m_oId.GetId() == id.GetId())
			return param;
	return nullptr;
}

namespace
{
	// The cast is unchecked: the id must belong to a parameter of class TParam. The set can be
	// const because the parameter is reached through a pointer. The value is flagged as modified
	// even when it equals the old one.
	template <class TParam, class V>
	bool SetSingle(oCShaderParamSet const& set, oCGfxId const& id, V const& value)
	{
		oIShaderParam* found = set._FindParam(id);
		if (!found)
			return false;
		static_cast<TParam*>(found)->SetValue(value);
		return true;
	}

	template <class TParam, class V>
	bool SetArray(oCShaderParamSet const& set, oCGfxId const& id, oCTBuffer<V const> const& values)
	{
		oIShaderParam* found = set._FindParam(id);
		// False has two meanings here: no such id, or more values than the capacity, in which case
		// the first ones were still stored.
		return found && static_cast<TParam*>(found)->SetValue(values);
	}
} // namespace

bool oCShaderParamSet::SetParamFloat(oCGfxId const& id, float value) { return SetSingle<oCFloatShaderParam>(*this, id, value); }
bool oCShaderParamSet::SetParamInt(oCGfxId const& id, int value) { return SetSingle<oCIntShaderParam>(*this, id, value); }
bool oCShaderParamSet::SetParamBool(oCGfxId const& id, bool value) { return SetSingle<oCBoolShaderParam>(*this, id, value); }
bool oCShaderParamSet::SetParamVec2(oCGfxId const& id, oCVec2 const& value) { return SetSingle<oCVec2ShaderParam>(*this, id, value); }
bool oCShaderParamSet::SetParamVec3(oCGfxId const& id, oCVec3 const& value) { return SetSingle<oCVec3ShaderParam>(*this, id, value); }
bool oCShaderParamSet::SetParamVec4(oCGfxId const& id, oCVec4 const& value) { return SetSingle<oCVec4ShaderParam>(*this, id, value); }
bool oCShaderParamSet::SetParamVec4(oCGfxId const& id, oCColor const& value)
{
	// Red, green, blue and alpha go to x, y, z and w, the same order as in SetValueColor.
	return SetSingle<oCVec4ShaderParam>(*this, id, oCVec4(value.m_fR, value.m_fG, value.m_fB, value.m_fA));
}
bool oCShaderParamSet::SetParamMatrix4(oCGfxId const& id, oCMatrix4 const& value)
{
	return SetSingle<oCMatrix4ShaderParam>(*this, id, value);
}
bool oCShaderParamSet::SetParamTexture(oCGfxId const& id, oCTexture* value)
{
	return SetSingle<oCTextureShaderParam>(*this, id, oTTexturePtr(value));
}
bool oCShaderParamSet::SetParamFloatArray(oCGfxId const& id, oCTBuffer<float const> const& values)
{
	return SetArray<oCFloatArrayShaderParam>(*this, id, values);
}
bool oCShaderParamSet::SetParamIntArray(oCGfxId const& id, oCTBuffer<int const> const& values)
{
	return SetArray<oCIntArrayShaderParam>(*this, id, values);
}
bool oCShaderParamSet::SetParamVec2Array(oCGfxId const& id, oCTBuffer<oCVec2 const> const& values)
{
	return SetArray<oCVec2ArrayShaderParam>(*this, id, values);
}
bool oCShaderParamSet::SetParamVec3Array(oCGfxId const& id, oCTBuffer<oCVec3 const> const& values)
{
	return SetArray<oCVec3ArrayShaderParam>(*this, id, values);
}
bool oCShaderParamSet::SetParamVec4Array(oCGfxId const& id, oCTBuffer<oCVec4 const> const& values)
{
	return SetArray<oCVec4ArrayShaderParam>(*this, id, values);
}
bool oCShaderParamSet::SetParamVec4Array(oCGfxId const& id, oCTBuffer<oCColor const> const& values)
{
	// SetArray does not fit, as the elements are colours and not vectors; SetValueColor converts
	// them while copying.
	oIShaderParam* found = _FindParam(id);
	return found && static_cast<oCVec4ArrayShaderParam*>(found)->SetValueColor(values);
}
bool oCShaderParamSet::SetParamMatrix4Array(oCGfxId const& id, oCTBuffer<oCMatrix4 const> const& values)
{
	return SetArray<oCMatrix4ArrayShaderParam>(*this, id, values);
}
bool oCShaderParamSet::SetParamTextureArray(oCGfxId const& id, oCTBuffer<oTTexturePtr const> const& values)
{
	return SetArray<oCTextureArrayShaderParam>(*this, id, values);
}

// Resets the values as well as flagging them: single parameters go back to their zero value and
// are marked modified. Arrays are emptied, and their flag stays as it was.
void oCShaderParamSet::SetAllModified()
{
	for (oIShaderParam* param : m_apParams)
		param->ZeroValue();
}

// Lowers the modified flags and leaves the values alone.
void oCShaderParamSet::SetAllClear()
{
	for (oIShaderParam* param : m_apParams)
		param->m_bModified = false;
}

// Pointers from the Add and Find methods, and holders filled from this set, are dangling after
// this. The index is emptied too because its entries point to the destroyed parameters.
void oCShaderParamSet::Clear()
{
	for (oIShaderParam* param : m_apParams)
		oISerializable::DestroyObject(param);
	m_apParams.Clear();
	m_aIndex.Clear();
	m_auSlots.Clear();
	m_bIndexValid = false;
}

void oCShaderParamSet::DestroyParam(oIShaderParam& param)
{
	for (unsigned i = 0; i < m_apParams.GetLength(); ++i)
		if (m_apParams[i] == &param)
		{
			// Taken out of the list before it is destroyed, so the list never holds a dead
			// pointer.
			m_apParams.Remove(i);
			m_bIndexValid = false;
			oISerializable::DestroyObject(&param);
			return;
		}
}

// Like DestroyParam, but the object lives on and now belongs to the caller. False means that it
// was not in this set and its ownership has not changed.
bool oCShaderParamSet::ReleaseParam(oIShaderParam& param)
{
	for (unsigned i = 0; i < m_apParams.GetLength(); ++i)
		if (m_apParams[i] == &param)
		{
			m_apParams.Remove(i);
			m_bIndexValid = false;
			return true;
		}
	return false;
}

bool oCShaderParamSet::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// A load replaces the contents; without this, the parameters read would mix with the old ones.
	if (!s.IsSaving())
		Clear();
	bool const ok = oSerializeOwnedPtrVector(s, m_apParams, nullptr);
	// Done even when the read failed, since the list may have changed before the failure.
	m_bIndexValid = false;
	return ok;
}

// --- blocs ----------------------------------------------------------------------------

void oCShaderParamBlocDef::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Shaders params bloc definition")); }

// The parameters are stored, but the uid and the register index are not. Code that loads a
// definition has to set the uid before registering it.
bool oCShaderParamBlocDef::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oParams), nullptr);
}

void oCShaderParamBlocValues::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Shaders params bloc values")); }

void oCShaderParamBlocValues::_SetDef(oCShaderParamBlocDef const& def)
{
	m_uUid = def.m_uUid;
	m_uRegisterIndex = def.m_uRegisterIndex;
	// A deep copy: later changes to the definition do not reach values that already exist, nor the
	// other way round.
	m_oParams.CloneAllParametersFrom(def.m_oParams);
}

bool oCShaderParamBlocValues::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oParams), nullptr);
}

void oCShaderParamSetEx::StaticConstructor(oCMetaClass&) {}

namespace
{
	// Sorted insert after every equal or smaller key; with once, an equal key
	// already present is not inserted again.
	template <class T, class Key>
	unsigned SortedInsertPosition(oCTVector<T> const& v, unsigned key, Key keyOf)
	{
		// In 3, 5, 5, 9 the key 5 gives position 3 and the key 4 gives position 1. A key above the
		// rest gives the length, which appends.
		T const* it = std::upper_bound(v.begin(), v.end(), key, [&](unsigned k, T const& e) { return k < keyOf(e); });
		return unsigned(it - v.begin());
	}
} // namespace

oCShaderParamBlocValues* oCShaderParamSetEx::AddBloc(oCShaderParamBlocDef const& def)
{
	oCShaderParamBlocValues* values = oNew<oCShaderParamBlocValues>();
	values->_SetDef(def);
	// The set owns the values until ClearBlocs; the pointer returned is for use, not for deletion.
	m_apBlocs.AddCopy(values);
	for (unsigned i = 0; i < values->m_oParams.GetParamCount(); ++i)
	{
		unsigned const id = values->m_oParams.GetParam(i)->m_oId.GetId();
		unsigned const at = SortedInsertPosition(m_auBlocParamIds, id, [](unsigned e) { return e; });
		// m_auBlocParamIds stays sorted and free of duplicates. The position lies after any equal
		// id, so only the element before it can match: in 2, 7 the id 7 gets position 2, finds 7
		// at position 1 and is skipped. Testing for 0 first keeps "at - 1" from wrapping.
		if (at == 0 || m_auBlocParamIds[at - 1] != id)
			m_auBlocParamIds.InsertCopy(at, id);
	}
	return values;
}

// The set's own parameters stay; only the blocs and their list of ids go.
void oCShaderParamSetEx::ClearBlocs()
{
	for (oCShaderParamBlocValues* values : m_apBlocs)
		oDelete(values);
	m_apBlocs.Clear();
	m_auBlocParamIds.Clear();
}

oCShaderParamBlocDef* oCShaderParamBlocManager::RegisterNewDef(oCTStr<char> const& name, unsigned uid)
{
	oCShaderParamBlocDef* def = oNew<oCShaderParamBlocDef>();
	// The uid must be set before RegisterDef, which sorts by it.
	def->Configure(name, uid);
	RegisterDef(*def);
	return def;
}

unsigned oCShaderParamBlocManager::RegisterDef(oCShaderParamBlocDef& def)
{
	// Indices follow the order of registration. The counter only goes up here, so the index of an
	// unregistered definition is not given out again.
	def.SetRegisterIndex(m_uNextRegisterIndex++);
	unsigned const at = SortedInsertPosition(m_aIndex, def.m_uUid, [](oSEntry const& e) { return e.m_uUid; });
	// The entry keeps a copy of the uid, so changing the uid of a registered definition would not
	// move it in the index. A duplicate uid is accepted and goes after the earlier one.
	m_aIndex.InsertCopy(at, oSEntry{def.m_uUid, &def});
	return def.m_uRegisterIndex;
}

oCShaderParamBlocDef* oCShaderParamBlocManager::FindByUid(unsigned uid) const
{
	// lower_bound stops at the first entry with this uid, so among duplicates the definition
	// registered first answers.
	oSEntry const* it = std::lower_bound(m_aIndex.begin(), m_aIndex.end(), uid, [](oSEntry const& e, unsigned k) { return e.m_uUid < k; });
	return it != m_aIndex.end() && it->m_uUid == uid ? it->m_pDef : nullptr;
}

// Only removes the entry. The definition is not deleted, so its owner is now the caller.
void oCShaderParamBlocManager::UnregisterDef(oCShaderParamBlocDef& def)
{
	for (unsigned i = 0; i < m_aIndex.GetLength(); ++i)
		if (m_aIndex[i].m_pDef == &def)
		{
			m_aIndex.Remove(i);
			return;
		}
}

void oCShaderParamBlocManager::ClearAndFreeAll()
{
	// Deletes definitions passed to RegisterDef as well as those made by RegisterNewDef, so both
	// kinds must come from oNew and have no other owner.
	for (oSEntry& entry : m_aIndex)
		oDelete(entry.m_pDef);
	m_aIndex.Clear();
}

// --- holders -------------------------------------------------------------------------

namespace
{
	// Maps a parameter class to its Add method. There is no general body, so a holder for a new
	// class needs a specialization here and an instantiation below.
	template <class TParam>
	TParam* AddForHolder(oCShaderParamSet& set, oCGfxId const& id);
	template <>
	oCFloatShaderParam* AddForHolder(oCShaderParamSet& set, oCGfxId const& id) { return set.AddParamFloat(id); }
	template <>
	oCBoolShaderParam* AddForHolder(oCShaderParamSet& set, oCGfxId const& id) { return set.AddParamBool(id); }
	template <>
	oCIntShaderParam* AddForHolder(oCShaderParamSet& set, oCGfxId const& id) { return set.AddParamInt(id); }
	template <>
	oCVec2ShaderParam* AddForHolder(oCShaderParamSet& set, oCGfxId const& id) { return set.AddParamVec2(id); }
	template <>
	oCVec3ShaderParam* AddForHolder(oCShaderParamSet& set, oCGfxId const& id) { return set.AddParamVec3(id); }
	template <>
	oCVec4ShaderParam* AddForHolder(oCShaderParamSet& set, oCGfxId const& id) { return set.AddParamVec4(id); }
	template <>
	oCTextureShaderParam* AddForHolder(oCShaderParamSet& set, oCGfxId const& id) { return set.AddParamTexture(id); }
	template <>
	oCMatrix4ShaderParam* AddForHolder(oCShaderParamSet& set, oCGfxId const& id) { return set.AddParamMatrix4(id); }
} // namespace

template <class TParam>
void oCShaderParamHolder<TParam>::Init(oCShaderParamSet& set, oCGfxId const& id, ValueType const& value)
{
	// Adds a new parameter even when the id is already in the set. The set remains the owner, so
	// the holder must not be used after the set clears or destroys it. It holds null if the
	// parameter could not be created.
	m_pParam = AddForHolder<TParam>(set, id);
	if (m_pParam)
		m_pParam->SetValue(value);
}

void oCVec4ShaderParamHolder::Init(oCShaderParamSet& set, oCGfxId const& id, oCColor const& color)
{
	m_pParam = set.AddParamVec4(id);
	if (m_pParam)
		m_pParam->SetValueColor(color);
}

// Init is defined in this file, so holders used elsewhere need their instantiation here.
template class oCShaderParamHolder<oCFloatShaderParam>;
template class oCShaderParamHolder<oCBoolShaderParam>;
template class oCShaderParamHolder<oCIntShaderParam>;
template class oCShaderParamHolder<oCVec2ShaderParam>;
template class oCShaderParamHolder<oCVec3ShaderParam>;
template class oCShaderParamHolder<oCVec4ShaderParam>;
template class oCShaderParamHolder<oCTextureShaderParam>;
template class oCShaderParamHolder<oCMatrix4ShaderParam>;

oREGISTER_CLASS(oCShaderParamSet)
oREGISTER_CLASS(oCShaderParamSetEx)
oREGISTER_CLASS(oCShaderParamBlocDef)
oREGISTER_CLASS(oCShaderParamBlocValues)
