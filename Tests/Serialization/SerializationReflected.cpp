#include <gtest/gtest.h>

#include <string>

#include "SerializationSamples.h"
#include "Files/oStream.h"
#include "Reflection/oRegisterMember.h"
#include "Reflection/oSubject.h"
#include "Serialization/oReflectionSerialization.h"
#include "Serialization/oSerializableCall.h"
#include "Serialization/oSynchronizable.h"

// --- samples ------------------------------------------------------------------------------

class oCSerTestSync : public oISynchronizable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestSync, oISynchronizable, 95020)
public:
	float m_fSpeed = 1.f;
	int m_iLevel = 0;
	float m_fOther = 0.f;
};

void oCSerTestSync::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCSerTestSync, m_fSpeed, 95021);
	oSetSyncMode(*oREGISTER_ATTRIBUTE(meta, oCSerTestSync, m_iLevel, 95022), oSSyncMode::Disabled);
	oREGISTER_ATTRIBUTE(meta, oCSerTestSync, m_fOther, 95023);
}
oREGISTER_CLASS(oCSerTestSync)

static std::string g_sSerTestCallLog;

class oCSerTestCall : public oISerializableCall0
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestCall, oISerializableCall0, 95030)
public:
	bool Serialize(oISerializer& s) override { return oISerializableCall0::Serialize(s) && s.Serialize(m_iTag, "m_iTag"); }
	void Call() override { g_sSerTestCallLog += char('0' + m_iTag); }
	int m_iTag = 0;
};
void oCSerTestCall::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCSerTestCall)

class oCSerTestLoggingSignal : public oCSerializableCallSignal0
{
public:
	void RemovingCall(oISerializableCall0& call) override { g_sSerTestCallLog += char('a' + static_cast<oCSerTestCall&>(call).m_iTag); }
};

class oCSerTestSignalHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestSignalHolder, oISerializable, 95031)
public:
	~oCSerTestSignalHolder() override { m_oSignal.Clear(); }
	bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && m_oSignal.Serialize(s, "m_oSignal"); }
	oCSerTestLoggingSignal m_oSignal;
};
void oCSerTestSignalHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCSerTestSignalHolder)

// Writes its attributes as the self-describing field list.
class oCSerTestFields : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestFields, oISerializable, 95040)
public:
	bool Serialize(oISerializer& s) override
	{
		oCVariant self(this, *GetMetaClass(), false);
		return oISerializable::Serialize(s) && oReflectionSerialization::SerializeFields(s, oCSubject(self, nullptr, 0));
	}
	float m_fA = 1.f;
	int m_iB = 2;
	oCTString<char> m_sC = "c";
};
void oCSerTestFields::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCSerTestFields, m_fA, 95041);
	oREGISTER_ATTRIBUTE(meta, oCSerTestFields, m_iB, 95042);
	oREGISTER_ATTRIBUTE(meta, oCSerTestFields, m_sC, 95043);
}
oREGISTER_CLASS(oCSerTestFields)

namespace
{
std::string oSerReflSave(oISerializable& obj)
{
	oCMemoryTextStream memory;
	EXPECT_TRUE(oISerializable::SaveContentToTextStream(obj, memory));
	return std::string(memory.GetText().GetPtr(), memory.GetText().GetLength());
}

bool oSerReflLoad(oISerializable& obj, std::string const& text)
{
	oCMemoryTextStream memory;
	memory.SetText(oCTStr<char>(text.data(), uint32_t(text.size())));
	return oISerializable::LoadContentFromTextStream(obj, memory);
}

oIMetaField const* oSerReflField(unsigned id)
{
	return oCTRegisterClass<oCSerTestSync>::MetaClass()->FindField(id, true);
}
} // namespace

// --- field lists ----------------------------------------------------------------------------

TEST(SerializationReflected, FieldListSurvivesAddedAndRemovedFields)
{
	oCSerTestFields fields;
	fields.m_fA = 0.5f;
	fields.m_iB = 9;
	fields.m_sC = "see";
	std::string const text = oSerReflSave(fields);
	EXPECT_NE(text.find("u|Fields count=3\n"), std::string::npos);
	oCSerTestFields back;
	ASSERT_TRUE(oSerReflLoad(back, text));
	EXPECT_EQ(back.m_fA, 0.5f);
	EXPECT_EQ(back.m_iB, 9);
	EXPECT_TRUE(back.m_sC == "see");

	// A stored field the class no longer has is read and dropped; the field
	// it replaced keeps its constructed value.
	std::string removed = text;
	removed.replace(removed.find("u|Field id=95042"), 16, "u|Field id=95049");
	oCSerTestFields old;
	ASSERT_TRUE(oSerReflLoad(old, removed));
	EXPECT_EQ(old.m_iB, 2);
	EXPECT_TRUE(old.m_sC == "see");

	// A variant without a value leaves the target as it is.
	oCSerTestNode node;
	std::string const empty = oSerReflSave(node);
	oCSerTestNode target;
	target.m_oVariant.ConstructDefault(*oSTMetaTypeOf<int>::Get());
	ASSERT_TRUE(oSerReflLoad(target, empty));
	EXPECT_FALSE(target.m_oVariant.IsEmpty());
}

// --- synchronizable objects --------------------------------------------------------------------

TEST(SerializationReflected, SyncModesParentsAndSources)
{
	oCSerTestSync parent, child, grandchild;
	EXPECT_EQ(child.GetSyncFieldMode(95021), unsigned(oSSyncMode::NotSet));
	for (oCSerTestSync* s : {&parent, &child, &grandchild})
		s->SetSyncAllowed(true);
	EXPECT_EQ(child.GetSyncFieldMode(95022), unsigned(oSSyncMode::Disabled)); // no info
	EXPECT_EQ(child.GetSyncFieldMode(95021), unsigned(oSSyncMode::Sync));     // the default mode
	EXPECT_EQ(child.GetSyncFieldInfos().GetLength(), 2u);

	parent.m_fSpeed = 7.f;
	parent.m_iLevel = 5;
	child.SetSyncParent(parent);
	EXPECT_EQ(parent.GetSyncChildren().GetFirst(), &child);
	EXPECT_EQ(parent.GetSyncChildren().GetLast(), &child);
	EXPECT_EQ(child.m_fSpeed, 7.f);
	EXPECT_EQ(child.m_iLevel, 0);
	grandchild.SetSyncParent(child);
	EXPECT_EQ(grandchild.m_fSpeed, 7.f);
	EXPECT_EQ(grandchild.GetSyncFieldSource(95021), &parent);
	child.SetSyncFieldMode(*oSerReflField(95021), oSSyncMode::Desync);
	EXPECT_EQ(grandchild.GetSyncFieldSource(95021), &child);
	parent.m_fSpeed = 8.f;
	parent.SyncFieldApplyToChildrenRec(*oSerReflField(95021));
	EXPECT_EQ(child.m_fSpeed, 7.f); // desynchronised
	grandchild.ClearSyncParent();
	child.ClearSyncParent();
}

TEST(SerializationReflected, SyncInfosAreSavedAndUnknownFieldsDropped)
{
	oCSerTestSync sync;
	sync.SetSyncAllowed(true);
	sync.SetSyncFieldMode(*oSerReflField(95023), oSSyncMode::Desync);
	std::string text = oSerReflSave(sync);
	oCSerTestSync back;
	ASSERT_TRUE(oSerReflLoad(back, text));
	EXPECT_TRUE(back.IsSyncAllowed());
	EXPECT_EQ(back.GetSyncFieldMode(95023), unsigned(oSSyncMode::Desync));
	// A field id the class no longer has is dropped; the refresh adds the
	// current field back with its default mode.
	text.replace(text.find("u|(null)=95023"), 14, "u|(null)=95029");
	oCSerTestSync old;
	ASSERT_TRUE(oSerReflLoad(old, text));
	EXPECT_EQ(old.GetSyncFieldMode(95023), unsigned(oSSyncMode::Sync));
}

// --- serializable calls ------------------------------------------------------------------------

TEST(SerializationReflected, CallSignalsFireCloneClearAndLoad)
{
	oCSerTestSignalHolder holder;
	oIMetaClass const* meta = oCTRegisterClass<oCSerTestCall>::MetaClass();
	static_cast<oCSerTestCall*>(holder.m_oSignal.CreateCall(*meta))->m_iTag = 1;
	static_cast<oCSerTestCall*>(holder.m_oSignal.CreateCall(*meta))->m_iTag = 2;
	g_sSerTestCallLog.clear();
	holder.m_oSignal.Call();
	EXPECT_EQ(g_sSerTestCallLog, "12");
	ASSERT_NE(holder.m_oSignal.CloneCall(0), nullptr);
	g_sSerTestCallLog.clear();
	holder.m_oSignal.Call();
	EXPECT_EQ(g_sSerTestCallLog, "112");

	std::string const text = oSerReflSave(holder);
	oCSerTestSignalHolder back;
	ASSERT_TRUE(oSerReflLoad(back, text));
	g_sSerTestCallLog.clear();
	back.m_oSignal.Call();
	EXPECT_EQ(g_sSerTestCallLog, "112");

	g_sSerTestCallLog.clear();
	holder.m_oSignal.Clear();
	EXPECT_EQ(g_sSerTestCallLog, "cbb");

	// At 1.7 the list has no version word; a call stored at 1.0 stays enabled.
	std::string const old =
		"//KORVANIS oCTextSaver\n//V1.7\n//FLAGS=0\n*Objects=1\n*SingleObject0=[95030]\n"
		"SingleObject0=oCSerTestCall(1.0) oISerializableCall0(1.0) oISerializable(1.0)\n{\ni|m_iTag=4\n}\n"
		"Object=oCSerTestSignalHolder(1.0) oISerializable(1.0)\n{\nu|Vector.Length=1\nVector[0]=&0\n}\n";
	oCSerTestSignalHolder fromOld;
	ASSERT_TRUE(oSerReflLoad(fromOld, old));
	ASSERT_EQ(fromOld.m_oSignal.GetCalls().GetLength(), 1u);
	EXPECT_TRUE(fromOld.m_oSignal.GetCalls()[0]->m_bEnable);
}

#include "Files/oStream.h"
#include "Kernel/oSharedString.h"

TEST(SerializationReflected, SharedStringsReadBackWithTheFieldsAfterThem)
{
	struct oCSharedHolder : oISerializable
	{
		oCTSharedString<char> m_sShared;
		oCTSharedString<wchar_t> m_wsShared;
		int m_iAfter = 0;
		bool Serialize(oISerializer& s) override
		{
			return oSTSerialize<oCTSharedString<char>>::Serialize(s, m_sShared, "m_sShared") &&
				   oSTSerialize<oCTSharedString<wchar_t>>::Serialize(s, m_wsShared, "m_wsShared") && s.Serialize(m_iAfter, "m_iAfter");
		}
	};
	oCSharedHolder holder;
	holder.m_sShared = oCTSharedString<char>(oCTStr<char>("shared text"));
	holder.m_wsShared = oCTSharedString<wchar_t>(oCTStr<wchar_t>(L"wide"));
	holder.m_iAfter = 31;
	oCMemoryBinaryStream binary;
	ASSERT_TRUE(oISerializable::SaveContentToBinaryStream(holder, binary));
	oCSharedHolder fromBinary;
	ASSERT_TRUE(oISerializable::LoadContentFromBinaryStream(fromBinary, binary));
	EXPECT_TRUE(fromBinary.m_sShared == "shared text");
	EXPECT_TRUE(fromBinary.m_wsShared == L"wide");
	EXPECT_EQ(fromBinary.m_iAfter, 31);
	oCSharedHolder fromText;
	ASSERT_TRUE(oSerReflLoad(fromText, oSerReflSave(holder)));
	EXPECT_TRUE(fromText.m_sShared == "shared text");
	EXPECT_EQ(fromText.m_iAfter, 31);
}
