/*
 * Exercises atoms, scenes and scene contexts through their life-cycle hooks, and loads atoms from
 * every stored layout the loaders accept here. Recording atoms and contexts write each hook into a
 * shared trace, which a test takes and compares with the expected order. For the stored forms,
 * small builders assemble text or binary streams by hand, and a test atom with one integer after
 * its base part shows whether the loader was still in step when it reached that field. The last
 * test pins class ids, super classes and versions, which the hand-made streams repeat as literals.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Basis/GameAtomRecorders.h"
#include "Basis/oDebugDrawFlagsMgr.h"
#include "Kernel/Strings/oFormat.h"
#include "Files/oStream.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"

namespace
{
	// An atom with one field after the atom part, for the stored-form fixtures.
	class oCBasisTestAtom : public oIGameLeaf
	{
		oREFLECTED_VIRTUAL_CLASS(oCBasisTestAtom, oIGameLeaf, 95103)
	public:
		// The base part comes first because that is the stored order, and a failure there stops
		// before the value is read. Synchronisation data that was wrongly read or skipped would
		// shift the bytes m_iValue is taken from.
		bool Serialize(oISerializer& s) override { return oIGameLeaf::Serialize(s) && s.Serialize(m_iValue, "m_iValue"); }
		int m_iValue = 0;
	};

	class oCBasisTestTransformable : public oIGameTransformable
	{
	public:
		// Bound as a listener to the initial-transform event; it keeps each mask in order of
		// arrival.
		void Record(unsigned mask) { m_auMasks.push_back(mask); }
		void SetInitialPos(oCVec3 const& pos) override { m_v3Pos = pos; }
		oCVec3 GetInitialPos() const override { return m_v3Pos; }
		oCVec3 m_v3Pos;
		std::vector<unsigned> m_auMasks;
	};

	// Builds a binary stream by appending raw values in the machine's own byte order. Each call
	// returns the builder, so a stream reads as one chain in stored order.
	struct oSBasisBytes
	{
		std::string m_s;
		oSBasisBytes& U32(uint32_t v)
		{
			m_s.append(reinterpret_cast<char const*>(&v), 4);
			return *this;
		}
		oSBasisBytes& U16(uint16_t v)
		{
			m_s.append(reinterpret_cast<char const*>(&v), 2);
			return *this;
		}
		oSBasisBytes& U8(uint8_t v)
		{
			m_s.push_back(char(v));
			return *this;
		}
		// Writes a four-byte length and then the characters without a terminator: "oIGameAtom"
		// becomes 10 followed by ten bytes.
		oSBasisBytes& Str(char const* text)
		{
			U32(uint32_t(strlen(text)));
			m_s.append(text);
			return *this;
		}
	};

	// Loads one object from bytes in memory. When Open refuses the stream, the object is never
	// processed and the result is false.
	bool oBasisLoadBinary(oISerializable& obj, std::string const& bytes)
	{
		oCMemoryBinaryStream memory;
		memory.Write(bytes.data(), bytes.size());
		oCBinaryLoader loader;
		return loader.Open(memory) && loader.ProcessObjectAndPointers(obj, "Object");
	}

	// Returns a temporary string; callers use its c_str() inside the same full expression, which
	// keeps the characters alive for the load call.
	std::string oBasisData(char const* name)
	{
		return std::string(TARN_TEST_DATA) + "/" + name;
	}
} // namespace

void oCBasisTestAtom::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCBasisTestAtom)

TEST(GameAtom, EdgeCases)
{
	// Each case runs in its own lambda with its own scene and trace. A failed ASSERT leaves just
	// that lambda, so the remaining cases still run.
	struct oSCase
	{
		char const* m_szReason;
		std::function<void()> m_fnRun;
	};
	oSCase const cases[] = {
		{"FindSceneContext with two contexts of one kind answers the one added last",
			[] {
				oCBasisTrace trace;
				oIGameScene scene;
				oCRecordingSceneContext first("first", trace), second("second", trace);
				scene.AddSceneContext(first);
				scene.AddSceneContext(second);
				EXPECT_EQ(scene.FindSceneContext(oCTKindTester<oIGameSceneContext, oCRecordingSceneContext>()), &second);
				// With the newest context gone, the search falls back to the older one of the same
				// kind.
				scene.RemoveSceneContext(second);
				EXPECT_EQ(scene.FindSceneContext(oCTKindTester<oIGameSceneContext, oCRecordingSceneContext>()), &first);
				// Both contexts are declared after the scene and so are destroyed before it; they
				// are taken out by hand first.
				scene.RemoveSceneContext(first);
			}},
		{"RemoveSceneContext tells the context while it still sees its list and scene",
			[] {
				oCBasisTrace trace;
				oIGameScene scene;
				oCRecordingSceneContext ctx("ctx", trace);
				scene.AddSceneContext(ctx);
				EXPECT_EQ(ctx.GetScene(), &scene);
				scene.RemoveSceneContext(ctx);
				// The suffix "(linked)" is written only if the context still has its list and its
				// scene during the hook, so this line proves that unlinking comes after the call.
				EXPECT_EQ(trace.Take(), (oCBasisTrace::Lines{"ctx.AddToScene", "ctx.RemoveFromScene(linked)"}));
				EXPECT_EQ(ctx.GetScene(), nullptr);
				EXPECT_FALSE(ctx.IsInList());
				EXPECT_EQ(scene.GetSceneContextCount(), 0u);
			}},
		{"an atom of minor version 0 reads no synchronisation data",
			[] {
				oCBasisTestAtom atom;
				// The last argument selects the format: false reads text, true reads binary.
				ASSERT_TRUE(oISerializable::LoadContentFromFile(atom, oCTStr<char>(oBasisData("atom_1_0.ot").c_str()), false));
				EXPECT_EQ(atom.m_iValue, 17);
				EXPECT_FALSE(atom.IsSyncAllowed());
			}},
		{"a leaf detached from another atom than its parent still clears the parent",
			[] {
				oCBasisTrace trace;
				oCRecordingAtom parent("parent", trace), other("other", trace);
				oCRecordingAtom leaf("leaf", trace);
				leaf.OnAtomAttachedToParent(parent);
				EXPECT_EQ(leaf.GetAtomParent(), &parent);
				// The hook clears the parent whatever atom it is given; it does not compare the
				// argument with the stored parent.
				leaf.OnAtomDetachedFromParent(other);
				EXPECT_EQ(leaf.GetAtomParent(), nullptr);
			}},
		{"SetInitialPosition notifies mask 7, SetInitialRotation mask 56",
			[] {
				oCBasisTestTransformable t;
				t.m_oInitialTransformChanged.Add(&t, &oCBasisTestTransformable::Record);
				t.SetInitialPosition(oCVec3(1.f, 2.f, 3.f));
				t.SetInitialRotation(oCQuaternion::Identity);
				// 7 is bits 0 to 2 and 56 is bits 3 to 5 (8 + 16 + 32), so the two masks never
				// overlap and a listener can tell the changes apart. Each setter notifies exactly
				// once.
				EXPECT_EQ(t.m_auMasks, (std::vector<unsigned>{7u, 56u}));
				EXPECT_EQ(t.GetPos().m_fY, 2.f); // the current position defaults to the initial one
			}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		c.m_fnRun();
	}
}

TEST(GameAtom, FlagsFollowTheLifeCycleHooks)
{
	oCBasisTrace trace;
	oCRecordingAtom atom("a", trace);
	EXPECT_FALSE(atom.IsGameRegistered());
	EXPECT_FALSE(atom.IsGameStarted());
	EXPECT_FALSE(atom.IsInSubAtomList());
	// The hooks are called directly, without a scene. The recording atom notes each one and passes
	// it on to oIGameLeaf, whose part keeps the registered and started flags; an override that
	// skipped the base call would leave them unset.
	atom.OnGameRegister();
	atom.GameStart();
	EXPECT_TRUE(atom.IsGameRegistered() && atom.IsGameStarted());
	atom.GameStop();
	atom.OnGameUnregister();
	EXPECT_FALSE(atom.IsGameRegistered() || atom.IsGameStarted());
	EXPECT_EQ(trace.Take(), (oCBasisTrace::Lines{"a.OnGameRegister", "a.GameStart", "a.GameStop", "a.OnGameUnregister"}));
	// Copying would duplicate list links and parent or scene pointers, so neither type may be copy
	// constructible.
	EXPECT_FALSE(std::is_copy_constructible_v<oIGameAtom>);
	EXPECT_FALSE(std::is_copy_constructible_v<oIGameSceneContext>);
}

TEST(GameAtom, SceneContextsAreFoundNewestFirstAndLeaveWithTheirScene)
{
	oCBasisTrace trace;
	// Declared outside the block so that it outlives the scene, and after the trace because its
	// hooks write there.
	oCRecordingSceneContext kept("kept", trace);
	{
		oIGameScene scene;
		scene.AddSceneContext(kept);
		scene.AddSceneContext(kept); // a second add of a linked context is ignored
		EXPECT_EQ(scene.GetSceneContextCount(), 1u);
		// Allocated on the heap because DestroySceneContext ends its life; nothing else in the
		// test releases it.
		oCRecordingSceneContext* owned = oNew<oCRecordingSceneContext>("owned", trace);
		scene.AddSceneContext(*owned);
		scene.DestroySceneContext(*owned);
		oIGameScene other;
		other.RemoveSceneContext(kept); // not its context: nothing happens
		EXPECT_EQ(kept.GetScene(), &scene);
	}
	// The scene's end took the context out instead of leaving it dangling.
	EXPECT_EQ(kept.GetScene(), nullptr);
	// The ignored second add and the removal through the wrong scene leave no line. The owned
	// context goes when it is destroyed, the kept one when the scene ends.
	EXPECT_EQ(trace.Take(), (oCBasisTrace::Lines{"kept.AddToScene", "owned.AddToScene", "owned.RemoveFromScene(linked)", "kept.RemoveFromScene(linked)"}));
	EXPECT_EQ(oSGameCheck::GetLabel(oSGameCheck::SaveGame), oCTStr<char>("Save game"));
	oCTString<char> text;
	oStringFormat(oSGameCheck::PreStart, text);
	EXPECT_TRUE(text == "Pre-start");
}

TEST(GameAtom, StoredFormsOfOlderAtoms)
{
	// A file from before the synchronizable class existed under the atom.
	{
		oCBasisTestAtom atom;
		ASSERT_TRUE(oISerializable::LoadContentFromFile(atom, oCTStr<char>(oBasisData("atom_before_sync.ot").c_str()), false));
		EXPECT_EQ(atom.m_iValue, 23);
	}
	{
		oCBasisTestAtom atom;
		ASSERT_TRUE(oISerializable::LoadContentFromFile(atom, oCTStr<char>(oBasisData("atom_before_sync.ob").c_str()), true));
		EXPECT_EQ(atom.m_iValue, 23);
	}
	{
		oCBasisTestAtom atom;
		ASSERT_TRUE(oISerializable::LoadContentFromFile(atom, oCTStr<char>(oBasisData("atom_1_0.ob").c_str()), true));
		EXPECT_EQ(atom.m_iValue, 17);
	}
	// Today's form round-trips with its synchronisation part.
	oCTestTempDir dir;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCBasisTestAtom atom;
		atom.m_iValue = 5;
		// An atom without stored synchronisation data reports false, so true is the value that
		// proves the part was written and read back.
		atom.SetSyncAllowed(true);
		std::string const path = dir.File(binary ? "atom.ob" : "atom.ot");
		ASSERT_TRUE(oISerializable::SaveContentToFile(atom, oCTStr<char>(path.c_str()), binary));
		oCBasisTestAtom back;
		ASSERT_TRUE(oISerializable::LoadContentFromFile(back, oCTStr<char>(path.c_str()), binary));
		EXPECT_EQ(back.m_iValue, 5);
		EXPECT_TRUE(back.IsSyncAllowed());
	}
}

namespace
{
	// The chain of the test atom as stored by a program from before the
	// synchronizable class: the atom (1.0) right under oISerializable.
	std::string oBasisTextBeforeSync(char const* version, char const* body)
	{
		// The version decides which layout the loader expects: 1.15 goes with a class table, 1.9
		// with the class chain on the object line.
		return std::string("//KORVANIS oCTextSaver\n//V") + version + "\n//FLAGS=0\n" + body;
	}

	// A binary class record before class tables: name, id (from 1.5),
	// version.
	oSBasisBytes& oBasisRecord(oSBasisBytes& b, char const* name, uint32_t id, bool withId)
	{
		// The two closing words are major version 1 and minor version 0. Leaving out the id for a
		// version that expects it would make the loader take the major version for the id.
		b.Str(name);
		if (withId)
			b.U32(id);
		return b.U32(1).U32(0);
	}
} // namespace

// Atoms stored before the synchronizable class was put between the atom and
// oISerializable load through it, in every stream layout, typed here byte by
// byte: no synchronisation part is read for them, nor for an atom of minor
// version 0 stored after it; an atom of minor version 1 reads its part.
TEST(GameAtom, AtomsStoredBeforeTheSynchronizableClassLoadThroughIt)
{
	uint32_t const c_uBegin = oISerializer::ms_uBeginBlock, c_uEnd = oISerializer::ms_uEndBlock;
	// Builds a stream with a class table up to the point where the object's values begin.
	// atomSuper sets which class the atom is stored under: 1941868 gives the old chain, 836570 the
	// one through oISynchronizable. The count of 5 or 4 must agree with withSync, as the loader
	// reads that many records.
	auto binaryTable = [&](uint32_t atomSuper, bool withSync, uint32_t atomMinor) {
		oSBasisBytes b;
		b.U32(16).U32(0).U32(c_uBegin).U32(withSync ? 5 : 4);
		// Name, id, major, minor, super class id.
		b.Str("oCBasisTestAtom").U32(95103).U32(1).U32(0).U32(45438);
		b.Str("oIGameLeaf").U32(45438).U32(1).U32(0).U32(45428);
		b.Str("oIGameAtom").U32(45428).U32(1).U32(atomMinor).U32(atomSuper);
		if (withSync)
			b.Str("oISynchronizable").U32(836570).U32(1).U32(1).U32(1941868);
		b.Str("oISerializable").U32(1941868).U32(1).U32(0).U32(0xFFFFFFFFu);
		// Closes the class table and leaves the object's block open; each case appends its values
		// and the final c_uEnd.
		b.U32(c_uEnd).U32(c_uBegin).U32(0).U32(c_uEnd).U32(c_uBegin).U32(0);
		return b;
	};
	// Builds the layout without a class table, where the object carries its classes from the most
	// derived to the root. The flags word exists from version 5 on: version 9 begins 9, 0, 0,
	// begin marker, and version 2 begins 2, 0, begin marker.
	auto binaryChain = [&](uint32_t version, bool withIds) {
		oSBasisBytes b;
		b.U32(version);
		if (version >= 5)
			b.U32(0); // no flags
		b.U32(0).U32(c_uBegin);
		oBasisRecord(b, "oCBasisTestAtom", 95103, withIds);
		oBasisRecord(b, "oIGameLeaf", 45438, withIds);
		oBasisRecord(b, "oIGameAtom", 45428, withIds);
		oBasisRecord(b, "oISerializable", 1941868, withIds);
		return b;
	};
	struct oSCase
	{
		char const* m_szWhy;
		std::string m_sBytes;
		bool m_bBinary;
		bool m_bSyncAllowed;
	};
	// Every stream stores 23 for m_iValue, and just the last one has synchronisation data in front
	// of it. If the loader asked for that data in the others, it would consume the 23 and fail. In
	// the first text, Object=C2 picks the entry *Class2, the test atom, whose chain runs through
	// 45438 and 45428 straight to 1941868.
	std::vector<oSCase> cases = {
		{"text with a class table", oBasisTextBeforeSync("1.15", "*Classes=4\n*Class0=oIGameAtom[45428](1.0)<[1941868]\n*Class1=oIGameLeaf[45438](1.0)<[45428]\n"
																 "*Class2=oCBasisTestAtom[95103](1.0)<[45438]\n*Class3=oISerializable[1941868](1.0)\n*Objects=0\nObject=C2\n{\ni|m_iValue=23\n}\n"),
			false, false},
		{"text before class tables",
			oBasisTextBeforeSync("1.9", "*Objects=0\nObject=oCBasisTestAtom[95103](1.0) oIGameLeaf[45438](1.0) oIGameAtom[45428](1.0) "
										"oISerializable[1941868](1.0)\n{\ni|m_iValue=23\n}\n"),
			false, false},
		{"text before class tables, without class ids",
			oBasisTextBeforeSync("1.9", "*Objects=0\nObject=oCBasisTestAtom(1.0) oIGameLeaf(1.0) oIGameAtom(1.0) oISerializable(1.0)\n"
										"{\ni|m_iValue=23\n}\n"),
			false, false},
		{"binary with a class table", binaryTable(1941868, false, 0).U32(23).U32(c_uEnd).m_s, true, false},
		{"binary with class ids before class tables", binaryChain(9, true).U32(23).U32(c_uEnd).m_s, true, false},
		{"binary without class ids", binaryChain(2, false).U32(23).U32(c_uEnd).m_s, true, false},
		{"an atom of minor version 0 stored under the synchronizable class", binaryTable(836570, true, 0).U32(23).U32(c_uEnd).m_s, true,
			false},
		{"an atom of minor version 1: its synchronisation part (allowed, mode 2, no field) is read",
			binaryTable(836570, true, 1).U8(1).U32(2).U32(0).U32(23).U32(c_uEnd).m_s, true, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCBasisTestAtom atom;
		bool loaded = false;
		if (c.m_bBinary)
			loaded = oBasisLoadBinary(atom, c.m_sBytes);
		else
		{
			oCMemoryTextStream text;
			// The length is passed explicitly, and the bytes belong to the case list, which
			// outlives the loader.
			text.SetText(oCTStr<char>(c.m_sBytes.data(), uint32_t(c.m_sBytes.size())));
			oCTextLoader loader;
			loaded = loader.Open(text) && loader.ProcessObjectAndPointers(atom, "Object");
		}
		// A failure here ends the whole test, so later streams are not tried.
		ASSERT_TRUE(loaded);
		EXPECT_EQ(atom.m_iValue, 23);
		EXPECT_EQ(atom.IsSyncAllowed(), c.m_bSyncAllowed);
	}
}

TEST(GameAtom, TruncatedAtomFailsCleanly)
{
	std::string path = oBasisData("atom_1_0.ob");
	oCMemoryBinaryStream whole;
	ASSERT_TRUE(whole.ReadFileContent(oCTStr<char>(path.c_str()), true));
	std::string bytes(reinterpret_cast<char const*>(whole.GetContent().GetData()), whole.GetLength());
	// The cuts take off the last word, half of the file, and all but the first two words, so the
	// data runs out at the end, in the middle and near the start.
	for (size_t cut : {bytes.size() - 4, bytes.size() / 2, size_t(8)})
	{
		SCOPED_TRACE(cut);
		oCBasisTestAtom atom;
		EXPECT_FALSE(oBasisLoadBinary(atom, bytes.substr(0, cut)));
		// The complete file holds 17 and the member starts at 0. A failed load must not leave a
		// value it had already read.
		EXPECT_EQ(atom.m_iValue, 0);
	}
}

TEST(GameAtom, Registrations)
{
	// The streams above spell out 45428, 45438 and the versions as literals, so a changed
	// registration would also change what stored data means. nullptr stands for a class without a
	// reflected super class.
	oSTestClassRegistration const rows[] = {
		{"oIGameAtom", 45428, "oISynchronizable", 1, 1, true},
		{"oIGameLeaf", 45438, "oIGameAtom", 1, 0, true},
		{"oIGameScene", 21429585, nullptr, 1, 0, false},
		{"oIGameSceneContext", 56891785, nullptr, 1, 0, true},
		{"oCDebugDrawFlagsMgr", 264420752, "oISerializable", 1, 0, false},
		{"oCDebugDrawFlag", 264420754, "oISerializable", 1, 0, false},
		{"oCFlagSet", 0x110C833F, nullptr, 1, 0, false},
	};
	for (oSTestClassRegistration const& row : rows)
		oExpectClassRegistration(row);
	oIMetaClass const* scene = oCTRegisterClass<oIGameScene>::MetaClass();
	EXPECT_TRUE(scene->GetLabel() == "Game scene");
	// Finds the fields by numeric id through the meta class, so a renumbered field is noticed even
	// if its name stays.
	EXPECT_NE(oCTRegisterClass<oCDebugDrawFlagsMgr>::MetaClass()->FindField(264504211, true), nullptr);
	EXPECT_NE(oCTRegisterClass<oCDebugDrawFlag>::MetaClass()->FindField(264420867, true), nullptr);
}
