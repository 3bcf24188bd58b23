#pragma once
// Sample classes for the serialization tests.

#include "Reflection/oVariant.h"
#include "Serialization/oSerializer.h"

// A small object held by value and used by the older-version fixtures.
// Version 1.1: m_sB was added in 1.1.
class oCSerTestLeaf : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestLeaf, oISerializable, 95002)
public:
	bool Serialize(oISerializer& s) override;

	int m_iA = 7;
	oCTString<char> m_sB = "leaf";
	oSClassInfo m_oLoadedVersion;
};

// The object-graph node. Children are owned; links are not.
// Version 1.2: m_fExtra came with 1.1, m_viNumbers with 1.2.
class oCSerTestNode : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestNode, oISerializable, 95001)
public:
	oCSerTestNode() = default;
	oCSerTestNode(oCSerTestNode const&) = delete;
	~oCSerTestNode() override;
	bool Serialize(oISerializer& s) override;
	void OnPostLoad(oISerializerPostLoad&) override { ++m_iPostLoads; }
	bool GetHasPostLoad() const override { return true; }

	int m_iValue = 0;
	short m_nShort = 0;
	unsigned m_uValue = 0;
	long long m_llValue = 0;
	unsigned long long m_ullValue = 0;
	float m_fValue = 0.f;
	float m_fExtra = 0.5f;
	bool m_bFlag = false;
	unsigned char m_ucByte = 0;
	oCTString<char> m_sName;
	oCTString<wchar_t> m_wsText;
	uint8_t m_auBlob[5] = {};
	oCTVector<int> m_viNumbers;
	oCSerTestLeaf m_oLeaf;
	oCTVector<oCSerTestNode*> m_vpChildren;
	oCSerTestNode* m_pLink = nullptr;
	oCSerTestNode* m_pSelf = nullptr;
	oCVariant m_oVariant;
	int m_iPostLoads = 0;
};

// A class stored under another name by older data.
class oCSerTestRenamed : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestRenamed, oISerializable, 95003)
public:
	bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && s.Serialize(m_iValue, "m_iValue"); }
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override
	{
		if (info.HandleClassNameChange("oCSerTestOldName", "oCSerTestRenamed"))
			return true;
		return oISerializable::OnLoadingChangedClassHierarchy(info);
	}
	int m_iValue = 0;
};

// An abstract class: never created by a reader.
class oCSerTestAbstract : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestAbstract, oISerializable, 95005)
	oREFLECTED_ABSTRACT
};

// Loads another text file from inside its Serialize.
class oCSerTestNested : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestNested, oISerializable, 95006)
public:
	bool Serialize(oISerializer& s) override;
	int m_iBefore = 0;
	int m_iAfter = 0;
	int m_iInner = 0;
	static oCTString<char> ms_sInnerText;
};

// Holds a pointer that must be a node.
class oCSerTestTyped : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestTyped, oISerializable, 95007)
public:
	~oCSerTestTyped() override;
	bool Serialize(oISerializer& s) override
	{
		return oISerializable::Serialize(s) && s.SerializeOwnedPtr(m_pNode, "m_pNode");
	}
	oCSerTestNode* m_pNode = nullptr;
};

// A deep chain of embedded objects.
class oCSerTestDeep : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestDeep, oISerializable, 95008)
public:
	~oCSerTestDeep() override;
	bool Serialize(oISerializer& s) override;
	// Reading creates the next level when the stream holds one.
	oCSerTestDeep* m_pInner = nullptr;
	int m_iDepth = 0;
};

// Owns what its pointers receive.
class oCSerTestHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestHolder, oISerializable, 95009)
public:
	~oCSerTestHolder() override;
	bool Serialize(oISerializer& s) override
	{
		return oISerializable::Serialize(s) && s.Serialize(m_iValue, "m_iValue") && s.SerializeOwnedPtr(m_pLeaf, "m_pLeaf") &&
			   s.SerializeOwnedPtr(m_pAny, "m_pAny");
	}
	int m_iValue = 0;
	oCSerTestLeaf* m_pLeaf = nullptr;
	oISerializable* m_pAny = nullptr;
};

// Writes no field of its own, like a settings record without settings.
class oCSerTestEmpty : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestEmpty, oISerializable, 95012)
public:
	int m_iPostLoads = 0;
	void OnPostLoad(oISerializerPostLoad&) override { ++m_iPostLoads; }
	bool GetHasPostLoad() const override { return true; }
};

#include "Serialization/oSerializableBases.h"

// Older data named its base "oIObject".
class oCSerTestApi : public oIApiObject
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestApi, oIApiObject, 95010)
public:
	bool Serialize(oISerializer& s) override { return oIApiObject::Serialize(s) && s.Serialize(m_iValue, "m_iValue"); }
	int m_iValue = 0;
};

// Holds objects through each kind of pointer field: an owning one, two
// plain ones and a link. What the plain fields receive from a reader
// belongs to them, and so to whoever holds this object: ReleasePlain
// destroys it (once, whichever fields share it).
class oCSerTestKinds : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestKinds, oISerializable, 95050)
public:
	~oCSerTestKinds() override;
	bool Serialize(oISerializer& s) override
	{
		return oISerializable::Serialize(s) && s.Serialize(m_iValue, "m_iValue") && s.SerializeOwnedPtr(m_pOwned, "m_pOwned") &&
			   s.SerializePtr(m_pFirst, "m_pFirst") && s.SerializePtr(m_pSecond, "m_pSecond") && s.SerializeLink(m_pLink, "m_pLink");
	}
	void ReleasePlain();
	int m_iValue = 0;
	oISerializable* m_pOwned = nullptr;
	oISerializable* m_pFirst = nullptr;
	oISerializable* m_pSecond = nullptr;
	oISerializable* m_pLink = nullptr;
};
