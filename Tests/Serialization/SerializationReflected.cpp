/*
 * Runs small reflected classes, and the engine's value types, through saving and loading, and
 * checks what comes back. The sample classes register attributes under fixed ids, and the tests
 * edit those ids in the saved text to imitate a class whose fields have changed. Other tests
 * follow synchronised values down a chain of parents and the firing order of serializable calls.
 * The call tests share one global log that firing and removing both append to, so it is cleared
 * before each step whose output is compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "SerializationSamples.h"
#include "Files/oStream.h"
#include "Reflection/oMetaValueTypes.h"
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
	// Disabled takes this field out of synchronisation altogether: of the three attributes, only
	// 95021 and 95023 get a field info, hence the length of 2 expected below.
	oSetSyncMode(*oREGISTER_ATTRIBUTE(meta, oCSerTestSync, m_iLevel, 95022), oSSyncMode::Disabled);
	oREGISTER_ATTRIBUTE(meta, oCSerTestSync, m_fOther, 95023);
}
oREGISTER_CLASS(oCSerTestSync)

static std::string g_sSerTestCallLog;

class oCSerTestCall : public oISerializableCall0
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestCall, oISerializableCall0, 95030)
public:
	// The base part is stored first and the tag after it. Reading follows the same order, and &&
	// stops at the first failure.
	bool Serialize(oISerializer& s) override { return oISerializableCall0::Serialize(s) && s.Serialize(m_iTag, "m_iTag"); }
	// Logs one character per call, tag 2 giving '2', so tags must stay within 0 to 9 for the log
	// to be readable.
	void Call() override { g_sSerTestCallLog += char('0' + m_iTag); }
	int m_iTag = 0;
};
void oCSerTestCall::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCSerTestCall)

class oCSerTestLoggingSignal : public oCSerializableCallSignal0
{
public:
	// Letters mark removals where digits mark firings: tag 1 logs 'b', tag 2 logs 'c'. The cast
	// holds only while every call in the signal is an oCSerTestCall.
	void RemovingCall(oISerializableCall0& call) override { g_sSerTestCallLog += char('a' + static_cast<oCSerTestCall&>(call).m_iTag); }
};

class oCSerTestSignalHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCSerTestSignalHolder, oISerializable, 95031)
public:
	// Clearing here, while the signal is still a complete oCSerTestLoggingSignal, lets
	// RemovingCall reach the override; a virtual call made from a base class destructor would not.
	// It also means that a holder going out of scope adds letters to the log.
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
		// The variant has to refer to this very object and not to a copy, because the same
		// function also loads: the values read must land in the members below.
		oCVariant self(this, *GetMetaClass(), false);
		return oISerializable::Serialize(s) && oReflectionSerialization::SerializeFields(s, oCSubject(self, nullptr, 0));
	}
	// These defaults differ from the values the test stores (0.5, 9 and "see"), so a field that
	// was not read back is noticed.
	float m_fA = 1.f;
	int m_iB = 2;
	oCTString<char> m_sC = "c";
};
void oCSerTestFields::StaticConstructor(oCMetaClass& meta)
{
	// The stored list identifies a field by its id, so changing an id here would cut the field off
	// from data already saved.
	oREGISTER_ATTRIBUTE(meta, oCSerTestFields, m_fA, 95041);
	oREGISTER_ATTRIBUTE(meta, oCSerTestFields, m_iB, 95042);
	oREGISTER_ATTRIBUTE(meta, oCSerTestFields, m_sC, 95043);
}
oREGISTER_CLASS(oCSerTestFields)

namespace
{
	// Uses EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value;
	// after a failed save the caller still gets whatever text was written.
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

	// Callers dereference the result at once, so the id must be one that oCSerTestSync registers,
	// such as 95021.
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
	// The count matches the three attributes registered in StaticConstructor; adding one there
	// changes this line.
	EXPECT_NE(text.find("u|Fields count=3\n"), std::string::npos);
	oCSerTestFields back;
	ASSERT_TRUE(oSerReflLoad(back, text));
	EXPECT_EQ(back.m_fA, 0.5f);
	EXPECT_EQ(back.m_iB, 9);
	EXPECT_TRUE(back.m_sC == "see");

	// A stored field the class no longer has is read and dropped; the field
	// it replaced keeps its constructed value.
	std::string removed = text;
	// The text replaced is exactly 16 characters long, so only the id changes. If the line were
	// not found, replace would throw on the npos position.
	removed.replace(removed.find("u|Field id=95042"), 16, "u|Field id=95049");
	oCSerTestFields old;
	ASSERT_TRUE(oSerReflLoad(old, removed));
	EXPECT_EQ(old.m_iB, 2);
	EXPECT_TRUE(old.m_sC == "see");

	// A variant without a value leaves the target as it is.
	oCSerTestNode node;
	std::string const empty = oSerReflSave(node);
	oCSerTestNode target;
	// The target gets an int first, since with an empty variant a load that cleared it would look
	// the same as one that left it alone.
	target.m_oVariant.ConstructDefault(*oSTMetaTypeOf<int>::Get());
	ASSERT_TRUE(oSerReflLoad(target, empty));
	EXPECT_FALSE(target.m_oVariant.IsEmpty());
}

// --- synchronizable objects --------------------------------------------------------------------

TEST(SerializationReflected, SyncModesParentsAndSources)
{
	oCSerTestSync parent, child, grandchild;
	// Until synchronisation is allowed on an object, even a field that would synchronise by
	// default reports NotSet.
	EXPECT_EQ(child.GetSyncFieldMode(95021), unsigned(oSSyncMode::NotSet));
	for (oCSerTestSync* s : {&parent, &child, &grandchild})
		s->SetSyncAllowed(true);
	EXPECT_EQ(child.GetSyncFieldMode(95022), unsigned(oSSyncMode::Disabled)); // no info
	EXPECT_EQ(child.GetSyncFieldMode(95021), unsigned(oSSyncMode::Sync));     // the default mode
	EXPECT_EQ(child.GetSyncFieldInfos().GetLength(), 2u);

	parent.m_fSpeed = 7.f;
	parent.m_iLevel = 5;
	// Taking a parent copies the synchronised values at once: the child's m_fSpeed becomes 7,
	// while the disabled m_iLevel stays 0 although the parent holds 5.
	child.SetSyncParent(parent);
	EXPECT_EQ(parent.GetSyncChildren().GetFirst(), &child);
	EXPECT_EQ(parent.GetSyncChildren().GetLast(), &child);
	EXPECT_EQ(child.m_fSpeed, 7.f);
	EXPECT_EQ(child.m_iLevel, 0);
	// The value arrives through the child, yet the source reported is the parent: a field that is
	// itself synchronised is passed over on the way up.
	grandchild.SetSyncParent(child);
	EXPECT_EQ(grandchild.m_fSpeed, 7.f);
	EXPECT_EQ(grandchild.GetSyncFieldSource(95021), &parent);
	// Desync makes the child the place where the value originates, so the grandchild's source
	// moves from the parent to the child.
	child.SetSyncFieldMode(*oSerReflField(95021), oSSyncMode::Desync);
	EXPECT_EQ(grandchild.GetSyncFieldSource(95021), &child);
	parent.m_fSpeed = 8.f;
	// Changing the member alone tells nobody; this call pushes the new 8 downwards, and the child,
	// now desynchronised, keeps its 7.
	parent.SyncFieldApplyToChildrenRec(*oSerReflField(95021));
	EXPECT_EQ(child.m_fSpeed, 7.f); // desynchronised
	// Links are undone from the bottom up while all three objects are still alive.
	grandchild.ClearSyncParent();
	child.ClearSyncParent();
}

TEST(SerializationReflected, SyncFieldInfosShowTheirFieldAndMode)
{
	oIMetaClass const* meta = oCTRegisterClass<oSSyncFieldInfo>::MetaClass();
	ASSERT_NE(meta, nullptr);
	EXPECT_EQ(meta->GetId(), 218558769u);
	EXPECT_TRUE(meta->GetName() == "oSSyncFieldInfo");
	EXPECT_TRUE(meta->GetLabel() == "Synchronization field info");
	EXPECT_EQ(meta->GetSuperClass(), nullptr);

	oCSerTestSync object;
	object.SetSyncAllowed(true);
	ASSERT_EQ(object.GetSyncFieldInfos().GetLength(), 2u);
	// This is a copy, so the mode set next does not touch the object's own list. Desync differs
	// from the default Sync, which shows that the property reads this info.
	oSSyncFieldInfo info = object.GetSyncFieldInfos()[0];
	info.m_uMode = oSSyncMode::Desync;
	struct oSCase
	{
		unsigned m_uId;
		char const* m_szName;
		char const* m_szLabel;
	};
	oSCase const cases[] = {{218558844, "Ui_GetFieldLabel", "Field"}, {218558845, "GetMode", "Mode"}};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szName);
		oIMetaProperty const* property = meta->FindProperty(c.m_uId, false);
		ASSERT_NE(property, nullptr);
		EXPECT_TRUE(property->GetName() == c.m_szName);
		EXPECT_TRUE(property->GetLabel() == c.m_szLabel);
		EXPECT_FALSE(property->HasSetter()) << "read-only";
	}
	oCVariant label, mode;
	// The property takes the untyped address of the info and hands its result back in a variant.
	// The cast that follows is right only if the label comes as an oCTString<char>.
	ASSERT_TRUE(meta->FindProperty(218558844, false)->_GetValue(&info, label, 0, 0));
	EXPECT_TRUE(*static_cast<oCTString<char> const*>(label.GetData()) == info.GetField()->GetLabel());
	ASSERT_TRUE(meta->FindProperty(218558845, false)->_GetValue(&info, mode, 0, 0));
	// The mode is shown as the enumeration, not as a number.
	EXPECT_EQ(mode.GetType(), oGetMetaType<oSSyncMode::EType>());
	EXPECT_EQ(*static_cast<oSSyncMode::EType const*>(mode.GetData()), oSSyncMode::Desync);
	EXPECT_TRUE(oSSyncFieldInfo().Ui_GetFieldLabel().IsEmpty()) << "no field";
}

TEST(SerializationReflected, SyncInfosAreSavedAndUnknownFieldsDropped)
{
	oCSerTestSync sync;
	sync.SetSyncAllowed(true);
	// Desync is not the default, so getting it back proves that it was loaded and not merely
	// filled in by the refresh.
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
	// CreateCall returns the base type; the cast is valid because the meta class passed in is that
	// of oCSerTestCall.
	static_cast<oCSerTestCall*>(holder.m_oSignal.CreateCall(*meta))->m_iTag = 1;
	static_cast<oCSerTestCall*>(holder.m_oSignal.CreateCall(*meta))->m_iTag = 2;
	g_sSerTestCallLog.clear();
	holder.m_oSignal.Call();
	EXPECT_EQ(g_sSerTestCallLog, "12");
	// The clone carries the tag of call 0 and is placed right behind it: tags 1, 2 become 1, 1, 2.
	// Appended at the end, it would log "121".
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
	// Calls are removed from last to first: tags 1, 1, 2 leave as 'c', 'b', 'b'.
	EXPECT_EQ(g_sSerTestCallLog, "cbb");

	// At 1.7 the list has no version word; a call stored at 1.0 stays enabled.
	std::string const old =
		"//KORVANIS oCTextSaver\n//V1.7\n//FLAGS=0\n*Objects=1\n*SingleObject0=[95030]\n"
		"SingleObject0=oCSerTestCall(1.0) oISerializableCall0(1.0) oISerializable(1.0)\n{\ni|m_iTag=4\n}\n"
		"Object=oCSerTestSignalHolder(1.0) oISerializable(1.0)\n{\nu|Vector.Length=1\nVector[0]=&0\n}\n";
	oCSerTestSignalHolder fromOld;
	// Vector.Length=1 announces one call and &0 points to SingleObject0. Its block has a line for
	// the tag only, so m_bEnable must end up true without being stored.
	ASSERT_TRUE(oSerReflLoad(fromOld, old));
	ASSERT_EQ(fromOld.m_oSignal.GetCalls().GetLength(), 1u);
	EXPECT_TRUE(fromOld.m_oSignal.GetCalls()[0]->m_bEnable);
}

#include "Files/oStream.h"
#include "Kernel/Hashes/oSharedString.h"

TEST(SerializationReflected, SharedStringsReadBackWithTheFieldsAfterThem)
{
	struct oCSharedHolder : oISerializable
	{
		oCTSharedString<char> m_sShared;
		oCTSharedString<wchar_t> m_wsShared;
		// Placed behind both strings on purpose: a string that read too few or too many bytes from
		// the binary stream would spoil this value.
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

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Hashes/oHashId.h"
#include "Kernel/Runtime/oTime.h"
#include "Kernel/Hashes/oUniqueId.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oValueTypeSerialize.h"

TEST(SerializationReflected, ValueTypesRoundTripInBothFormats)
{
	struct oCValues : oISerializable
	{
		oCColor m_oColor;
		oCVec3 m_v3;
		oCVec3f m_v3f;
		oCInt2 m_i2;
		oCQuaternion m_q;
		oCMatrix4 m_m;
		oCUniqueId m_oId;
		oCHashId m_oHash;
		oCDate m_oDate;
		oCVersion m_oVersion;
		bool Serialize(oISerializer& s) override
		{
			// Saving and loading both run through this one chain, so its order is the stored
			// order, and the first failure skips the rest.
			return oSTSerialize<oCColor>::Serialize(s, m_oColor, "c") && oSTSerialize<oCVec3>::Serialize(s, m_v3, "v3") &&
				   oSTSerialize<oCVec3f>::Serialize(s, m_v3f, "v3f") && oSTSerialize<oCInt2>::Serialize(s, m_i2, "i2") &&
				   oSTSerialize<oCQuaternion>::Serialize(s, m_q, "q") && oSTSerialize<oCMatrix4>::Serialize(s, m_m, "m") &&
				   oSTSerialize<oCUniqueId>::Serialize(s, m_oId, "id") && oSTSerialize<oCHashId>::Serialize(s, m_oHash, "h") &&
				   oSTSerialize<oCDate>::Serialize(s, m_oDate, "d") && oSTSerialize<oCVersion>::Serialize(s, m_oVersion, "v");
		}
	};
	oCValues values;
	// One component of each value is set, and each is checked again after loading. The matrix uses
	// [3][1], off the diagonal, so swapping rows and columns would be noticed.
	values.m_oColor.m_fG = 0.5f;
	values.m_v3.m_fZ = -3.f;
	values.m_v3f.m_fY = 2.f;
	values.m_i2.m_iX = -7;
	values.m_q.m_fW = 0.25f;
	values.m_m.m_af[3][1] = 9.f;
	values.m_oId.m_u32Val4 = 77;
	values.m_oHash.SetName(oCTStr<char>("Tag"));
	values.m_oDate.m_uYear = 2026;
	values.m_oVersion = oCVersion(1, 16);
	std::string const text = oSerReflSave(values);
	// A whole float is written without a decimal point, and the prefix tells the kinds apart: f
	// for the float, u for the unsigned number.
	EXPECT_NE(text.find("f|m_fY=2\n"), std::string::npos);
	EXPECT_NE(text.find("u|m_u32Val4=77\n"), std::string::npos);
	for (int binary = 0; binary < 2; ++binary)
	{
		// A new object for each pass, so values loaded from the text cannot hide a failure of the
		// binary pass.
		oCValues back;
		if (binary)
		{
			oCMemoryBinaryStream memory;
			ASSERT_TRUE(oISerializable::SaveContentToBinaryStream(values, memory));
			ASSERT_TRUE(oISerializable::LoadContentFromBinaryStream(back, memory));
		}
		else
			ASSERT_TRUE(oSerReflLoad(back, text));
		// Exact comparison works because 0.5, 0.25 and the whole numbers used here have exact
		// float values and short decimal forms.
		EXPECT_EQ(back.m_oColor.m_fG, 0.5f);
		EXPECT_EQ(back.m_v3.m_fZ, -3.f);
		EXPECT_EQ(back.m_v3f.m_fY, 2.f);
		EXPECT_EQ(back.m_i2.m_iX, -7);
		EXPECT_EQ(back.m_q.m_fW, 0.25f);
		EXPECT_EQ(back.m_m.m_af[3][1], 9.f);
		EXPECT_EQ(back.m_oId.m_u32Val4, 77u);
		EXPECT_TRUE(back.m_oHash.GetName() == "Tag");
		// Only the name was set before saving, so the id must come back the same as the one
		// SetName gave.
		EXPECT_EQ(back.m_oHash.GetId(), values.m_oHash.GetId());
		EXPECT_EQ(back.m_oDate.m_uYear, 2026);
		EXPECT_TRUE(back.m_oVersion == oCVersion(1, 16));
	}
}
